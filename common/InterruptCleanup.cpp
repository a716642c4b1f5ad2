// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/InterruptCleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A slot is claimed before its path is written and active only once the path is complete, so
// the handler never reads a path half written.
enum SlotState : int { Free, Claimed, Active };
static_assert(std::atomic<int>::is_always_lock_free);

struct Slot {
    std::atomic<int> state{Free};
    bool folder = false;      // written before the slot turns Active, as the directory
    int directory = AT_FDCWD; // where a relative path lies
    // The kernel refuses longer paths, so every file that was created fits.
    char path[PATH_MAX];
};

// Each save writes one temporary file at a time; no program runs more than a few saves at once.
constexpr std::size_t SlotCount = 16;
std::array<Slot, SlotCount> slots;

sigset_t CleanupSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : CleanupSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

void RemoveTemporariesAndEnd(int signal) {
    RemoveInterruptTemporaries();
    struct sigaction original {};
    original.sa_handler = SIG_DFL;
    sigemptyset(&original.sa_mask);
    ::sigaction(signal, &original, nullptr);
    // The signal is held back while its handler runs: let it through so that the default action
    // ends the program at once.
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

void RemoveInterruptTemporaries() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == Active) {
            if (slot.folder) {
                RemoveFolderOfFiles(slot.path);
            } else {
                ::unlinkat(slot.directory, slot.path, 0);
            }
        }
    }
}

void InstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    // A second signal waits until the first has ended the program.
    action.sa_mask = CleanupSignalSet();
    for (const int signal : CleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

void InterruptCleanupEntry::Watch(const std::string& path) {
    Claim(AT_FDCWD, path, false);
}

void InterruptCleanupEntry::WatchAt(int directory, const std::string& name) {
    Claim(directory, name, false);
}

void InterruptCleanupEntry::WatchFolder(const std::string& path) {
    Claim(AT_FDCWD, path, true);
}

void InterruptCleanupEntry::Claim(int directory, const std::string& path, bool folder) {
    Forget();
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (std::size_t i = 0; i < SlotCount; ++i) {
        int expected = Free;
        if (slots[i].state.compare_exchange_strong(expected, Claimed, std::memory_order_acquire)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].folder = folder;
            slots[i].directory = directory;
            slots[i].state.store(Active, std::memory_order_release);
            slot_ = static_cast<int>(i);
            return;
        }
    }
}

void InterruptCleanupEntry::Forget() {
    if (slot_ >= 0) {
        slots[static_cast<std::size_t>(slot_)].state.store(Free, std::memory_order_release);
        slot_ = -1;
    }
}

void RemoveFolderOfFiles(const char* path) {
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    // Fixed storage: the handler may not allocate. Entries removed while the folder is read may
    // make the listing skip others, so it is read again from the start until a pass removes
    // nothing.
    alignas(dirent64) static char listing[16384];
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(folder, 0, SEEK_SET);
        for (;;) {
            const ssize_t length = ::getdents64(folder, listing, sizeof listing);
            if (length <= 0) {
                break;
            }
            for (ssize_t at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(listing + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                const bool dots =
                    name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
                if (!dots && ::unlinkat(folder, name, 0) == 0) {
                    removed = true;
                }
            }
        }
    }
    ::close(folder);
    ::rmdir(path);
}

InterruptsHeld::InterruptsHeld() {
    const sigset_t set = CleanupSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace quorvel

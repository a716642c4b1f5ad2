// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Removes the temporary files (and temporary folders of files) of the saves that are running when
// the program is ended by SIGINT, SIGTERM or SIGHUP, then ends it with that signal's default
// action, so that its parent still sees it killed by the signal. The registry has fixed storage:
// the handler allocates nothing and calls only async-signal-safe functions.

#include <csignal>
#include <string>

namespace quorvel {

// Installs the handler for the three signals; a signal the program was started with ignored (as
// nohup and background jobs of a shell do) stays ignored. Called once by each program's main.
void InstallInterruptCleanup();

// A temporary file that the handler removes, from Watch until Forget or the destructor. Should
// every slot of the registry be taken, the file is not protected; the save itself goes on unharmed.
class InterruptCleanupEntry {
public:
    InterruptCleanupEntry() = default;
    InterruptCleanupEntry(const InterruptCleanupEntry&) = delete;
    InterruptCleanupEntry& operator=(const InterruptCleanupEntry&) = delete;
    ~InterruptCleanupEntry() { Forget(); }

    void Watch(const std::string& path);
    // A file named in a directory that the caller keeps open (or AT_FDCWD) until Forget.
    void WatchAt(int directory, const std::string& name);
    // A folder that holds only files: the handler removes its files, then the folder.
    void WatchFolder(const std::string& path);
    void Forget();

private:
    void Claim(int directory, const std::string& path, bool folder);

    int slot_ = -1;
};

// What the handler removes, for another handler of these signals that takes its place (one that
// puts the terminal back, say) to call before it ends the program. Async-signal-safe.
void RemoveInterruptTemporaries();

// Removes every entry of the folder that is not a folder itself (a link is removed, never
// followed), then the folder when that leaves it empty. Async-signal-safe, so that the handler
// calls it too; whatever cannot be removed stays.
void RemoveFolderOfFiles(const char* path);

// Holds the three signals back in this thread while it lives, so that a file is never created
// without its entry being in place when the handler runs.
class InterruptsHeld {
public:
    InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
    ~InterruptsHeld();

private:
    sigset_t previous_;
};

} // namespace quorvel

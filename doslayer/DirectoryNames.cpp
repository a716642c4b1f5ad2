// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/DirectoryNames.h"

#include "doslayer/TextOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace quorvel::doslayer {

namespace {

std::string UpperCased(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        c = UpperCaseCharacter(c);
    }
    return upper;
}

struct Listing {
    timespec modified{};
    std::unordered_map<std::string, std::string> byUpperCase; // the first name in byte order
};

using DirectoryId = std::pair<dev_t, ino_t>;

// One table for the process: the programs are single-threaded.
std::map<DirectoryId, Listing>& Listings() {
    static std::map<DirectoryId, Listing> listings;
    return listings;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void Add(Listing& listing, const std::string& name) {
    auto [entry, added] = listing.byUpperCase.try_emplace(UpperCased(name), name);
    if (!added && name < entry->second) {
        entry->second = name;
    }
}

// Reads the directory anew; false when it cannot be read.
bool Read(int directory, Listing& listing) {
    // The directory may be open for path operations only; reading it needs a descriptor of its
    // own, which the stream then owns.
    const int readable = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0) {
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(readable), closedir);
    if (!dir) {
        close(readable);
        return false;
    }
    listing.byUpperCase.clear();
    while (const dirent* entry = readdir(dir.get())) {
        Add(listing, entry->d_name);
    }
    return true;
}

// The directory's own status; AT_FDCWD names the current directory.
bool StatusOf(int directory, struct stat& info) {
    return fstatat(directory, "", &info, AT_EMPTY_PATH) == 0;
}

// The current listing of the directory, read again when the directory changed since.
Listing* CurrentListing(int directory) {
    struct stat info {};
    if (!StatusOf(directory, info)) {
        return nullptr;
    }
    Listing& listing = Listings()[{info.st_dev, info.st_ino}];
    if (!SameTime(listing.modified, info.st_mtim)) {
        // Taken before the read: a change during the read makes the next look read it again.
        listing.modified = info.st_mtim;
        if (!Read(directory, listing)) {
            Listings().erase({info.st_dev, info.st_ino});
            return nullptr;
        }
    }
    return &listing;
}

} // namespace

NameLookup LookUpWithoutCase(int directory, std::string_view element) {
    const Listing* listing = CurrentListing(directory);
    if (listing == nullptr) {
        return {false, std::nullopt};
    }
    const auto found = listing->byUpperCase.find(UpperCased(element));
    if (found == listing->byUpperCase.end()) {
        return {true, std::nullopt};
    }
    return {true, found->second};
}

std::optional<std::string> MatchWithoutCase(int directory, std::string_view element) {
    return LookUpWithoutCase(directory, element).match;
}

void NoteCreated(int directory, const std::string& name) {
    struct stat info {};
    if (!StatusOf(directory, info)) {
        return;
    }
    const auto listing = Listings().find({info.st_dev, info.st_ino});
    if (listing == Listings().end()) {
        return;
    }
    // The directory changed by this create only, as far as this run can tell: the listing stays
    // current with the new name in it.
    Add(listing->second, name);
    listing->second.modified = info.st_mtim;
}

} // namespace quorvel::doslayer

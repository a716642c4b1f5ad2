// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive files of the hog commands: an archive read whole and its members found by what the
// command line names, an archive written in one step, and the member files below a folder.

#include "formats/hog/Hog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::cli {

struct LoadedHog {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::vector<formats::HogMember> members;

    std::span<const std::uint8_t> Data(const formats::HogMember& member) const {
        return std::span(bytes).subspan(member.dataOffset, member.size);
    }
};

// Throws CliFailure on `path` when it cannot be read or is no complete archive.
LoadedHog LoadHog(const std::string& path);

// The position of the one member that `ref` names: @POSITION (from 0), else the name exactly, else
// the one name that matches it without regard to case. A byte may be written \xHH. Throws
// CliFailure on the archive when none or several fit, CliUsageError for a malformed ref.
std::size_t FindMember(const LoadedHog& hog, const std::string& ref);

// One member of an archive to write: its header and its data, which lies in `owned` for a new
// member and in the loaded archive for a member kept.
struct HogPiece {
    formats::HogEntryHeader header;
    std::vector<std::uint8_t> owned;
    std::span<const std::uint8_t> data;
};

// A member kept as it is, its name field byte for byte.
HogPiece KeptPiece(const LoadedHog& hog, const formats::HogMember& member);

// A new member with the name field `nameField` (see HogEntryHeaderFor) and the bytes of the file
// `source`. CliFailure on `source`.
HogPiece NewPiece(const std::string& source, const std::string& nameField);

// Writes the signature and the pieces as the archive `path`, in place of the file there once it
// is complete; the pieces' data may come from that file. CliFailure on `path`.
void WriteHog(const std::string& path, const std::vector<HogPiece>& pieces);

// The path relative to `dir` of a member name, whose backslashes separate directories as in DOS,
// without empty and "." elements: names that lead to one file give one path. CliFailure on the
// archive `subject` for a name that leads outside (absolute, a ".." element) or names no file (ends
// in a separator).
std::string MemberRelativePath(const std::string& dir, const std::string& name,
                               const std::string& subject);

// Refuses, before anything is written, what already lies in `dir` on the way to the member's file
// `relative` (from MemberRelativePath): a symbolic link, or a file where a directory is needed,
// which would stop an extraction half-way (CliFailure).
void RefuseWhatLiesInTheWay(const std::string& dir, const std::string& name,
                            const std::string& relative, const std::string& subject);

// The path below `dir` of a member name, refused as above and also when it leads through a
// symbolic link (CliFailure). With `makeDirectories` the directories on the way
// are made; a final element that is a symbolic link is refused too (nothing is read or written
// through a link planted in the folder).
std::string MemberPath(const std::string& dir, const std::string& name, bool makeDirectories,
                       const std::string& subject);

} // namespace quorvel::cli

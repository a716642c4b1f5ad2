// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/HogArchive.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/PathBelow.h"
#include "common/TextRoutines.h"
#include "quorvel-cli/CliSupport.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/FilePaths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace quorvel::cli {

namespace {

// An archive is read whole; none that a game or a mission uses comes near this.
constexpr std::int64_t MaxArchiveSize = std::int64_t{1} << 32;

// Writes positions in the form FindMember accepts, such as "@3, @7", so that one can be copied
// from the error message into the next command.
std::string PositionList(const std::vector<std::size_t>& positions) {
    std::string text;
    for (const std::size_t position : positions) {
        text += (text.empty() ? "@" : ", @") + std::to_string(position);
    }
    return text;
}

// Expects a ref that starts with '@', which the caller has checked. A malformed number is a usage
// error, while a well-formed one outside the archive is a failure of that archive.
std::size_t ByPosition(const LoadedHog& hog, const std::string& ref) {
    const std::string digits = ref.substr(1);
    std::size_t position = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), position);
    // from_chars stops at the first character that is no digit and takes no sign for an unsigned
    // type. So "@3x" ends early, "@-1" and a number too large for size_t set the error, and a lone
    // "@" has no digits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw CliUsageError("bad member '" + ref + "' (@ needs a position)");
    }
    // Positions count from 0: with 5 members, 4 is the last one accepted, and an empty archive
    // accepts none.
    if (position >= hog.members.size()) {
        throw CliFailure(hog.path, "no member at position " + digits + " (the archive has " +
                                       std::to_string(hog.members.size()) + " members)");
    }
    return position;
}

// Collects every match instead of stopping at the first, since FindMember has to notice when a
// name is ambiguous.
std::vector<std::size_t> Matching(const LoadedHog& hog, const std::string& name, bool exact) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < hog.members.size(); ++i) {
        const std::string& member = hog.members[i].name;
        if (exact ? member == name : SameTextWithoutCase(member, name)) {
            found.push_back(i);
        }
    }
    return found;
}

} // namespace

LoadedHog LoadHog(const std::string& path) {
    LoadedHog hog;
    hog.path = path;
    hog.bytes = OnFile(path, [&] { return ReadWholeFile(path, MaxArchiveSize); });
    Parsed<std::vector<formats::HogMember>> members = formats::ReadHogMembers(hog.bytes);
    if (!members) {
        // The text may quote bytes from the archive, so it is made printable before it reaches the
        // terminal.
        throw CliFailure(path, PrintableText(members.Fault()->Text));
    }
    hog.members = std::move(*members);
    return hog;
}

// Tries the strictest reading first: the exact name as typed, the exact name with its escapes
// read, then a match without case. With LEVEL.RDL and level.rdl in one archive, either exact
// spelling finds its member, while Level.rdl matches both and is refused with their positions. A
// ref starting with '@' is always taken as a position.
std::size_t FindMember(const LoadedHog& hog, const std::string& ref) {
    if (ref.starts_with("@")) {
        return ByPosition(hog, ref);
    }
    // A name as typed first: a backslash is also a directory separator of a member name.
    std::vector<std::size_t> found = Matching(hog, ref, true);
    const std::optional<std::string> unescaped = ReadPrintableText(ref);
    if (found.empty() && unescaped) {
        found = Matching(hog, *unescaped, true);
    }
    if (found.empty()) {
        found = Matching(hog, unescaped.value_or(ref), false);
    }
    if (found.empty()) {
        throw CliFailure(hog.path, "no member " + PrintableText(ref));
    }
    if (found.size() > 1) {
        throw CliFailure(hog.path, PrintableText(ref) + " names " + std::to_string(found.size()) +
                                       " members (" + PositionList(found) +
                                       "); name one by its position");
    }
    return found.front();
}

// Carries a member over unchanged. The header gets the stored name field, not the name read from
// it, and the data comes from the loaded archive, so owned stays empty.
HogPiece KeptPiece(const LoadedHog& hog, const formats::HogMember& member) {
    HogPiece piece;
    piece.header.name = member.nameField;
    piece.header.size = member.size;
    piece.data = hog.Data(member);
    return piece;
}

HogPiece NewPiece(const std::string& source, const std::string& nameField) {
    HogPiece piece;
    piece.owned = OnFile(source, [&] {
        return ReadWholeFile(source, static_cast<std::int64_t>(formats::HogMaxMemberSize));
    });
    // Made after the read, because the size in the header must be that of the bytes that follow
    // it.
    Parsed<formats::HogEntryHeader> header =
        formats::HogEntryHeaderFor(nameField, piece.owned.size());
    if (!header) {
        throw CliFailure(source, PrintableText(header.Fault()->Text));
    }
    piece.header = *header;
    piece.data = piece.owned;
    return piece;
}

// The archive is the signature followed by each header and its data, with no table or count, so
// the order of pieces is the order of members. An empty list gives the signature alone. Without
// the final commit, path is not replaced.
void WriteHog(const std::string& path, const std::vector<HogPiece>& pieces) {
    OnFile(path, [&] {
        AtomicFile file(path);
        file.File().Write(formats::HogSignature);
        for (const HogPiece& piece : pieces) {
            file.File().Write(piece.header.Encode());
            file.File().Write(piece.data);
        }
        file.Commit();
    });
}

std::string MemberRelativePath(const std::string& dir, const std::string& name,
                               const std::string& subject) {
    std::string relative = name;
    // Must come before the checks, so that they see one kind of separator: "levels\a.rdl" is
    // checked and returned as "levels/a.rdl".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!StaysBelow(relative)) {
        throw CliFailure(subject, "member " + PrintableText(name) + " would lie outside " + dir);
    }
    const std::string last = NamePart(relative);
    // A name such as "levels/" or "levels/." stays below dir but names a directory, so no file
    // could be made for it.
    if (last.empty() || last == ".") {
        throw CliFailure(subject, "member " + PrintableText(name) + " names no file");
    }
    return WithoutEmptyElements(relative);
}

namespace {

CliFailure LinkOnTheWay(const std::string& dir, const std::string& name,
                        const std::string& subject) {
    return CliFailure(subject, "member " + PrintableText(name) +
                                   " would be reached through a symbolic link in " + dir);
}

CliFailure LinkAtTheEnd(const std::string& path) {
    return CliFailure(path, "is a symbolic link; nothing is read or written through it");
}

} // namespace

// Looks without creating anything. For "a/b/c.rdl" it checks a, then a/b, then the whole path; at
// the last step end is npos, so substr takes the full string and the loop returns or throws. lstat
// is used because stat would follow a link and hide it.
void RefuseWhatLiesInTheWay(const std::string& dir, const std::string& name,
                            const std::string& relative, const std::string& subject) {
    for (std::size_t end = relative.find('/');; end = relative.find('/', end + 1)) {
        const std::string path = JoinPath(dir, relative.substr(0, end));
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return; // made on the way, with everything below it
        }
        const bool last = end == std::string::npos;
        if (S_ISLNK(info.st_mode)) {
            throw last ? LinkAtTheEnd(path) : LinkOnTheWay(dir, name, subject);
        }
        if (last) {
            return;
        }
        if (!S_ISDIR(info.st_mode)) {
            throw CliFailure(path, "Not a directory (member " + PrintableText(name) +
                                       " needs one there)");
        }
    }
}

// Unlike RefuseWhatLiesInTheWay, this can create the directories on the way, when makeDirectories
// is set. The name is checked before anything is opened.
std::string MemberPath(const std::string& dir, const std::string& name, bool makeDirectories,
                       const std::string& subject) {
    const std::string relative = MemberRelativePath(dir, name, subject);
    // O_PATH gives a handle for lookups only, and O_DIRECTORY fails on anything else than a
    // directory. A symbolic link given as dir itself is followed; the link checks concern what
    // lies below it.
    const UniqueFd base(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base.Valid()) {
        throw CliFailure(dir, IoErrorText(errno));
    }
    const PathBelow below = WalkPathBelow(
        base.Get(), relative, [](int, std::string_view element) { return std::string(element); },
        makeDirectories ? MissingDirectories::Create : MissingDirectories::Fail);
    const std::string path = JoinPath(dir, relative);
    // Tested before the error number, so that a link gets its own message.
    if (below.refused) {
        throw LinkOnTheWay(dir, name, subject);
    }
    if (below.errnoValue != 0) {
        throw CliFailure(path, IoErrorText(below.errnoValue));
    }
    struct stat info {};
    // Looks at the last element from the directory the walk reached, without following it. A
    // missing file is no error here, as it may be about to be written.
    if (fstatat(below.At(), below.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
        throw LinkAtTheEnd(path);
    }
    return path;
}

} // namespace quorvel::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// hog list, extract, pack, add, remove, replace: HOG archives from the command line.

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "common/TextRoutines.h"
#include "formats/hog/MissionRoles.h"
#include "formats/msn/MissionContents.h"
#include "quorvel-cli/CommandTable.h"
#include "quorvel-cli/Commands.h"
#include "quorvel-cli/EntryRef.h"
#include "quorvel-cli/FilePaths.h"
#include "quorvel-cli/HogArchive.h"
#include "quorvel-cli/HogHelpTexts.h"
#include "quorvel-cli/HogManifest.h"

#include <algorithm>
#include <cerrno>
#include <iomanip>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace quorvel::cli {

namespace {

// The manifest and the mission file are read whole; either stays far below this.
constexpr std::int64_t MaxManifestSize = 64 * 1024 * 1024;
constexpr std::int64_t MaxMissionSize = 64 * 1024 * 1024;

// Returns a reference into `args` or to `fallback` itself, with no copy, so both must outlive the
// result. The editing commands pass `hog.path`, whose LoadedHog stays alive until they return.
const std::string& Output(const ParsedArgs& args, const std::string& fallback) {
    const std::string* out = args.Value("--output");
    return out ? *out : fallback;
}

// The role of each member in the mission that `missionPath` describes.
std::vector<std::string> MemberRoles(const LoadedHog& hog, const std::string& missionPath) {
    const std::vector<std::uint8_t> text =
        OnFile(missionPath, [&] { return ReadWholeFile(missionPath, MaxMissionSize); });
    const formats::MissionContents mission = formats::ReadMissionContents(text);
    std::vector<std::string> roles;
    // RunHogList looks a role up by member position, so this vector must hold one role per member,
    // in the order of `hog.members`.
    for (const formats::HogMemberRole role :
         formats::MissionRoles(hog.members, hog.bytes, mission)) {
        roles.emplace_back(formats::HogMemberRoleText(role));
    }
    return roles;
}

// Prints one row per member as a tab-separated or an aligned table. The archive and the mission
// file are both read before the first output, so a failure in either prints no partial table.
int RunHogList(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 1, "FILE.HOG");
    const LoadedHog hog = LoadHog(args.operands[0]);
    const std::string* mission = args.Value("--mission");
    // Stays empty without --mission; `roles[i]` below is reached only under the same `mission`
    // test.
    const std::vector<std::string> roles =
        mission ? MemberRoles(hog, *mission) : std::vector<std::string>();
    const bool tsv = args.Has("--tsv");
    if (tsv) {
        io.out << "position\tname\tsize\toffset" << (mission ? "\trole\n" : "\n");
    }
    for (std::size_t i = 0; i < hog.members.size(); ++i) {
        const formats::HogMember& member = hog.members[i];
        // The printable form writes a tab or newline inside a name as \xHH, so a name cannot break
        // a row or add a column.
        const std::string name = PrintableText(member.name);
        if (tsv) {
            io.out << i << '\t' << name << '\t' << member.size << '\t' << member.dataOffset;
        } else {
            // `setw` holds for the next value only, but `left` persists, so `right` is set again
            // for the numbers. LEVEL01.RDL, 11 characters, gets two spaces of padding; a name that
            // escapes make longer than 13 is not cut and pushes its row to the right.
            io.out << std::setw(5) << i << "  " << std::left << std::setw(13) << name << std::right
                   << std::setw(12) << member.size << std::setw(12) << member.dataOffset;
        }
        if (mission) {
            io.out << (tsv ? "\t" : "  ") << roles[i];
        }
        io.out << '\n';
    }
    return Success;
}

// Makes the folder unless it exists; the folder it lies in must.
void MakeFolder(const std::string& dir) {
    // Creating first and looking at the error afterwards leaves no gap between a test and the
    // creation. mkdir makes one level only, which is why the parent must exist.
    if (::mkdir(dir.c_str(), 0777) == 0) {
        return;
    }
    // Saved at once, since a later library call may change errno.
    const int error = errno;
    struct stat info {};
    if (error != EEXIST) {
        throw CliFailure(dir, IoErrorText(error));
    }
    // `stat` follows links, so a DIR that is itself a symbolic link to a directory is accepted.
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw CliFailure(dir, "Not a directory");
    }
}

// `lstat` looks at the link and not at its target, so a symbolic link that leads nowhere still
// counts as existing. An error of any kind, a missing parent folder included, counts as not
// existing.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A new file is created in place; one that exists is replaced by a complete new one.
// Without `overwrite`, a file found at `path` is refused even though none was there when the
// names were checked: one made meanwhile, or an earlier member's on a file system that ignores
// the case of names (LEVEL01.RDL and level01.rdl are one file there).
void WriteMemberFile(const std::string& path, std::span<const std::uint8_t> bytes, bool overwrite) {
    OnFile(path, [&] {
        if (!WriteNewFile(path, bytes)) {
            if (!overwrite) {
                throw CliFailure(path, "File exists (use --force to overwrite)");
            }
            // The sync is deferred because RunHogExtract syncs the file system once after the last
            // file, instead of once per file.
            AtomicFile file(path, Durability::Deferred);
            file.File().Write(bytes);
            file.Commit();
        }
    });
}

// Turns the MEMBER operands into archive positions, ascending and without repeats; no operands
// means every member. If LEVEL01.RDL is member 0, the operands "@2 LEVEL01.RDL @0" give 0, 2. A
// ref that fits no member throws out of FindMember.
std::vector<std::size_t> Selected(const LoadedHog& hog, const std::vector<std::string>& refs) {
    std::vector<std::size_t> positions;
    if (refs.empty()) {
        for (std::size_t i = 0; i < hog.members.size(); ++i) {
            positions.push_back(i);
        }
        return positions;
    }
    std::unordered_set<std::size_t> seen;
    for (const std::string& ref : refs) {
        const std::size_t position = FindMember(hog, ref);
        // `second` is true only for a position not seen before, so one member named in two ways is
        // extracted once and does not collide with itself.
        if (seen.insert(position).second) {
            positions.push_back(position);
        }
    }
    // Archive order, which the manifest records.
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Names a member for a message, as in "LEVEL01.RDL (@3)". The position tells apart members whose
// names look alike and can be typed back as a MEMBER.
std::string MemberAt(const LoadedHog& hog, std::size_t position) {
    return PrintableText(hog.members[position].name) + " (@" + std::to_string(position) + ")";
}

// Names that differ can still lead to one file (d\x and d/x, x and ./x), and a member's file can
// lie where another member needs a directory (a and a\b): either would lose a member
// or stop half-way, so both are refused before anything is written.
void RefuseCollidingFiles(const LoadedHog& hog, const std::vector<std::size_t>& positions,
                          const std::vector<std::string>& relatives) {
    const std::string advice = "; extract each by its @POSITION into a folder of its own";
    std::unordered_map<std::string, std::size_t> byPath;
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        // `relatives[i]` belongs to the member at `positions[i]`. `emplace` leaves an existing
        // entry alone, so on a clash `first->second` is still the position of the earlier member,
        // which the messages name first.
        const auto [first, added] = byPath.emplace(relatives[i], positions[i]);
        if (added) {
            continue;
        }
        const std::string& name = hog.members[positions[i]].name;
        // Equal names get a message of their own, because naming both members would show the same
        // name twice.
        if (hog.members[first->second].name == name) {
            throw CliFailure(hog.path, "two members are named " + PrintableText(name) +
                                           ", whose files would overwrite each other" + advice);
        }
        throw CliFailure(hog.path, "members " + MemberAt(hog, first->second) + " and " +
                                       MemberAt(hog, positions[i]) + " would both be written as " +
                                       PrintableText(relatives[i]) + advice);
    }
    // A second pass, because a member that needs a directory may come before the one whose file is
    // in the way: `byPath` has to be complete first.
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        const std::string& path = relatives[i];
        // Looks up each directory on the way but not the path itself: for a/b/c these are "a" and
        // "a/b". Finding one in `byPath` means another member would be written there as a file.
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            const auto file = byPath.find(path.substr(0, slash));
            if (file != byPath.end()) {
                throw CliFailure(hog.path, "member " + MemberAt(hog, file->second) +
                                               " would be a file where member " +
                                               MemberAt(hog, positions[i]) + " needs a directory" +
                                               advice);
            }
        }
    }
}

// Works in two phases: select members, derive their paths and check them all, then make the folder
// and write. `positions`, `chosen` and `relatives` run in parallel, one element per selected
// member in archive order. A new check belongs before MakeFolder, so that a refusal leaves the
// disk as it was.
int RunHogExtract(const ParsedArgs& args, CliStreams& io) {
    if (args.operands.empty()) {
        throw CliUsageError("missing FILE.HOG");
    }
    const std::string* dir = args.Value("--directory");
    if (dir == nullptr) {
        throw CliUsageError("missing -C DIR");
    }
    const LoadedHog hog = LoadHog(args.operands[0]);
    // The operands after the archive are the member refs; with the archive alone the range is
    // empty, which Selected takes as all members.
    const std::vector<std::size_t> positions =
        Selected(hog, {args.operands.begin() + 1, args.operands.end()});
    std::vector<formats::HogMember> chosen;
    std::vector<std::string> relatives;
    for (const std::size_t position : positions) {
        chosen.push_back(hog.members[position]);
        relatives.push_back(MemberRelativePath(*dir, chosen.back().name, hog.path));
    }
    RefuseCollidingFiles(hog, positions, relatives);
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        RefuseWhatLiesInTheWay(*dir, chosen[i].name, relatives[i], hog.path);
    }
    // Every name is checked, and every file that exists is refused, before the first is written.
    const std::string manifest = JoinPath(*dir, HogManifestFileName);
    std::vector<std::string> targets;
    for (const std::string& relative : relatives) {
        targets.push_back(JoinPath(*dir, relative));
    }
    // The manifest is checked like a member file, so one left by an earlier extraction also stops
    // a run without --force.
    targets.push_back(manifest);
    if (!args.Has("--force")) {
        for (const std::string& target : targets) {
            if (Exists(target)) {
                throw CliFailure(target, "File exists (use --force to overwrite)");
            }
        }
    }
    // The first change on disk; DIR is not created by a run that one of the checks above refuses.
    MakeFolder(*dir);
    std::vector<std::array<std::uint8_t, formats::HogNameFieldSize>> fields;
    for (const formats::HogMember& member : chosen) {
        // MemberPath goes over the path again at the time of writing and makes the directories on
        // the way. That second look matters because the folder may have changed since the checks,
        // and because earlier members have made directories in it.
        WriteMemberFile(MemberPath(*dir, member.name, true, hog.path), hog.Data(member),
                        args.Has("--force"));
        // Collects the whole stored field, not just the name, so that the manifest can carry bytes
        // that follow the terminating zero.
        fields.push_back(member.nameField);
    }
    // Lists the chosen members only: packing again after a partial extraction gives an archive of
    // just those. Its file lies directly in DIR, so no directories are made for it.
    const std::string text = HogManifestText(fields, hog.path);
    WriteMemberFile(MemberPath(*dir, HogManifestFileName, false, hog.path),
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                    args.Has("--force"));
    // Makes up for the deferred syncs of the replaced files, and comes before the message that
    // reports success.
    OnFile(*dir, [&] { SyncFileSystem(*dir); });
    io.out << "Extracted " << chosen.size() << (chosen.size() == 1 ? " member" : " members")
           << " of " << hog.path << " into " << *dir << '\n';
    return Success;
}

// The archive written in place of a file packed into it would lose that file.
void RefuseOverwritingSource(const std::string& source, const std::string& out) {
    if (SameFile(source, out)) {
        throw CliFailure(out, "is one of the files packed; it is not overwritten");
    }
}

// Two members of one name: the game and every reader find only the first.
void RefuseRepeatedNames(const std::vector<HogPiece>& pieces,
                         const std::vector<std::string>& from) {
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // `from[i]` is the source file of `pieces[i]` and is what the failure names. The
        // comparison is exact, so level01.rdl beside LEVEL01.RDL passes.
        const std::string name = pieces[i].header.Name();
        if (!seen.insert(name).second) {
            throw CliFailure(from[i], "a member named " + PrintableText(name) +
                                          " is given already; member names must differ");
        }
    }
}

// Builds `pieces` and `sources` in parallel, from the manifest's order or the command line's, then
// checks names and paths before WriteHog runs. Exactly one of --from and FILE... must be given. A
// failure while reading any source ends the command with OUT.HOG untouched.
int RunHogPack(const ParsedArgs& args, CliStreams& io) {
    const std::string* out = args.Value("--output");
    if (out == nullptr) {
        throw CliUsageError("missing -o OUT.HOG");
    }
    const std::string* from = args.Value("--from");
    if (from != nullptr && !args.operands.empty()) {
        throw CliUsageError("give either FILE... or --from DIR");
    }
    if (from == nullptr && args.operands.empty()) {
        throw CliUsageError("missing FILE... or --from DIR");
    }
    std::vector<HogPiece> pieces;
    std::vector<std::string> sources;
    if (from != nullptr) {
        const std::string manifest = JoinPath(*from, HogManifestFileName);
        const std::vector<std::uint8_t> bytes =
            OnFile(manifest, [&] { return ReadWholeFile(manifest, MaxManifestSize); });
        for (const std::string& field :
             ParseHogManifest(std::string(bytes.begin(), bytes.end()), manifest)) {
            // The part before the first zero byte finds the file, while the whole field goes into
            // the archive. "A.RDL\x00ME.RDL" reads the file A.RDL and keeps the tail ME.RDL in the
            // header. Without a zero byte, `find` gives npos and the name is the whole field.
            const std::string name = field.substr(0, field.find('\0'));
            // The names come from a text file that anyone can edit, so they pass the same path
            // checks as in extraction. Nothing is created here, and a refused name is reported
            // against the manifest.
            sources.push_back(MemberPath(*from, name, false, manifest));
            pieces.push_back(NewPiece(sources.back(), field));
        }
    } else {
        for (const std::string& file : args.operands) {
            sources.push_back(file);
            pieces.push_back(NewPiece(file, NamePart(file)));
        }
    }
    RefuseRepeatedNames(pieces, sources);
    for (const std::string& source : sources) {
        RefuseOverwritingSource(source, *out);
    }
    WriteHog(*out, pieces);
    io.out << "Packed " << pieces.size() << (pieces.size() == 1 ? " member" : " members")
           << " into " << *out << '\n';
    return Success;
}

// One piece per member in archive order, so an index into `hog.members` is also valid here. The
// data of each piece points into `hog.bytes`; `hog` must stay alive and unchanged until WriteHog
// has returned.
std::vector<HogPiece> KeptPieces(const LoadedHog& hog) {
    std::vector<HogPiece> pieces;
    for (const formats::HogMember& member : hog.members) {
        pieces.push_back(KeptPiece(hog, member));
    }
    return pieces;
}

int RunHogAdd(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 2, "FILE.HOG or FILE");
    const LoadedHog hog = LoadHog(args.operands[0]);
    const std::string& file = args.operands[1];
    HogPiece added = NewPiece(file, NamePart(file));
    // Taken from the header that will be stored, so the comparison below sees the name as the
    // archive will hold it.
    const std::string name = added.header.Name();
    for (std::size_t i = 0; i < hog.members.size(); ++i) {
        if (hog.members[i].name == name) {
            throw CliFailure(hog.path, "has a member " + PrintableText(name) + " already (@" +
                                           std::to_string(i) + "); hog replace changes it");
        }
    }
    const std::string& out = Output(args, hog.path);
    // With no -o the output is the archive itself, so adding an archive to itself is refused here
    // unless -o names another file.
    RefuseOverwritingSource(file, out);
    std::vector<HogPiece> pieces = KeptPieces(hog);
    // Moved, not copied: `data` points into `owned`, and moving a vector keeps its buffer in
    // place, whereas a copy's `data` would still point into the original.
    pieces.push_back(std::move(added));
    WriteHog(out, pieces);
    // The old member count is the new member's position, since positions start at 0 and it was
    // appended.
    io.out << "Added " << PrintableText(name) << " as @" << hog.members.size() << "; " << out
           << " written\n";
    return Success;
}

int RunHogRemove(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 2, "FILE.HOG or MEMBER");
    const LoadedHog hog = LoadHog(args.operands[0]);
    const std::size_t position = FindMember(hog, args.operands[1]);
    std::vector<HogPiece> pieces = KeptPieces(hog);
    // `position` indexes `hog.members` and fits `pieces` because KeptPieces keeps the order. Only
    // the piece goes; `hog` still holds the member's name for the message below.
    pieces.erase(pieces.begin() + std::ptrdiff_t(position));
    const std::string& out = Output(args, hog.path);
    WriteHog(out, pieces);
    io.out << "Removed " << PrintableText(hog.members[position].name) << " (@" << position << "); "
           << out << " written\n";
    return Success;
}

int RunHogReplace(const ParsedArgs& args, CliStreams& io) {
    ExpectOperands(args, 3, "FILE.HOG, MEMBER or FILE");
    const LoadedHog hog = LoadHog(args.operands[0]);
    const std::size_t position = FindMember(hog, args.operands[1]);
    const formats::HogMember& member = hog.members[position];
    std::vector<HogPiece> pieces = KeptPieces(hog);
    // The name field stays byte for byte, whatever it holds after the name.
    HogPiece replacement = NewPiece(args.operands[2], member.name);
    // The name given to NewPiece ends at the zero byte; this puts back the full field, so
    // "A.RDL\x00ME.RDL" keeps its tail. The rest of the header stays as NewPiece made it for the
    // new data.
    replacement.header.name = member.nameField;
    pieces[position] = std::move(replacement);
    const std::string& out = Output(args, hog.path);
    RefuseOverwritingSource(args.operands[2], out);
    WriteHog(out, pieces);
    io.out << "Replaced " << PrintableText(member.name) << " (@" << position << "); " << out
           << " written\n";
    return Success;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. In each row the first braces hold the options that the command reads with Value, the
// second those it tests with Has; a new option needs its entry in the matching list.
const std::vector<Command>& HogCommands() {
    static const std::vector<Command> commands = {
        {"list", RunHogList, HogListHelp, {"--mission"}, {"--tsv"}},
        {"extract", RunHogExtract, HogExtractHelp, {"--directory"}, {"--force"}},
        {"pack", RunHogPack, HogPackHelp, {"--output", "--from"}, {}},
        {"add", RunHogAdd, HogAddHelp, {"--output"}, {}},
        {"remove", RunHogRemove, HogRemoveHelp, {"--output"}, {}},
        {"replace", RunHogReplace, HogReplaceHelp, {"--output"}, {}},
    };
    return commands;
}

} // namespace quorvel::cli

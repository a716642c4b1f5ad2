// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/HogHelpTexts.h"

namespace quorvel::cli {

// Holds the --help texts of the hog commands as constant strings; the command table in
// HogCommands.cpp pairs each command's text with its function. The header's `extern` declarations
// must be seen first, because a const pointer at namespace scope is otherwise private to its
// source file. The texts are raw strings: \xHH and d\x reach the user as typed, line breaks count,
// and a closing parenthesis followed directly by a double quote would end the text. They restate
// what the commands do, so a change of options, limits or refusals has to be made here too.
const char* const HogHelp =
    R"(Usage: quorvel-cli hog COMMAND [ARGUMENTS]

Lists, extracts, packs and edits HOG archives, the game's container of level files and other
members. Every archive is written in one step: a new file beside the old one, renamed over it
once complete, so that a failed run leaves the old archive as it was.

Commands:
  list [--tsv] [--mission FILE.MSN] FILE.HOG
                                      one line per member: position, name, size, offset and
                                      the member's role in the mission
  extract [--force] FILE.HOG [MEMBER]... -C DIR
                                      members into DIR, with a manifest of their order
  pack -o OUT.HOG FILE...             an archive of exactly these files, in this order
  pack -o OUT.HOG --from DIR          the archive again from what extract wrote into DIR
  add FILE.HOG FILE [-o OUT.HOG]      FILE as a new last member
  remove FILE.HOG MEMBER [-o OUT.HOG] one member taken out
  replace FILE.HOG MEMBER FILE [-o OUT.HOG]
                                      one member's data from FILE, in its place

A MEMBER is its name (exactly, else the one name that matches without regard to case) or
@POSITION (from 0, as list numbers them). Member names keep their case; names that differ only
in case are different members and different files. A name is at most 13 characters (the width of
the archive's name field); a byte that is not printable is shown \xHH, and so is a backslash,
which in a member name separates directories as in DOS.

COMMAND --help shows the help of a command.
)";

// The --tsv columns named here follow the header line that RunHogList prints, and scripts depend
// on that order. The 17 bytes of a member's header are the 13-byte name field and a 4-byte size,
// so after the three bytes "DHF" the first member's data begins at offset 3 + 17 = 20.
const char* const HogListHelp =
    R"(Usage: quorvel-cli hog list [--tsv] [--mission FILE.MSN] FILE.HOG

One line per member in archive order: its position (from 0), name, size in bytes and the offset
of its data in the archive (its 17-byte header lies just before). An archive that does not start
with "DHF" or that ends inside a member is refused.

With a mission file, each member's role in the mission follows: "level" or "secret level" for
the members its level and secret-level lines name (without regard to case), "briefing" for the
briefing texts (.txb, encoded, or .tex, plain: the mission's briefing, named after the mission
file, and its ending) and for every member that such a text names (the pictures it shows),
"other" for the rest.

  --tsv                tab-separated columns with a header line, for scripts: position, name,
                       size, offset, and role with --mission
  --mission FILE.MSN   the mission file whose roles to show
)";

// The manifest's name is typed out here and in HogPackHelp, while the code takes it from
// HogManifestFileName; all three must change together. The promise of the same archive byte for
// byte holds for an extraction of every member, as the manifest lists only those extracted.
const char* const HogExtractHelp =
    R"(Usage: quorvel-cli hog extract [--force] FILE.HOG [MEMBER]... -C DIR

Writes every member, or the members named, into DIR (made when it does not exist; the folder it
lies in must), each as a file of the member's name, and the manifest quorvel-hog-manifest.txt:
the members in archive order with their names exactly as stored, from which hog pack --from
builds the same archive byte for byte. A backslash or slash in a member name makes a directory
below DIR. Nothing is written outside DIR: a name that is absolute or holds a ".." element is
refused, and so is a name that would be written through a symbolic link in DIR. Members whose
files would overwrite each other (the same name, or names such as d\x and d/x that lead to one
file) or a member whose file lies where another needs a directory (a and a\b) are refused (name
each by its @POSITION, into a folder of its own). An existing file is left alone and nothing is
written, unless --force is given.

  -C, --directory DIR  the folder to write into
  --force              overwrite files that exist in DIR
)";

// The limit of 4294967295 bytes is 2^32 - 1, the largest number the 4-byte size in a member's
// header can hold.
const char* const HogPackHelp =
    R"(Usage: quorvel-cli hog pack -o OUT.HOG FILE...
       quorvel-cli hog pack -o OUT.HOG --from DIR

Writes an archive of exactly the files given, in the order given, each member named after its
file (the last element of its path, its case kept), or, with --from, of the files of DIR in the
order and with the names of the manifest that hog extract wrote there (quorvel-hog-manifest.txt).
A name longer than the 13-character name field, a file larger than 4294967295 bytes and two
members of the same name are refused, and nothing is written. OUT.HOG is replaced once the new
archive is complete; one of the files packed is never overwritten.

  -o, --output OUT.HOG  the archive to write
  --from DIR            the folder that hog extract wrote
)";

// "A member of that name" means the exact name: RunHogAdd compares with case, so a name differing
// only in case is added as a further member.
const char* const HogAddHelp =
    R"(Usage: quorvel-cli hog add FILE.HOG FILE [-o OUT.HOG]

Adds FILE as the last member of the archive, named after the file (its case kept). A member of
that name already in the archive is refused (hog replace changes it). Every other member is kept
byte for byte. OUT.HOG may not be FILE.

  -o, --output OUT.HOG  the archive to write; by default FILE.HOG, replaced once complete
)";

const char* const HogRemoveHelp =
    R"(Usage: quorvel-cli hog remove FILE.HOG MEMBER [-o OUT.HOG]

Takes one member out of the archive. Every other member is kept byte for byte.
MEMBER is a name or @POSITION.

  -o, --output OUT.HOG  the archive to write; by default FILE.HOG, replaced once complete
)";

// "Its name field" is meant literally: the name of FILE is not used, and bytes stored after the
// name's zero stay as well.
const char* const HogReplaceHelp =
    R"(Usage: quorvel-cli hog replace FILE.HOG MEMBER FILE [-o OUT.HOG]

Gives one member the bytes of FILE; it keeps its place and its name field. Every other member is
kept byte for byte. MEMBER is a name or @POSITION. OUT.HOG may not be FILE.

  -o, --output OUT.HOG  the archive to write; by default FILE.HOG, replaced once complete
)";

} // namespace quorvel::cli

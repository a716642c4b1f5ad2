// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/HelpTexts.h"

namespace quorvel::cli {

// Holds the help texts as constants: one for the program, the others for single commands and for
// the groups mission and patch. Each is a raw string literal, so line breaks, indentation and \xHH
// are printed as typed, and a closing parenthesis directly followed by a double quote would end
// the text early. A text starts right after the opening parenthesis and ends with a newline of its
// own. The header must stay included, because its extern declarations give these const objects
// external linkage.
const char* const ProgramHelp =
    R"(Usage: quorvel-cli [--data FILE] [--palette FILE] [--patch FILE.POG] [--quiet] COMMAND
                  [ARGUMENTS]

Lists, exports and replaces the bitmaps and sounds of a PIG resource file of Descent or Descent 2
with the conversions of the Quorvel editor, writes texture patches of Descent 2, and works on
HOG archives.

Commands:
  info FILE.PIG                       layout version, counts, data-area start and palette
  list [--tsv] FILE.PIG               one line per entry in file order
  export FILE.PIG ENTRY OUT           one bitmap as a BMP or PNG file, one sound as a WAV file
  export-all [--force] [--format bmp|png] FILE.PIG DIR
                                      every bitmap and sound, with a manifest
  replace FILE.PIG ENTRY IN... -o OUT.PIG [--size WxH] [--offset X,Y | --stretch]
                                      bitmaps from BMP or PNG files, sounds from WAV, AIFF,
                                      FLAC or Ogg Vorbis files
  import-all FILE.PIG DIR -o OUT.PIG  put back every exported file that has changed
  save FILE.PIG -o OUT.PIG            write the file anew, bodies packed in directory order
  hog COMMAND ...                     list, extract, pack and edit HOG archives (hog --help)
  mission check FILE.MSN [FILE.HOG]   what a mission file names, against its archive or folder
  patch list FILE.POG [--pig FILE.PIG]
                                      the bitmaps a texture patch replaces

An OUT.PIG whose name ends in .pog is written as a texture patch of the replaced bitmaps alone
(Descent 2 resource files only).

An ENTRY is NAME (a single picture or a sound), NAME#N (frame N of an animation, from 1) or
@INDEX (a directory position from 0: the bitmaps first, then the sounds, as list numbers them).
Names compare without regard to case; a byte that is not printable is written \xHH.

Options (--data, --palette, --patch and --quiet also after the command):
  --data FILE  the program data file with the descriptions and the palette to fall back on; by
               default quorvel.dat in ~/.local/share/quorvel/, beside the program, or in
               ../share/quorvel/
  --palette FILE
               the palette: a palette file (.256) or a HOG archive holding palette.256; by
               default palette.256 of descent.hog beside FILE.PIG (else of the first *.hog
               there that holds one), else the data file's palette, with a warning
  --patch FILE.POG
               a texture patch of Descent 2 opened over FILE.PIG: its bitmaps are the replaced
               entries, shown and exported as patched, marked by list, and written anew by a
               save to a name ending in .pog
  --quiet      no warning when the colours are the data file's palette
  --help       this help; COMMAND --help shows the help of a command
  --version    the version of the program (given alone)

Exit status: 0 on success, 1 on a failure, 2 on a usage error.
)";

// Covers three kinds of file, and the palette matters only for the first, the one that holds
// bitmaps. The quoted version name runs over a line break and is printed that way; its closing
// quote stands before the parenthesis, not after it, so it does not end the literal.
const char* const InfoHelp =
    R"(Usage: quorvel-cli info FILE.PIG

Shows the game and layout version of the resource file (1.0 or 1.4 of Descent, "Descent 2,
version 2"), its directory offset, the numbers of bitmaps and sounds (Descent 2's resource file
holds none), where its data area starts, and where the palette of its bitmaps comes from
(--palette, the game's HOG archive beside it, or the data file); with --patch, the texture patch
and how many bitmaps it replaces. On Descent 2's sound file (.s11, .s22) or data file (.ham):
what holds the sounds, their number and rate, where the data file's sound area lies and where
their data starts; no palette is looked up.
)";

// Describes two forms of one listing. The plain form joins values for reading, such as width x
// height, while --tsv keeps them in separate columns and gives a bitmap's flags as the byte
// instead of letters. Scripts may rely on the column order given here, which is why the optional
// patched column comes last. Positions run on from bitmaps to sounds: with 100 bitmaps, the first
// sound is at 100 and is named @100.
const char* const ListHelp =
    R"(Usage: quorvel-cli list [--tsv] [--data FILE] FILE.PIG

One line per entry in file order: directory position, kind, name, frame byte, size (width x
height, or length in bytes and seconds), flags (of a bitmap T transparent, S see-through,
C compressed; of a sound P when it is stored packed), category letter and description from the
data file. With --patch, a column patch says "yes" for each bitmap the texture patch replaces.

  --tsv        tab-separated columns with a header line, for scripts: index, kind, name, frame,
               width, height, length, seconds, flags (the flags byte of a bitmap; P for a packed
               sound, else empty), category, description; with --patch a last column
               patched, "yes" or empty
)";

// These promises match the code in Exporter.cpp and must change with it: the picture format
// follows the name of OUT, a packed sound makes BuildExport throw, and WriteExport replaces OUT
// only at its final commit.
const char* const ExportHelp =
    R"(Usage: quorvel-cli export [--data FILE] FILE.PIG ENTRY OUT

Writes one bitmap in the game palette, as a BMP file or, for an OUT named .png, as an 8-bit
palette PNG (index 255 transparent), or one sound as a WAV file, the same bytes as the editor's
Save... buttons. OUT is replaced once the new file is complete; an OUT named .bmp or .png for a
sound or .wav for a bitmap is refused. A sound stored packed (4 bits a sample) cannot be
converted and is refused.
ENTRY is NAME, NAME#N (frame N of an animation) or @INDEX.
)";

// The naming rules are those of ExportFiles and SafeFileStem. For example, bitmaps "door lock" and
// "door_lock", in that order, become door_lock.bmp and door_lock~2.bmp, while a sound named
// door_lock still gets door_lock.wav, because the extension is part of the name compared. Packed
// sounds are left out there too, before a name is given, so they never push another entry to a ~2.
const char* const ExportAllHelp =
    R"(Usage: quorvel-cli export-all [--force] [--format bmp|png] [--data FILE] FILE.PIG DIR

Writes every bitmap as NAME.bmp, or NAME.png with --format png (frame N of an animation as
NAME#N.bmp or NAME#N.png), and every sound as NAME.wav into DIR, which is made when it does not
exist, and the manifest quorvel-manifest.tsv that records which file is which entry. Bytes of a
name that are unsafe in a file name become '_'; names met again get ~2, ~3, ... An existing file
in DIR is left alone and nothing is written, unless --force is given. Sounds stored packed (4
bits a sample) cannot be converted: they are left out, without a file or a manifest line, and
named in the summary. import-all puts back the files of either format. A new DIR appears only
once it is complete; DIR is locked for the run, and a second export-all or import-all of it is
refused; with --force, a file of DIR that is a symbolic link is refused, never written through.

  --force      overwrite files that exist in DIR
  --format F   the bitmaps' files: bmp (the default) or png, an 8-bit palette PNG in the game
               palette with index 255 transparent, whose indices come back exactly
)";

// The sound limits belong together: 64,000 samples at 11,025 per second last about 5.8 seconds
// and, at 8 bits mono, take 64,000 bytes. From a 44,100 Hz file that is 256,000 input samples,
// four for each one stored. The 5,512 Hz is half the stored rate, the highest frequency it can
// carry. The row limit of 255 is the largest size one byte can hold. ENTRY and IN come in pairs,
// and the pairs succeed or fail together.
const char* const ReplaceHelp =
    R"(Usage: quorvel-cli replace [--data FILE] FILE.PIG ENTRY IN [ENTRY IN]... -o OUT.PIG
                           [--size WxH] [--offset X,Y | --stretch]

Replaces each ENTRY, a bitmap from the picture file IN or a sound from the sound file IN (told
apart by content), and writes the result as OUT.PIG (which may be FILE.PIG itself; it is
replaced once the new file is complete). Nothing is written when one of the replacements fails.

Pictures: BMP (info header of 40, 108 or 124 bytes; 1, 4, 8, 16, 24 or 32 bits; uncompressed,
RLE4, RLE8 or bit fields; OS/2 bitmaps are refused) and PNG of any kind. A palette PNG in the
game palette keeps its indices; in a picture with alpha a pixel below half alpha becomes
transparent. Sounds: WAV with 8-, 16-, 24- or 32-bit integer or 32- or 64-bit float samples
(extensible headers too, other chunks anywhere), AIFF, FLAC and Ogg Vorbis; the first channel
is taken.

A bitmap is fitted as in the editor's Imported bitmap dialog, mapped to the game palette and
encoded plain or compressed, whichever is smaller. A sound is converted to 8-bit mono at
11,025 samples per second, at most 64,000 samples, and stored plain (also in place of a sound
stored packed): a file at 11,025 keeps its samples exactly, one at another rate is resampled
with a low-pass filter, so that nothing above 5,512 Hz folds back as an alias. A
high-resolution bitmap of Descent (640 pixels wide) cannot be replaced. A bitmap of Descent 2 is
stored with 16-bit row sizes where a compressed row passes 255 bytes (or plain when that is
smaller), and gets a new average colour: the palette index nearest the mean colour of its
opaque pixels. Every other entry keeps its header and body byte for byte.

  -o, --output OUT.PIG  the resource file to write, or with a name ending in .pog the texture
                        patch of every replaced bitmap (Descent 2)
  --size WxH            the new size of each bitmap (1 to 320 by 1 to 200); by default its own
  --stretch             scale the whole picture to the size (the default)
  --offset X,Y          cut the size out of the picture at X,Y, unscaled
)";

// Here "packed" means that the bodies are placed one after another, not the 4-bit sound storage
// that other texts call packed. Bodies that lay in another order in FILE.PIG therefore end up at
// other offsets, although no entry was replaced. The ending of the output name decides between a
// resource file and a patch.
const char* const SaveHelp =
    R"(Usage: quorvel-cli save FILE.PIG -o OUT.PIG

Writes the resource file anew with the editor's save: the bytes before the directory of a
version 1.4 file kept, the bodies packed in directory order. With --patch, the patched bitmaps
are written into OUT.PIG, or, for a name ending in .pog, as the texture patch anew.

  -o, --output OUT.PIG  the resource file to write (may be FILE.PIG itself), or a texture patch
)";

// A change is measured against a fresh export, not against file times. The colours go into the
// exported pictures, so running this with another palette than the export used can make untouched
// bitmaps count as changed. There is no size option: a picture saved again at 32 by 32 gives a
// bitmap of 32 by 32.
const char* const ImportAllHelp =
    R"(Usage: quorvel-cli import-all [--data FILE] FILE.PIG DIR -o OUT.PIG

Reads the manifest that export-all wrote into DIR and replaces every entry whose file differs
from what export-all gives for that entry now (bitmaps at their own size, stretched), then
writes OUT.PIG and names each entry replaced. When no file has changed, nothing is written;
nor when one cannot be put back (a high-resolution bitmap, 640 pixels wide, is never replaced).
A changed file is read as replace reads it: any picture or sound file it accepts.

  -o, --output OUT.PIG  the resource file to write (may be FILE.PIG itself), or with a name
                        ending in .pog the texture patch of every replaced bitmap (Descent 2)
)";

// A group text only names its commands and leaves the details to their own texts, here
// MissionCheckHelp. A further command needs a line here as well as a constant of its own, declared
// in the header.
const char* const MissionHelp =
    R"(Usage: quorvel-cli mission COMMAND [ARGUMENTS]

Checks mission files, the game's list of a mission's levels.

Commands:
  check FILE.MSN [FILE.HOG]           what the mission file names that its archive or folder
                                      does not hold, and the lines the game would skip

COMMAND --help shows the help of a command.
)";

// Some cases by number: level-one.rdl has 13 characters and fits, level-three.rdl has 15 and is
// skipped. With num_levels = 3 and two names after it, the count is reported; secret1.rdl,4 is
// reported when there are only three levels. A backslash is shown as \x5C, so that it cannot be
// mixed up with the start of an escaped byte. Status 1 covers both findings and an unreadable
// file, so a script must read the output to tell them apart.
const char* const MissionCheckHelp =
    R"(Usage: quorvel-cli mission check FILE.MSN [FILE.HOG]

Reads a mission file as the game and quiltex read it and reports, each as FILE.MSN:LINE: TEXT on
standard output: a level or secret level that FILE.HOG does not hold (without FILE.HOG: that
the current directory does not hold, where quiltex looks the level files up), one that is not a
level file (it does not begin with LVLP), a level named twice, a num_levels or num_secrets line
that disagrees with the lines it counts, a secret level attached to a level that does not
exist, and the lines the rules skip (a name with a directory part or longer than the 13
characters an archive entry holds). Names compare without regard to case; a byte of the
mission file that is not printable, and a backslash, is shown as \xHH. The last line counts
the levels, the secret levels and the findings.

Lines of the form key = value (name, type, num_levels, num_secrets, ...) are keywords; every
other non-empty line names a level, a secret level after the num_secrets line (NAME,N: attached
to level N).

Exit status: 0 when there is nothing to report, 1 with findings or when a file cannot be read,
2 on a usage error.
)";

// The group only reads patches. Writing goes through replace, import-all and save, which choose
// the patch format by the ending of the output name, so the text sends the reader there.
const char* const PatchHelp =
    R"(Usage: quorvel-cli patch COMMAND [ARGUMENTS]

Works on texture patches (.pog) of Descent 2: the bitmaps of a resource file that a level
replaces while it is played. To write one, give replace, import-all or save an output name
ending in .pog; to change one, open it over its resource file with --patch FILE.POG.

Commands:
  list FILE.POG [--pig FILE.PIG]      the bitmaps the patch replaces

COMMAND --help shows the help of a command.
)";

// Bitmap numbers here count from 1, while list and @INDEX count from 0: bitmap 42 of the patch is
// the entry @41 of the resource file. The column with the replaced entry's name needs --pig,
// because that name comes from the resource file.
const char* const PatchListHelp =
    R"(Usage: quorvel-cli patch list FILE.POG [--pig FILE.PIG]

One line per bitmap of the texture patch, in its order: the bitmap number (the directory position
in the resource file + 1, as list numbers them from 0), the name, frame byte, size and flags its
header holds. With --pig, the patch is checked against the resource file (a Descent 2 file that
holds every bitmap it replaces) and a last column names the entry each one replaces there. The
last line counts the bitmaps.

  --pig FILE.PIG  the resource file the patch belongs to
)";

} // namespace quorvel::cli

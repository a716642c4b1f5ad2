// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource set: the directory of one PIG file held in memory, one record per header in file
// order, and the file itself, held open. Bodies stay in the file and are read on demand from
// that open file (BodyAccess.h); a replacement body lives in its record until the next successful
// save or load.

#include "common/BinaryFile.h"
#include "formats/pig/PigFormat.h"
#include "formats/pig/PigIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

class TSound;

// Whether a record's body in the file can be read, as the load found it (BodyCheck.h).
enum class BodyDamage : std::uint8_t {
    None,
    PastEnd, // it starts or ends outside the file
    BadSize  // its stored size is one no such body can have
};

// One bitmap header of the loaded file.
class TTexture {
public:
    BitmapHeader Header;      // as read; a save gives it the new Offset and dimensions
    std::string EntryName;    // Name up to its first NUL, at most 8 characters
    std::uint16_t Width = 0;  // Header.Width(): 320 or 640 with Frame 0x80, else WidthByte (the
                              // later game's: with its size extension)
    std::uint16_t Height = 0; // Header.Height(); + 256 for a 640-wide body with a wide row table
    // The size of the body in the file, taken at load (0 for a damaged body) and set by a save.
    std::int32_t DataSize = 0;
    BodyDamage Damage = BodyDamage::None; // of the body in the file
    // A replacement body in the layout Header.Flags tells (plain or compressed). A replacement
    // sets Width, Height and the Flags bits together with it (and the later game's average
    // colour); the save writes WidthByte, Frame, HeightByte and the size extension from Width and
    // Height.
    std::optional<std::vector<std::uint8_t>> ReplacementData;

    static TTexture CreateFromPIG(const BitmapHeader& header);

    bool Compressed() const { return (Header.Flags & FlagCompressed) != 0; }
    bool Transparent() const { return (Header.Flags & FlagTransparent) != 0; }
    bool SeeThrough() const { return (Header.Flags & FlagSeeThrough) != 0; }
    // The later game's compressed body with 16-bit row sizes (flags 32).
    bool WideRowSizes() const {
        return Header.Layout == HeaderLayout::LaterGame && Compressed() &&
               (Header.Flags & FlagWideRowSizes) != 0;
    }
    // A first-game picture wider than any the editor can write (640 pixels): shown, exported and
    // saved as it is, never replaced. The later game's header holds every size up to 4095.
    bool HighResolution() const {
        return Header.Layout == HeaderLayout::FirstGame && Width > WideWidth;
    }
};

// How messages name an entry: "Bitmap NAME", "Bitmap NAME (frame N)" for a frame of an
// animation, "Sound NAME".
std::string EntryTitle(const TTexture& texture);
std::string EntryTitle(const TSound& sound);

// "Bitmap NAME is a high-resolution picture (640 x 480), which this version cannot replace"
// (EntryTitle).
std::string HighResolutionReplaceText(const TTexture& texture);

// One sound header of the loaded file.
class TSound {
public:
    SoundHeader Header;                   // as read; a save gives it the new Offset
    std::string EntryName;                // as for TTexture
    BodyDamage Damage = BodyDamage::None; // of the body in the file
    // A replacement body of Header.Length bytes (the import sets Length and DataLength with it).
    std::optional<std::vector<std::uint8_t>> ReplacementData;
    // Samples per second, its file's: 22,050 in the later game's .s22 sound file. A replacement
    // is converted to it.
    std::int32_t Rate = 11025;

    static TSound CreateFromPIG(const SoundHeader& header);

    // Stored packed in the file, 4 bits a sample: kept as it is, never played or converted. A
    // replacement is plain.
    bool Packed() const { return !ReplacementData && Header.Packed(); }
};

// "Sound NAME is stored packed (4 bits a sample) and cannot be played or converted".
std::string PackedSoundText(const TSound& sound);

// What holds the set's entries: a resource file, or the later game's sounds alone
// (sounds/SoundCollection.h): a sound file, or the sound area of a version 2 data file.
enum class SoundHolder : std::uint8_t { ResourceFile, SoundFile, GameDataFile };

struct ResourceSet {
    std::vector<TTexture> TextureList;             // directory order
    std::vector<TSound> SoundList;                 // directory order
    HeaderLayout Layout = HeaderLayout::FirstGame; // the later game's file: "PPIG", no sounds
    std::int32_t DirectoryOffset = 0;              // 0 for version 1.0 and the later game
    std::int64_t DataAreaStart = 0;                // absolute offset of the data area
    double ResVersion = 1.0;                       // 1.0 or 1.4; 2 for the later game
    std::string MainPIG;                           // path of the file the records point into
    std::string ResFileDir; // directory of the file loaded last, with its '/'
    SoundHolder Holder = SoundHolder::ResourceFile;
    // A data file's: where its sound area starts; the bytes before it are the game's tables.
    std::int64_t SoundAreaOffset = 0;
    // Some record holds a replacement: a save would change the file. ReplacementHistory keeps it
    // so through replacements, reverts and undos; a load and a successful save clear it.
    bool ResourcesChanged = false;
    // The file the records point into, open from its load or its last save on: its bodies are
    // read from it whatever has become of MainPIG's name since (renamed, removed, replaced).
    std::optional<BinaryFile> OpenFile;

    // OpenFile; IoError "File not found" for MainPIG when the set holds none.
    const BinaryFile& PigFile() const;
};

// A file opened to be loaded as a resource file: the open file and what its first bytes say it
// is. Its directory is read from the same open file.
struct PigCandidate {
    std::optional<BinaryFile> File; // none when the file could not be opened
    std::string Path;
    PigIdentity Identity;

    bool Accepted() const { return Identity.Accepted(); }
};

// Identifies the open file. A read that fails while doing so refuses the file (NotAResourceFile).
PigCandidate IdentifyPIG(BinaryFile file);

// The acceptance test of every open (PigIdentity.h), on `path` opened once. A file that cannot be
// opened or read is simply not accepted; one that is no regular file (a directory, a pipe, which
// is not waited for) cannot be opened.
PigCandidate OpenPIG(const std::string& path);

// Reads the directory of an accepted candidate into a new set that keeps its open file, its
// bodies checked (CheckBodies: the bitmaps' DataSize and every record's Damage). Throws
// IoError when the file cannot be read ("Read beyond end of file" for a file shorter than its
// directory) and DataError, with the path, for a negative count ("List index out of bounds").
ResourceSet ReadPIG(PigCandidate candidate);

// OpenPIG, then ReadPIG when the file is accepted; nothing when it is refused.
std::optional<ResourceSet> ReadPIG(const std::string& path);

// ReadPIG, then installs the new set in place of `set`, all at once. Returns false, changing
// nothing, when the file is not a PIG file. On an exception `set` is untouched.
bool LoadPIG(ResourceSet& set, const std::string& path);

// The game and layout version of the set's file: "version 1.4" (the first game's),
// "Descent 2, version 2".
std::string LayoutText(const ResourceSet& set);

// "Current resource file: <path> (version 1.4)" (LayoutText).
std::string ResourceFileLine(const ResourceSet& set);
inline constexpr const char* NotLoadedResourceFileLine = "Current resource file: (not loaded)";

// "<path> is not a Descent PIG file": the open command's error text.
std::string NotAPigFileText(const std::string& path);

// Why a candidate that is not accepted cannot be opened: "No such file: <path>" when nothing has
// that name, for a resource file of the later game (signature "PPIG") of a version other than 2
// "<path> is a Descent 2 resource file of version N, which this version does not read (it reads
// version 2)",
// for a damaged one "<path> is a damaged Descent 2 resource file: " and what is wrong, else
// NotAPigFileText.
std::string PigRefusalText(const PigCandidate& candidate);

} // namespace quorvel

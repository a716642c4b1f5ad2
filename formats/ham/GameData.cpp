// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/ham/GameData.h"

#include "common/ByteReader.h"
#include "formats/SignedFile.h"

#include <string>

namespace quorvel {

namespace {

// Walks the data file's tables in their stored order, keeps the bitmap and texture numbers and
// skips the other records. ReadGameDataTables checks the signature, version and sound area offset
// itself, then drives one TableWalk through the tables. The walk and the function share a single
// reader, so each step must use up exactly its table's bytes or the following ones are misread.
// The first fault is kept in the walk and turns later steps into no-ops, so it is examined once,
// at the end.
constexpr std::size_t TextureRecordSize = 20;
constexpr std::size_t AnimationClipSize = 82;
constexpr std::size_t EffectClipSize = 130;
constexpr std::size_t DoorClipSize = 126;
constexpr std::size_t RobotSize = 480;
constexpr std::size_t JointSize = 8;
constexpr std::size_t PowerUpSize = 16;
constexpr std::size_t PolygonModelHeaderSize = 734;
constexpr std::size_t PlayerShipSize = 132;
constexpr std::size_t ReactorSize = 200;

// Treats any version but 2 as 3, so the version has to be checked before this is called.
std::size_t WeaponSize(std::int32_t version) {
    return version == 2 ? 118 : 125;
}

// Where a clip keeps its frames. An animation clip: int32 play time, int32 frame count, int32
// frame time, int32 flags, int16 sound, then 30 uint16 bitmap indices at byte 18, then an int32
// light value. An effect clip begins with an animation clip. A door clip: int32 play time, int16
// frame count at byte 4, then 50 uint16 texture numbers at byte 6, then its sounds, flags and
// file name.
struct ClipShape {
    const char* table;
    std::size_t recordSize;
    bool wideCount; // the frame count is an int32, else an int16
    // Counted from the start of the record, not of the file.
    std::size_t framesAt;
    // Also keeps the frame reads inside the record: 18 + 30 x 2 = 78 of 82 bytes for an animation
    // clip, 6 + 50 x 2 = 106 of 126 for a door clip.
    std::size_t maxFrames;
};

constexpr ClipShape AnimationClipShape{"animation clip", AnimationClipSize, true, 18, 30};
constexpr ClipShape EffectClipShape{"effect clip", EffectClipSize, true, 18, 30};
constexpr ClipShape DoorClipShape{"door clip", DoorClipSize, false, 6, 50};

// A walk of the tables that stops at the first fault; every count is checked against the bytes
// left before anything behind it is read.
class TableWalk {
public:
    explicit TableWalk(std::span<const std::uint8_t> bytes) : reader_(bytes) {}

    // The walk's own reader, not a copy: reading through it moves the walk on. Direct reads do not
    // look at the fault, so they belong behind a successful Count that covered their bytes.
    ByteReader& Reader() { return reader_; }
    const std::optional<InputFault>& Fault() const { return fault_; }

    // The table's count, when `recordSize` bytes for each entry are left.
    std::optional<std::size_t> Count(const char* table, std::size_t recordSize) {
        // With an earlier fault the reader may stand in the middle of a table, so nothing more is
        // read as a count.
        if (fault_) {
            return std::nullopt;
        }
        if (reader_.Remaining() < 4) {
            return Refuse(std::string("The game data file ends before the count of its ") + table +
                          " table");
        }
        const std::int32_t count = reader_.I32();
        // Dividing the bytes left keeps a huge count from overflowing a product; the callers may
        // then multiply count by record size freely.
        if (count < 0 || std::size_t(count) > reader_.Remaining() / recordSize) {
            return Refuse(std::string("The game data file's ") + table + " table declares " +
                          std::to_string(count) + " entries of " + std::to_string(recordSize) +
                          " bytes; " + std::to_string(reader_.Remaining()) + " bytes are left");
        }
        return std::size_t(count);
    }

    // Skips a table whose records the tools do not need.
    void SkipTable(const char* table, std::size_t recordSize) {
        if (const auto count = Count(table, recordSize)) {
            reader_.Skip(*count * recordSize);
        }
    }

    // Skips `size` bytes that belong to the named table.
    void SkipBytes(const char* table, std::size_t size) {
        if (fault_) {
            return;
        }
        if (reader_.Remaining() < size) {
            Refuse(std::string("The game data file ends inside its ") + table + " (" +
                   std::to_string(size) + " bytes, " + std::to_string(reader_.Remaining()) +
                   " left)");
            return;
        }
        reader_.Skip(size);
    }

    // Does not check the bytes left: the caller's Count must have covered them. After a fault the
    // result is empty.
    std::vector<std::uint16_t> U16s(std::size_t count) {
        std::vector<std::uint16_t> values(fault_ ? 0 : count);
        for (std::uint16_t& value : values) {
            value = reader_.U16();
        }
        return values;
    }

    // Returns one list per record, or no lists at all if a count is refused, even when earlier
    // clips were read.
    std::vector<std::vector<std::uint16_t>> Clips(const ClipShape& shape) {
        std::vector<std::vector<std::uint16_t>> clips;
        const auto count = Count(shape.table, shape.recordSize);
        if (!count) {
            return clips;
        }
        clips.reserve(*count);
        for (std::size_t i = 0; i < *count; ++i) {
            // Takes the whole record from the main reader, so the next clip starts at the right
            // byte however many frames this one uses.
            ByteReader record(reader_.Take(shape.recordSize));
            record.Seek(4);
            // The narrow count is read as signed: 0xFFFF becomes -1 and is refused as negative.
            const std::int32_t frames =
                shape.wideCount ? record.I32() : static_cast<std::int16_t>(record.U16());
            if (frames < 0 || std::size_t(frames) > shape.maxFrames) {
                Refuse(std::string("The game data file's ") + shape.table + " " +
                       std::to_string(i) + " has " + std::to_string(frames) +
                       " frames; its record holds 0 to " + std::to_string(shape.maxFrames));
                return {};
            }
            // An animation clip with 3 frames is read from bytes 18 to 23; the unused slots are
            // left out.
            record.Seek(shape.framesAt);
            std::vector<std::uint16_t>& clip = clips.emplace_back(std::size_t(frames));
            for (std::uint16_t& frame : clip) {
                frame = record.U16();
            }
        }
        return clips;
    }

    void PolygonModels() {
        const auto count = Count("polygon model", PolygonModelHeaderSize);
        if (!count) {
            return;
        }
        // The sizes are collected first because the headers of all models come before the data of
        // the first.
        std::vector<std::int32_t> dataSizes(*count);
        for (std::int32_t& size : dataSizes) {
            ByteReader header(reader_.Take(PolygonModelHeaderSize));
            header.Seek(4);
            size = header.I32();
        }
        // Ends early once SkipBytes has refused a model, as the position no longer matches the
        // next one.
        for (std::size_t i = 0; i < dataSizes.size() && !fault_; ++i) {
            if (dataSizes[i] < 0) {
                Refuse("The game data file's polygon model " + std::to_string(i) +
                       " has a data size of " + std::to_string(dataSizes[i]));
                return;
            }
            SkipBytes("polygon model data", std::size_t(dataSizes[i]));
        }
        // Two tables of one int32 per model: 24 bytes for 3 models. Does nothing if the loop ended
        // in a fault.
        SkipBytes("polygon model tables", 2 * 4 * *count);
    }

    // Keeps the first fault, which names the table where the walk went wrong. Returning nullopt
    // lets Count refuse and return in one statement.
    std::nullopt_t Refuse(std::string text) {
        if (!fault_) {
            fault_ = InputFault{std::move(text)};
        }
        return std::nullopt;
    }

private:
    ByteReader reader_;
    std::optional<InputFault> fault_;
};

} // namespace

Parsed<GameDataTables> ReadGameDataTables(std::span<const std::uint8_t> bytes) {
    const Parsed<std::int32_t> version = SignedFileVersion(bytes, "HAM!", "game data file");
    if (const InputFault* fault = version.Fault()) {
        return *fault;
    }
    GameDataTables tables;
    // Spans the whole file rather than the part behind the start, so that Position is a file
    // offset and can be compared with the sound area's.
    TableWalk walk(bytes);
    ByteReader& reader = walk.Reader();
    reader.Skip(SignedFileStartSize);
    tables.Version = *version;
    if (tables.Version != 2 && tables.Version != 3) {
        return InputFault{"The game data file has version " + std::to_string(tables.Version) +
                          "; versions 2 and 3 are read"};
    }
    if (tables.Version == 2) {
        if (reader.Remaining() < 4) {
            return InputFault{"The game data file ends before its sound area offset"};
        }
        const std::int32_t soundArea = reader.I32();
        // The signature, version and this offset take 12 bytes, so no area can begin earlier. An
        // offset equal to the file size is accepted.
        if (soundArea < 12 || std::size_t(soundArea) > bytes.size()) {
            return InputFault{"The game data file's sound area offset " +
                              std::to_string(soundArea) + " lies outside the file"};
        }
        tables.SoundAreaOffset = soundArea;
    }

    // One check covers both runs, the indices and the records behind them: 10 textures need 20 +
    // 200 bytes. The Skip below relies on it.
    if (const auto count = walk.Count("texture", 2 + TextureRecordSize)) {
        tables.Textures = walk.U16s(*count);
        reader.Skip(*count * TextureRecordSize);
    }
    // Two bytes per entry: the sound numbers and the alternates share one count.
    walk.SkipTable("sound", 2);
    tables.AnimationClips = walk.Clips(AnimationClipShape);
    tables.EffectClips = walk.Clips(EffectClipShape);
    tables.DoorClipTextures = walk.Clips(DoorClipShape);
    walk.SkipTable("robot", RobotSize);
    walk.SkipTable("joint", JointSize);
    walk.SkipTable("weapon", WeaponSize(tables.Version));
    walk.SkipTable("power-up", PowerUpSize);
    walk.PolygonModels();
    // The low resolution run comes whole before the high resolution one, so two reads of `count`
    // values split them.
    if (const auto count = walk.Count("gauge", 2 * 2)) {
        tables.Gauges = walk.U16s(*count);
        tables.HighResGauges = walk.U16s(*count);
    }
    if (const auto count = walk.Count("object bitmap", 2 * 2)) {
        tables.ObjectBitmaps = walk.U16s(*count);
        // Passes over the pointers, which Count included in its 4 bytes per entry.
        reader.Skip(*count * 2);
    }
    walk.SkipBytes("player ship", PlayerShipSize);
    if (const auto count = walk.Count("cockpit", 2)) {
        tables.Cockpits = walk.U16s(*count);
    }
    walk.SkipBytes("value behind the cockpits", 4);
    walk.SkipTable("reactor", ReactorSize);
    // Reports a fault from any walk step above; those steps return nothing that tells of it.
    if (walk.Fault()) {
        return *walk.Fault();
    }
    // Taken only after the fault check, since a stopped walk leaves the reader short of the end.
    tables.TablesEnd = reader.Position();
    // Tables that end exactly where the sound area begins are accepted. Version 3 has no offset
    // and skips the test.
    if (tables.SoundAreaOffset && tables.TablesEnd > std::size_t(*tables.SoundAreaOffset)) {
        return InputFault{"The game data file's tables run to byte " +
                          std::to_string(tables.TablesEnd) + ", past its sound area at " +
                          std::to_string(*tables.SoundAreaOffset)};
    }
    return tables;
}

} // namespace quorvel

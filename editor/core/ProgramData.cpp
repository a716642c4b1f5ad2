// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ProgramData.h"

#include "common/BinaryFile.h"
#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/DataError.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

namespace {

// Turns the program data file's bytes into two description tables and a palette and back, and
// finds the record that describes a bitmap or sound name. ReadProgramData hands the file's bytes
// to ParseProgramData, where one reader moves forward through sounds, bitmaps and palette, so the
// order of the calls is the file's layout; EncodeProgramData writes in that same order. Records
// stay as raw bytes, and their texts are cut out at the first NUL when asked for. The two lookups
// return an index into a table, with 0 standing for the default record.
std::string TextAt(const std::array<std::uint8_t, DescRecordSize>& bytes, std::size_t from,
                   std::size_t fieldEnd) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = std::find(begin, bytes.begin() + static_cast<std::ptrdiff_t>(fieldEnd), 0);
    return std::string(begin, end);
}

std::vector<DescriptionRecord> TakeTable(ByteReader& reader, const char* what) {
    const std::int32_t count = reader.I32();
    // Checked before the count becomes a size: a negative one would turn into a huge unsigned
    // number below.
    if (count < 0 || count > MaxDescCount) {
        throw DataError("Invalid program data file: " + std::string(what) + " description count " +
                        std::to_string(count) + " is outside 0 to " + std::to_string(MaxDescCount));
    }
    // The stored count leaves out record 0: a count of 0 still means one record of 47 bytes, and
    // 1393 means 1394 records, 65,518 bytes.
    const auto records = static_cast<std::size_t>(count) + 1;
    // Taken in one piece, so a file that is too short fails here, before the table is allocated.
    const auto bytes = reader.Take(records * DescRecordSize);
    std::vector<DescriptionRecord> table(records);
    for (std::size_t i = 0; i < records; ++i) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * DescRecordSize), DescRecordSize,
                    table[i].Bytes.begin());
    }
    return table;
}

void PutTable(ByteWriter& out, const std::vector<DescriptionRecord>& table) {
    // An empty table has no record 0 and would be written with the count -1, which TakeTable
    // refuses.
    if (table.empty() || table.size() > std::size_t(MaxDescCount) + 1) {
        throw std::invalid_argument("a description table holds 1 to 1394 records");
    }
    out.I32(static_cast<std::int32_t>(table.size() - 1));
    for (const DescriptionRecord& record : table) {
        out.Put(record.Bytes);
    }
}

} // namespace

std::string DescriptionRecord::DescName() const {
    return TextAt(Bytes, 0, DescNameFieldSize);
}

std::string_view DescriptionRecord::DescNameView() const {
    const auto* begin = reinterpret_cast<const char*>(Bytes.data());
    const auto* end = std::find(begin, begin + DescNameFieldSize, '\0');
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

// The bound is the end of the record, so it is the NUL at offset 10 that ends the text after one
// letter.
std::string DescriptionRecord::DescCategory() const {
    return TextAt(Bytes, DescCategoryAt, DescRecordSize);
}

std::string DescriptionRecord::DescText() const {
    return TextAt(Bytes, DescTextAt, DescRecordSize);
}

DescriptionRecord DescriptionRecord::Make(const std::string& name, char category,
                                          const std::string& text) {
    // The length limits are one below the field sizes, which leaves room for the terminator. A NUL
    // inside a text would cut it short when read back.
    if (name.size() > DescNameMaxLength || text.size() > DescTextMaxLength || category == '\0' ||
        name.find('\0') != std::string::npos || text.find('\0') != std::string::npos) {
        throw std::invalid_argument("description record fields do not fit");
    }
    // The bytes start as zeros, so the terminators and the NUL at offset 10 need no writing.
    DescriptionRecord record;
    std::copy(name.begin(), name.end(), record.Bytes.begin());
    record.Bytes[DescCategoryAt] = static_cast<std::uint8_t>(category);
    std::copy(text.begin(), text.end(), record.Bytes.begin() + DescTextAt);
    return record;
}

int ProgramData::FindBitmapDesc(const std::string& name) const {
    // Signed, so that an empty table gives -1 and neither loop runs.
    const int last = static_cast<int>(BitmapDescs.size()) - 1;
    for (int i = FirstWholeNameBitmapRecord; i <= last; ++i) {
        if (BitmapDescs[std::size_t(i)].DescNameView() == name) {
            return i;
        }
    }
    // The first prefix that fits wins, not the longest: with "do" in record 2 and "door" in record
    // 5, door01 gets 2.
    for (int i = 1; i <= std::min(LastPrefixBitmapRecord, last); ++i) {
        if (std::string_view(name).starts_with(BitmapDescs[std::size_t(i)].DescNameView())) {
            return i;
        }
    }
    return 0;
}

int ProgramData::FindSoundDesc(const std::string& name) const {
    for (std::size_t i = 1; i < SoundDescs.size(); ++i) {
        if (SoundDescs[i].DescNameView() == name) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

ProgramData ParseProgramData(std::span<const std::uint8_t> bytes) {
    ByteReader reader(bytes);
    ProgramData data;
    data.SoundDescs = TakeTable(reader, "sound");
    data.BitmapDescs = TakeTable(reader, "bitmap");
    const auto palette = reader.Take(PaletteSize);
    std::copy(palette.begin(), palette.end(), data.PaletteBytes.begin());
    return data;
}

ProgramData ReadProgramData(const std::string& path) {
    // The largest file the layout allows, plus room for what may follow the palette.
    constexpr std::int64_t largest =
        8 + 2 * (MaxDescCount + 1) * std::int64_t{DescRecordSize} + std::int64_t{PaletteSize};
    BinaryFile file = BinaryFile::OpenRead(path);
    // At most 131,812 bytes are read, however large the file is; the parser ignores what follows
    // the palette anyway.
    const std::int64_t size = std::min(file.Size(), largest);
    const std::vector<std::uint8_t> bytes = file.Read(static_cast<std::size_t>(size));
    try {
        return ParseProgramData(bytes);
    } catch (const DataError& error) {
        // The parser sees bytes without a file name, so the path is added here.
        throw DataError(error.what(), path);
    }
}

std::vector<std::uint8_t> EncodeProgramData(const std::vector<DescriptionRecord>& soundDescs,
                                            const std::vector<DescriptionRecord>& bitmapDescs,
                                            const Palette& palette) {
    ByteWriter out;
    PutTable(out, soundDescs);
    PutTable(out, bitmapDescs);
    out.Put(palette);
    return out.Release();
}

} // namespace quorvel

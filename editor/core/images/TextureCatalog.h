// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Image Manager lists: the textures of the resource set by name and frame, one row per
// single picture or animation under its description, the eight categories and the row texts.
// Everything here works on indexes into the resource set's TextureList, which the window never
// reorders while it is open.

#include "editor/core/DescriptionIndex.h"
#include "editor/core/ResourceSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// The category letter of each item of the "Show:" group, in item order.
inline constexpr const char* TextureCategoryLetters = "IWCFTRE?";
inline constexpr int TextureCategoryCount = 8;

// The list's tab stops in dialog units: the columns under the seven column titles.
inline const std::vector<std::int16_t> TextureListTabStops{128, 168, 208, 238, 268, 296};

// The category letter of the record FindBitmapDesc gives for the texture's name (record 0 when
// none fits), as a whole string: a category belongs to it only when that string is its letter.
std::string TextureCategoryOf(const DescriptionIndex& descriptions, const TTexture& texture);

// The item of the "Show:" group (0..7) whose category is TextureCategoryOf, or -1 for none.
int TextureCategoryItem(const DescriptionIndex& descriptions, const TTexture& texture);

// The description of that same record.
std::string TextureDescription(const DescriptionIndex& descriptions, const TTexture& texture);

// One entry of a sorted list whose keys compare without regard to case, duplicates merged.
struct KeyedTexture {
    std::string Key;
    std::size_t Texture = 0; // index into TextureList
};

// Keys are compared letter by letter without regard to case (ASCII letters folded to lower
// case). Of keys added that compare equal one entry stays, with the first one's spelling and the
// last one's texture.
class SortedTextureKeys {
public:
    // NameAndFrame keys end in three frame digits and compare by the name before them first, so
    // that the frames of one animation stay together in frame order even beside a longer name
    // that begins with digits ("door" frame 65 before "door064" frame 0).
    enum class KeyKind { Plain, NameAndFrame };

    // The keys of `added`, in the order given, sorted at once (a list of thousands built by
    // inserting one key after the other would be shifted along at every key).
    SortedTextureKeys(KeyKind kind, std::vector<KeyedTexture> added);

    const std::vector<KeyedTexture>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    const KeyedTexture& operator[](std::size_t i) const { return entries_[i]; }
    // Position of the first entry holding `texture`, or Count() when none does.
    std::size_t IndexOfTexture(std::size_t texture) const;

    // The comparison the list is sorted by.
    bool KeyLess(const std::string& a, const std::string& b) const;

private:
    KeyKind kind_;
    std::vector<KeyedTexture> entries_;
};

// The texture's key in TexturesByName: its EntryName followed by its frame byte as three digits
// with leading zeros ("door" with frame 64 gives "door064").
std::string TextureNameKey(const TTexture& texture);

// Every texture under TextureNameKey, in TextureList order, so that of two textures with the same
// name and frame byte the later one stays.
SortedTextureKeys MakeTexturesByName(const std::vector<TTexture>& textures);

// One entry per single picture or animation: key TextureDescription + EntryName, + "000" when the
// frame byte is 0; filled from the last entry of TexturesByName to the first, so an animation is
// represented by its frame with the lowest frame byte.
SortedTextureKeys MakeTextureRows(const std::vector<TTexture>& textures,
                                  const SortedTextureKeys& texturesByName,
                                  const DescriptionIndex& descriptions);

// The frame byte of a texture as a frame of an animation (BitmapHeader::AnimationFrame, by the
// header's layout): the first game's from 64 (frame 1) to 100, the later game's any frame byte
// with bit 6 set, up to 127 (frame 64).
bool IsAnimationFrame(const TTexture& texture);

// The marks of a row's last column: "R" for a replaced entry, DamagedMark (BodyCheck.h) for one
// whose body in the file cannot be read, "R damaged" for an animation with frames of both.
struct EntryMarks {
    bool Replaced = false;
    bool Damaged = false;

    friend bool operator==(const EntryMarks&, const EntryMarks&) = default;
};
EntryMarks MarksOf(const TTexture& texture);
// An animation's main row stands for every frame: replaced when one of them is, damaged when one
// of them is.
EntryMarks MarksOf(const std::vector<TTexture>& textures, const std::vector<std::size_t>& frames);

// The tab-separated row of a texture. Main row: description, "W x H", name, then the marks "T"
// (transparent), "S" (see-through), "A" (frame byte 64) and the last column's `marks`, each in its
// column. Frame row (asked for and IsAnimationFrame): "  Frame n", two empty
// columns, then the marks "T", "S" and the last column's ("A" never shows there).
std::string TextureRowText(const DescriptionIndex& descriptions, const TTexture& texture,
                           bool frameRow, EntryMarks marks);
// The row with the texture's own marks.
std::string TextureRowText(const DescriptionIndex& descriptions, const TTexture& texture,
                           bool frameRow);

// What TextureRowText shows of a texture besides its name and description: while these stay the
// same, so does the row's text.
struct TextureRowMarks {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t Flags = 0;
    std::uint8_t Frame = 0;
    EntryMarks Marks;

    friend bool operator==(const TextureRowMarks&, const TextureRowMarks&) = default;
};
TextureRowMarks RowMarksOf(const TTexture& texture, EntryMarks marks);

// The frames of the animation whose first shown frame is `first`: `first` itself, then each
// following entry of TexturesByName with the same name (without regard to case) and the next
// frame number (IsAnimationFrame), up to the layout's last frame.
std::vector<std::size_t> AnimationFrames(const std::vector<TTexture>& textures,
                                         const SortedTextureKeys& texturesByName,
                                         std::size_t first);

} // namespace quorvel

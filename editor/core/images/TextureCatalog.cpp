// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureCatalog.h"

#include "common/TextRoutines.h"
#include "editor/core/BodyCheck.h"

#include <algorithm>
#include <string_view>

namespace quorvel {

namespace {

// Turns the resource set's textures into two sorted, merged key lists and into the tab-separated
// text of list rows. Grouping happens through keys: textures whose keys compare equal collapse
// into one entry, and this is how an animation becomes a single row. MakeTexturesByName has to run
// first, because MakeTextureRows walks its result backwards and AnimationFrames looks for
// neighbouring frames in it. Entries hold positions in the texture vector, so reordering that
// vector invalidates both lists.
inline constexpr char Tab = '\t';
// Three digits hold every value of a frame byte, so the suffix has one width and can be cut off by
// length alone.
inline constexpr std::size_t FrameDigits = 3;

// Returns -1, 0 or 1. Letters are compared as unsigned char so that bytes above 127 sort after
// ASCII instead of before it.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(LowerLetter(a[i]));
        const unsigned char cb = static_cast<unsigned char>(LowerLetter(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // With a common beginning the shorter text comes first: "door" before "door1".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::string TextureCategoryOf(const DescriptionIndex& descriptions, const TTexture& texture) {
    return descriptions.BitmapRecord(texture.EntryName).DescCategory();
}

int TextureCategoryItem(const DescriptionIndex& descriptions, const TTexture& texture) {
    const std::string category = TextureCategoryOf(descriptions, texture);
    for (int i = 0; i < TextureCategoryCount; ++i) {
        // The size is tested first, so an empty category never reaches category[0], and a longer
        // one matches no item even if it starts with a listed letter.
        if (category.size() == 1 && category[0] == TextureCategoryLetters[i]) {
            return i;
        }
    }
    return -1;
}

std::string TextureDescription(const DescriptionIndex& descriptions, const TTexture& texture) {
    return descriptions.BitmapRecord(texture.EntryName).DescText();
}

bool SortedTextureKeys::KeyLess(const std::string& a, const std::string& b) const {
    // Compared whole, "door064000" would fall between "door064" and "door065" and split the
    // animation "door". Cutting the digits off first compares "door" with "door064" instead. A key
    // too short to have a suffix is compared whole.
    if (kind_ == KeyKind::NameAndFrame && a.size() >= FrameDigits && b.size() >= FrameDigits) {
        const int byName = CompareFolded(std::string_view(a).substr(0, a.size() - FrameDigits),
                                         std::string_view(b).substr(0, b.size() - FrameDigits));
        if (byName != 0) {
            return byName < 0;
        }
        // Text order equals number order here because both suffixes are padded to the same width:
        // "064" comes before "100".
        return a.compare(a.size() - FrameDigits, FrameDigits, b, b.size() - FrameDigits,
                         FrameDigits) < 0;
    }
    return CompareFolded(a, b) < 0;
}

SortedTextureKeys::SortedTextureKeys(KeyKind kind, std::vector<KeyedTexture> added) : kind_(kind) {
    std::stable_sort(
        added.begin(), added.end(),
        [this](const KeyedTexture& a, const KeyedTexture& b) { return KeyLess(a.Key, b.Key); });
    // Stable: of equal keys the first added comes first, and the later ones give it their texture.
    for (KeyedTexture& entry : added) {
        // The input is sorted, so an entry that the last kept key is not less than must be equal
        // to it. Adding "Door" with texture 3 and then "door" with texture 7 leaves "Door" with
        // texture 7.
        if (!entries_.empty() && !KeyLess(entries_.back().Key, entry.Key)) {
            entries_.back().Texture = entry.Texture;
        } else {
            entries_.push_back(std::move(entry));
        }
    }
}

// A linear search, since the list is ordered by key and not by texture. A texture whose entry was
// merged into a later one is not found and gives Count().
std::size_t SortedTextureKeys::IndexOfTexture(std::size_t texture) const {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [texture](const auto& entry) { return entry.Texture == texture; });
    return static_cast<std::size_t>(at - entries_.begin());
}

std::string TextureNameKey(const TTexture& texture) {
    return texture.EntryName + IntToTextZero(texture.Header.Frame, FrameDigits);
}

SortedTextureKeys MakeTexturesByName(const std::vector<TTexture>& textures) {
    std::vector<KeyedTexture> keys;
    keys.reserve(textures.size());
    for (std::size_t i = 0; i < textures.size(); ++i) {
        keys.push_back({TextureNameKey(textures[i]), i});
    }
    return SortedTextureKeys(SortedTextureKeys::KeyKind::NameAndFrame, std::move(keys));
}

SortedTextureKeys MakeTextureRows(const std::vector<TTexture>& textures,
                                  const SortedTextureKeys& texturesByName,
                                  const DescriptionIndex& descriptions) {
    std::vector<KeyedTexture> keys;
    keys.reserve(texturesByName.Count());
    // Counts down to 0 with an unsigned index and does nothing for an empty list. Frames 66, 65
    // and 64 of one animation are added in that order under one key, and the merge keeps the last
    // added, 64.
    for (std::size_t i = texturesByName.Count(); i-- > 0;) {
        const TTexture& texture = textures[texturesByName[i].Texture];
        std::string key = TextureDescription(descriptions, texture) + texture.EntryName;
        // The suffix keeps a still picture apart from an animation of the same name and
        // description; without it the two would merge into one row.
        if (texture.Header.Frame == 0) {
            key += "000";
        }
        keys.push_back({std::move(key), texturesByName[i].Texture});
    }
    return SortedTextureKeys(SortedTextureKeys::KeyKind::Plain, std::move(keys));
}

bool IsAnimationFrame(const TTexture& texture) {
    return texture.Header.AnimationFrame() > 0;
}

EntryMarks MarksOf(const TTexture& texture) {
    return {texture.ReplacementData.has_value(), ShowsDamaged(texture)};
}

EntryMarks MarksOf(const std::vector<TTexture>& textures, const std::vector<std::size_t>& frames) {
    EntryMarks marks;
    for (const std::size_t frame : frames) {
        const EntryMarks own = MarksOf(textures[frame]);
        marks.Replaced = marks.Replaced || own.Replaced;
        marks.Damaged = marks.Damaged || own.Damaged;
    }
    return marks;
}

std::string TextureRowText(const DescriptionIndex& descriptions, const TTexture& texture,
                           bool frameRow, EntryMarks marks) {
    const auto mark = [](bool set, const char* letter) { return std::string(set ? letter : ""); };
    // An unset mark still keeps its tab, so later columns do not shift.
    const std::string trailing = std::string(1, Tab) + mark(texture.Transparent(), "T") + Tab +
                                 mark(texture.SeeThrough(), "S") + Tab;
    std::string last = mark(marks.Replaced, "R");
    if (marks.Damaged) {
        last += (last.empty() ? "" : " ") + std::string(DamagedMark);
    }
    // Both row forms contain six tabs, which keeps the last column in the same place. A frame row
    // asked for a texture that is no animation frame falls through to the main form.
    if (frameRow && IsAnimationFrame(texture)) {
        return "  Frame " + IntToText(texture.Header.AnimationFrame()) + Tab + Tab + trailing +
               Tab + last;
    }
    return TextureDescription(descriptions, texture) + Tab + IntToText(texture.Width) + " x " +
           IntToText(texture.Height) + Tab + texture.EntryName + trailing +
           mark(texture.Header.Frame == FrameFirst, "A") + Tab + last;
}

std::string TextureRowText(const DescriptionIndex& descriptions, const TTexture& texture,
                           bool frameRow) {
    return TextureRowText(descriptions, texture, frameRow, MarksOf(texture));
}

TextureRowMarks RowMarksOf(const TTexture& texture, EntryMarks marks) {
    return {texture.Width, texture.Height, texture.Header.Flags, texture.Header.Frame, marks};
}

std::vector<std::size_t> AnimationFrames(const std::vector<TTexture>& textures,
                                         const SortedTextureKeys& texturesByName,
                                         std::size_t first) {
    std::vector<std::size_t> frames{first};
    // If `first` was merged away, this is Count(); the increment then passes the end and the
    // result is `first` alone.
    std::size_t at = texturesByName.IndexOfTexture(first);
    while (++at < texturesByName.Count()) {
        const TTexture& last = textures[frames.back()];
        const TTexture& next = textures[texturesByName[at].Texture];
        // The frame number by the header's layout: the first game's frame bytes stop at 100,
        // the later game's count up to 64 frames in bits 0-5.
        const int lastFrame = last.Header.AnimationFrame();
        // Frame number 0 must stop the walk: a still "door" can stand right before frame 1 of an
        // animation "door", and 0 + 1 would join them. A gap stops it too, so frames 1, 2 and 4
        // give two entries.
        if (lastFrame == 0 || next.Header.AnimationFrame() != lastFrame + 1 ||
            !SameTextWithoutCase(next.EntryName, last.EntryName)) {
            break;
        }
        frames.push_back(texturesByName[at].Texture);
    }
    return frames;
}

} // namespace quorvel

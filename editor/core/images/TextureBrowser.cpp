// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureBrowser.h"

#include <algorithm>
#include <tuple>

namespace quorvel {

// The row table is built from texturesByName_, and members are initialised in the order of their
// declaration, so texturesByName_ has to be declared before textureRows_.
TextureBrowser::TextureBrowser(const std::vector<TTexture>& textures,
                               const DescriptionIndex& descriptions)
    : textures_(textures), descriptions_(descriptions),
      texturesByName_(MakeTexturesByName(textures)),
      textureRows_(MakeTextureRows(textures, texturesByName_, descriptions)),
      byCategory_(TextureCategoryCount) {
    for (const KeyedTexture& entry : textureRows_.Entries()) {
        const TTexture& texture = textures_[entry.Texture];
        const int item = TextureCategoryItem(descriptions_, texture);
        // A texture with no category item goes into no bucket and so is never listed, not even
        // under all categories.
        if (item >= 0) {
            // Stays empty for anything but an animation's first frame; MainRowMarks tells a single
            // picture from an animation by that.
            std::vector<std::size_t> frames;
            if (texture.Header.Frame == FrameFirst) {
                frames = AnimationFrames(textures_, texturesByName_, entry.Texture);
            }
            // The folded name and description are stored once for filtering and sorting. The row
            // text starts empty with no marks, so ShowCategory builds it when the entry is first
            // listed.
            byCategory_[static_cast<std::size_t>(item)].push_back(
                {entry.Texture, FoldLatin1Case(texture.EntryName),
                 FoldLatin1Case(TextureDescription(descriptions_, texture)), std::move(frames),
                 std::string(), std::nullopt, item});
        }
    }
}

// Rebuilds the list with all animations collapsed and nothing selected. The reset comes before the
// item is checked, so an invalid item leaves an empty list. A caller that wants to keep the
// selection must save it first, as Refilter does.
void TextureBrowser::ShowCategory(int item, const ListFilter& filter) {
    rows_.clear();
    categoryColumn_ = false;
    frames_.clear();
    currentFrame_ = 0;
    lastIndex_ = -1;
    if (item < 0 || item > TextureCategoryAll) {
        return;
    }
    const int first = item == TextureCategoryAll ? 0 : item;
    const int last = item == TextureCategoryAll ? TextureCategoryCount - 1 : item;
    // Pointers into the buckets, so that sorting moves no entries and the row texts cached below
    // stay with them.
    std::vector<ListedEntry*> listed;
    for (int category = first; category <= last; ++category) {
        for (ListedEntry& entry : byCategory_[static_cast<std::size_t>(category)]) {
            if (filter.MatchesFolded(entry.foldedName, entry.foldedDescription)) {
                listed.push_back(&entry);
            }
        }
    }
    if (sort_.Sorted()) {
        // Descending order swaps the arguments instead of negating the result, which would call
        // equal entries less than each other and break the sort. Equal entries keep their bucket
        // order in both directions.
        std::stable_sort(listed.begin(), listed.end(),
                         [this](const ListedEntry* a, const ListedEntry* b) {
                             return sort_.descending ? ColumnLess(*b, *a) : ColumnLess(*a, *b);
                         });
    }
    categoryColumn_ = item == TextureCategoryAll && !categoryNames_.empty();
    for (ListedEntry* entry : listed) {
        const TTexture& texture = textures_[entry->texture];
        const EntryMarks lastColumn = MainRowMarks(entry->texture, entry->frames);
        // The cached text is rebuilt only when the marks differ from those it was made with; an
        // entry not listed before has none, so it always differs.
        if (const TextureRowMarks marks = RowMarksOf(texture, lastColumn);
            entry->textMarks != marks) {
            entry->text = TextureRowText(descriptions_, texture, false, lastColumn);
            entry->textMarks = marks;
        }
        // The category is added to a copy, since the cached text also serves the lists without
        // that column.
        std::string text = entry->text;
        if (categoryColumn_) {
            text += '\t' + categoryNames_.at(static_cast<std::size_t>(entry->category));
        }
        rows_.push_back({std::move(text), entry->texture, false});
    }
}

bool TextureBrowser::ColumnLess(const ListedEntry& a, const ListedEntry& b) const {
    const TTexture& x = textures_[a.texture];
    const TTexture& y = textures_[b.texture];
    switch (sort_.column) {
    case TextureColumnDescription:
        return a.foldedDescription < b.foldedDescription;
    // Area decides first, then width: 64 x 64 and 128 x 32 both cover 4096 pixels, so the narrower
    // 64 x 64 comes first.
    case TextureColumnSize:
        return std::tuple(static_cast<std::uint32_t>(x.Width) * x.Height, x.Width) <
               std::tuple(static_cast<std::uint32_t>(y.Width) * y.Height, y.Width);
    case TextureColumnName:
        return a.foldedName < b.foldedName;
    // False sorts before true, so ascending order puts the unmarked entries first, here and in the
    // other yes-or-no columns.
    case TextureColumnTransparent:
        return x.Transparent() < y.Transparent();
    case TextureColumnSeeThrough:
        return x.SeeThrough() < y.SeeThrough();
    case TextureColumnAnimation:
        return (x.Header.Frame == FrameFirst) < (y.Header.Frame == FrameFirst);
    case TextureColumnMarks: {
        const EntryMarks m = MainRowMarks(a.texture, a.frames);
        const EntryMarks n = MainRowMarks(b.texture, b.frames);
        return std::tuple(m.Replaced, m.Damaged) < std::tuple(n.Replaced, n.Damaged);
    }
    case TextureColumnCategory:
        return a.category < b.category;
    default:
        return false;
    }
}

// Rebuilds the list and finds the selected entry again by its texture, since row numbers change
// with the filter. The animation goes on from its current frame only if a main row was selected
// and is still listed.
TextureBrowser::Refiltered TextureBrowser::Refilter(int item, const ListFilter& filter) {
    const bool onMainRow =
        ValidRow(lastIndex_) && !rows_[static_cast<std::size_t>(lastIndex_)].FrameRow;
    const std::optional<std::size_t> entry = SelectedEntry();
    // Moved out before ShowCategory clears the frames and the selection.
    std::vector<std::size_t> frames = std::move(frames_);
    const std::size_t currentFrame = currentFrame_;
    ShowCategory(item, filter);
    const int row = entry ? RowOfEntry(*entry) : -1;
    // A selected frame row is gone, because the new list is collapsed. The row returned is then
    // its animation's main row, not yet selected, so Select will accept it.
    if (row < 0 || !onMainRow) {
        return {row, false};
    }
    frames_ = std::move(frames);
    currentFrame_ = currentFrame;
    lastIndex_ = row;
    return {row, true};
}

std::optional<std::size_t> TextureBrowser::SelectedEntry() const {
    if (!ValidRow(lastIndex_)) {
        return std::nullopt;
    }
    std::size_t row = static_cast<std::size_t>(lastIndex_);
    // Frame rows stand directly below their animation's main row, so walking up past them reaches
    // the entry they belong to.
    while (row > 0 && rows_[row].FrameRow) {
        --row;
    }
    return rows_[row].Texture;
}

int TextureBrowser::RowOfEntry(std::size_t texture) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Frame rows are passed over, so an expanded animation is found at its main row.
        if (!rows_[row].FrameRow && rows_[row].Texture == texture) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

bool TextureBrowser::Select(int row) {
    // Selecting the same row again changes nothing, so a running animation does not jump back to
    // its first frame.
    if (!ValidRow(row) || row == lastIndex_) {
        return false;
    }
    const std::size_t texture = rows_[static_cast<std::size_t>(row)].Texture;
    frames_ = IsAnimationRow(row) ? AnimationFrames(textures_, texturesByName_, texture)
                                  : std::vector<std::size_t>{texture};
    currentFrame_ = 0;
    lastIndex_ = row;
    return true;
}

bool TextureBrowser::Tick(bool animateOn) {
    // One frame or none has nothing to play, and the test also keeps the remainder below from
    // dividing by zero. Three frames run 0, 1, 2, 0.
    if (frames_.size() <= 1 || !animateOn) {
        return false;
    }
    currentFrame_ = (currentFrame_ + 1) % frames_.size();
    return true;
}

TextureButtons TextureBrowser::Buttons() const {
    if (!ValidRow(lastIndex_)) {
        return {};
    }
    if (IsAnimationRow(lastIndex_)) {
        const bool expanded = IsExpanded(lastIndex_);
        // The values are matched to the fields by position, so reordering TextureButtons changes
        // their meaning. A frame row counts as a single picture and gets the set below.
        return {false, false, !expanded, expanded, true};
    }
    return {true, true, false, false, false};
}

bool TextureBrowser::IsAnimationRow(int row) const {
    if (!ValidRow(row)) {
        return false;
    }
    const TextureRow& r = rows_[static_cast<std::size_t>(row)];
    return !r.FrameRow && textures_[r.Texture].Header.Frame == FrameFirst;
}

// Expansion is not stored anywhere: an animation is expanded when the row below it is a frame row.
bool TextureBrowser::IsExpanded(int row) const {
    return IsAnimationRow(row) && ValidRow(row + 1) &&
           rows_[static_cast<std::size_t>(row) + 1].FrameRow;
}

// The result tells the caller which rows came or went, so that a view can make the same change
// without reloading the list.
RowChange TextureBrowser::ToggleFrames(int row) {
    if (!IsAnimationRow(row)) {
        return {};
    }
    const auto below = rows_.begin() + row + 1;
    if (IsExpanded(row)) {
        auto end = below;
        while (end != rows_.end() && end->FrameRow) {
            ++end;
        }
        const int count = static_cast<int>(end - below);
        rows_.erase(below, end);
        // With three frames below row 2, a selection at row 7 moves to 4, while one at rows 3 to 5
        // vanishes with its row and becomes -1.
        if (lastIndex_ > row) {
            lastIndex_ = lastIndex_ > row + count ? lastIndex_ - count : -1;
        }
        return {RowChange::Kind::Removed, row + 1, count};
    }
    // The frame rows are collected first and inserted in one step, since an insertion invalidates
    // the iterator `below`.
    std::vector<TextureRow> frameRows;
    for (std::size_t frame : AnimationFrames(textures_, texturesByName_,
                                             rows_[static_cast<std::size_t>(row)].Texture)) {
        frameRows.push_back({TextureRowText(descriptions_, textures_[frame], true), frame, true});
    }
    rows_.insert(below, frameRows.begin(), frameRows.end());
    // A selection below the animation moves down with its row: with three frames inserted after
    // row 2, row 5 becomes 8.
    if (lastIndex_ > row) {
        lastIndex_ += static_cast<int>(frameRows.size());
    }
    return {RowChange::Kind::Inserted, row + 1, static_cast<int>(frameRows.size())};
}

// Rewrites only the text of the listed row; order, filter and the entry's cached text stay as they
// are until the next ShowCategory.
void TextureBrowser::RefreshRow(int row) {
    if (!ValidRow(row)) {
        return;
    }
    TextureRow& r = rows_[static_cast<std::size_t>(row)];
    // Frame rows carry neither the combined marks nor the category column.
    if (r.FrameRow) {
        r.Text = TextureRowText(descriptions_, textures_[r.Texture], true);
        return;
    }
    const std::vector<std::size_t> frames =
        IsAnimationRow(row) ? AnimationFrames(textures_, texturesByName_, r.Texture)
                            : std::vector<std::size_t>{};
    r.Text =
        TextureRowText(descriptions_, textures_[r.Texture], false, MainRowMarks(r.Texture, frames));
    // The text was built anew without the category, so it has to be added again for the columns to
    // line up.
    if (categoryColumn_) {
        r.Text += '\t' + CategoryName(textures_[r.Texture]);
    }
}

std::string TextureBrowser::CategoryName(const TTexture& texture) const {
    const int item = TextureCategoryItem(descriptions_, texture);
    // A texture without a category gives an empty cell; otherwise categoryNames_ must hold a name
    // for the item.
    return item >= 0 ? categoryNames_.at(static_cast<std::size_t>(item)) : std::string();
}

EntryMarks TextureBrowser::MainRowMarks(std::size_t texture,
                                        const std::vector<std::size_t>& frames) const {
    // An animation's main row is marked from all its frames together, a single picture from its
    // own state.
    return frames.empty() ? MarksOf(textures_[texture]) : MarksOf(textures_, frames);
}

} // namespace quorvel

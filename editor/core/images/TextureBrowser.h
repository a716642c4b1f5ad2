// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Image Manager's list and selection without widgets: which rows a category shows, what a
// selected row loads (one picture, or every frame of an animation), which buttons it enables,
// expanding an animation into its frame rows and collapsing it again, and the frame cycle of the
// animation timer. The window mirrors Rows() into its list and shows Frames().

#include "editor/core/ListFilter.h"
#include "editor/core/ListSort.h"
#include "editor/core/images/TextureCatalog.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The item after the eight categories: every category at once, one after the other in the
// order of the items, each in its own list order.
inline constexpr int TextureCategoryAll = TextureCategoryCount;

// The columns of the list, as ListSort counts them; the category is shown in "All" only.
enum TextureColumn {
    TextureColumnDescription,
    TextureColumnSize, // by pixels, then by width
    TextureColumnName,
    TextureColumnTransparent,
    TextureColumnSeeThrough,
    TextureColumnAnimation,
    TextureColumnMarks, // replaced, then damaged
    TextureColumnCategory,
    TextureColumnCount
};

// The tab stop of the Category column, behind the columns of TextureListTabStops (dialog units).
inline constexpr std::int16_t TextureCategoryTabStop = 340;

struct TextureRow {
    std::string Text;
    std::size_t Texture = 0; // index into TextureList
    bool FrameRow = false;   // one frame of an expanded animation

    friend bool operator==(const TextureRow&, const TextureRow&) = default;
};

struct TextureButtons {
    bool Save = false;
    bool Replace = false;
    bool Expand = false;
    bool Contract = false;
    bool Animate = false;

    friend bool operator==(const TextureButtons&, const TextureButtons&) = default;
};

// Rows inserted or removed by ToggleFrames: `count` rows from `first` on.
struct RowChange {
    enum class Kind { None, Inserted, Removed };
    Kind kind = Kind::None;
    int first = 0;
    int count = 0;

    friend bool operator==(const RowChange&, const RowChange&) = default;
};

class TextureBrowser {
public:
    // The textures must stay where they are while the browser lives; their contents may change
    // (a replacement), which RefreshRow then shows.
    TextureBrowser(const std::vector<TTexture>& textures, const DescriptionIndex& descriptions);

    const SortedTextureKeys& TexturesByName() const { return texturesByName_; }
    const SortedTextureKeys& TextureRows() const { return textureRows_; }
    const std::vector<TextureRow>& Rows() const { return rows_; }

    // The main rows of the category of item 0..7 (or of every category, TextureCategoryAll), in
    // TextureRows order or by the chosen column, narrowed to the textures whose name or
    // description the filter matches; nothing is selected. In "All" each row ends in a column
    // with its category's caption.
    void ShowCategory(int item, const ListFilter& filter = {});

    // The order of the rows from the next ShowCategory or Refilter on: by `sort`'s column, rows
    // that compare equal in TextureRows order (reversed by descending, the ties too keep
    // TextureRows order). An animation's frame rows stay below it in frame order.
    void SetSort(ListSort sort) { sort_ = sort; }
    ListSort Sort() const { return sort_; }
    // The captions of the categories for the "All" column, item by item; none set: no column.
    void SetCategoryNames(std::vector<std::string> names) { categoryNames_ = std::move(names); }

    // ShowCategory again for a changed filter. When the selected row was a main row that is still
    // listed, it stays selected with its frames and frame cycle: `row` is its new place and
    // `kept` is true. Otherwise nothing is selected and `row` is the main row of the entry that
    // was selected (-1 when there was none or it is filtered out).
    struct Refiltered {
        int row = -1;
        bool kept = false;
        friend bool operator==(const Refiltered&, const Refiltered&) = default;
    };
    Refiltered Refilter(int item, const ListFilter& filter);

    // The texture of the selected row's entry: the row's own, or for a frame row the texture of
    // its animation's main row.
    std::optional<std::size_t> SelectedEntry() const;
    // The main row that shows `texture`, or -1.
    int RowOfEntry(std::size_t texture) const;

    // Selects row `row`. False, changing nothing, when the list is empty, the row does not exist
    // or it is the row loaded already. Otherwise Frames() holds what the row shows (every frame
    // for an animation's main row, else the row's own texture) and the frame cycle restarts.
    bool Select(int row);
    // The next Select loads again even if it is the same row (after a replacement).
    void ForgetSelection() { lastIndex_ = -1; }
    int LastIndex() const { return lastIndex_; }

    const std::vector<std::size_t>& Frames() const { return frames_; }
    std::size_t CurrentFrame() const { return currentFrame_; }
    // One tick of the animation timer: the next frame, back to the first after the last. False
    // when nothing changes (a single picture, or animation switched off).
    bool Tick(bool animateOn);

    // The buttons for the selected row; all disabled when nothing is selected (an empty
    // category).
    TextureButtons Buttons() const;

    // An animation's main row (its texture has frame byte 64 and it is no frame row).
    bool IsAnimationRow(int row) const;
    // Its frame rows are shown right below it.
    bool IsExpanded(int row) const;

    // Expands the animation of `row` into "  Frame n" rows below it, or collapses it when it is
    // expanded; nothing for other rows. The selection stays on `row`.
    RowChange ToggleFrames(int row);

    // The row's text built again from its texture (after a replacement), in its own form; an
    // animation's main row with the marks of all its frames.
    void RefreshRow(int row);

private:
    // What the list and its find field need of an entry of TextureRows, worked out once rather
    // than at every keystroke: the name and description never change while the window is open
    // (a replacement keeps the name); the main row's text is built again when the texture's
    // marks, or those of an animation's frames, have changed (a replacement, a revert, an undo)
    // since it was built.
    struct ListedEntry {
        std::size_t texture = 0;
        std::string foldedName;
        std::string foldedDescription;
        std::vector<std::size_t> frames; // an animation's, the row's own texture first; else empty
        std::string text;
        std::optional<TextureRowMarks> textMarks; // none: not built yet
        int category = 0;
    };

    // The caption of the texture's category for the "All" column.
    std::string CategoryName(const TTexture& texture) const;
    // Whether `a` comes before `b` in the chosen column, ascending.
    bool ColumnLess(const ListedEntry& a, const ListedEntry& b) const;

    // The marks of a main row: its texture's, or all its frames' for an animation.
    EntryMarks MainRowMarks(std::size_t texture, const std::vector<std::size_t>& frames) const;

    const std::vector<TTexture>& textures_;
    const DescriptionIndex& descriptions_;
    SortedTextureKeys texturesByName_;
    SortedTextureKeys textureRows_;
    // The entries of each category item in TextureRows order; those of no category are left out.
    std::vector<std::vector<ListedEntry>> byCategory_;
    std::vector<TextureRow> rows_;
    ListSort sort_;
    std::vector<std::string> categoryNames_;
    bool categoryColumn_ = false; // the rows shown end in their category's caption
    std::vector<std::size_t> frames_;
    std::size_t currentFrame_ = 0;
    int lastIndex_ = -1;

    bool ValidRow(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size();
    }
};

} // namespace quorvel

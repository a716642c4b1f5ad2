// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order the user chose for an entry list by a click on a column title: the column, and
// ascending or descending. Without a column the list keeps its own order.

#include <string>
#include <string_view>

namespace quorvel {

struct ListSort {
    int column = -1; // none: the list's own order
    bool descending = false;

    bool Sorted() const { return column >= 0; }
    // A click on the title of `clicked`: that column ascending, or descending when it was the
    // column sorted ascending already.
    ListSort Clicked(int clicked) const { return {clicked, clicked == column && !descending}; }

    friend bool operator==(const ListSort&, const ListSort&) = default;
};

// A category's caption as a list column shows it: without the '&' that marks its mnemonic.
inline std::string CaptionWithoutMnemonic(std::string_view caption) {
    std::string text;
    for (const char c : caption) {
        if (c != '&') {
            text += c;
        }
    }
    return text;
}

} // namespace quorvel

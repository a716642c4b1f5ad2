// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find field of the Image Manager and the Sound Manager: the words typed there narrow a list
// to the entries whose name or description holds every one of them, without regard to case. Texts
// are the data file's and the resource file's 8-bit (Latin-1) bytes.

#include <string>
#include <vector>

namespace quorvel {

// The caption of the category item that lists every category at once.
inline constexpr const char* AllCategoriesCaption = "A&ll";

class ListFilter {
public:
    // Matches every entry (an empty or blank field).
    ListFilter() = default;
    // The words of `latin1Text`, separated by blanks; each must occur in the name or in the
    // description (one word may be in one, the next in the other).
    explicit ListFilter(const std::string& latin1Text);
    // Matches no entry: text that no name or description can hold, such as characters outside
    // Latin-1.
    static ListFilter MatchingNothing();

    bool MatchesEverything() const { return words_.empty() && !matchesNothing_; }
    bool Matches(const std::string& name, const std::string& description) const;
    // Matches for texts already passed through FoldLatin1Case, for a list that folds its texts
    // once and filters them at every keystroke.
    bool MatchesFolded(const std::string& foldedName, const std::string& foldedDescription) const;

private:
    std::vector<std::string> words_; // case-folded
    bool matchesNothing_ = false;
};

// The text with the letters of Latin-1 (ASCII and the accented ones) in lower case.
std::string FoldLatin1Case(std::string text);

} // namespace quorvel

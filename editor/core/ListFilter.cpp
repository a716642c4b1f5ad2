// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ListFilter.h"

namespace quorvel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string FoldLatin1Case(std::string text) {
    for (char& c : text) {
        // Taken as unsigned because accented letters may be negative as plain char, which would
        // fail the range tests.
        const auto byte = static_cast<unsigned char>(c);
        // 0xC0..0xDE are the upper-case letters of Latin-1 but for the multiplication sign 0xD7;
        // their lower-case forms are 0x20 further on.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
            c = static_cast<char>(byte + 0x20);
        }
    }
    return text;
}

ListFilter::ListFilter(const std::string& latin1Text) {
    // Folding before the split leaves words_ in the form MatchesFolded compares. "  Red door"
    // gives "red" and "door".
    const std::string folded = FoldLatin1Case(latin1Text);
    std::size_t at = 0;
    while (at < folded.size()) {
        while (at < folded.size() && IsBlank(folded[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < folded.size() && !IsBlank(folded[end])) {
            ++end;
        }
        // Trailing blanks leave an empty range here. Storing it would make words_ non-empty, and
        // MatchesEverything would then be false for a blank field.
        if (end > at) {
            words_.push_back(folded.substr(at, end - at));
        }
        at = end;
    }
}

ListFilter ListFilter::MatchingNothing() {
    ListFilter filter;
    filter.matchesNothing_ = true;
    return filter;
}

bool ListFilter::Matches(const std::string& name, const std::string& description) const {
    // Settles both cases that need no text before paying for the folding. The flag decides: a
    // filter from MatchingNothing has no words either, yet must give false.
    if (matchesNothing_ || words_.empty()) {
        return !matchesNothing_;
    }
    return MatchesFolded(FoldLatin1Case(name), FoldLatin1Case(description));
}

bool ListFilter::MatchesFolded(const std::string& foldedName,
                               const std::string& foldedDescription) const {
    if (matchesNothing_) {
        return false;
    }
    // Each word may occur anywhere, also inside a longer word: "red door" matches the name "Door
    // 12" with the description "Bored metal". Without words the loop is skipped and the entry
    // matches.
    for (const std::string& word : words_) {
        if (foldedName.find(word) == std::string::npos &&
            foldedDescription.find(word) == std::string::npos) {
            return false;
        }
    }
    return true;
}

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextRoutines.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace quorvel {

// Converts numbers to text, cuts strings and paths, and folds ASCII case; each routine returns its
// result and leaves the caller's text as it was. The case routines share LowerLetter, so texts
// that compare equal without case also have the same LowerText.
std::string IntToText(std::int32_t n) {
    return std::to_string(n);
}

std::string IntToTextZero(std::int32_t n, std::uint8_t width) {
    std::string text = IntToText(n);
    if (text.size() < width) {
        // The zeros go in at index 0, so -5 at width 4 becomes "00-5".
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

std::string RealToText(double x, int width, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(std::max(decimals, 0)) << std::setw(std::max(width, 0))
         << x;
    return text.str();
}

std::string LeftText(const std::string& s, std::uint8_t n) {
    return s.substr(0, n);
}

std::string RightText(const std::string& s, std::uint8_t n) {
    const std::int32_t length = static_cast<std::int32_t>(s.size());
    // With length 10 and n 3, from is 8 and the cut starts at index 7; with length 2 the floor of
    // 1 keeps the start from going negative.
    const std::int32_t from = LongMax(length - n + 1, 1); // 1-based
    return s.substr(static_cast<std::size_t>(from - 1), n);
}

std::string DirectoryPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

char LowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameTextWithoutCase(std::string_view a, std::string_view b) {
    // Given both ends, std::equal returns false for texts of different length instead of reading
    // past the shorter.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerLetter(x) == LowerLetter(y); });
}

std::string LowerText(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerLetter);
    return lower;
}

} // namespace quorvel

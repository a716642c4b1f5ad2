// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text and number routines shared by the editor's windows.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Decimal digits, a leading "-" for negatives, no padding.
std::string IntToText(std::int32_t n);

// IntToText with "0" put in front until the text is `width` characters long; a longer text stays
// whole (a negative number gets its zeros in front of the sign).
std::string IntToTextZero(std::int32_t n, std::uint8_t width);

// Fixed notation with `decimals` decimals, right-aligned in at least `width` characters.
std::string RealToText(double x, int width, int decimals);

// The first n characters of s (all of s if shorter).
std::string LeftText(const std::string& s, std::uint8_t n);

// The last n characters of s (all of s if shorter).
std::string RightText(const std::string& s, std::uint8_t n);

constexpr std::int32_t LongMax(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}

// The directory part of a path, up to and including its last '/'; empty when it has none.
std::string DirectoryPart(const std::string& path);

// The name part of a path, after its last '/'.
std::string NamePart(const std::string& path);

// A path without the slashes that may end it ("out/" names the folder "out"); "/" stays.
std::string WithoutTrailingSlashes(std::string path);

// The letter made small when it is an ASCII capital, any other byte as it is.
char LowerLetter(char c);

// True when the texts are equal but for the case of the ASCII letters, as DOS compares file names.
bool SameTextWithoutCase(std::string_view a, std::string_view b);

// The text with its ASCII capitals made small, other bytes kept: the key under which DOS names
// that differ only in case meet.
std::string LowerText(std::string_view text);

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TextOps.h"

#include <algorithm>

namespace quorvel::doslayer {

namespace {

// Each remainder is the lowest digit left, so the digits are collected backwards and reversed at
// the end: 26 in radix 16 gives "A" (10), then "1", and so "1A".
std::string Digits(std::uint32_t value, unsigned radix) {
    // Radix 0 would divide by zero, and radix 1 would never bring the value down to zero.
    if (radix < 2) {
        return {};
    }
    std::string digits;
    // The test comes after the first digit, so the value 0 gives "0" and not an empty text.
    do {
        const unsigned digit = value % radix;
        digits.push_back(static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10)));
        value /= radix;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

bool IsControlByte(char c) {
    // Where char is signed, a byte from 0x80 up is negative and would pass as below 0x20 without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::size_t TextLength(std::string_view text) {
    // Without a zero byte find gives npos, the largest size, so the minimum is the whole length.
    return std::min(text.find('\0'), text.size());
}

char UpperCaseCharacter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void UpperCaseText(std::string& text) {
    const std::size_t length = TextLength(text);
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), text.begin(),
                   UpperCaseCharacter);
}

std::optional<std::size_t> FindAnyOf(std::string_view text, std::string_view set) {
    // The text is cut first, so a match behind a zero byte does not count.
    const std::size_t found = text.substr(0, TextLength(text)).find_first_of(set);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    return found;
}

std::string NumberToText(std::uint16_t value, unsigned radix) {
    return Digits(value, radix);
}

std::string LongToText(std::uint32_t value) {
    return Digits(value, 10);
}

bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

std::string WithoutControlBytes(std::string_view text) {
    std::string shown(text);
    std::replace_if(shown.begin(), shown.end(), IsControlByte, '?');
    return shown;
}

} // namespace quorvel::doslayer

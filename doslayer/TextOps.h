// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text operations of the DOS programs. Where a routine takes a text as the DOS programs did, it
// ends at its first zero byte or at its end, so a zero byte read from a file (in a mission line,
// say) cuts the text there; the control-byte routines look at every byte, the zero byte counting
// as a control byte. Bytes are characters of the DOS code page, passed through unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::doslayer {

std::size_t TextLength(std::string_view text);

char UpperCaseCharacter(char c); // only "a" to "z" change
void UpperCaseText(std::string& text);

// The position of the first character of the text that is in the set.
std::optional<std::size_t> FindAnyOf(std::string_view text, std::string_view set);

// The digits of the value in the radix, most significant first; digit values from 10 on are "A",
// "B" and so on. A radix below 2 gives no digits.
std::string NumberToText(std::uint16_t value, unsigned radix);

// The decimal digits of the value.
std::string LongToText(std::uint32_t value);

// A control byte: below 0x20 (the zero byte among them), or DEL.
bool IsControlByte(char c);

// Whether the text holds a control byte.
bool HasControlBytes(std::string_view text);

// The text as a screen or a log may show a name read from outside: every control byte as "?", so
// that an escape sequence or a line end in it reaches no terminal and splits no line.
std::string WithoutControlBytes(std::string_view text);

} // namespace quorvel::doslayer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/ImportSize.h"

#include "common/TextRoutines.h"
#include "formats/pig/PigFormat.h"

#include <algorithm>
#include <charconv>

namespace quorvel {

// Only spaces are trimmed from the ends; a field of nothing but spaces reads as min.
std::int32_t SpinValueFromText(const std::string& text, std::int32_t min, std::int32_t max) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) {
        return min;
    }
    // std::from_chars takes a minus sign but no plus, so one plus is stepped over here. A lone "+"
    // leaves an empty range, which reads as min.
    if (text[begin] == '+') {
        ++begin;
    }
    std::int64_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    const auto [ptr, error] = std::from_chars(first, last, value);
    // Digits too many even for 64 bits still count as a number, and the sign tells which limit
    // they passed.
    if (error == std::errc::result_out_of_range) {
        return (first < last && *first == '-') ? min : max;
    }
    // The whole text must be used up: "12px" gives min, not 12.
    if (error != std::errc() || ptr != last) {
        return min;
    }
    // Parsing in 64 bits lets 3000000000 clamp to max before the value is narrowed.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, min, max));
}

std::optional<std::string> RefusedImportWidthText(std::int32_t width, const TTexture& target) {
    switch (FitOfWidth(width, target.Header)) {
    case WidthFit::TooWideForTheWidthByte:
        return "The resource file cannot hold a bitmap " + IntToText(width) +
               " pixels wide.\rChoose a width up to 255, or 320.";
    case WidthFit::WideFrameOfAnAnimation:
        return std::string("A frame of an animation cannot be 320 pixels wide.\r"
                           "Choose a width up to 255.");
    case WidthFit::Fits:
        break;
    }
    return std::nullopt;
}

} // namespace quorvel

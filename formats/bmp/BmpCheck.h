#pragma once
// The acceptance test for a BMP file that the user picks to replace a bitmap: an uncompressed
// Windows BMP (40-byte info header) of 1, 4, 8 or 24 bits per pixel.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace quorvel {

// Receives a message box's title and text; the window shows it with an exclamation icon and OK.
using BitmapMessageHook = std::function<void(const std::string& title, const std::string& text)>;

inline constexpr const char* BitmapErrorTitle = "Bitmap error";
inline constexpr const char* BitmapTypeSizeErrorText =
    "This file is not a Windows bitmap (type/size error)";
inline constexpr const char* BitmapOs2ErrorText =
    "This file is not a Windows bitmap (perhaps OS/2?)";
inline constexpr const char* BitmapCompressedErrorText =
    "Compressed images not supported so far...";
inline constexpr const char* BitmapBppErrorText = "This file is not a Windows bitmap (BPP error)";

// The test on a whole file in memory: false, silently, for a file shorter than 54 bytes; false
// after one message when the type is not "BM" or the file-size field is neither the length nor
// half of it, the info header is not 40 bytes, the picture is compressed, or the bit count is not
// 1, 4, 8 or 24.
bool IsWindowsBMP(std::span<const std::uint8_t> file, const BitmapMessageHook& report);

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The body codec applied to the records of the resource set: showing and exporting a bitmap from
// its replacement or from the resource file, and attaching a new picture to a record.

#include "editor/core/ResourceSet.h"
#include "formats/bmp/Dib.h"
#include "formats/pig/TextureBody.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

// Receives the text of a fault inside picture decoding; the windows show it with ShowMsg
// (ShowMsgTo).
using ShowMsgHook = std::function<void(const std::string& text)>;

// The DIB of a texture, decoded from its ReplacementData when it has one, else from `resFile`, the
// set's open resource file (ResourceSet::PigFile), at dataAreaStart + Offset. File errors throw
// IoError; decoding faults go to `showMsg` and leave the rest of the picture at index 255.
Dib BuildTextureDIB(const BinaryFile& resFile, std::int64_t dataAreaStart, const TTexture& texture,
                    const ColorTable& colors, const ShowMsgHook& showMsg);

// PictureFileBytes of `dib` written to `path` (a PNG file for a path ending in .png, else a
// BMP file); a file there is replaced only once the new one is complete.
void SaveTextureBMP(const std::string& path, const Dib& dib);

// The picture file of BuildTextureDIB written to `bmpPath`, as the overload above writes it.
void SaveTextureBMP(const BinaryFile& resFile, std::int64_t dataAreaStart,
                    const std::string& bmpPath, const TTexture& texture, const ColorTable& colors,
                    const ShowMsgHook& showMsg);

// Makes `picture` the texture's replacement: the smaller body of EncodeTextureBody, the picture's
// size as Width and Height, Offset 0, the Flags values compressed, transparent and see-through
// from the encoder's answers (the other bits unchanged). In the later game's file the encoder may
// use 16-bit row sizes (the Flags value 32 set from its answer too), and the average colour is
// AverageColorOf the picture, in its own colour table. The caller marks the set changed, and
// refuses a high-resolution texture first (HighResolutionReplaceText): it cannot be replaced.
void ReplaceTexture(TTexture& texture, const Dib& picture);

} // namespace quorvel

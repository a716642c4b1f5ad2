// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureRecord.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "editor/core/BodyAccess.h"
#include "formats/bmp/BmpExport.h"
#include "formats/pig/AverageColor.h"
#include "picture/PictureFile.h"

#include <stdexcept>

namespace quorvel {

namespace {

// Decodes a texture into a DIB, writes DIBs as picture files, and encodes a new picture into a
// texture record. Decoding takes the record's replacement bytes if there are some and the resource
// file's body otherwise; both results pass through Reported, which hands on a fault's text and
// still returns the picture. ReplaceTexture changes only the record in memory, and the next decode
// relies on the size and flags it stored to read the new body.
std::uint8_t WithFlag(std::uint8_t flags, std::uint8_t flag, bool set) {
    return static_cast<std::uint8_t>(set ? flags | flag : flags & ~flag);
}

// The picture as far as it was decoded, its fault reported.
Dib Reported(Decoded<Dib> decoded, const ShowMsgHook& showMsg) {
    // The hook may be empty; calling an empty std::function would throw, so the fault is then
    // dropped silently.
    if (decoded.Fault && showMsg) {
        showMsg(decoded.Fault->Text);
    }
    return std::move(decoded.Value);
}

} // namespace

Dib BuildTextureDIB(const BinaryFile& resFile, std::int64_t dataAreaStart, const TTexture& texture,
                    const ColorTable& colors, const ShowMsgHook& showMsg) {
    if (texture.ReplacementData) {
        return Reported(BuildTextureDIB(*texture.ReplacementData, texture.Width, texture.Height,
                                        texture.Compressed(), colors, texture.WideRowSizes()),
                        showMsg);
    }
    return Reported(BuildTextureDIB(TextureBody(resFile, dataAreaStart, texture), texture.Width,
                                    texture.Height, texture.Compressed(), colors,
                                    texture.WideRowSizes()),
                    showMsg);
}

void SaveTextureBMP(const std::string& path, const Dib& dib) {
    AtomicFile file(path);
    // An exception while encoding or writing leaves before Commit.
    file.File().Write(PictureFileBytes(path, dib));
    file.Commit();
}

void SaveTextureBMP(const BinaryFile& resFile, std::int64_t dataAreaStart,
                    const std::string& bmpPath, const TTexture& texture, const ColorTable& colors,
                    const ShowMsgHook& showMsg) {
    SaveTextureBMP(bmpPath, BuildTextureDIB(resFile, dataAreaStart, texture, colors, showMsg));
}

void ReplaceTexture(TTexture& texture, const Dib& picture) {
    // The checks and the encoding precede the first assignment, so a throw from them leaves the
    // record unchanged.
    if (texture.HighResolution()) {
        throw std::invalid_argument("ReplaceTexture: " + HighResolutionReplaceText(texture));
    }
    // The record keeps 16-bit sizes; a width of 65536 would be cast to 0.
    if (picture.Header.Width < 1 || picture.Header.Width > 0xFFFF || picture.Header.Height < 1 ||
        picture.Header.Height > 0xFFFF) {
        throw std::invalid_argument("ReplaceTexture: picture size out of range");
    }
    const bool laterGame = texture.Header.Layout == HeaderLayout::LaterGame;
    EncodedTexture encoded =
        EncodeTextureBody(picture, laterGame ? RowSizes::WideAllowed : RowSizes::Narrow);
    texture.Header.Offset = 0;
    texture.Width = static_cast<std::uint16_t>(picture.Header.Width);
    texture.Height = static_cast<std::uint16_t>(picture.Header.Height);
    // Starts from the old flags to keep unrelated bits. Each answer can also clear its bit, so a
    // formerly compressed texture does not stay marked so when the new body is uncompressed.
    std::uint8_t flags = texture.Header.Flags;
    flags = WithFlag(flags, FlagCompressed, encoded.Compressed);
    flags = WithFlag(flags, FlagTransparent, encoded.Transparent);
    flags = WithFlag(flags, FlagSeeThrough, encoded.SeeThrough);
    if (laterGame) {
        flags = WithFlag(flags, FlagWideRowSizes, encoded.WideRowSizes);
        texture.Header.AverageColor = AverageColorOf(picture);
    }
    texture.Header.Flags = flags;
    texture.ReplacementData = std::move(encoded.Body);
}

} // namespace quorvel

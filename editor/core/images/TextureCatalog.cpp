// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/images/TextureCatalog.h"

#include "common/TextRoutines.h"

#include <algorithm>

namespace quorvel {

namespace {

inline constexpr char Tab = '\t';
inline constexpr std::size_t FrameDigits = 3;

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(FoldCase(a[i]));
        const unsigned char cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return CompareFolded(a, b) == 0;
}

const DescriptionRecord& DescOf(const ProgramData& data, const TTexture& texture) {
    return data.BitmapDescs.at(static_cast<std::size_t>(data.FindBitmapDesc(texture.EntryName)));
}

} // namespace

std::string TextureCategoryOf(const ProgramData& data, const TTexture& texture) {
    return DescOf(data, texture).DescCategory();
}

std::string TextureDescription(const ProgramData& data, const TTexture& texture) {
    return DescOf(data, texture).DescText();
}

bool SortedTextureKeys::KeyLess(const std::string& a, const std::string& b) const {
    if (kind_ == KeyKind::NameAndFrame && a.size() >= FrameDigits && b.size() >= FrameDigits) {
        const int byName =
            CompareFolded(a.substr(0, a.size() - FrameDigits), b.substr(0, b.size() - FrameDigits));
        if (byName != 0) {
            return byName < 0;
        }
        return a.compare(a.size() - FrameDigits, FrameDigits, b, b.size() - FrameDigits,
                         FrameDigits) < 0;
    }
    return CompareFolded(a, b) < 0;
}

void SortedTextureKeys::Add(std::string key, std::size_t texture) {
    auto at = std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [this](const KeyedTexture& entry, const std::string& k) { return KeyLess(entry.Key, k); });
    if (at != entries_.end() && !KeyLess(key, at->Key)) {
        at->Texture = texture;
        return;
    }
    entries_.insert(at, KeyedTexture{std::move(key), texture});
}

std::size_t SortedTextureKeys::IndexOfTexture(std::size_t texture) const {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [texture](const auto& entry) { return entry.Texture == texture; });
    return static_cast<std::size_t>(at - entries_.begin());
}

std::string TextureNameKey(const TTexture& texture) {
    return texture.EntryName + IntToTextZero(texture.Header.Frame, FrameDigits);
}

SortedTextureKeys MakeTexturesByName(const std::vector<TTexture>& textures) {
    SortedTextureKeys byName(SortedTextureKeys::KeyKind::NameAndFrame);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        byName.Add(TextureNameKey(textures[i]), i);
    }
    return byName;
}

SortedTextureKeys MakeTextureRows(const std::vector<TTexture>& textures,
                                  const SortedTextureKeys& texturesByName,
                                  const ProgramData& data) {
    SortedTextureKeys rows;
    for (std::size_t i = texturesByName.Count(); i-- > 0;) {
        const TTexture& texture = textures[texturesByName[i].Texture];
        std::string key = TextureDescription(data, texture) + texture.EntryName;
        if (texture.Header.Frame == 0) {
            key += "000";
        }
        rows.Add(std::move(key), texturesByName[i].Texture);
    }
    return rows;
}

bool IsAnimationFrame(const TTexture& texture) {
    return FrameNumber(texture.Header.Frame) > 0;
}

std::string TextureRowText(const ProgramData& data, const TTexture& texture, bool frameRow) {
    const auto mark = [](bool set, const char* letter) { return std::string(set ? letter : ""); };
    const std::string trailing = std::string(1, Tab) + mark(texture.Transparent(), "T") + Tab +
                                 mark(texture.SeeThrough(), "S") + Tab;
    const std::string replaced = mark(texture.ReplacementData.has_value(), "R");
    if (frameRow && IsAnimationFrame(texture)) {
        return "  Frame " + IntToText(texture.Header.Frame - FrameFirst + 1) + Tab + Tab +
               trailing + Tab + replaced;
    }
    return TextureDescription(data, texture) + Tab + IntToText(texture.Width) + " x " +
           IntToText(texture.Height) + Tab + texture.EntryName + trailing +
           mark(texture.Header.Frame == FrameFirst, "A") + Tab + replaced;
}

std::vector<std::size_t> AnimationFrames(const std::vector<TTexture>& textures,
                                         const SortedTextureKeys& texturesByName,
                                         std::size_t first) {
    std::vector<std::size_t> frames{first};
    std::size_t at = texturesByName.IndexOfTexture(first);
    while (++at < texturesByName.Count()) {
        const TTexture& last = textures[frames.back()];
        const TTexture& next = textures[texturesByName[at].Texture];
        if (last.Header.Frame >= FrameLast || next.Header.Frame != last.Header.Frame + 1 ||
            !SameName(next.EntryName, last.EntryName)) {
            break;
        }
        frames.push_back(texturesByName[at].Texture);
    }
    return frames;
}

} // namespace quorvel

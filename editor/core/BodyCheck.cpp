// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/BodyCheck.h"

#include "common/DataError.h"
#include "common/TextRoutines.h"
#include "editor/core/BodyAccess.h"

#include <algorithm>
#include <string_view>

namespace quorvel {

namespace {

// BodyAccess says "Read beyond end of file" for a body that does not lie inside the file; every
// other DataError of a size is a stored size no such body can have.
BodyDamage DamageOf(const DataError& error) {
    // The match is made at the end of the text because the entry's title stands in front: "Bitmap
    // door01: Read beyond end of file" gives PastEnd, while "Bitmap door01 has an invalid
    // compressed size" gives BadSize. Rewording either side alone would turn every PastEnd into
    // BadSize.
    const std::string_view text = error.what();
    return text.ends_with(ReadBeyondEndText) ? BodyDamage::PastEnd : BodyDamage::BadSize;
}

// Runs one size check for its exceptions alone. Only a DataError becomes a mark on the record; an
// exception of another type leaves CheckBodies and ends the pass.
template <typename SizeOf> BodyDamage Check(SizeOf&& sizeOf) {
    try {
        sizeOf();
        return BodyDamage::None;
    } catch (const DataError& error) {
        return DamageOf(error);
    }
}

// Damage alone is not enough here: it can still be set on a record that has since received a
// replacement, and such a record must not shape the reason given.
template <typename Record> bool HasDamage(const std::vector<Record>& records, BodyDamage damage) {
    return std::any_of(records.begin(), records.end(), [damage](const Record& record) {
        return ShowsDamaged(record) && record.Damage == damage;
    });
}

// Expects at least one damaged entry, since without PastEnd it answers BadSize unasked. With `one`
// set the combined wording cannot occur, because a record holds a single Damage value.
std::string DamageReason(const ResourceSet& set, bool one) {
    const bool pastEnd = HasDamage(set.TextureList, BodyDamage::PastEnd) ||
                         HasDamage(set.SoundList, BodyDamage::PastEnd);
    const bool badSize = HasDamage(set.TextureList, BodyDamage::BadSize) ||
                         HasDamage(set.SoundList, BodyDamage::BadSize);
    const std::string bodies = one ? "its body runs" : "their bodies run";
    const std::string sizes = one ? "its stored size is" : "their stored sizes are";
    if (pastEnd && badSize) {
        return bodies + " past the end of the file or " + sizes + " invalid";
    }
    return pastEnd ? bodies + " past the end of the file" : sizes + " invalid";
}

template <typename Record>
std::string UnreadableText(const ResourceSet& set, const Record& record) {
    // Any Damage other than BadSize, None included, gets the past-the-end wording, so the text is
    // right only for a record that ShowsDamaged accepts.
    const std::string why = record.Damage == BodyDamage::BadSize
                                ? "its stored size is invalid (" + set.MainPIG + " is damaged)"
                                : "its body runs past the end of " + set.MainPIG;
    return EntryTitle(record) + " cannot be read: " + why;
}

} // namespace

void CheckBodies(ResourceSet& set) {
    // Bodies lie in directory order, so blocks read ahead hold the size words of many neighbours:
    // on a file of 4,000 compressed bitmaps that costs a third of the reads of one word each.
    BodySource source(set.PigFile(), SizeWordReads::ReadingAhead);
    for (TTexture& texture : set.TextureList) {
        // A skipped record keeps the Damage and DataSize it had before.
        if (texture.ReplacementData) {
            continue;
        }
        std::int32_t size = 0;
        // Only a compressed bitmap costs a read here; a plain one is compared with the file's
        // size. A plain 64 x 64 picture needs 4096 bytes, so one that starts 4000 bytes before the
        // end of the file is marked PastEnd.
        texture.Damage = Check([&] { size = TextureBodySize(source, set.DataAreaStart, texture); });
        // TextureBodyIn relies on this value: with a size of at least 4 it reads the whole body at
        // once, and with 0 it goes through the size word again.
        texture.DataSize = texture.Damage == BodyDamage::None ? size : 0;
    }
    for (TSound& sound : set.SoundList) {
        if (!sound.ReplacementData) {
            // The size itself is dropped, as only a throw matters. It comes from the record's
            // header, so no sound causes a read of the file.
            sound.Damage = Check([&] { SoundBodySize(source, set.DataAreaStart, sound); });
        }
    }
}

bool ShowsDamaged(const TTexture& texture) {
    // A replacement hides the damage without clearing it, so the mark returns if the replacement
    // is taken away.
    return texture.Damage != BodyDamage::None && !texture.ReplacementData;
}

bool ShowsDamaged(const TSound& sound) {
    return sound.Damage != BodyDamage::None && !sound.ReplacementData;
}

std::optional<std::string> DamagedFileNotice(const ResourceSet& set) {
    std::vector<std::string> titles;
    const auto gather = [&titles](const auto& records) {
        for (const auto& record : records) {
            if (ShowsDamaged(record)) {
                titles.push_back(EntryTitle(record));
            }
        }
    };
    // Bitmaps are gathered before sounds, so when the list of names is cut short the sounds are
    // the first to go unnamed.
    gather(set.TextureList);
    gather(set.SoundList);
    if (titles.empty()) {
        return std::nullopt;
    }
    const std::string count = IntToText(static_cast<std::int32_t>(titles.size()));
    std::string text = set.MainPIG + " is damaged: " +
                       (titles.size() == 1 ? std::string("1 entry cannot be read")
                                           : count + " entries cannot be read") +
                       " (" + DamageReason(set, titles.size() == 1) + "):";
    // With 25 damaged entries 20 are named and "... and 5 more" follows; with exactly 20 all are
    // named and that line is left out.
    const std::size_t named = std::min(titles.size(), DamagedNamesShown);
    for (std::size_t i = 0; i < named; ++i) {
        // Lines of the notice are parted by "\r" throughout, with no "\n".
        text += "\r" + titles[i];
    }
    if (titles.size() > named) {
        text +=
            "\r... and " + IntToText(static_cast<std::int32_t>(titles.size() - named)) + " more";
    }
    text += std::string("\rTheir rows are marked \"") + DamagedMark +
            "\": they cannot be shown, played or exported,\r"
            "and a save needs each of them replaced first.";
    return text;
}

std::string UnreadableEntryText(const ResourceSet& set, const TTexture& texture) {
    return UnreadableText(set, texture);
}

std::string UnreadableEntryText(const ResourceSet& set, const TSound& sound) {
    return UnreadableText(set, sound);
}

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ReplacementHistory.h"

#include "common/TextRoutines.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace quorvel {

namespace {

// "Bitmap door01 (frame 2)" as the middle of a menu text: "bitmap door01 (frame 2)".
template <typename Entry> std::string InText(const Entry& entry) {
    std::string title = EntryTitle(entry);
    if (!title.empty()) {
        // Lowers the first letter alone, so the entry's own name keeps its case. The cast matters
        // because tolower is undefined for negative char values.
        title[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[0])));
    }
    return title;
}

// Each of `entries` that `canRevert` takes, once, in their order.
template <typename CanRevert>
std::vector<std::size_t> Revertible(const std::vector<std::size_t>& entries, CanRevert canRevert) {
    std::vector<std::size_t> revertible;
    for (std::size_t entry : entries) {
        // A repeated index must go: with 4, 7, 4 the second visit to 4 would save the state just
        // reverted to, and Undo, putting states back in order, would end on that one instead of
        // the replacement.
        if (canRevert(entry) &&
            std::find(revertible.begin(), revertible.end(), entry) == revertible.end()) {
            revertible.push_back(entry);
        }
    }
    return revertible;
}

} // namespace

bool HasReplacements(const ResourceSet& set) {
    return std::any_of(set.TextureList.begin(), set.TextureList.end(),
                       [](const TTexture& t) { return t.ReplacementData.has_value(); }) ||
           std::any_of(set.SoundList.begin(), set.SoundList.end(),
                       [](const TSound& s) { return s.ReplacementData.has_value(); });
}

ReplacementHistory::TextureState ReplacementHistory::TakeState(TTexture& texture) {
    TextureState state{texture.EntryName, texture.Header,   texture.Width,
                       texture.Height,    texture.DataSize, std::move(texture.ReplacementData)};
    // A moved-from optional still has a value, so without the reset the record would go on
    // counting as replaced.
    texture.ReplacementData.reset();
    return state;
}

ReplacementHistory::TextureState ReplacementHistory::CopyState(const TTexture& texture) {
    return {texture.EntryName, texture.Header,   texture.Width,
            texture.Height,    texture.DataSize, texture.ReplacementData};
}

ReplacementHistory::TextureState ReplacementHistory::LoadedState(const TextureState& state) {
    return {state.EntryName, state.Header, state.Width, state.Height, state.DataSize, std::nullopt};
}

ReplacementHistory::SoundState ReplacementHistory::TakeState(TSound& sound) {
    SoundState state{sound.Header, std::move(sound.ReplacementData)};
    // As for textures: the move alone would leave an empty body that counts as a replacement.
    sound.ReplacementData.reset();
    return state;
}

void ReplacementHistory::PutState(TTexture& texture, TextureState state) {
    texture.EntryName = std::move(state.EntryName);
    texture.Header = state.Header;
    texture.Width = state.Width;
    texture.Height = state.Height;
    texture.DataSize = state.DataSize;
    texture.ReplacementData = std::move(state.ReplacementData);
}

void ReplacementHistory::PutState(TSound& sound, SoundState state) {
    sound.Header = state.Header;
    sound.ReplacementData = std::move(state.ReplacementData);
}

void ReplacementHistory::RememberLoaded(std::size_t texture, const TextureState& state) {
    if (!state.ReplacementData) {
        // try_emplace keeps a state already remembered, so replacing an entry again after an undo
        // does not overwrite it.
        loadedTextures_.try_emplace(texture, LoadedState(state));
    }
}

void ReplacementHistory::RememberLoaded(std::size_t sound, const SoundState& state) {
    if (!state.ReplacementData) {
        loadedSounds_.try_emplace(sound, SoundState{state.Header, std::nullopt});
    }
}

void ReplacementHistory::Push(Step step) {
    steps_.push_back(std::move(step));
    // A new step takes the place of what was undone: redoing those would change entries the new
    // step has changed since.
    undone_.clear();
    // With 100 steps on the stack, the new one makes 101 and the oldest goes. Revert still works
    // for its entries, as their loaded states are kept in maps of their own.
    if (steps_.size() > MaxLevels) {
        steps_.pop_front();
    }
}

void ReplacementHistory::ReplaceTexture(ResourceSet& set, std::size_t texture, const Dib& picture) {
    TTexture& record = set.TextureList.at(texture);
    Step step;
    step.what = "replace " + InText(record);
    // The space is reserved first because TakeState moves the body out of the record before
    // emplace_back runs; a failed allocation at that point would lose it.
    step.textures.reserve(1);
    step.textures.emplace_back(texture, TakeState(record));
    try {
        // Qualified, since the plain name would find this member function.
        quorvel::ReplaceTexture(record, picture);
        RememberLoaded(texture, step.textures.front().second);
        Push(std::move(step));
    } catch (...) {
        // Push leaves `step` as it was when it throws.
        PutState(record, std::move(step.textures.front().second));
        throw;
    }
    // The flag is worked out from the records themselves, so this has to come after the record has
    // its new state.
    FollowReplacements(set);
}

void ReplacementHistory::ReplaceSound(ResourceSet& set, std::size_t sound,
                                      std::vector<std::uint8_t> samples) {
    TSound& record = set.SoundList.at(sound);
    Step step;
    step.what = "replace " + InText(record);
    step.sounds.reserve(1);
    step.sounds.emplace_back(sound, TakeState(record));
    try {
        // If the replacement then fails, the remembered state stays behind without effect: it is
        // still the loaded one, and CanRevertSound also asks for a body in the record.
        RememberLoaded(sound, step.sounds.front().second);
        quorvel::ReplaceSound(record, std::move(samples));
        Push(std::move(step));
    } catch (...) {
        PutState(record, std::move(step.sounds.front().second));
        throw;
    }
    FollowReplacements(set);
}

void ReplacementHistory::ChangeTextures(ResourceSet& set, const std::vector<std::size_t>& textures,
                                        std::string what, const std::function<void()>& change) {
    Step step;
    step.what = std::move(what);
    for (std::size_t texture : textures) {
        // A texture listed twice would get two saved states. Undo would still come out right, but
        // Redo would put the new state back and then overwrite it with the old one.
        const bool seen = std::any_of(step.textures.begin(), step.textures.end(),
                                      [&](const auto& taken) { return taken.first == texture; });
        if (!seen) {
            // Copied, not taken: the records keep their bodies while `change` runs, so nothing has
            // to be put back when it throws.
            step.textures.emplace_back(texture, CopyState(set.TextureList.at(texture)));
        }
    }
    change();
    // The saved states date from before the change, so those without a body are the loaded ones.
    // Textures that already had a replacement are passed over.
    for (const auto& [texture, state] : step.textures) {
        RememberLoaded(texture, state);
    }
    Push(std::move(step));
    FollowReplacements(set);
}

bool ReplacementHistory::CanRevertTexture(const ResourceSet& set, std::size_t texture) const {
    // Both tests are needed. After an undo the loaded state is still remembered but the body is
    // gone; after Reset no loaded state is known, whatever the record holds.
    return texture < set.TextureList.size() && set.TextureList[texture].ReplacementData &&
           loadedTextures_.contains(texture);
}

bool ReplacementHistory::CanRevertSound(const ResourceSet& set, std::size_t sound) const {
    return sound < set.SoundList.size() && set.SoundList[sound].ReplacementData &&
           loadedSounds_.contains(sound);
}

bool ReplacementHistory::RevertTextures(ResourceSet& set,
                                        const std::vector<std::size_t>& textures) {
    const std::vector<std::size_t> reverted =
        Revertible(textures, [&](std::size_t texture) { return CanRevertTexture(set, texture); });
    if (reverted.empty()) {
        return false;
    }
    const TTexture& first = set.TextureList[reverted.front()];
    // The frames of one animation, or bitmaps of several names (a selection of rows).
    const bool oneName = std::all_of(reverted.begin(), reverted.end(), [&](std::size_t texture) {
        return set.TextureList[texture].EntryName == first.EntryName;
    });
    const std::string count = IntToText(static_cast<std::int32_t>(reverted.size()));
    // The single entry comes first because oneName is true for it as well; its title also tells
    // which frame it is. The text is made before the records change, since a revert can change
    // EntryName too.
    std::string what = reverted.size() == 1 ? "revert " + InText(first)
                       : oneName ? "revert bitmap " + first.EntryName + " (" + count + " frames)"
                                 : "revert " + count + " bitmaps";
    // Everything that may throw happens before the first record changes.
    std::vector<TextureState> loaded;
    loaded.reserve(reverted.size());
    for (std::size_t texture : reverted) {
        // A copy, so the remembered state stays for the next time the same texture is replaced and
        // reverted.
        loaded.push_back(LoadedState(loadedTextures_.at(texture)));
    }
    // Pushed empty and filled in place, so a failing Push comes before any body has left its
    // record. Push also drops the steps that could have been redone.
    Push(Step{std::move(what), {}, {}});
    Step& pushed = steps_.back();
    pushed.textures.reserve(reverted.size());
    for (std::size_t i = 0; i < reverted.size(); ++i) {
        TTexture& record = set.TextureList[reverted[i]];
        // The replaced state must move into the step before PutState overwrites the record; it is
        // what Undo gives back.
        pushed.textures.emplace_back(reverted[i], TakeState(record));
        PutState(record, std::move(loaded[i]));
    }
    FollowReplacements(set);
    return true;
}

bool ReplacementHistory::RevertSound(ResourceSet& set, std::size_t sound) {
    return RevertSounds(set, {sound});
}

bool ReplacementHistory::RevertSounds(ResourceSet& set, const std::vector<std::size_t>& sounds) {
    const std::vector<std::size_t> reverted =
        Revertible(sounds, [&](std::size_t sound) { return CanRevertSound(set, sound); });
    if (reverted.empty()) {
        return false;
    }
    // The same order as in RevertTextures: the text is built from the untouched record, the empty
    // step is pushed, then the states move into it.
    Push(Step{reverted.size() == 1
                  ? "revert " + InText(set.SoundList[reverted.front()])
                  : "revert " + IntToText(static_cast<std::int32_t>(reverted.size())) + " sounds",
              {},
              {}});
    Step& pushed = steps_.back();
    pushed.sounds.reserve(reverted.size());
    for (std::size_t sound : reverted) {
        TSound& record = set.SoundList[sound];
        // The header comes from the loaded file and the body is left out, which is what makes the
        // sound count as not replaced.
        SoundState loaded{loadedSounds_.at(sound).Header, std::nullopt};
        pushed.sounds.emplace_back(sound, TakeState(record));
        PutState(record, std::move(loaded));
    }
    FollowReplacements(set);
    return true;
}

std::string ReplacementHistory::UndoWhat() const {
    return steps_.empty() ? std::string() : steps_.back().what;
}

bool ReplacementHistory::UndoChangesTextures() const {
    return !steps_.empty() && !steps_.back().textures.empty();
}

bool ReplacementHistory::UndoChangesSounds() const {
    return !steps_.empty() && !steps_.back().sounds.empty();
}

// Serves both directions. If the step holds state A and the record B, the record ends with A and
// the step with B, so a second call restores B. It relies on the indexes still meaning the same
// entries, and on each entry standing in the step once.
ChangedEntries ReplacementHistory::Swap(ResourceSet& set, Step& step) const {
    ChangedEntries changed;
    for (auto& [texture, state] : step.textures) {
        TTexture& record = set.TextureList.at(texture);
        TextureState present = TakeState(record);
        PutState(record, std::move(state));
        state = std::move(present);
        changed.textures.push_back(texture);
    }
    for (auto& [sound, state] : step.sounds) {
        TSound& record = set.SoundList.at(sound);
        SoundState present = TakeState(record);
        PutState(record, std::move(state));
        state = std::move(present);
        changed.sounds.push_back(sound);
    }
    FollowReplacements(set);
    return changed;
}

ChangedEntries ReplacementHistory::Undo(ResourceSet& set) {
    if (steps_.empty()) {
        return {};
    }
    // The step changes stacks first and is swapped in its new place, so the states just replaced
    // are ready there for Redo.
    undone_.push_back(std::move(steps_.back()));
    steps_.pop_back();
    return Swap(set, undone_.back());
}

std::string ReplacementHistory::RedoWhat() const {
    return undone_.empty() ? std::string() : undone_.back().what;
}

ChangedEntries ReplacementHistory::Redo(ResourceSet& set) {
    if (undone_.empty()) {
        return {};
    }
    // No check against MaxLevels is needed: Undo and Redo pass steps between the two stacks, and
    // Push empties the undone one, so together they hold no more than 100.
    steps_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return Swap(set, steps_.back());
}

// The set is not passed in, so its ResourcesChanged stays as it is.
void ReplacementHistory::Reset() {
    loadedTextures_.clear();
    loadedSounds_.clear();
    steps_.clear();
    undone_.clear();
    patchHolds_.reset();
}

void ReplacementHistory::HoldInPatch(ResourceSet& set, const std::vector<std::size_t>& textures) {
    // Starts a new, empty map in place of an earlier patch's. Even with no textures listed a patch
    // then counts as held, and any replacement differs from it.
    patchHolds_.emplace();
    for (const std::size_t t : textures) {
        if (const auto& body = set.TextureList.at(t).ReplacementData) {
            // The body is copied because the record's own may later be moved onto the undo stack.
            // Textures without a body are left out, which FollowReplacements reads as not in the
            // patch.
            patchHolds_->emplace(t, *body);
        }
    }
    FollowReplacements(set);
}

void ReplacementHistory::FollowReplacements(ResourceSet& set) const {
    if (!patchHolds_) {
        set.ResourcesChanged = HasReplacements(set);
        return;
    }
    bool differs = std::any_of(set.SoundList.begin(), set.SoundList.end(),
                               [](const TSound& s) { return s.ReplacementData.has_value(); });
    for (std::size_t t = 0; t < set.TextureList.size() && !differs; ++t) {
        const auto held = patchHolds_->find(t);
        const auto& body = set.TextureList[t].ReplacementData;
        // For a texture in the patch, a missing body or other bytes make a difference, while a new
        // replacement with equal bytes does not. For a texture outside it, having a body at all is
        // the difference. Undoing back to the patch's bodies therefore clears the flag again,
        // provided no sound is replaced.
        differs = held == patchHolds_->end() ? body.has_value() : !body || *body != held->second;
    }
    set.ResourcesChanged = differs;
}

} // namespace quorvel

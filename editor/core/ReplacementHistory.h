// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor remembers about the replacements of the resource set: the state of each entry
// in the file now loaded (so that Revert can put it back), and a stack of the states entries had
// before each replacement or revert (so that Undo can go back step by step), and the steps undone
// (so that Redo can go forward again until a new step is made).
//
// An entry without ReplacementData is exactly as the loaded file has it: a load and a successful
// save leave every record so, and only a replacement gives a record a body of its own. So the
// loaded state of an entry is taken the first time it is changed, and only for entries that are
// changed: the headers are small, and the bodies that undo needs (earlier replacements) are the
// blocks already in memory, moved onto the stack rather than copied.
//
// After a load or a save the records point into another file, and a remembered state that points
// into the file before would be wrong: Reset forgets everything then.

#include "editor/core/ResourceSet.h"
#include "formats/bmp/Dib.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// True when at least one record holds a replacement: what a save would change.
bool HasReplacements(const ResourceSet& set);

// The entries one undo step changed: indexes into TextureList and SoundList.
struct ChangedEntries {
    std::vector<std::size_t> textures;
    std::vector<std::size_t> sounds;

    bool Empty() const { return textures.empty() && sounds.empty(); }
};

class ReplacementHistory {
public:
    // The oldest step goes when a new one would make more; reverting is not limited by it.
    static constexpr std::size_t MaxLevels = 100;

    // ReplaceTexture (TextureRecord.h) on TextureList[texture], as one undo step; the set's
    // ResourcesChanged follows. On an exception (a refused picture, no memory) nothing changes.
    void ReplaceTexture(ResourceSet& set, std::size_t texture, const Dib& picture);
    // ReplaceSound (SoundRecord.h) on SoundList[sound], as one undo step.
    void ReplaceSound(ResourceSet& set, std::size_t sound, std::vector<std::uint8_t> samples);

    // Runs `change`, which changes the textures TextureList[t] for t in `textures` and nothing else
    // (a texture patch opened over the set), as one undo step named `what`; the set's
    // ResourcesChanged follows. `change` must change nothing when it throws; no step is made then.
    void ChangeTextures(ResourceSet& set, const std::vector<std::size_t>& textures,
                        std::string what, const std::function<void()>& change);

    // Whether Revert can put the texture or sound back: it holds a replacement made here.
    bool CanRevertTexture(const ResourceSet& set, std::size_t texture) const;
    bool CanRevertSound(const ResourceSet& set, std::size_t sound) const;
    // Puts every one of `textures` that CanRevertTexture back to its state in the loaded file
    // (header, size and body from the file again), as one undo step; the others are left alone.
    // False, changing nothing, when none of them can be reverted.
    bool RevertTextures(ResourceSet& set, const std::vector<std::size_t>& textures);
    bool RevertSound(ResourceSet& set, std::size_t sound);
    // RevertTextures for sounds: every one of `sounds` that CanRevertSound, as one undo step.
    bool RevertSounds(ResourceSet& set, const std::vector<std::size_t>& sounds);

    bool CanUndo() const { return !steps_.empty(); }
    std::size_t Levels() const { return steps_.size(); }
    // What the next Undo undoes, for the menu: "replace bitmap door01 (frame 2)", "revert sound
    // laser01", "revert bitmap door01 (3 frames)", "revert 4 bitmaps", "revert 2 sounds"; empty
    // when there is nothing to undo.
    std::string UndoWhat() const;
    // Whether the next Undo changes textures, sounds.
    bool UndoChangesTextures() const;
    bool UndoChangesSounds() const;
    // Gives the entries of the last step the states they had before it; ResourcesChanged follows.
    // Nothing when there is nothing to undo. The step can be redone until a new step is made.
    ChangedEntries Undo(ResourceSet& set);

    bool CanRedo() const { return !undone_.empty(); }
    // What the next Redo does again, for the menu; empty when there is nothing to redo.
    std::string RedoWhat() const;
    // Gives the entries of the last undone step the states the step gave them.
    ChangedEntries Redo(ResourceSet& set);

    // The loaded file is the base again (after a load or a successful save): no step, no state,
    // and no texture patch held.
    void Reset();

    // A texture patch now holds the replacements of `textures` as they are (the patch was opened
    // over the set or saved from it). From then on the set's ResourcesChanged says whether its
    // replacements differ from the patch's (a bitmap replaced, reverted or undone since, or any
    // sound replaced: no patch holds sounds) rather than whether it holds any, so that a revert
    // of a patched bitmap is a change the close question asks about. Sets ResourcesChanged so.
    void HoldInPatch(ResourceSet& set, const std::vector<std::size_t>& textures);

private:
    struct TextureState {
        // A patch's header brings its own name field, and with it the entry's name.
        std::string EntryName;
        BitmapHeader Header;
        std::uint16_t Width = 0;
        std::uint16_t Height = 0;
        std::int32_t DataSize = 0;
        std::optional<std::vector<std::uint8_t>> ReplacementData;
    };
    struct SoundState {
        SoundHeader Header;
        std::optional<std::vector<std::uint8_t>> ReplacementData;
    };
    struct Step {
        std::string what;
        std::vector<std::pair<std::size_t, TextureState>> textures;
        std::vector<std::pair<std::size_t, SoundState>> sounds;
    };

    std::map<std::size_t, TextureState> loadedTextures_;
    std::map<std::size_t, SoundState> loadedSounds_;
    std::deque<Step> steps_;
    std::vector<Step> undone_; // the last undone step at the back
    // HoldInPatch's bitmaps and their replacements as the patch holds them; none without a patch.
    std::optional<std::map<std::size_t, std::vector<std::uint8_t>>> patchHolds_;

    // Sets the set's ResourcesChanged after a change: HasReplacements, or, with a patch held,
    // whether the set differs from it.
    void FollowReplacements(ResourceSet& set) const;

    static TextureState TakeState(TTexture& texture);
    // The state without taking the body: the texture keeps it.
    static TextureState CopyState(const TTexture& texture);
    // A state as the loaded file has it: without a replacement of its own.
    static TextureState LoadedState(const TextureState& state);
    static SoundState TakeState(TSound& sound);
    static void PutState(TTexture& texture, TextureState state);
    static void PutState(TSound& sound, SoundState state);
    // The state of an entry that holds no replacement, which is its state in the loaded file.
    void RememberLoaded(std::size_t texture, const TextureState& state);
    void RememberLoaded(std::size_t sound, const SoundState& state);
    void Push(Step step);
    // Gives each entry of `step` the state it holds and keeps the entries' present states in it
    // instead: an undone step redoes the same way.
    ChangedEntries Swap(ResourceSet& set, Step& step) const;
};

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
// The session's texture patch commands: opened over the later game's resource file, and the
// replaced bitmaps written as one.
#include "common/FileFault.h"
#include "common/TextRoutines.h"
#include "editor/core/EditorSession.h"
#include "editor/core/HelpContexts.h"
#include "editor/core/TexturePatchFile.h"

#include <algorithm>

namespace quorvel {

namespace {

const char* const PatchFilter = "Texture patches (*.pog)|*.pog|All files (*)|*";

// The resource file's name with .pog in place of its extension.
std::string PatchNameOf(const std::string& pig) {
    const std::string name = NamePart(pig);
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".pog";
}

} // namespace

FileDialogRequest OpenTexturePatchDialog(const ResourceSet& resources) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Open texture patch";
    r.filter = PatchFilter;
    r.fileMustExist = true;
    r.helpContext = HelpLaterGame;
    r.initialDir = resources.ResFileDir;
    r.folder = DialogFolder::ResourceFile;
    return r;
}

FileDialogRequest SaveTexturePatchDialog(const ResourceSet& resources, const std::string& patch) {
    FileDialogRequest r;
    r.kind = FileDialogKind::Save;
    r.title = "Save as texture patch";
    r.filter = PatchFilter;
    r.pathMustExist = true;
    r.overwritePrompt = true;
    r.helpContext = HelpLaterGame;
    r.initialDir = resources.ResFileDir;
    r.fileName = patch.empty() ? PatchNameOf(resources.MainPIG) : NamePart(patch);
    r.folder = DialogFolder::ResourceFile;
    return r;
}

ChangedEntries EditorSession::OpenTexturePatch() {
    ChangedEntries changed;
    if (!resourceSetLoaded_) {
        return changed;
    }
    RunCommandGuarded(dialogs_, [this, &changed] {
        const auto chosen = dialogs_.RunFileDialog(OpenTexturePatchDialog(resources_));
        if (!chosen) {
            return;
        }
        // Its refusals carry the patch's path, which the error box names.
        const TexturePatch patch = ReadTexturePatchFile(*chosen);
        CheckTexturePatchFits(resources_, patch, *chosen);
        const bool overwrites =
            std::any_of(patch.Entries.begin(), patch.Entries.end(), [this](const PatchEntry& e) {
                return resources_.TextureList[std::size_t{e.BitmapNumber} - 1]
                    .ReplacementData.has_value();
            });
        if (overwrites &&
            dialogs_.MessageDlg({"The texture patch " + *chosen +
                                     " replaces bitmaps that hold replacements of their own.\r"
                                     "Replace them with the patch's bitmaps?",
                                 MsgType::Confirmation,
                                 {MsgButton::Yes, MsgButton::Cancel},
                                 0}) != MsgButton::Yes) {
            return;
        }
        std::vector<std::size_t> patched;
        for (const PatchEntry& entry : patch.Entries) {
            patched.push_back(std::size_t{entry.BitmapNumber} - 1);
        }
        history_.ChangeTextures(resources_, patched, "open texture patch " + NamePart(*chosen),
                                [&] { ApplyTexturePatch(resources_, patch, *chosen); });
        texturePatch_ = *chosen;
        // What the set holds is then what the patch file holds, unless replacements of other
        // entries were pending: only those would be lost on closing.
        history_.HoldInPatch(resources_, patched);
        changed.textures = std::move(patched);
        window_.ShowHoldings();
    });
    return changed;
}

void EditorSession::SaveAsTexturePatch() {
    if (!resourceSetLoaded_) {
        return;
    }
    RunCommandGuarded(dialogs_, [this] {
        const auto chosen =
            dialogs_.RunFileDialog(SaveTexturePatchDialog(resources_, texturePatch_));
        if (chosen) {
            SaveTexturePatchTo(*chosen);
        }
    });
}

void EditorSession::SaveTexturePatchTo(const std::string& path) {
    const bool saved = RunCommandGuarded(dialogs_, [this, &path] {
        window_.RunBusy([&] { SaveTexturePatch(resources_, path); });
        texturePatch_ = path;
        // Every replaced bitmap is in the patch now; the resource file has not changed.
        std::vector<std::size_t> replaced;
        for (std::size_t t = 0; t < resources_.TextureList.size(); ++t) {
            if (resources_.TextureList[t].ReplacementData) {
                replaced.push_back(t);
            }
        }
        history_.HoldInPatch(resources_, replaced);
        window_.ShowHoldings();
    });
    window_.ShowStatus(saved ? "Saved " + path : "Not saved: " + path);
}

} // namespace quorvel

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replace... of a sound without a widget: the open dialog, the chosen file read and converted,
// every refusal said with the file's path, a file the resource file cannot hold whole (longer than
// 64,000 samples, 5.8 s) or whose channels are not all used asked about before anything changes,
// then the replacement as one undo step.

#include "editor/core/Dialogs.h"
#include "editor/core/ReplacementHistory.h"
#include "editor/core/ResourceSet.h"
#include "formats/wav/WavImport.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quorvel {

// "Replace sound with:", the sound files the conversion reads.
FileDialogRequest ReplaceSoundDialog();

// What the conversion leaves out of the file at `path`, as the question before the replacement:
// "PATH is 10.0 s long; the first 5.8 s are kept." when it is longer than `keptSamples` at the
// sound's rate, "PATH is in stereo; only its first (left) channel is used." (or "PATH has N
// channels; only the first is used."), then "Replace ENTRY with it?". Nothing for a file taken
// whole.
std::optional<std::string> SoundImportQuestion(const std::string& path, const SoundSource& source,
                                               std::size_t keptSamples, const TSound& sound);

// "PATH is damaged: it ends before the samples its header promises": a sound file cut short.
std::string CutSoundFileText(const std::string& path);

// Runs the conversion of the chosen file; the window wraps it in its busy cursor.
using BusyWork = std::function<void(const std::function<void()>& work)>;

// The command on SoundList[sound]: the dialog (nothing on Cancel), the file read, converted under
// `busy`, a refusal said as "PATH: TEXT" (OK and Help on the WAV format), the question of
// SoundImportQuestion (Cancel keeps the sound), then ReplacementHistory::ReplaceSound. True when
// the sound was replaced. A failing read of the file throws its IoError, as the caller's command
// guard shows it.
bool ReplaceSoundFromFile(Dialogs& dialogs, ReplacementHistory& history, ResourceSet& set,
                          std::size_t sound, const BusyWork& busy);
// The same from `path` without the dialog: a file dropped on the sound's row.
bool ReplaceSoundFromPath(Dialogs& dialogs, ReplacementHistory& history, ResourceSet& set,
                          std::size_t sound, const std::string& path, const BusyWork& busy);

} // namespace quorvel

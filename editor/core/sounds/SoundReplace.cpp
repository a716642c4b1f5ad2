// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/sounds/SoundReplace.h"

#include "common/DataError.h"
#include "common/ImportFile.h"
#include "common/TextRoutines.h"
#include "editor/core/HelpContexts.h"
#include "formats/wav/SoundImport.h"
#include "formats/wav/SoundWav.h"

#include <string_view>

namespace quorvel {

namespace {

// The files the conversion reads: WAV, AIFF, FLAC and Ogg Vorbis.
constexpr const char* OpenSoundFilter =
    "Sound files (*.wav;*.aif;*.aiff;*.flac;*.ogg)|*.wav;*.aif;*.aiff;*.flac;*.ogg|Sound "
    "(*.wav)|*.wav";

std::string Seconds(double seconds, int decimals) {
    std::string text = RealToText(seconds, 0, decimals);
    return text + " s";
}

// "10.0 s" and "5.8 s"; with two decimals where one would make the two lengths look the same
// (a file of 5.82 s).
std::pair<std::string, std::string> LengthTexts(double whole, double kept) {
    // The finished texts are compared, not the numbers: 5.82 and 5.80 both read "5.8 s", so they
    // are given again as "5.82 s" and "5.80 s".
    if (Seconds(whole, 1) != Seconds(kept, 1)) {
        return {Seconds(whole, 1), Seconds(kept, 1)};
    }
    return {Seconds(whole, 2), Seconds(kept, 2)};
}

void SayRefusal(Dialogs& dialogs, const std::string& text) {
    dialogs.MessageDlg(
        {text, MsgType::Information, {MsgButton::OK, MsgButton::Help}, HelpWavFormat});
}

} // namespace

FileDialogRequest ReplaceSoundDialog() {
    FileDialogRequest r;
    r.kind = FileDialogKind::Open;
    r.title = "Replace sound with:";
    r.filter = OpenSoundFilter;
    r.pathMustExist = true;
    r.fileMustExist = true;
    r.folder = DialogFolder::SoundImport;
    return r;
}

std::optional<std::string> SoundImportQuestion(const std::string& path, const SoundSource& source,
                                               std::size_t keptSamples, const TSound& sound) {
    std::string text;
    // Cut when the file holds more than the kept samples at the sound's rate (11,025, or the
    // later game's 22,050 sound file): compared in whole numbers, frames x target against kept x
    // rate.
    const std::int64_t target = sound.Rate;
    // A 10 s file at 44,100 has 441,000 frames: 441,000 * 11,025 is more than 64,000 * 44,100, so
    // it is cut. Such products outgrow 32 bits, hence the 64-bit factors. An exact fit is not cut.
    // The rate test guards the division below, and a sound rate of 0 makes the left side 0, so the
    // division by it is not reached either.
    if (source.rate > 0 &&
        source.frames * target > static_cast<std::int64_t>(keptSamples) * source.rate) {
        const auto [whole, kept] = LengthTexts(static_cast<double>(source.frames) / source.rate,
                                               static_cast<double>(keptSamples) / sound.Rate);
        text = path + " is " + whole + " long; the first " + kept + " are kept.";
    }
    if (source.channels > 1) {
        // A long stereo file gets both sentences, parted by a line break; with only one of them no
        // break is put in front.
        text += text.empty() ? "" : "\r";
        text += source.channels == 2
                    ? path + " is in stereo; only its first (left) channel is used."
                    : path + " has " + IntToText(source.channels) +
                          " channels; only the first is used.";
    }
    // Without a question ReplaceSoundFromPath goes straight on to the replacement.
    if (text.empty()) {
        return std::nullopt;
    }
    return text + "\rReplace " + EntryTitle(sound) + " with it?";
}

std::string CutSoundFileText(const std::string& path) {
    return path + " is damaged: it ends before the samples its header promises";
}

bool ReplaceSoundFromFile(Dialogs& dialogs, ReplacementHistory& history, ResourceSet& set,
                          std::size_t sound, const BusyWork& busy) {
    const std::optional<std::string> path = dialogs.RunFileDialog(ReplaceSoundDialog());
    // On Cancel the path is empty, and && then stops before anything is read.
    return path && ReplaceSoundFromPath(dialogs, history, set, sound, *path, busy);
}

bool ReplaceSoundFromPath(Dialogs& dialogs, ReplacementHistory& history, ResourceSet& set,
                          std::size_t sound, const std::string& path, const BusyWork& busy) {
    const std::vector<std::uint8_t> file = ReadImportFile(path);
    // Starts out as a fault, so a `busy` that returned without running the work would end in a
    // refusal, not a replacement.
    Parsed<ConvertedSound> converted = InputFault{};
    try {
        // `busy` must have finished the work when it returns: the work refers to local variables,
        // and its result is read right below. The sound's own rate is the target, so the samples
        // fit the record they go to.
        busy([&] { converted = ImportSoundFile(file, set.SoundList.at(sound).Rate); });
    } catch (const DataError& error) {
        // The bytes were handed in: a file that ends before what its header declares.
        if (std::string_view(error.what()) != ReadBeyondEndText) {
            throw;
        }
        SayRefusal(dialogs, CutSoundFileText(path));
        return false;
    }
    // The converter hands back a file it refuses as a fault, not as an exception, so this path is
    // separate from the catch above.
    if (const InputFault* fault = converted.Fault()) {
        SayRefusal(dialogs, path + ": " + fault->Text);
        return false;
    }
    ConvertedSound& imported = *converted;
    // The size is that of the converted samples, already at the sound's rate, which is how
    // SoundImportQuestion counts the kept ones.
    if (const auto question = SoundImportQuestion(path, imported.source, imported.samples.size(),
                                                  set.SoundList.at(sound))) {
        if (dialogs.MessageDlg({*question,
                                MsgType::Confirmation,
                                {MsgButton::OK, MsgButton::Cancel},
                                HelpWavFormat}) != MsgButton::OK) {
            return false;
        }
    }
    // The first change to the set: every return or exception above leaves the sound and the
    // history as they were. The samples are moved, so nothing may read them afterwards.
    history.ReplaceSound(set, sound, std::move(imported.samples));
    return true;
}

} // namespace quorvel

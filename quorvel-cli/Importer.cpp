// SPDX-License-Identifier: GPL-3.0-or-later
#include "quorvel-cli/Importer.h"

#include "common/ImportFile.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundRecord.h"
#include "formats/bmp/BmpCheck.h"
#include "formats/wav/SoundImport.h"
#include "picture/FitPicture.h"
#include "picture/PictureFile.h"

#include <algorithm>
#include <charconv>

namespace quorvel::cli {

namespace {

// Two decimal numbers joined by `separator`.
bool ParsePair(const std::string& text, char separator, std::int32_t& first, std::int32_t& second) {
    // Splits at the first separator; both halves must be numbers to their last character. "64x48"
    // gives 64 and 48, while "64x48x2" fails because the second number stops before the end. A
    // minus sign is accepted, so ranges are left to the caller, and after a failure the outputs
    // may be partly set.
    const auto at = text.find(separator);
    if (at == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* middle = begin + at;
    const char* end = begin + text.size();
    const auto a = std::from_chars(begin, middle, first);
    const auto b = std::from_chars(middle + 1, end, second);
    return at > 0 && a.ec == std::errc() && a.ptr == middle && b.ec == std::errc() &&
           b.ptr == end && middle + 1 != end;
}

// Both bounds are allowed values. The failure is a usage error, as the value came from the command
// line.
void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high, const std::string& what) {
    if (value < low || value > high) {
        throw CliUsageError(what + " must be " + std::to_string(low) + " to " +
                            std::to_string(high));
    }
}

// The refusal of the file at `path`: the fault's text, or `silent` for a fault without one.
[[noreturn]] void Refuse(const std::string& path, const InputFault& fault, const char* silent) {
    throw CliFailure(path, fault.Silent() ? silent : fault.Text);
}

// The dialog's starting size: the entry's, kept in the ranges of its game's bitmaps; --size is
// checked against the same ranges.
FitChoice ChoiceFor(const TTexture& texture, const FitOptions& fit) {
    const FitLimits limits = FitLimitsOf(texture.Header.Layout);
    // ParseFitOptions sets both or neither. A size the user typed is refused when out of range,
    // whereas the entry's own size below is quietly clamped: a stored width of 0 becomes 1.
    if (fit.width && fit.height) {
        CheckRange(*fit.width, 1, limits.Width, "the width of --size");
        CheckRange(*fit.height, 1, limits.Height, "the height of --size");
    }
    FitChoice choice;
    choice.Width = fit.width.value_or(std::clamp<std::int32_t>(texture.Width, 1, limits.Width));
    choice.Height = fit.height.value_or(std::clamp<std::int32_t>(texture.Height, 1, limits.Height));
    // The x offset alone decides, because ParseFitOptions sets the two offsets together. Without
    // --offset the picture is stretched and the zero offsets are mere defaults.
    choice.Stretched = !fit.xOffset.has_value();
    choice.XOffset = fit.xOffset.value_or(0);
    choice.YOffset = fit.yOffset.value_or(0);
    return choice;
}

// Widths one width byte and the frame byte cannot express are refused before anything changes.
void CheckStorable(const ResourceSet& set, const EntryPos& pos, const FitChoice& choice) {
    switch (FitOfWidth(choice.Width, set.TextureList[pos.index].Header)) {
    case WidthFit::TooWideForTheWidthByte:
        throw CliFailure(set.MainPIG, EntryLabel(set, pos) + ": " + WidthNotStorableText);
    case WidthFit::WideFrameOfAnAnimation:
        throw CliFailure(set.MainPIG, EntryLabel(set, pos) + ": " + WideFrameText);
    case WidthFit::Fits:
        break;
    }
}

// `read` holds the file's bytes when the caller has read them already.
void ReplaceBitmap(ResourceSet& set, const EntryPos& pos, const std::string& path,
                   const FitOptions& fit, DataFile& data,
                   const std::vector<std::uint8_t>* read = nullptr) {
    const TTexture& texture = set.TextureList[pos.index];
    if (texture.HighResolution()) {
        throw CliFailure(set.MainPIG, PrintableText(HighResolutionReplaceText(texture)));
    }
    // The size is settled and checked before the file is opened, so a bad --size is reported
    // without reading the picture.
    const FitChoice choice = ChoiceFor(texture, fit);
    CheckStorable(set, pos, choice);
    // One mapping for the command: every picture it replaces shares the colour answers.
    PaletteMapping& mapping = MappingOf(data.CurrentPalette());
    const Parsed<Dib> fitted = OnFile(path, [&]() -> Parsed<Dib> {
        std::vector<std::uint8_t> own;
        // `own` is declared outside the expression so that the bytes read here live as long as the
        // reference to them. When the caller supplies `read`, its vector is used directly and
        // `path` serves for messages only.
        const std::vector<std::uint8_t>& file = read ? *read : (own = ReadImportFile(path));
        const Parsed<RgbPicture> picture = ReadImportPicture(file);
        if (const InputFault* fault = picture.Fault()) {
            return *fault;
        }
        return FitImportedPicture(*picture, choice, mapping).Stored;
    });
    if (const InputFault* fault = fitted.Fault()) {
        Refuse(path, *fault, ShortBitmapFileText);
    }
    // The entry changes only here, after reading, decoding and fitting have all succeeded; any
    // earlier failure leaves it as it was.
    ReplaceTexture(set.TextureList[pos.index], *fitted);
}

// Converts the file with the entry's own Rate as the target and hands over only the samples. A
// faulty file throws before the entry is touched.
void ReplaceSoundFrom(ResourceSet& set, const EntryPos& pos, const std::string& path) {
    Parsed<ConvertedSound> converted = OnFile(
        path, [&] { return ImportSoundFile(ReadImportFile(path), set.SoundList[pos.index].Rate); });
    if (const InputFault* fault = converted.Fault()) {
        Refuse(path, *fault, NotRiffWaveText);
    }
    ReplaceSound(set.SoundList[pos.index], std::move(converted->samples));
}

} // namespace

// Reads --size and --offset into optional values; those left empty let ChoiceFor fall back on the
// entry's size and on stretching. The size is not range-checked here, because its limits depend on
// the bitmap that is replaced.
FitOptions ParseFitOptions(const ParsedArgs& args) {
    FitOptions fit;
    if (const std::string* size = args.Value("--size")) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (!ParsePair(*size, 'x', width, height)) {
            throw CliUsageError("--size needs WIDTHxHEIGHT, as in 64x64");
        }
        fit.width = width;
        fit.height = height;
    }
    if (const std::string* offset = args.Value("--offset")) {
        // Stretching is already the default, so --stretch matters here only as a contradiction of
        // --offset.
        if (args.Has("--stretch")) {
            throw CliUsageError("--offset and --stretch exclude each other");
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (!ParsePair(*offset, ',', x, y)) {
            throw CliUsageError("--offset needs X,Y, as in 10,20");
        }
        CheckRange(x, 0, MaxFitWidth, "the x offset of --offset");
        CheckRange(y, 0, MaxFitHeight, "the y offset of --offset");
        fit.xOffset = x;
        fit.yOffset = y;
    }
    return fit;
}

// Sends the entry to the bitmap or the sound path by its kind; `fit` and `data` play no part for a
// sound. The set is marked as changed only when the replacement did not throw.
void ReplaceFromFile(ResourceSet& set, const EntryPos& pos, const std::string& path,
                     const FitOptions& fit, DataFile& data) {
    if (pos.kind == EntryKind::Bitmap) {
        ReplaceBitmap(set, pos, path, fit, data);
    } else {
        ReplaceSoundFrom(set, pos, path);
    }
    set.ResourcesChanged = true;
}

void ReplaceBitmapFromBytes(ResourceSet& set, const EntryPos& pos, const std::string& path,
                            const std::vector<std::uint8_t>& file, DataFile& data) {
    // Default options mean the entry's own size, clamped to its limits, with the picture stretched
    // to it.
    ReplaceBitmap(set, pos, path, FitOptions{}, data, &file);
    set.ResourcesChanged = true;
}

} // namespace quorvel::cli

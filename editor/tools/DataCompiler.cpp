// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/DataCompiler.h"

#include "common/AtomicFile.h"
#include "common/BinaryFile.h"
#include "common/IoError.h"
#include "editor/tools/DescriptionSource.h"
#include "editor/tools/PaletteSource.h"

#include <optional>
#include <stdexcept>

namespace quorvel::tools {

namespace {

constexpr const char* Usage = "usage: quorvel-mkdat [--palette FILE | --hog FILE] SOURCE OUTPUT\n";
constexpr const char* Help =
    "\n"
    "Compiles the description source SOURCE and a palette into the editor's data file OUTPUT;\n"
    "an existing OUTPUT is replaced only when the new file is complete.\n"
    "\n"
    "  --palette FILE  the palette from a palette file (768 bytes of 6-bit red, green, blue)\n"
    "  --hog FILE      the palette from the member palette.256 of the game's HOG archive\n"
    "  --help          this help\n"
    "  --version       the version of the program\n"
    "Without a palette option the data file gets a palette of its own.\n"
    "\n"
    "Exit status: 0 the data file was written, 1 an input was broken or a file could not be\n"
    "read or written, 2 usage error.\n";
// Far more than any description source or HOG archive of the game needs.
constexpr std::int64_t LargestInput = std::int64_t{1} << 30;

// After ParseArgs at most one of paletteFile and hogFile is filled; both empty stands for the
// built-in palette.
struct Options {
    std::string source;
    std::string output;
    std::string paletteFile;
    std::string hogFile;
};

// Every refusal writes its own message to err and returns nullopt, which RunDataCompiler turns
// into status 2. A lone "-" counts as a positional argument, and when an option is repeated its
// last value holds.
std::optional<Options> ParseArgs(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--palette" || arg == "--hog") {
            // Checked before the increment that fetches the value, so an option at the very end
            // cannot index past the arguments.
            if (i + 1 == args.size()) {
                err << "quorvel-mkdat: " << arg << " needs a file\n" << Usage;
                return std::nullopt;
            }
            (arg == "--palette" ? options.paletteFile : options.hogFile) = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            err << "quorvel-mkdat: unknown option " << arg << "\n" << Usage;
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    // Judged after the loop, so the options may stand before, between or after SOURCE and OUTPUT,
    // and the clash of --palette with --hog is found in either order.
    if (positional.size() != 2 || (!options.paletteFile.empty() && !options.hogFile.empty())) {
        err << Usage;
        return std::nullopt;
    }
    options.source = positional[0];
    options.output = positional[1];
    return options;
}

// Reads one input; a failure names the file.
std::vector<std::uint8_t> ReadInput(const std::string& path) {
    // The outer handler in RunDataCompiler prints only what(), so the path has to be put into the
    // text here.
    try {
        return ReadWholeFile(path, LargestInput);
    } catch (const IoError& e) {
        throw std::runtime_error(e.Path() + ": " + e.what());
    }
}

// A palette option's file read by `read`; a refusal names the file.
Palette PaletteOf(const std::string& path, Parsed<Palette> (*read)(std::span<const std::uint8_t>)) {
    Parsed<Palette> palette = read(ReadInput(path));
    // The fault must be ruled out before the palette is dereferenced below.
    if (const InputFault* fault = palette.Fault()) {
        throw std::runtime_error(path + ": " + fault->Text);
    }
    return *palette;
}

// The order of the two tests does not matter, as ParseArgs refuses a command line that fills both.
Palette ChosenPalette(const Options& options) {
    if (!options.paletteFile.empty()) {
        return PaletteOf(options.paletteFile, ReadPaletteFile);
    }
    if (!options.hogFile.empty()) {
        return PaletteOf(options.hogFile, ReadHogPalette);
    }
    return OwnPalette();
}

} // namespace

// Reads and checks the source, then the palette, and encodes the whole data file in memory before
// the output is opened, so a fault in an input is reported without touching OUTPUT.
int RunDataCompiler(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is given only when it is the sole argument; "--help x" goes on to ParseArgs and ends as
    // an unknown option with status 2.
    if (args.size() == 1 && args.front() == "--help") {
        out << Usage << Help;
        return 0;
    }
    const std::optional<Options> options = ParseArgs(args, err);
    if (!options) {
        return 2;
    }
    try {
        const std::vector<std::uint8_t> text = ReadInput(options->source);
        // The view points into text, which has to outlive the parse.
        const DescriptionTables tables = ParseDescriptionSource(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
            options->source);
        const Palette palette = ChosenPalette(*options);
        const std::vector<std::uint8_t> data =
            EncodeProgramData(tables.SoundDescs, tables.BitmapDescs, palette);
        // Output errors are caught apart from the others because the path comes from the IoError
        // itself; the outer handler would print the bare text.
        try {
            AtomicFile output(options->output);
            output.File().Write(data);
            output.Commit();
        } catch (const IoError& e) {
            err << "quorvel-mkdat: " << e.Path() << ": " << e.what() << "\n";
            return 1;
        }
        // Record 0 is the "*" record and is left out of the count, so 41 records are reported as
        // 40. The subtraction cannot wrap, since a parsed table holds at least that record.
        out << "quorvel-mkdat: wrote " << options->output << " (" << tables.SoundDescs.size() - 1
            << " sound and " << tables.BitmapDescs.size() - 1 << " bitmap descriptions, "
            << (options->paletteFile.empty() && options->hogFile.empty() ? "own palette"
                                                                         : "game palette")
            << ")\n";
        return 0;
    } catch (const std::runtime_error& e) {
        err << "quorvel-mkdat: " << e.what() << "\n";
        return 1;
    }
}

} // namespace quorvel::tools

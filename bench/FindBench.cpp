// SPDX-License-Identifier: GPL-3.0-or-later
// Times the Image Manager's find field, offscreen: the benchmarks' resource file of 4,400 entries
// (4,000 bitmaps, the most a resource file holds, and 400 sounds), a data file with a full bitmap
// table, every category shown ("All"), then keystrokes into the find field, each timed from the
// key press until the list has been narrowed and painted again.
//
//   quorvel-bench-find [rounds [data file]]   (median and range of each keystroke over the rounds)
//
// With a data file its tables describe the bitmaps (the generated names are in none of them, so
// each is looked up through every record) in place of the generated full table.

#include "bench/BenchInputs.h"
#include "bench/Spread.h"
#include "editor/core/PaletteInUse.h"
#include "editor/ui/images/ImageManager.h"
#include "testkit/ScriptedDialogs.h"
#include "testkit/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

struct Abort {
    void operator()(const std::string& text) const {
        std::fprintf(stderr, "quorvel-bench-find: %s\n", text.c_str());
        std::exit(1);
    }
};

constexpr int Bitmaps = 4000;
constexpr int Sounds = 400;

// Record 0, eight prefixes (four of them start the generated names b00000 ... b03999), then a
// whole-name record for every third bitmap up to the table's limit, over all seven categories.
ProgramData FullTables() {
    ProgramData data;
    data.BitmapDescs.push_back(DescriptionRecord::Make("", '?', "Unknown bitmap"));
    for (const char* prefix : {"x", "b00", "b01", "b02", "b03", "b04", "y", "z"}) {
        data.BitmapDescs.push_back(
            DescriptionRecord::Make(prefix, 'E', std::string("Effect group ") + prefix));
    }
    const std::string categories = "IWCFTRE";
    for (int i = 0; data.BitmapDescs.size() <= std::size_t(MaxDescCount); i += 3) {
        std::string digits = std::to_string(i);
        const std::string name = "b" + std::string(5 - digits.size(), '0') + digits;
        data.BitmapDescs.push_back(DescriptionRecord::Make(
            name, categories[std::size_t(i) % categories.size()], "Texture number " + digits));
    }
    data.SoundDescs.push_back(DescriptionRecord::Make("", '?', "Unknown sound"));
    return data;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, const std::vector<double>& times) {
    const bench::Spread spread = bench::SpreadOf(times);
    std::printf("%-34s median %7.2f ms  [%.2f - %.2f]\n", what, spread.median, spread.low,
                spread.high);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    testing::TempDir dir;
    const std::string pig = dir.File("find.pig");
    testing::WriteFile(pig, bench::ResourceFile(Bitmaps, Sounds));
    std::optional<ResourceSet> set = ReadPIG(pig);
    if (!set) {
        Abort{}("the generated resource file was refused");
    }
    const ProgramData data = argc > 2 ? ReadProgramData(argv[2]) : FullTables();
    const PaletteInUse palette = DataFilePalette(data, dir.File("quorvel.dat"));
    testing::BasicScriptedDialogs<Abort> dialogs;

    // Keystrokes typed and taken back again: the first ones keep every row, the later ones
    // narrow the list to a few hundred and then a few rows.
    const QString typed = QStringLiteral("b0123");
    std::vector<double> opening;
    std::vector<std::vector<double>> typing(std::size_t(typed.size()));
    std::vector<std::vector<double>> erasing(std::size_t(typed.size()));
    std::vector<double> every;
    for (int round = 0; round < rounds; ++round) {
        const auto opened = Clock::now();
        ImageManager form(ImageManagerSetup{{&*set, &data, &palette, &dialogs}});
        form.show();
        QCoreApplication::processEvents();
        opening.push_back(Milliseconds(Clock::now() - opened));

        form.findChild<QAbstractButton*>("grpShowItem8")->click();
        QCoreApplication::processEvents();
        auto* list = form.findChild<QListWidget*>("textureList");
        auto* edit = form.findChild<QLineEdit*>("edFilter");
        if (!list || !edit || list->count() != Bitmaps) {
            Abort{}("the window does not list every bitmap");
        }
        edit->setFocus();
        const auto timed = [&](auto key) {
            const auto start = Clock::now();
            key();
            QCoreApplication::processEvents();
            const double ms = Milliseconds(Clock::now() - start);
            every.push_back(ms);
            return ms;
        };
        for (qsizetype i = 0; i < typed.size(); ++i) {
            typing[std::size_t(i)].push_back(
                timed([&] { QTest::keyClick(edit, typed[i].toLatin1()); }));
        }
        for (qsizetype i = typed.size(); i-- > 0;) {
            erasing[std::size_t(i)].push_back(
                timed([&] { QTest::keyClick(edit, Qt::Key_Backspace); }));
        }
        if (list->count() != Bitmaps) {
            Abort{}("the list did not come back whole");
        }
    }

    std::printf("%d bitmaps, %zu bitmap records, %d rounds\n", Bitmaps, data.BitmapDescs.size(),
                rounds);
    Report("open the window (first category)", opening);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const std::string field = typed.left(i + 1).toStdString();
        Report(("type, field \"" + field + "\"").c_str(), typing[std::size_t(i)]);
    }
    for (qsizetype i = typed.size(); i-- > 0;) {
        const std::string field = typed.left(i).toStdString();
        Report(("erase, field \"" + field + "\"").c_str(), erasing[std::size_t(i)]);
    }
    Report("every keystroke", every);
    return 0;
}

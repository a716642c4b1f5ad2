// SPDX-License-Identifier: GPL-3.0-or-later
// Times the thumbnail grid, offscreen: the benchmarks' resource file of 4,400 entries (4,000
// bitmaps of 64 x 64, the most a resource file holds, and 400 sounds), every bitmap in the grid at
// the size of a maximised window's grid, scrolled from the top to the bottom by turns of the mouse
// wheel, then again one line of cells at a time, each step painted before the next. Each round is
// a new grid with an empty cache, so every bitmap is decoded on the way down. The time is the
// process's CPU time (user and system, every thread), not the wall clock: the machine's other
// work does not count.
//
//   quorvel-bench-grid [rounds [width height]]   (median and range over the rounds; 10, 1600 x 960)

#include "bench/BenchInputs.h"
#include "bench/Spread.h"
#include "editor/core/DescriptionIndex.h"
#include "editor/core/PaletteInUse.h"
#include "editor/core/images/TextureBrowser.h"
#include "editor/ui/grid/ThumbnailGrid.h"
#include "testkit/TempDir.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace quorvel;

[[noreturn]] void Abort(const std::string& text) {
    std::fprintf(stderr, "quorvel-bench-grid: %s\n", text.c_str());
    std::exit(1);
}

constexpr int Bitmaps = 4000;
constexpr int Sounds = 400;

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Report(const char* what, const std::vector<double>& values, const char* unit) {
    const bench::Spread spread = bench::SpreadOf(values);
    std::printf("%-40s median %8.3f %s  [%.3f - %.3f]\n", what, spread.median, unit, spread.low,
                spread.high);
}

// How the grid is scrolled down: by turns of the mouse wheel, one notch each (as many lines of
// cells as the desktop's setting says, three by default), or a line of cells at a time, as a
// slow drag of the scroll bar does. Each step is painted before the next: the view moves what it
// showed and paints what comes into view.
enum class Scroll { WheelNotches, Lines };

struct Pass {
    int steps = 0;
    double slowestStep = 0; // seconds of CPU
};

Pass ScrollDown(ThumbnailGrid& grid, Scroll scroll) {
    QScrollBar* bar = grid.verticalScrollBar();
    const QPoint centre = grid.viewport()->rect().center();
    Pass pass;
    for (int line = 1;; ++line) {
        const double stepStart = CpuSeconds();
        if (scroll == Scroll::WheelNotches) {
            QWheelEvent notch(centre, grid.viewport()->mapToGlobal(centre), QPoint(),
                              QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid.viewport(), &notch);
        } else {
            bar->setValue(line * grid.gridSize().height());
        }
        QCoreApplication::processEvents();
        pass.slowestStep = std::max(pass.slowestStep, CpuSeconds() - stepStart);
        ++pass.steps;
        if (bar->value() >= bar->maximum()) {
            return pass;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int width = argc > 3 ? std::max(200, std::atoi(argv[2])) : 1600;
    const int height = argc > 3 ? std::max(200, std::atoi(argv[3])) : 960;

    testing::TempDir dir;
    const std::string pig = dir.File("grid.pig");
    testing::WriteFile(pig, bench::ResourceFile(Bitmaps, Sounds));
    std::optional<ResourceSet> set = ReadPIG(pig);
    if (!set) {
        Abort("the generated resource file was refused");
    }
    ProgramData data;
    data.BitmapDescs.push_back(DescriptionRecord::Make("", '?', "Unknown bitmap"));
    data.SoundDescs.push_back(DescriptionRecord::Make("", '?', "Unknown sound"));
    const DescriptionIndex descriptions(data);
    const PaletteInUse palette = DataFilePalette(data, dir.File("quorvel.dat"));
    TextureBrowser browser(set->TextureList, descriptions);
    browser.ShowCategory(TextureCategoryAll);
    if (browser.Rows().size() != std::size_t(Bitmaps)) {
        Abort("the grid would not show every bitmap");
    }

    for (const Scroll scroll : {Scroll::WheelNotches, Scroll::Lines}) {
        std::vector<double> cpu;
        std::vector<double> slowestStep;
        int steps = 0;
        std::size_t cachedBytes = 0;
        for (int round = 0; round < rounds; ++round) {
            const double start = CpuSeconds();
            ThumbnailGrid grid;
            grid.SetSource(&*set, &palette);
            grid.SetRows(browser.Rows());
            grid.resize(width, height);
            grid.show();
            if (!QTest::qWaitForWindowExposed(&grid)) {
                Abort("the grid is not shown");
            }
            QCoreApplication::processEvents();
            const Pass pass = ScrollDown(grid, scroll);
            cpu.push_back(CpuSeconds() - start);
            slowestStep.push_back(pass.slowestStep * 1000);
            steps = pass.steps;
            if (grid.Store().Decodes() < std::size_t(Bitmaps)) {
                Abort("not every bitmap was drawn on the way down");
            }
            cachedBytes = grid.Store().CachedBytes();
        }
        std::printf("%d bitmaps of 64 x 64 (%d entries), grid %d x %d, %d %s, %d rounds\n", Bitmaps,
                    Bitmaps + Sounds, width, height, steps,
                    scroll == Scroll::WheelNotches ? "notches of the wheel" : "lines of cells",
                    rounds);
        Report("top to bottom, process CPU", cpu, "s");
        Report("slowest step, process CPU", slowestStep, "ms");
        std::printf("cache at the bottom: %.1f MB of %.1f MB\n", double(cachedBytes) / (1 << 20),
                    double(DefaultThumbnailCacheBytes) / (1 << 20));
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows on the bundled sample, as a user sees them: every text whole, the list's columns
// under their titles. The pictures go to the build folder's screenshots/.

#include "editor/core/images/GameDataCategories.h"
#include "editor/core/images/TextureCatalog.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "testkit/HamBuilder.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QScopeGuard>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The directory comes from the build as a macro that must expand to a string literal. The paths
// below add their own slash, so it is given without one at its end.
const std::string SampleDir = QUORVEL_SAMPLE_DIR;

// The members are built in the order they stand: `palette` is made from `data`, so it has to
// follow it. An ImageManager gets pointers to these members, so a test declares its Sample before
// the form and the form is destroyed first. A failed load marks the test as failed but only leaves
// this constructor.
struct Sample {
    ProgramData data = ReadProgramData(SampleDir + "/quorvel.dat");
    PaletteInUse palette = DataFilePalette(data, SampleDir + "/quorvel.dat");
    ResourceSet resources;
    ScriptedDialogs dialogs;
    Sample() { QVERIFY(LoadPIG(resources, SampleDir + "/sample.pig")); }
};

// Every title starts where its column does, and every column of every row ends inside the list.
void CheckColumns(ImageManager& form) {
    auto* list = Child<TabbedListBox>(&form, "textureList");
    const std::vector<int> stops = list->TabStopPixels();
    // The loop below takes one title for each stop from `titles`, so a new tab stop also needs its
    // label's name there, in the order of the columns.
    QCOMPARE(stops.size(), TextureListTabStops.size() + 1); // and the Category column's
    // The stops count from where the list's text begins. Adding the list's own x brings them into
    // its parent's coordinates, in which the title labels give their x().
    const int textLeft = list->x() + list->TextLeft();
    const char* titles[] = {"titleSize", "titleName", "titleTransp",  "titleSThru",
                            "titleAnim", "titleRep",  "titleCategory"};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        QCOMPARE(Child<QLabel>(&form, titles[i])->x(), textLeft + stops[i]);
    }
    // The description is the text before the first tab, so it has no stop of its own and is held
    // only to begin no further right than the list's text.
    QVERIFY(Child<QLabel>(&form, "titleDescription")->x() <= textLeft);
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        const std::vector<int> columns = list->ColumnPositionsOf(text);
        const QStringList parts = text.split('\t');
        for (int c = 0; c < parts.size(); ++c) {
            // The last column has no next one to run into, so only the check against the list's
            // width holds it. With a start at 100 and a text 40 pixels wide, the next column may
            // begin at 140 but not at 139.
            if (c + 1 < parts.size()) {
                // Each column's text ends before the next column begins.
                QVERIFY2(columns[std::size_t(c)] +
                                 list->fontMetrics().horizontalAdvance(parts[c]) <=
                             columns[std::size_t(c + 1)],
                         qPrintable(text));
            }
            // The viewport leaves out the frame and a vertical scroll bar, so a text that ends
            // beneath the scroll bar fails here too.
            QVERIFY2(list->TextLeft() + columns[std::size_t(c)] +
                             list->fontMetrics().horizontalAdvance(parts[c]) <=
                         list->viewport()->width(),
                     qPrintable(text));
        }
    }
}

} // namespace

// Each test builds its own Sample and its own window, so nothing selected or loaded in one reaches
// the next. Qt Test finds the tests as private slots and calls a slot whose name ends in _data for
// the rows of the test it is named after.
class ImageManagerScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    // Checks one window in two states: as it opens, and again after an animation is expanded,
    // because the inserted frame rows are further texts that could be clipped or leave their
    // columns.
    void imageManagerWithAPictureAndAnAnimation() {
        Sample sample;
        ImageManager form(
            ImageManagerSetup{{&sample.resources, &sample.data, &sample.palette, &sample.dialogs}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        SaveScreenshot(&form, QStringLiteral("image-manager-picture"));
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        // A check that fails inside the helper fails the test, but returns only from the helper;
        // the steps after it still run.
        CheckColumns(form);

        auto* list = Child<TabbedListBox>(&form, "textureList");
        for (int row = 0; row < list->count(); ++row) {
            // With a tab on both sides the A has to be a whole cell, so a name or description that
            // merely contains the letter is not taken for an animation.
            if (list->item(row)->text().contains(QStringLiteral("\tA\t"))) {
                list->setCurrentRow(row);
                break;
            }
        }
        // click() does nothing on a disabled button, so the row chosen above must be one that can
        // be expanded.
        Child<QPushButton>(&form, "btnExpand")->click();
        // Two ticks by hand move the animation on without waiting for the timer.
        form.FrameTimerTimer();
        form.FrameTimerTimer();
        QVERIFY(list->count() > 2);
        SaveScreenshot(&form, QStringLiteral("image-manager-animation"));
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        CheckColumns(form);
        QVERIFY(sample.dialogs.boxes.empty());
    }

    // Size 0 stands for the font the application already has: the test sets a font only for a size
    // above 0.
    void imageManagerWithAHighResolutionPicture_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("default font") << 0;
        QTest::newRow("large font") << 16;
    }

    // A 640-wide picture of a version 1.4 file, shown scaled with the label that says so.
    void imageManagerWithAHighResolutionPicture() {
        QFETCH(int, pointSize);
        const QFont defaultFont = QApplication::font();
        // The font belongs to the whole application, and a failed check returns from the slot at
        // once. The guard puts the old font back on every way out, so later tests do not run with
        // the large one.
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(defaultFont); });
        if (pointSize > 0) {
            QFont large = defaultFont;
            large.setPointSize(pointSize);
            // This comes before the form is built, so that its controls are laid out for the large
            // font from the start.
            QApplication::setFont(large);
        }
        Sample sample;
        testing::TempDir dir;
        const std::string pig = dir.File("wide.pig");
        testing::PigBuilder builder;
        builder.leading = std::vector<std::uint8_t>(Version14Threshold, 0);
        builder.bitmaps = {WidePicture("wide")};
        testing::WriteFile(pig, builder.Build());
        // The set already holds the sample file from Sample's constructor. The wide picture's file
        // is loaded over it before the form reads the set.
        QVERIFY(LoadPIG(sample.resources, pig));
        ImageManager form(
            ImageManagerSetup{{&sample.resources, &sample.data, &sample.palette, &sample.dialogs}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The name has no description of its own: record 0's, in Other.
        Child<QRadioButton>(&form, "grpShowItem7")->click();
        // The picture is 640 x 112; halved to the 320 pixels of the area it becomes 320 x 56.
        QCOMPARE(form.ShownPicture().size(), QSize(320, 56));
        auto* scaled = Child<QLabel>(&form, "lblScaled");
        // isVisible() is true only when the windows around a control are shown as well, so this
        // has to follow form.show().
        QVERIFY(scaled->isVisible());
        SaveScreenshot(&form, pointSize > 0
                                  ? QStringLiteral("image-manager-high-resolution-large-font")
                                  : QStringLiteral("image-manager-high-resolution"));
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        // The label lies in free space: it covers no other control beside it.
        for (const QWidget* child : form.findChildren<QWidget*>()) {
            // findChildren() goes down through all levels, while geometry() counts from a widget's
            // own parent. Only siblings of the label can be compared with it, and hidden ones may
            // share its place.
            if (child != scaled && child->parentWidget() == scaled->parentWidget() &&
                child->isVisible()) {
                QVERIFY2(!child->geometry().intersects(scaled->geometry()),
                         qPrintable(child->objectName()));
            }
        }
        CheckColumns(form);
        QVERIFY(sample.dialogs.boxes.empty());
    }

    // A later-game resource file with its data file beside it: the categories of its tables.
    void imageManagerWithTheLaterGamesCategories() {
        Sample sample;
        testing::TempDir dir;
        testing::PigBuilder pig;
        pig.layout = HeaderLayout::LaterGame;
        // One byte for each pixel: a side of 64 gives 4096 bytes. The seed sets the bodies apart.
        const auto squares = [](std::uint16_t size, std::uint8_t seed) {
            return testing::PatternBody(std::size_t(size) * size, seed);
        };
        // The lists of the data file below name these bitmaps by their place, counted from 1:
        // rock01 is 1, the two lava frames are 2 and 3, gauge02 is 4, robot1 is 5 and door05 is 6.
        // A bitmap put in between moves the numbers after it.
        pig.bitmaps = {testing::LaterBitmap("rock01", 64, 64, squares(64, 1)),
                       testing::LaterBitmap("lava", 64, 64, squares(64, 2), 0, 64),
                       testing::LaterBitmap("lava", 64, 64, squares(64, 3), 0, 65),
                       testing::LaterBitmap("gauge02", 32, 32, squares(32, 4)),
                       testing::LaterBitmap("robot1", 64, 64, squares(64, 5)),
                       testing::LaterBitmap("door05", 64, 64, squares(64, 6))};
        testing::WriteFile(dir.File("d2demo.pig"), pig.Build());
        testing::HamBuilder ham;
        ham.textures = {1, 6};
        ham.effectClips = {{2, 3}};
        ham.doorClips = {{1}};
        ham.gauges = {4};
        ham.highResGauges = {4};
        ham.objectBitmaps = {5};
        testing::WriteFile(dir.File("d2demo.ham"), ham.Bytes());
        QVERIFY(LoadPIG(sample.resources, dir.File("d2demo.pig")));
        // Built from the records of the loaded set, so it follows LoadPIG. The setup keeps only
        // its address, so it is declared before the form and outlives it.
        const DescriptionIndex descriptions(sample.data,
                                            DescribeLaterGameBitmaps(sample.resources).Records);
        ImageManagerSetup setup{
            {&sample.resources, &sample.data, &sample.palette, &sample.dialogs}};
        setup.descriptions = &descriptions;
        ImageManager form(setup);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* list = Child<TabbedListBox>(&form, "textureList");
        const auto shown = [&](int item) {
            Child<QRadioButton>(&form, qPrintable(QStringLiteral("grpShowItem%1").arg(item)))
                ->click();
            QStringList names;
            for (int row = 0; row < list->count(); ++row) {
                // The third cell holds the name: "Wall", "8 x 8", "wall" gives "wall".
                names << list->item(row)->text().section('\t', 2, 2);
            }
            return names;
        };
        QCOMPARE(shown(2), QStringList{"gauge02"});
        QCOMPARE(shown(5), QStringList{"robot1"});
        // The two frames of lava make one row, as they are one animation.
        QCOMPARE(shown(6), QStringList{"lava"});
        // The rows come in the reverse of the two bitmaps' order in the file, where rock01 is
        // first.
        QCOMPARE(shown(4), (QStringList{"door05", "rock01"}));
        // The description cell shows the bitmap's own name here.
        QCOMPARE(list->item(0)->text().section('\t', 0, 0), QStringLiteral("door05"));
        SaveScreenshot(&form, QStringLiteral("image-manager-later-game-categories"));
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        QVERIFY(sample.dialogs.boxes.empty());
    }

    void importedBitmapDialog() {
        Sample sample;
        testing::TempDir dir;
        const std::string bmp = dir.File("import.bmp");
        // Large enough for offsets of four digits.
        testing::WriteFile(bmp, PaletteColourBmp(sample.palette.Colors, 1600, 1200));
        const TTexture& target = sample.resources.TextureList.at(0);
        ImportDialog dialog(ImportPictureOf(bmp), target, sample.palette, sample.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveScreenshot(&dialog, QStringLiteral("imported-bitmap-dialog"));
        QVERIFY2(ClippedTexts(&dialog).isEmpty(), qPrintable(ClippedTexts(&dialog).join(", ")));
        // The toggle shows whether it is down.
        auto* stretch = Child<QPushButton>(&dialog, "stretchBtn");
        // The dialog opens with the toggle down, so the first picture is the pressed look and the
        // click releases it. That also turns the dialog to cutting out, which the second
        // screenshot shows.
        const QImage down = stretch->grab().toImage();
        stretch->click();
        QVERIFY(stretch->grab().toImage() != down);
        SaveScreenshot(&dialog, QStringLiteral("imported-bitmap-dialog-cut-out"));
    }
};

// Returns the number of failed tests, 0 when all pass. The caller must have made the QApplication
// before, as the tests open widgets.
int RunImageManagerScreenshotTest(int argc, char** argv) {
    ImageManagerScreenshotTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImageManagerScreenshotTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The Image Manager's find field and its "All" item, and long descriptions in its list: the rows
// narrowed as one types, the keys of the field, the row-to-entry mapping of a narrowed list, and
// columns that stay under their titles.

#include "editor/core/images/TextureBrowser.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/ImageManager.h"
#include "picture/PictureFile.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QLineEdit>
#include <QScrollBar>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// The folder comes from the build as a macro; quorvel.dat and sample.pig are read from it, so the
// tests that use them depend on files on disk, while the others build their own world.
const std::string SampleDir = QUORVEL_SAMPLE_DIR;

// An Image Manager open over a ManagerWorld. The form gets pointers into the world, so the world
// must be declared before the Window and outlive it.
struct Window {
    ManagerWorld& world;
    ImageManager form;

    // The window has to be active, not just visible, because the tests ask which widget has the
    // keyboard focus. A failed QVERIFY here leaves the constructor alone: the failure is recorded,
    // but the calling test runs on.
    explicit Window(ManagerWorld& w)
        : world(w), form(ImageManagerSetup{{&w.resources, &w.data, &w.palette, &w.dialogs}}) {
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    TabbedListBox* List() { return Child<TabbedListBox>(&form, "textureList"); }
    QLineEdit* Filter() { return Child<QLineEdit>(&form, "edFilter"); }
    // An item's text is the whole row with its columns parted by tabs, so field 0 is the
    // description. Frame rows come out with their indent, as "  Frame 3".
    QStringList Descriptions() {
        QStringList texts;
        for (int i = 0; i < List()->count(); ++i) {
            texts << List()->item(i)->text().section('\t', 0, 0);
        }
        return texts;
    }
    // Goes through the radio button as a user would, so the form's own reaction to the click is
    // tested too. The category's number is part of the button's object name.
    void ShowCategory(int item) {
        Child<QRadioButton>(&form, qPrintable(QStringLiteral("grpShowItem%1").arg(item)))->click();
    }
    // The keys add to what the field already holds; a test that wants a fresh filter clears the
    // field or uses setText first.
    void Type(const QString& text) { QTest::keyClicks(Filter(), text); }
    QImage Shown() { return ManagerWorld::Rgb(form.ShownPicture().toImage()); }
    bool Enabled(const char* button) { return Child<QPushButton>(&form, button)->isEnabled(); }
};

// The description of the record of `name` replaced by `text`.
void Describe(ProgramData& data, const std::string& name, char category, const std::string& text) {
    // The record is made anew, so the category passed in replaces the old one as well. A name that
    // no record has changes nothing and raises no error.
    for (DescriptionRecord& record : data.BitmapDescs) {
        if (record.DescName() == name) {
            record = DescriptionRecord::Make(name, category, text);
        }
    }
}

} // namespace

class ImageManagerFindTest : public QObject {
    Q_OBJECT
private slots:
    void typingNarrowsTheRowsByNameOrDescriptionAndAllListsEveryCategory() {
        ManagerWorld world;
        Window w(world);
        QCOMPARE(Child<QLabel>(&w.form, "lblFilter")->text(), QStringLiteral("Find:"));
        QCOMPARE(Child<QRadioButton>(&w.form, "grpShowItem8")->text(), QStringLiteral("A&ll"));
        QVERIFY(w.Filter()->text().isEmpty());

        w.Filter()->setFocus();
        w.Type(QStringLiteral("B"));
        // The capital B finds the small b of "boost" as well, so case does not count. Only the
        // starting category is searched: "Broken spark" also has a b but is an effect.
        QCOMPARE(w.Descriptions(), (QStringList{"Blue key", "Energy boost"}));
        QCOMPARE(w.List()->currentRow(), 0);
        w.Type(QStringLiteral("o"));
        // The selected entry is filtered out: the first row left is shown.
        QCOMPARE(w.Descriptions(), QStringList{"Energy boost"});
        QCOMPARE(w.List()->currentRow(), 0);
        QCOMPARE(w.Shown(), world.Decoded(world.Named("boost", FrameFirst)));
        // The row stands for a whole animation, which can be opened but not saved as one bitmap;
        // its frame rows can be saved.
        QVERIFY(w.Enabled("btnExpand") && !w.Enabled("BtnSave"));
        QVERIFY(w.Filter()->hasFocus());

        // The filter stays over a change of category; "All" lists the categories in item order.
        w.ShowCategory(TextureCategoryAll);
        QCOMPARE(w.Descriptions(), QStringList{"Energy boost"});
        w.Filter()->clear();
        // The items come first, then the walls, then the effects. "Broken spark" is listed here
        // but never selected, which is why no message box has appeared by the end of the test.
        QCOMPARE(w.Descriptions(), (QStringList{"Blue key", "Duplicate", "Energy boost", "Door",
                                                "Wall", "Broken spark"}));
        // By name: "dup" is the duplicate's, "oor" the door's.
        w.Type(QStringLiteral("DUP"));
        QCOMPARE(w.Descriptions(), QStringList{"Duplicate"});
        w.Filter()->setText(QStringLiteral("oor"));
        QCOMPARE(w.Descriptions(), QStringList{"Door"});
        // No row: nothing shown and every button off.
        w.Filter()->setText(QStringLiteral("nothing like it"));
        QCOMPARE(w.List()->count(), 0);
        QVERIFY(w.form.ShownPicture().isNull());
        for (const char* button : {"BtnSave", "BtnReplace", "btnExpand", "btnContract"}) {
            QVERIFY2(!w.Enabled(button), button);
        }
        // With no entry shown there are no frames to step through, so the timer must not keep
        // running.
        QVERIFY(!Child<QTimer>(&w.form, "FrameTimer")->isActive());
        // No name or description holds characters beyond Latin-1.
        w.Filter()->setText(QString::fromUtf8("\xE9\x96\x80"));
        QCOMPARE(w.List()->count(), 0);
        // These bytes are "BLÜ", whose last letter Latin-1 does hold. It must not be taken for a
        // plain u, or "Blue key" would be found.
        w.Filter()->setText(QString::fromUtf8("BL\xC3\x9C"));
        QCOMPARE(w.List()->count(), 0);
        QVERIFY(world.dialogs.boxes.empty());
    }

    void ctrlFFocusesTheFieldEscClearsItReturnGoesToTheList() {
        ManagerWorld world;
        Window w(world);
        QVERIFY(w.List()->hasFocus());
        QTest::keyClick(&w.form, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.Filter()->hasFocus());
        w.Type(QStringLiteral("wall"));
        QCOMPARE(w.List()->count(), 0); // Items holds no wall
        QTest::keyClick(w.Filter(), Qt::Key_Escape);
        // Escape is used up by the field: it empties the filter and the form stays open with its
        // three items back.
        QVERIFY(w.Filter()->text().isEmpty());
        QVERIFY(w.form.isVisible());
        QCOMPARE(w.List()->count(), 3);
        // Return does not press Done: it takes the keyboard to the list.
        w.Type(QStringLiteral("key"));
        QTest::keyClick(w.Filter(), Qt::Key_Return);
        QVERIFY(w.form.isVisible());
        QVERIFY(w.List()->hasFocus());
        QCOMPARE(w.Descriptions(), QStringList{"Blue key"});
        // Ctrl+F again selects the text, so typing replaces it.
        QTest::keyClick(&w.form, Qt::Key_F, Qt::ControlModifier);
        w.Type(QStringLiteral("dup"));
        // Had the old text not been selected, the field would now hold "keydup".
        QCOMPARE(w.Filter()->text(), QStringLiteral("dup"));
    }

    void rowsOfANarrowedListActOnTheirOwnEntries() {
        ManagerWorld world;
        Window w(world);
        w.ShowCategory(TextureCategoryAll);
        w.Type(QStringLiteral("a"));
        // The wall is row 1 here but row 4 of the full list, where row 1 is the duplicate. Using
        // the row number without the mapping would therefore show and save the wrong entry.
        QCOMPARE(w.Descriptions(), (QStringList{"Duplicate", "Wall", "Broken spark"}));
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(0));

        // Save... of the second row writes the wall.
        w.List()->setCurrentRow(1);
        QCOMPARE(w.Shown(), world.Decoded(world.Named("wall")));
        const std::string chosen = world.dir.File("chosen.bmp");
        // The scripted dialog takes its answer from this queue, so the path must be there before
        // the button is clicked.
        world.dialogs.files.push_back(chosen);
        Child<QPushButton>(&w.form, "BtnSave")->click();
        QCOMPARE(world.dialogs.fileDialogs.back().fileName, std::string("wall.bmp"));
        const std::string byCore = world.dir.File("core.bmp");
        // The same entry written directly by the core function gives the bytes to compare with,
        // independent of the form's rows.
        SaveTextureBMP(world.resources.PigFile(), world.resources.DataAreaStart, byCore,
                       world.Named("wall"), world.palette.Colors, {});
        QCOMPARE(testing::ReadFile(chosen), testing::ReadFile(byCore));

        // An animation in a narrowed list: its frames open below it and close again.
        w.Filter()->setText(QStringLiteral("o"));
        QCOMPARE(w.Descriptions(), (QStringList{"Energy boost", "Door", "Broken spark"}));
        w.List()->setCurrentRow(1);
        Child<QPushButton>(&w.form, "btnExpand")->click();
        // Three rows and the door's 30 frames. The frames are listed although their own texts do
        // not match the filter.
        QCOMPARE(w.List()->count(), 33);
        // The door is row 1 and its frames start at row 2, so row 4 is frame 3, which is
        // FrameFirst + 2 in the resource file.
        QCOMPARE(w.List()->item(4)->text().section('\t', 0, 0), QStringLiteral("  Frame 3"));
        w.List()->setCurrentRow(4);
        const TTexture& third = world.Named("door", FrameFirst + 2);
        QCOMPARE(w.Shown(), world.Decoded(third));
        const std::string frame = world.dir.File("frame.bmp");
        world.dialogs.files.push_back(frame);
        Child<QPushButton>(&w.form, "BtnSave")->click();
        SaveTextureBMP(world.resources.PigFile(), world.resources.DataAreaStart, byCore, third,
                       world.palette.Colors, {});
        QCOMPARE(testing::ReadFile(frame), testing::ReadFile(byCore));
        w.List()->setCurrentRow(1);
        Child<QPushButton>(&w.form, "btnContract")->click();
        QCOMPARE(w.List()->count(), 3);
        QCOMPARE(w.List()->currentRow(), 1);

        // Narrowing again while a frame row is selected selects its animation anew.
        Child<QPushButton>(&w.form, "btnExpand")->click();
        w.List()->setCurrentRow(3);
        // Added to the "o" already in the field this makes "oor", which leaves the door alone. The
        // selected row, frame 2, goes with the closing of the animation, and the door's first
        // frame is shown again.
        w.Type(QStringLiteral("or"));
        QCOMPARE(w.Descriptions(), QStringList{"Door"});
        QCOMPARE(w.Shown(), world.Decoded(world.Named("door", FrameFirst)));
        QVERIFY(w.Enabled("btnExpand") && !w.Enabled("btnContract"));
        QVERIFY(world.dialogs.boxes.empty());
    }

    void theShownEntryStaysWithoutBeingReadAgain() {
        ManagerWorld world;
        Window w(world);
        w.ShowCategory(EffectsCategory);
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1)); // its compressed body is broken
        w.Type(QStringLiteral("spark"));
        QCOMPARE(w.Descriptions(), QStringList{"Broken spark"});
        // Typing five letters narrows the list five times. Reading the damaged body again at any
        // of them would have added another box.
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1));
        QVERIFY(!w.form.ShownPicture().isNull());

        // The frame cycle of an animation goes on where it was.
        w.Filter()->clear();
        w.ShowCategory(WallsCategory);
        auto* timer = Child<QTimer>(&w.form, "FrameTimer");
        // The test steps the frames itself; a tick of the running timer in between would make the
        // expected frame uncertain.
        timer->stop();
        w.form.FrameTimerTimer();
        w.form.FrameTimerTimer();
        QCOMPARE(w.Shown(), world.Decoded(world.Named("door", FrameFirst + 2)));
        w.Type(QStringLiteral("door"));
        QCOMPARE(w.Shown(), world.Decoded(world.Named("door", FrameFirst + 2)));
        w.form.FrameTimerTimer();
        // One more step gives the fourth frame, so the position in the cycle was kept and not just
        // the picture.
        QCOMPARE(w.Shown(), world.Decoded(world.Named("door", FrameFirst + 3)));
    }

    void aLongDescriptionIsCutAndTheColumnsStayUnderTheirTitles() {
        ManagerWorld world;
        // 35 characters, the most the data file holds, of the widest letter.
        const std::string longest(DescTextMaxLength, 'W');
        // Done before the window is built, so that its list is filled with the long text.
        Describe(world.data, "wall", 'T', longest);
        Window w(world);
        w.ShowCategory(WallsCategory);
        TabbedListBox* list = w.List();
        const QString row = list->item(1)->text();
        // The item keeps the full text; the cut is made when the cells are laid out.
        QVERIFY(row.startsWith(QString::fromStdString(longest)));
        const std::vector<int> stops = list->TabStopPixels();
        const std::vector<ColumnCell> cells = list->ColumnCellsOf(row);
        QVERIFY(cells[0].Elided);
        QVERIFY(cells[0].Width < stops[0]);
        for (std::size_t c = 1; c < cells.size(); ++c) {
            // Column 0 starts at the left edge, so column c begins at stop c - 1. An uncut
            // description would push these cells past their stops.
            QCOMPARE(cells[c].Left, stops[c - 1]);
            QVERIFY(!cells[c].Elided);
        }
        QCOMPARE(list->ElidedTextsOf(row), QString::fromStdString(longest));
        QVERIFY(list->ElidedTextsOf(list->item(0)->text()).isEmpty());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // A row wider than the list would let it scroll sideways, and the columns would move away
        // from their titles.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        // The whole description still finds the row.
        w.Type(QString::fromStdString(longest));
        QCOMPARE(list->count(), 1);
    }

    // Every description of today's data file fits its column: nothing is cut, and every column
    // stands where it always stood.
    void todaysDescriptionsKeepEveryColumn() {
        ManagerWorld world;
        world.data = ReadProgramData(SampleDir + "/quorvel.dat");
        Window w(world);
        TabbedListBox* list = w.List();
        const std::vector<int> stops = list->TabStopPixels();
        for (const DescriptionRecord& record : world.data.BitmapDescs) {
            // The description comes from the data file and the other six cells are fixed, with
            // wide letters for the name. The list measures this text without it being one of its
            // items.
            const QString row = QString::fromLatin1(record.DescText().c_str()) +
                                QStringLiteral("\t320 x 200\tWWWWWWWW\tT\tS\tA\tR");
            const std::vector<ColumnCell> cells = list->ColumnCellsOf(row);
            QVERIFY2(!cells[0].Elided, record.DescText().c_str());
            for (std::size_t c = 1; c < cells.size(); ++c) {
                QCOMPARE(cells[c].Left, stops[c - 1]);
            }
        }
    }

    void screenshotOfANarrowedList() {
        Sample sample;
        ImageManager form(
            ImageManagerSetup{{&sample.resources, &sample.data, &sample.palette, &sample.dialogs}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Child<QRadioButton>(&form, "grpShowItem8")->click();
        const int all = Child<TabbedListBox>(&form, "textureList")->count();
        QTest::keyClicks(Child<QLineEdit>(&form, "edFilter"), QStringLiteral("wall"));
        const int narrowed = Child<TabbedListBox>(&form, "textureList")->count();
        // Both bounds matter: a filter that does nothing would leave all rows, and one that
        // matches nothing would give an empty picture.
        QVERIFY(narrowed > 0 && narrowed < all);
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        qInfo("screenshot: %s",
              qPrintable(SaveSettledScreenshot(&form, QStringLiteral("image-manager-filter"))));
    }

private:
    // The members are initialised in the order they are declared, and the palette is made from
    // data, so data must stay above it.
    struct Sample {
        ProgramData data = ReadProgramData(SampleDir + "/quorvel.dat");
        PaletteInUse palette = DataFilePalette(data, SampleDir + "/quorvel.dat");
        ResourceSet resources;
        ScriptedDialogs dialogs;
        Sample() { QVERIFY(LoadPIG(resources, SampleDir + "/sample.pig")); }
    };
};

// Takes the place of a main function, so the caller must already have created the application
// object that widgets need. The result is not zero when a test failed.
int RunImageManagerFindTest(int argc, char** argv) {
    ImageManagerFindTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImageManagerFindTest.moc"

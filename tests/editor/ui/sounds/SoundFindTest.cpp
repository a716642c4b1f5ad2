// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Manager's find field and its "All" item, and long descriptions in its list: the rows
// narrowed as one types, the keys of the field, Save... on a narrowed list, and columns that stay
// under their titles.

#include "editor/core/ListFilter.h"
#include "editor/core/sounds/SoundList.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/sounds/SoundManager.h"
#include "testkit/PigBuilder.h"
#include "testkit/TempDir.h"
#include "testkit/WavFixtures.h"
#include "tests/editor/ui/QtScriptedDialogs.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/sounds/RecordingSoundOutput.h"
#include "tests/editor/ui/sounds/SoundWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace quorvel;
using quorvel::testing::RecordingSoundOutput;
using quorvel::testing::ScriptedDialogs;

namespace {

// Drives a Sound Manager window with key presses, clicks and direct calls, then reads back the
// rows, buttons, files and played sounds that result. Descriptions() and FindPig() make a small
// matched pair of program data and sound file, which Window hands to the shared SoundWindow
// fixture. Each test builds its own window, so filter text, category and replacements never carry
// over; only the audio cursor lasts for the whole run. Two tests read the data from BinDir
// instead, because they concern the real descriptions and the look of the window.
const std::string BinDir = QUORVEL_BIN_DIR;

// Only the laser's text can be chosen, so a test can make one Weapons row very long and leave the
// others alone. The first record, with the empty name, supplies the text by which a sound without
// its own record is found: "mystery" has no "o" in its name, yet the filter "o" keeps it through
// "Sound without description".
ProgramData Descriptions(const std::string& laserText = "Laser beam") {
    ProgramData data;
    data.SoundDescs = {
        DescriptionRecord::Make("", '?', "Sound without description"),
        DescriptionRecord::Make("laser01", 'W', laserText),
        DescriptionRecord::Make("vulcan", 'W', "Vulcan cannon"),
        DescriptionRecord::Make("robot01", 'E', "Robot growl"),
        DescriptionRecord::Make("door01", 'D', "Door opens"),
    };
    data.BitmapDescs = {DescriptionRecord::Make("", '?', "Bitmap without description")};
    return data;
}

// The sounds of the find tests, in file order: one of each category and one without a
// description.
std::vector<std::uint8_t> FindPig() {
    testing::PigBuilder b;
    // The order differs from the one shown: vulcan comes before laser01 here, but the list puts
    // "Laser beam" before "Vulcan cannon". The body lengths all differ, so the WAV of a wrong row
    // cannot equal the expected one.
    b.sounds = {testing::Sound("vulcan", testing::PatternBody(200, 1)),
                testing::Sound("laser01", testing::PatternBody(300, 2)),
                testing::Sound("robot01", testing::PatternBody(400, 3)),
                testing::Sound("door01", testing::PatternBody(500, 4)),
                testing::Sound("mystery", testing::PatternBody(600, 5))};
    return b.Build();
}

struct Window : testing::SoundWindow {
    explicit Window(ProgramData d = Descriptions()) : SoundWindow(std::move(d), FindPig()) {}

    QLineEdit* Filter() const { return form->findChild<QLineEdit*>("edFilter"); }
    void ShowCategory(std::size_t index) const {
        form->findChild<QRadioButton*>(QStringLiteral("grpShowItem%1").arg(index))->click();
    }
    // Reads the names out of the displayed text, top to bottom, so a comparison covers the order
    // as well as the content. A row is tab-separated: field 0 is the description, field 2 the
    // name.
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) {
            names << List()->item(i)->text().section('\t', 2, 2);
        }
        return names;
    }
    // Needs a current row: currentItem() is null when the list is empty.
    QString SelectedName() const { return List()->currentItem()->text().section('\t', 2, 2); }
};

} // namespace

class SoundFindTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, while
    // the application object still exists.
    void initTestCase() { LoadAudioCursor(); }
    void cleanupTestCase() { ReleaseAudioCursor(); }

    void typingNarrowsTheRowsAndAllListsEveryCategory() {
        Window w;
        QCOMPARE(w.form->findChild<QLabel*>("lblFilter")->text(), QStringLiteral("Find:"));
        QCOMPARE(w.Names(), (QStringList{"laser01", "vulcan"}));
        w.ShowCategory(SoundCategoryAll);
        QCOMPARE(w.form->ItemIndex(), int(SoundCategoryAll));
        // Weapons, Enemies, Voices, Effects, Doors, Other: each sorted as its own list.
        QCOMPARE(w.Names(), (QStringList{"laser01", "vulcan", "robot01", "door01", "mystery"}));

        // Row 1 is vulcan. After "O" it moves up to row 0, so the check on its name shows that the
        // selection follows the sound and not the row number.
        w.List()->setCurrentRow(1);
        w.Filter()->setFocus();
        QTest::keyClicks(w.Filter(), QStringLiteral("O"));
        // "o" is in every description but the laser's (and in none of its name).
        QCOMPARE(w.Names(), (QStringList{"vulcan", "robot01", "door01", "mystery"}));
        QCOMPARE(w.SelectedName(), QStringLiteral("vulcan"));
        // The field now holds "Oo", which matches "Door opens" whatever the case. The selected
        // vulcan drops out, so the selection falls to the one row left, and refilling the list
        // must not take the focus from the field.
        QTest::keyClicks(w.Filter(), QStringLiteral("o"));
        QCOMPARE(w.Names(), QStringList{"door01"});
        QCOMPARE(w.List()->currentRow(), 0);
        QVERIFY(w.Filter()->hasFocus());
        // By name, and kept over a change of category.
        w.Filter()->setText(QStringLiteral("01"));
        QCOMPARE(w.Names(), (QStringList{"laser01", "robot01", "door01"}));
        w.ShowCategory(0);
        QCOMPARE(w.Names(), QStringList{"laser01"});

        w.Filter()->setText(QStringLiteral("nowhere"));
        QCOMPARE(w.List()->count(), 0);
        // With no row left there is nothing to act on, so the buttons are disabled until clearing
        // the field brings rows back.
        for (const char* name : {"BtnPlay", "BtnSave", "BtnReplace"}) {
            QVERIFY2(!w.Button(name)->isEnabled(), name);
        }
        w.Filter()->clear();
        QCOMPARE(w.Names(), (QStringList{"laser01", "vulcan"}));
        QVERIFY(w.Button("BtnPlay")->isEnabled());
    }

    void aRowOfAllKeepsItsCategoryThroughReplaceRevertAndUndo() {
        Window w;
        w.ShowCategory(SoundCategoryAll);
        // The category is the sixth field, and is read afresh on each call because every step
        // below may rewrite the row's text.
        const auto category = [&w] { return w.List()->item(0)->text().section('\t', 5); };
        QCOMPARE(w.Names().at(0), QStringLiteral("laser01"));
        QCOMPARE(category(), QStringLiteral("Weapons"));
        testing::WavFile wave;
        wave.data = testing::Pattern(100);
        const std::string file = w.dir.File("new.wav");
        testing::WriteFile(file, wave.Bytes());

        // Takes the path directly, so no file dialog has to be scripted.
        w.form->ReplaceRowFrom(0, file);
        QVERIFY(w.Sound("laser01").ReplacementData);
        QCOMPARE(category(), QStringLiteral("Weapons"));
        // Undo and Redo set the texts of every row again.
        w.form->ShowChangedSounds();
        QCOMPARE(category(), QStringLiteral("Weapons"));
        // Revert works on the selected row, so the laser is selected first.
        w.List()->setCurrentRow(0);
        w.form->BtnRevertClick();
        QVERIFY(!w.Sound("laser01").ReplacementData);
        QCOMPARE(category(), QStringLiteral("Weapons"));
    }

    void ctrlFFocusesTheFieldEscClearsItReturnGoesToTheList() {
        Window w;
        QTest::keyClick(w.form.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(w.Filter()->hasFocus());
        QTest::keyClicks(w.Filter(), QStringLiteral("vulc"));
        QCOMPARE(w.Names(), QStringList{"vulcan"});
        // Return neither plays (the default button) nor closes: it goes to the list.
        QTest::keyClick(w.Filter(), Qt::Key_Return);
        QVERIFY(w.output.played.empty());
        QVERIFY(w.List()->hasFocus());
        QTest::keyClick(w.form.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(w.Filter(), Qt::Key_Escape);
        QVERIFY(w.Filter()->text().isEmpty());
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.Names(), (QStringList{"laser01", "vulcan"}));
        QCOMPARE(w.SelectedName(), QStringLiteral("vulcan"));
    }

    void playAndSaveActOnTheSelectedRowOfANarrowedList() {
        Window w;
        w.ShowCategory(SoundCategoryAll);
        w.Filter()->setText(QStringLiteral("r"));
        QCOMPARE(w.Names(), (QStringList{"laser01", "robot01", "door01", "mystery"}));
        // Row 2 of the narrowed list is door01, but in the full list it is robot01. A row number
        // used without regard to the filter would save and play the wrong sound.
        w.List()->setCurrentRow(2);
        const std::string path = w.dir.File("out.wav");
        // The scripted answer has to be in place before the click that opens the file dialog.
        w.dialogs.files = {path};
        QTest::mouseClick(w.Button("BtnSave"), Qt::LeftButton);
        QCOMPARE(w.dialogs.fileDialogs.at(0).fileName, std::string("door01.wav"));
        QVERIFY(testing::ReadFile(path) ==
                BuildSoundWAV(w.set.PigFile(), w.set.DataAreaStart, w.Sound("door01")));
        QTest::mouseClick(w.Button("BtnPlay"), Qt::LeftButton);
        QCOMPARE(w.output.played.size(), std::size_t{1});
        QVERIFY(w.output.played[0] ==
                BuildSoundWAV(w.set.PigFile(), w.set.DataAreaStart, w.Sound("door01")));
    }

    // Sorting goes by description: a text of W's falls after "Vulcan cannon", which puts the laser
    // in row 1. The row keeps the whole text; only its drawing is shortened, and ElidedTextsOf
    // gives back what was cut.
    void aLongDescriptionIsCutAndTheColumnsStayUnderTheirTitles() {
        const std::string longest(DescTextMaxLength, 'W');
        Window w(Descriptions(longest));
        TabbedListBox* list = w.List();
        const QString row = list->item(1)->text(); // after "Vulcan cannon"
        QVERIFY(row.startsWith(QString::fromStdString(longest)));
        const std::vector<int> stops = list->TabStopPixels();
        const std::vector<ColumnCell> cells = list->ColumnCellsOf(row);
        QVERIFY(cells[0].Elided);
        // Column 0 starts at the text's left edge and has no stop, so cell c belongs to stop c -
        // 1.
        for (std::size_t c = 1; c < cells.size(); ++c) {
            QCOMPARE(cells[c].Left, stops[c - 1]);
        }
        QCOMPARE(list->ElidedTextsOf(row), QString::fromStdString(longest));
        // The titles stand over the columns still.
        QCOMPARE(w.form->findChild<QLabel*>("titleLength")->x(),
                 list->x() + list->TextLeft() + stops[0]);
    }

    // Every description of today's data file fits its column in the window's bold font.
    void todaysDescriptionsKeepEveryColumn() {
        Window w(ReadProgramData(BinDir + "/quorvel.dat"));
        TabbedListBox* list = w.List();
        const std::vector<int> stops = list->TabStopPixels();
        for (const DescriptionRecord& record : w.data.SoundDescs) {
            // Only the description comes from the record; the other fields are fixed filler. The
            // columns are worked out from the text alone, so the row need not be in the list.
            const QString row = QString::fromLatin1(record.DescText().c_str()) +
                                QStringLiteral("\t123.45\tWWWWWWWW\tR\tP");
            const std::vector<ColumnCell> cells = list->ColumnCellsOf(row);
            QVERIFY2(!cells[0].Elided, record.DescText().c_str());
            for (std::size_t c = 1; c < cells.size(); ++c) {
                QCOMPARE(cells[c].Left, stops[c - 1]);
            }
        }
    }

    void screenshotOfANarrowedList() {
        const std::string pig = BinDir + "/sample.pig";
        ProgramData data = ReadProgramData(BinDir + "/quorvel.dat");
        ScriptedDialogs dialogs;
        RecordingSoundOutput output;
        ResourceSet set = *ReadPIG(pig);
        // The setup takes the addresses of the locals above. They are declared before the form and
        // therefore outlive it.
        SoundManager form(SoundManagerSetup{{&set, &data, nullptr, &dialogs}, &output});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QRadioButton*>(QStringLiteral("grpShowItem%1").arg(SoundCategoryAll))
            ->click();
        auto* list = form.findChild<TabbedListBox*>(QStringLiteral("soundList"));
        const int all = list->count();
        QTest::keyClicks(form.findChild<QLineEdit*>("edFilter"), QStringLiteral("o"));
        // Some rows must remain and some must be gone, or the picture would not show a narrowed
        // list.
        QVERIFY(list->count() > 0 && list->count() < all);
        for (QWidget* child : form.findChildren<QWidget*>()) {
            // Direct children only: geometry() is relative to the parent, so just theirs can be
            // compared with the form's own rectangle.
            if (child->isVisible() && child->parentWidget() == &form) {
                QVERIFY2(form.rect().contains(child->geometry()), qPrintable(child->objectName()));
            }
        }
        qInfo("screenshot: %s", qPrintable(testing::SaveSettledScreenshot(
                                    &form, QStringLiteral("sound-manager-filter"))));
    }
};

QTEST_MAIN(SoundFindTest)
#include "SoundFindTest.moc"

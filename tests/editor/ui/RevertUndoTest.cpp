// SPDX-License-Identifier: GPL-3.0-or-later
// Revert in the Image Manager and the Sound Manager, Ctrl+Z in them, and Edit, Undo in the main
// window: the rows, the picture and the menu item follow each step, and after everything is put
// back the editor closes without asking.

#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/sounds/SoundManager.h"
#include "testkit/HogBuilder.h"
#include "testkit/ImageFixtures.h"
#include "testkit/WavFixtures.h"
#include "tests/editor/ui/MainWindowOnFiles.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/images/ManagerWorld.h"
#include "tests/editor/ui/sounds/SoundWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <memory>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Ctrl+Z as a user presses it: in the active window, to the control with the focus.
void PressUndo(QWidget* window) {
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Z,
                    Qt::ControlModifier);
}

// Closes a modal window when the test leaves it, also on a failed check: the test goes on.
struct Closing {
    QDialog* dialog;
    ~Closing() { dialog->reject(); }
};

// Replace... on the selected row of the Image Manager, with the dialog's OK at `width` x
// `height`, stretched.
void ReplaceSelected(QWidget* form, ManagerWorld& world, const std::string& bmp, int width,
                     int height) {
    world.dialogs.files.push_back(bmp);
    WhenModal([width, height](QWidget* dialog) {
        QVERIFY(qobject_cast<ImportDialog*>(dialog));
        auto* stretch = Child<QPushButton>(dialog, "stretchBtn");
        if (!stretch->isChecked()) {
            stretch->click();
        }
        for (const auto& [name, value] : {std::pair{"xSpin", width}, std::pair{"ySpin", height}}) {
            QLineEdit* edit = Child<QSpinBox>(dialog, name)->findChild<QLineEdit*>();
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(value));
        }
        Child<QPushButton>(dialog, "btnOk")->click();
    });
    Child<QPushButton>(form, "BtnReplace")->click();
}

struct MainWorld : ManagerWorld {
    std::string bmp = dir.File("picture.bmp");
    std::string dataFile = dir.File("quorvel.dat");
    std::unique_ptr<MainWindow> main;

    MainWorld() {
        testing::WriteFile(bmp, PaletteColourBmp(palette.Colors, 100, 90));
        testing::WriteFile(dataFile,
                           EncodeProgramData(data.SoundDescs, data.BitmapDescs, data.PaletteBytes));
        // The game's archive beside the resource file, with the same colours.
        testing::WriteFile(dir.File("descent.hog"), testing::GameHog(data.PaletteBytes));
        MainWindowSetup setup =
            testing::MainWindowOnFiles(dialogs, dir.File("quorvel.ini"), dataFile, pig);
        main = std::make_unique<MainWindow>(setup);
    }
    QAction* UndoItem() { return main->findChild<QAction*>(QStringLiteral("undoItem")); }
    const TTexture& Loaded(const std::string& name, std::uint8_t frame = 0) {
        for (const TTexture& t : main->Resources().TextureList) {
            if (t.EntryName == name && t.Header.Frame == frame) {
                return t;
            }
        }
        throw std::runtime_error("no texture " + name);
    }
    QImage DecodedNow(const std::string& name, std::uint8_t frame = 0) {
        return Rgb(
            DibToImage(BuildTextureDIB(main->Resources().PigFile(), main->Resources().DataAreaStart,
                                       Loaded(name, frame), palette.Colors, {})));
    }
};

QImage Shown(ImageManager* form) {
    return ManagerWorld::Rgb(form->ShownPicture().toImage());
}

// The sounds of the Sound Manager's tests: laser01 and vulcan, both Weapons.
ProgramData SoundDescriptions() {
    ProgramData data;
    data.SoundDescs = {DescriptionRecord::Make("", '?', "Sound without description"),
                       DescriptionRecord::Make("laser01", 'W', "Laser bolt"),
                       DescriptionRecord::Make("vulcan", 'W', "Vulcan cannon")};
    data.BitmapDescs = {DescriptionRecord::Make("", '?', "Bitmap without description")};
    return data;
}

std::vector<std::uint8_t> SoundPig() {
    PigBuilder b;
    b.bitmaps = {Bitmap("rock", 2, 2, PatternBody(4, 9))};
    b.sounds = {Sound("laser01", PatternBody(1323, 2)), Sound("vulcan", PatternBody(400, 1))};
    return b.Build();
}

// The window, and a WAV file to replace a sound with.
struct SoundWorld : quorvel::testing::SoundWindow {
    std::string wav = dir.File("new.wav");

    explicit SoundWorld(ReplacementHistory* history = nullptr)
        : SoundWindow(SoundDescriptions(), SoundPig(), history) {
        WavFile file;
        file.data = Pattern(5000);
        WriteFile(wav, file.Bytes());
    }
    QPushButton* Revert() const { return form->findChild<QPushButton*>("btnRevert"); }
};

} // namespace

class RevertUndoTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadAudioCursor(); }
    void cleanupTestCase() { ReleaseAudioCursor(); }

    void imageManagerRevertAndCtrlZThenEditUndoToTheLoadedFile() {
        MainWorld w;
        QAction* undo = w.UndoItem();
        QVERIFY(undo);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
        const QImage keyLoaded = w.DecodedNow("key");

        bool ran = false;
        WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<ImageManager*>(modal);
            QVERIFY(form);
            const Closing closing{form};
            auto* list = Child<TabbedListBox>(form, "textureList");
            auto* revert = Child<QPushButton>(form, "btnRevert");
            QVERIFY(!revert->isEnabled());

            ReplaceSelected(form, w, w.bmp, 20, 10);
            QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t20 x 10\tkey\t\t\t\tR"));
            const QImage replaced = Shown(form);
            QVERIFY(revert->isEnabled());
            revert->click();
            QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t4 x 3\tkey\t\t\t\t"));
            QCOMPARE(Shown(form), keyLoaded);
            QVERIFY(!revert->isEnabled());
            QVERIFY(!w.main->Resources().ResourcesChanged);

            // Ctrl+Z undoes the revert: the replacement is back, row and picture.
            PressUndo(form);
            QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t20 x 10\tkey\t\t\t\tR"));
            QCOMPARE(Shown(form), replaced);
            QVERIFY(revert->isEnabled());

            // An animation: its frame 2 replaced from the frame row, reverted from the main row.
            Child<QRadioButton>(form, "grpShowItem4")->click();
            Child<QPushButton>(form, "btnExpand")->click();
            list->setCurrentRow(2);
            ReplaceSelected(form, w, w.bmp, 16, 8);
            QCOMPARE(list->item(2)->text(), QStringLiteral("  Frame 2\t\t\t\t\t\tR"));
            list->setCurrentRow(3);
            QVERIFY(!revert->isEnabled()); // frame 3 is as loaded
            list->setCurrentRow(0);
            QVERIFY(revert->isEnabled());
            revert->click();
            QCOMPARE(list->item(2)->text(), QStringLiteral("  Frame 2\t\t\tT\t\t\t"));
            QVERIFY(!revert->isEnabled());
            SaveScreenshot(form, QStringLiteral("image-manager-after-revert"));
            ran = true;
            Child<QPushButton>(form, "BtnOk")->click();
        });
        Child<QAction>(w.main.get(), "imagesItem")->trigger();
        QVERIFY(ran);

        // The steps, last first, in the Edit menu.
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo revert bitmap door (frame 2)"));
        QMenu* edit = w.main->findChild<QMenu*>(QStringLiteral("editMenu"));
        QVERIFY(edit);
        w.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
        edit->popup(w.main->mapToGlobal(QPoint(40, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        SaveScreenshot(edit, QStringLiteral("edit-menu-undo"));
        edit->hide();

        undo->trigger();
        QVERIFY(w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QCOMPARE(undo->text(), QStringLiteral("&Undo replace bitmap door (frame 2)"));
        undo->trigger();
        QVERIFY(!w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QCOMPARE(undo->text(), QStringLiteral("&Undo replace bitmap key"));
        QVERIFY(w.main->Resources().ResourcesChanged);
        undo->trigger();
        QVERIFY(!undo->isEnabled());
        QCOMPARE(w.DecodedNow("key"), keyLoaded);

        // Nothing is replaced any more: the editor closes without a question.
        QVERIFY(!w.main->Resources().ResourcesChanged);
        QVERIFY(w.main->close());
        QVERIFY(w.dialogs.messages.empty());
    }

    void ctrlZInAManagerLeavesAStepOfTheOtherManager() {
        ReplacementHistory history;
        SoundWorld w(&history);
        history.ReplaceTexture(w.set, 0, MakeDib(2, 2, [](auto, auto) { return 5; }));
        w.dialogs.files = {w.wav};
        w.form->BtnReplaceClick();
        history.ReplaceTexture(w.set, 0, MakeDib(3, 3, [](auto, auto) { return 6; }));
        // The Sound Manager cannot show what the bitmap step changes: Ctrl+Z leaves it.
        PressUndo(w.form.get());
        QCOMPARE(history.Levels(), std::size_t(3));
        QCOMPARE(history.UndoWhat(), std::string("replace bitmap rock"));
        history.Undo(w.set);
        // The sound step is on top now, and the window's Revert takes the shared history.
        PressUndo(w.form.get());
        QCOMPARE(history.Levels(), std::size_t(1));
        QVERIFY(!w.set.SoundList[0].ReplacementData);
        QVERIFY(w.set.ResourcesChanged); // the bitmap is still replaced
    }

    void soundManagerRevertAndCtrlZ() {
        SoundWorld w;
        TabbedListBox* list = w.List();
        QCOMPARE(list->item(0)->text().section('\t', 2, 2), QStringLiteral("laser01"));
        const QString loadedRow = list->item(0)->text();
        QVERIFY(!w.Revert()->isEnabled());

        w.dialogs.files = {w.wav};
        list->setCurrentRow(0);
        w.form->BtnReplaceClick();
        QVERIFY(list->item(0)->text().endsWith(QStringLiteral("\tR")));
        QVERIFY(w.Revert()->isEnabled());
        list->setCurrentRow(1);
        QVERIFY(!w.Revert()->isEnabled());
        list->setCurrentRow(0);

        QTest::mouseClick(w.Revert(), Qt::LeftButton);
        QCOMPARE(list->item(0)->text(), loadedRow);
        QVERIFY(!w.set.SoundList[0].ReplacementData);
        QCOMPARE(w.set.SoundList[0].Header.Length, 1323);
        QVERIFY(!w.set.ResourcesChanged);
        QVERIFY(!w.Revert()->isEnabled());
        SaveScreenshot(w.form.get(), QStringLiteral("sound-manager-after-revert"));

        PressUndo(w.form.get());
        QVERIFY(list->item(0)->text().endsWith(QStringLiteral("\tR")));
        QVERIFY(w.Revert()->isEnabled());
        QVERIFY(w.set.ResourcesChanged);
        PressUndo(w.form.get());
        QCOMPARE(list->item(0)->text(), loadedRow);
        QVERIFY(!w.set.ResourcesChanged);
        PressUndo(w.form.get()); // nothing left: nothing happens
        QCOMPARE(list->item(0)->text(), loadedRow);
        QVERIFY(w.dialogs.messages.empty() && w.dialogs.boxes.empty());
    }
};

QTEST_MAIN(RevertUndoTest)
#include "RevertUndoTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Revert in the Image Manager and the Sound Manager, Ctrl+Z and Edit, Undo and Redo in the main
// window: the rows, the picture and the menu items follow each step, and after everything is put
// back the editor closes without asking.

#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/Workspace.h"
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
#include <optional>
#include <utility>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A key as a user presses it: in the active window, to the control with the focus.
void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
}

void PressUndo(QWidget* window) {
    Press(window, Qt::Key_Z, Qt::ControlModifier);
}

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

    // On the managers' bitmaps, or on a resource file and descriptions of the test's own.
    explicit MainWorld(std::optional<std::pair<ProgramData, std::vector<std::uint8_t>>> own = {}) {
        if (own) {
            data = own->first;
            data.PaletteBytes = ExactPalette();
            testing::WriteFile(pig, own->second);
        }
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
    QAction* RedoItem() { return main->findChild<QAction*>(QStringLiteral("redoItem")); }
    ImageManager* Images() { return main->WorkspaceView()->Images(); }
    SoundManager* Sounds() { return main->WorkspaceView()->Sounds(); }
    void Show() {
        main->show();
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }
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
        w.Show();
        Child<QAction>(w.main.get(), "imagesItem")->trigger();
        ImageManager* form = w.Images();
        QVERIFY(form && form->isVisible());
        auto* list = Child<TabbedListBox>(form, "textureList");
        auto* revert = Child<QPushButton>(form, "btnRevert");
        QVERIFY(!revert->isEnabled());

        ReplaceSelected(form, w, w.bmp, 20, 10);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t20 x 10\tkey\t\t\t\tR"));
        QVERIFY(w.main->isWindowModified());
        const QImage replaced = Shown(form);
        QVERIFY(revert->isEnabled());
        revert->click();
        QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t4 x 3\tkey\t\t\t\t"));
        QCOMPARE(Shown(form), keyLoaded);
        QVERIFY(!revert->isEnabled());
        QVERIFY(!w.main->Resources().ResourcesChanged);
        QVERIFY(!w.main->isWindowModified());

        // Ctrl+Z undoes the revert: the replacement is back, row and picture.
        list->setFocus();
        PressUndo(w.main.get());
        QCOMPARE(list->item(0)->text(), QStringLiteral("Blue key\t20 x 10\tkey\t\t\t\tR"));
        QCOMPARE(Shown(form), replaced);
        QVERIFY(revert->isEnabled());

        // An animation: its frame 2 replaced from the frame row, reverted from the main row.
        form->ShowCategory(WallsCategory);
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

        // The steps, last first, in the Edit menu.
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo revert bitmap door (frame 2)"));
        QMenu* edit = w.main->findChild<QMenu*>(QStringLiteral("editMenu"));
        QVERIFY(edit);
        edit->popup(w.main->mapToGlobal(QPoint(40, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        SaveScreenshot(edit, QStringLiteral("edit-menu-undo"));
        edit->hide();

        undo->trigger();
        QVERIFY(w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QCOMPARE(list->item(2)->text(), QStringLiteral("  Frame 2\t\t\t\t\t\tR"));
        QCOMPARE(undo->text(), QStringLiteral("&Undo replace bitmap door (frame 2)"));
        undo->trigger();
        QVERIFY(!w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QCOMPARE(undo->text(), QStringLiteral("&Undo replace bitmap key"));
        QVERIFY(w.main->Resources().ResourcesChanged);
        undo->trigger();
        QVERIFY(!undo->isEnabled());
        QCOMPARE(w.DecodedNow("key"), keyLoaded);

        // Redo goes forward again, by its menu item and by both of its keys.
        QAction* redo = w.RedoItem();
        QVERIFY(redo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("&Redo replace bitmap key"));
        Press(w.main.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(w.Loaded("key").ReplacementData.has_value());
        QVERIFY(w.main->isWindowModified());
        Press(w.main.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QCOMPARE(list->item(2)->text(), QStringLiteral("  Frame 2\t\t\t\t\t\tR"));
        redo->trigger();
        QVERIFY(!w.Loaded("door", FrameFirst + 1).ReplacementData.has_value());
        QVERIFY(!redo->isEnabled());
        for (int i = 0; i < 3; ++i) {
            undo->trigger();
        }

        // Nothing is replaced any more: the editor closes without a question.
        QVERIFY(!w.main->Resources().ResourcesChanged);
        QVERIFY(w.main->close());
        QVERIFY(w.dialogs.messages.empty());
    }

    // Ctrl+Z in the main window undoes the last step of either kind, and the panel of that kind
    // follows; in a find field it undoes the typing and leaves the replacements alone.
    void ctrlZUndoesEitherKindButInTheFindFieldTheTyping() {
        PigBuilder pig;
        pig.bitmaps = {Bitmap("rock", 2, 2, PatternBody(4, 9))};
        pig.sounds = {Sound("laser01", PatternBody(1323, 2))};
        ProgramData descriptions = SoundDescriptions();
        descriptions.BitmapDescs.push_back(DescriptionRecord::Make("rock", 'T', "Rock"));
        MainWorld w(std::pair{descriptions, pig.Build()});
        SoundWorld sounds; // its WAV file
        w.Show();
        Child<QAction>(w.main.get(), "soundsItem")->trigger();
        w.dialogs.files = {sounds.wav};
        w.Sounds()->BtnReplaceClick();
        auto* soundList = Child<TabbedListBox>(w.Sounds(), "soundList");
        QVERIFY(soundList->item(0)->text().endsWith(QStringLiteral("\tR")));
        Child<QAction>(w.main.get(), "imagesItem")->trigger();
        w.Images()->ShowCategory(WallsCategory);
        ReplaceSelected(w.Images(), w, w.bmp, 2, 2);
        auto* textureList = Child<TabbedListBox>(w.Images(), "textureList");
        QVERIFY(textureList->item(0)->text().endsWith(QStringLiteral("\tR")));

        auto* find = Child<QLineEdit>(w.Images(), "edFilter");
        find->setFocus();
        QTest::keyClicks(find, QStringLiteral("r"));
        Press(w.main.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(find->text(), QString());
        QCOMPARE(w.UndoItem()->text(), QStringLiteral("&Undo replace bitmap rock"));

        textureList->setFocus();
        PressUndo(w.main.get());
        QVERIFY(!textureList->item(0)->text().endsWith(QStringLiteral("\tR")));
        PressUndo(w.main.get()); // the sound's step, from the bitmaps' panel
        QVERIFY(!w.main->Resources().SoundList[0].ReplacementData);
        QVERIFY(!soundList->item(0)->text().endsWith(QStringLiteral("\tR")));
        QVERIFY(!w.main->Resources().ResourcesChanged);
        PressUndo(w.main.get()); // nothing left: nothing happens
        QVERIFY(w.dialogs.messages.empty() && w.dialogs.boxes.empty());
    }

    // The later game's texture patches from the File menu: saved from the replacements, after
    // which the file has no unsaved changes; opened over the file as one step that Undo, Redo and
    // Revert take back; and with changes since, the close question offers the patch.
    void texturePatchesAreUndoStepsAndTheirSaveLeavesTheFileUnchanged() {
        PigBuilder later;
        later.layout = HeaderLayout::LaterGame;
        later.bitmaps = {LaterBitmap("tex0", 8, 8, PatternBody(64, 1)),
                         LaterBitmap("tex1", 8, 8, PatternBody(64, 2))};
        MainWorld w(std::pair{SoundDescriptions(), later.Build()});
        const std::string pog = w.dir.File("level01.pog");
        w.Show();
        QAction* openPatch = Child<QAction>(w.main.get(), "openPatchItem");
        QAction* savePatch = Child<QAction>(w.main.get(), "savePatchItem");
        QVERIFY(openPatch->isEnabled() && savePatch->isEnabled());
        Child<QAction>(w.main.get(), "imagesItem")->trigger();
        w.Images()->ShowCategory(TextureCategoryAll);
        auto* list = Child<TabbedListBox>(w.Images(), "textureList");
        int row = -1;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().section('\t', 2, 2) == QStringLiteral("tex1")) {
                row = i;
            }
        }
        QVERIFY2(row >= 0, qPrintable(list->count() ? list->item(0)->text() : QString()));
        // The replacement column; in All a category column follows it.
        const auto marked = [&] {
            return list->item(row)->text().section('\t', 6, 6) == QStringLiteral("R");
        };
        list->setCurrentRow(row);
        ReplaceSelected(w.Images(), w, w.bmp, 8, 8);
        const auto replaced = w.Loaded("tex1").ReplacementData;
        QVERIFY(replaced && marked());

        w.dialogs.files = {pog};
        savePatch->trigger();
        QVERIFY(!w.main->isWindowModified());
        QVERIFY2(w.main->windowTitle().contains(QStringLiteral(" with patch level01.pog")),
                 qPrintable(w.main->windowTitle()));
        Child<QAction>(w.main.get(), "revertItem")->trigger();
        QVERIFY(!marked());

        w.dialogs.files = {pog};
        openPatch->trigger();
        QVERIFY(marked());
        QCOMPARE(w.Loaded("tex1").ReplacementData, replaced);
        QVERIFY(!w.main->isWindowModified());
        QCOMPARE(w.UndoItem()->text(), QStringLiteral("&Undo open texture patch level01.pog"));
        w.UndoItem()->trigger();
        QVERIFY(!marked());
        w.RedoItem()->trigger();
        QVERIFY(marked());
        // A revert of a patched bitmap is a change: the patch file still holds it.
        Child<QAction>(w.main.get(), "revertItem")->trigger();
        QVERIFY(!marked());
        QVERIFY(w.main->Resources().ResourcesChanged);
        w.UndoItem()->trigger();
        QVERIFY(marked());
        QVERIFY(!w.main->isWindowModified());

        // A change since the patch: closing asks about the patch, not the resource file.
        Child<QAction>(w.main.get(), "revertItem")->trigger();
        w.dialogs.answers = {MsgButton::No};
        QVERIFY(w.main->isWindowModified());
        QVERIFY(w.main->close());
        QCOMPARE(w.dialogs.messages.back().text,
                 "The replacements have changed since the texture patch " + pog +
                     " was opened or saved.\rSave the texture patch?");
    }

    void soundManagerRevert() {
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
        QVERIFY(w.dialogs.messages.empty() && w.dialogs.boxes.empty());
    }
};

QTEST_MAIN(RevertUndoTest)
#include "RevertUndoTest.moc"

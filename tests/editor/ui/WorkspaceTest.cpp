// SPDX-License-Identifier: GPL-3.0-or-later
// The workspace of the main window: files dropped on a row replace its entry through the dialog
// of Replace..., a resource file dropped on the window opens as File, Open does, several selected
// rows are exported into a folder with the names of export-all and reverted in one step, a row
// dragged out carries its exported file, a click on a column title sorts the list, and the layout
// comes back at the next start.

#include "editor/ui/Workspace.h"

#include "editor/core/IniFile.h"
#include "editor/core/images/TextureRecord.h"
#include "editor/core/sounds/SoundList.h"
#include "editor/core/sounds/SoundRecord.h"
#include "editor/ui/Artwork.h"
#include "editor/ui/EntryExport.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/grid/ThumbnailGrid.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/sounds/SoundManager.h"
#include "testkit/HogBuilder.h"
#include "testkit/ImageFixtures.h"
#include "testkit/WavFixtures.h"
#include "tests/editor/ui/MainWindowOnFiles.h"
#include "tests/editor/ui/images/ManagerWorld.h"
#include "tests/editor/ui/sounds/RecordingSoundOutput.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <memory>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// A resource file of bitmaps and sounds with their descriptions, the game's archive beside it,
// a picture and a sound to replace entries with, and the main window on them.
struct World {
    // Declared first because the paths below are built from it as the members are initialised, and
    // members are destroyed in reverse, so the folder outlasts the window that works on its files.
    TempDir dir;
    std::string pig = dir.File("game.pig");
    std::string other = dir.File("other.pig");
    std::string data = dir.File("quorvel.dat");
    std::string ini = dir.File("quorvel.ini");
    std::string bmp = dir.File("picture.bmp");
    std::string wav = dir.File("sound.wav");
    Palette palette = ExactPalette();
    ScriptedDialogs dialogs;
    RecordingSoundOutput output;
    // Declared last so that it is destroyed first: the window is given the dialogs and the sound
    // output above by reference or pointer, and both must still exist while it closes. It is null
    // until Start and again after a reset.
    std::unique_ptr<MainWindow> main;

    // Builds the files in dependency order: the two resource files come from one builder, and the
    // picture needs the palette that the finished data file's descriptions yield. The tests rely
    // on the positions in game.pig: key is bitmap 0, the door frames are 1 to 3 and wall is 4,
    // while laser01 is sound 0 and vulcan sound 1.
    World() {
        PigBuilder b;
        b.bitmaps.push_back(Bitmap("key", 4, 3, PatternBody(12, 1)));
        // Three frames of one animation: the same name with consecutive frame numbers from
        // FrameFirst. Each starts its pattern at another value, 40, 41 and 42, so an exported
        // frame can be told from its neighbours by its bytes.
        for (int i = 0; i < 3; ++i) {
            b.bitmaps.push_back(Bitmap("door", 2, 2, PatternBody(4, std::uint8_t(40 + i)),
                                       FlagTransparent, std::uint8_t(FrameFirst + i)));
        }
        b.bitmaps.push_back(Bitmap("wall", 8, 8, PatternBody(64, 5)));
        // The lengths run against the alphabet: laser01 has 300 bytes and vulcan 200, so sorting
        // by length gives another order than sorting by name.
        b.sounds = {Sound("laser01", PatternBody(300, 2)), Sound("vulcan", PatternBody(200, 3))};
        WriteFile(pig, b.Build());
        // The second file is the first without vulcan, so a sound count of one shows that
        // other.pig has really been opened.
        b.sounds.pop_back();
        WriteFile(other, b.Build());
        ProgramData descriptions =
            DescData({{"key", 'I', "Blue key"}, {"door", 'T', "Door"}, {"wall", 'T', "Wall"}});
        descriptions.SoundDescs = {DescriptionRecord::Make("", '?', "Sound without description"),
                                   DescriptionRecord::Make("laser01", 'W', "Laser bolt"),
                                   DescriptionRecord::Make("vulcan", 'W', "Vulcan cannon")};
        WriteFile(data,
                  EncodeProgramData(descriptions.SoundDescs, descriptions.BitmapDescs, palette));
        WriteFile(dir.File("descent.hog"), GameHog(palette));
        WavFile sound;
        sound.data = Pattern(800);
        WriteFile(wav, sound.Bytes());
        // The picture is drawn in the palette derived from the descriptions and the data file, and
        // at 40 x 30 it is larger than any bitmap in the resource file.
        const PaletteInUse colours = DataFilePalette(descriptions, data);
        WriteFile(bmp, PaletteColourBmp(colours.Colors, 40, 30));
    }

    // Opens a window on the file with this world's settings, data file, dialogs and sound output.
    // A second call stands for the next start of the program, with the same settings file.
    MainWindow& Start(const std::string& file) {
        MainWindowSetup setup = MainWindowOnFiles(dialogs, ini, data, file);
        setup.soundOutput = &output;
        // The new window is built before the assignment destroys an old one. A test that starts
        // twice therefore resets main first, so that the settings are written before the next
        // window reads them.
        main = std::make_unique<MainWindow>(setup);
        main->show();
        // Shortcuts such as Ctrl+2 and QApplication::focusWidget work on the active window, so the
        // tests that type keys depend on this.
        QApplication::setActiveWindow(main.get());
        // QVERIFY leaves its function with a plain return, which a function returning a reference
        // cannot have. The lambda gives it a void function to leave; a failure is recorded and
        // Start goes on to its return.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(main.get())); }();
        return *main;
    }
    // This and the helpers below go through main, so they may be called only between Start and a
    // reset. The panels they return belong to the window and die with it.
    ImageManager* Images() const { return main->WorkspaceView()->Images(); }
    SoundManager* Sounds() const { return main->WorkspaceView()->Sounds(); }
    // Both panels have a list of this type, so the search starts at the given panel. findChild
    // gives null when no child has the name and type.
    TabbedListBox* List(QWidget* panel, const char* name) const {
        return panel->findChild<TabbedListBox*>(QString::fromLatin1(name));
    }
    QAction* Item(const char* name) const {
        return main->findChild<QAction*>(QString::fromLatin1(name));
    }
};

// The caller owns the result. Qt's drag and drop events only point to it, so it has to live until
// the last event has been sent.
QMimeData* FilesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

// Drops the files on the list's row as a file manager does.
void DropOnRow(TabbedListBox* list, int row, const QStringList& paths) {
    const std::unique_ptr<QMimeData> data(FilesData(paths));
    // visualItemRect answers in coordinates of the viewport, which is why both events go to
    // list->viewport() and not to the list. The row must exist, as item() gives null for one out
    // of range.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    // A real drop follows only when the enter was accepted, so that is checked first. A failed
    // QVERIFY leaves only this helper; the calling test carries on.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

// The first column of each row of the list: descriptions, or "  Frame n".
QStringList FirstColumns(const TabbedListBox* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        // A row is one string with tabs between its columns: "Blue key\t4 x 3\tkey..." gives "Blue
        // key".
        texts << list->item(row)->text().section('\t', 0, 0);
    }
    return texts;
}

// A left click on the column title of the panel.
void ClickTitle(QWidget* panel, const char* title) {
    QTest::mouseClick(Child<QLabel>(panel, title), Qt::LeftButton);
}

// OK in the Imported bitmap dialog that the next step opens.
void AcceptImport() {
    // This must be called before the drop: the dialog is modal, so the line after the drop is too
    // late to press its button.
    WhenModal([](QWidget* dialog) {
        QVERIFY(qobject_cast<ImportDialog*>(dialog));
        Child<QPushButton>(dialog, "btnOk")->click();
    });
}

// Selects exactly these rows and makes the first one given the current row: {1, 0} selects both
// with row 1 current. The list must not be empty, since its first element is read, and each row
// must exist.
void SelectRows(TabbedListBox* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (const int row : rows) {
        list->item(row)->setSelected(true);
    }
    // The Current flag moves the current row without touching the selection. Without it the call
    // would also select by the list's selection mode and could drop the other rows just chosen.
    list->setCurrentItem(list->item(*rows.begin()), QItemSelectionModel::Current);
}

QString StatusTextOf(MainWindow& main) {
    return main.findChild<QLabel*>(QStringLiteral("mainStatusBar"))->text();
}

std::string TextOfRow(TabbedListBox* list, int row) {
    return list->item(row)->text().toStdString();
}

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase and cleanupTestCase, which run
// once before the first and after the last. Each test builds its own World, so no files, settings
// or recorded messages pass from one to the next.
class WorkspaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { LoadAudioCursor(); }
    void cleanupTestCase() { ReleaseAudioCursor(); }

    void aFileDroppedOnARowReplacesItsEntryAsReplaceDoes() {
        World w;
        w.Start(w.pig);
        TabbedListBox* bitmaps = w.List(w.Images(), "textureList");
        // The last column is still empty here. A replaced entry has R in it, which is what the
        // checks for a text ending in "\tR" look for.
        QCOMPARE(bitmaps->item(0)->text(), QStringLiteral("Blue key\t4 x 3\tkey\t\t\t\t"));
        AcceptImport();
        DropOnRow(bitmaps, 0, {QString::fromStdString(w.bmp)});
        QVERIFY(TextOfRow(bitmaps, 0).ends_with("\tR"));
        QCOMPARE(w.Item("undoItem")->text(), QStringLiteral("&Undo replace bitmap key"));
        QVERIFY(w.main->isWindowModified());
        // Two files at once: said, nothing replaced.
        DropOnRow(bitmaps, 0, {QString::fromStdString(w.bmp), QString::fromStdString(w.wav)});
        // The drop itself is accepted, as DropOnRow checks, and the refusal comes as a message.
        // The undo text stays that of the first replacement, so no new step was recorded.
        QCOMPARE(w.dialogs.MessageTexts(),
                 std::vector<std::string>{"Drop one picture file on a bitmap to replace it."});
        QCOMPARE(w.Item("undoItem")->text(), QStringLiteral("&Undo replace bitmap key"));

        w.Item("soundsItem")->trigger();
        TabbedListBox* sounds = w.List(w.Sounds(), "soundList");
        DropOnRow(sounds, 1, {QString::fromStdString(w.wav)});
        QVERIFY(TextOfRow(sounds, 1).ends_with("\tR"));
        // No row was chosen beforehand: the drop makes the row it lands on the current one.
        QCOMPARE(sounds->currentRow(), 1);
        QCOMPARE(w.Item("undoItem")->text(), QStringLiteral("&Undo replace sound vulcan"));
        // A file that is no sound: the refusal, as Replace... says it.
        const std::string fake = w.dir.File("fake.wav");
        // Forty bytes of 'x' under a .wav name: the drop is accepted, and only reading the content
        // shows that it is no sound.
        WriteFile(fake, std::vector<std::uint8_t>(40, 'x'));
        DropOnRow(sounds, 0, {QString::fromStdString(fake)});
        QVERIFY(!w.main->Resources().SoundList[0].ReplacementData);

        // Both replaced entries selected: Edit, Revert puts them back in one step each panel.
        SelectRows(sounds, {0, 1});
        // Only row 1 holds a replacement, as the fake file was refused for row 0, so the revert
        // also has to cope with a selected entry that has nothing to put back.
        w.Item("revertItem")->trigger();
        QVERIFY(!TextOfRow(sounds, 1).ends_with("\tR"));
        // Edit, Revert works on the panel in front, so the bitmaps have to be brought forward
        // before their replacement can be reverted.
        w.Item("imagesItem")->trigger();
        w.Item("revertItem")->trigger();
        QVERIFY(!TextOfRow(bitmaps, 0).ends_with("\tR"));
        // With the last replacement gone the set counts as unchanged again, and the window's
        // modified mark goes with it.
        QVERIFY(!w.main->Resources().ResourcesChanged);
        QVERIFY(!w.main->isWindowModified());
    }

    void aResourceFileDroppedOnTheWindowOpensAfterTheQuestion() {
        World w;
        w.Start(w.pig);
        // The picture is replaced first so that the resources have changed; this is what makes the
        // later drop ask about saving.
        AcceptImport();
        DropOnRow(w.List(w.Images(), "textureList"), 0, {QString::fromStdString(w.bmp)});
        // Sends the drop straight to the main window, so no child widget sees it first. The data
        // is gone when the lambda returns, although the checks after it allow for the file being
        // opened later.
        const auto dropOnWindow = [&] {
            const std::unique_ptr<QMimeData> data(FilesData({QString::fromStdString(w.other)}));
            const QPoint at(w.main->width() / 2, w.main->height() - 5);
            QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.main.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(w.main.get(), &drop);
        };
        // The answer has to be in place before the drop, since the scripted dialogs answer the
        // question from this list.
        w.dialogs.answers = {MsgButton::Cancel};
        dropOnWindow();
        // QTRY_COMPARE keeps the event loop running until the value fits or time runs out, so the
        // check holds whether the question comes during the drop or after it.
        QTRY_COMPARE(w.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(w.dialogs.messages[0].text,
                 std::string("Resources have changed.\rSave current resource file?"));
        QCOMPARE(w.main->Resources().MainPIG, w.pig);

        // No gives up the replacement and opens the file, where Cancel above kept game.pig open.
        w.dialogs.answers = {MsgButton::No};
        dropOnWindow();
        QTRY_COMPARE(w.main->Resources().MainPIG, w.other);
        QCOMPARE(w.main->Resources().SoundList.size(), std::size_t{1});
        // windowTitle returns the text as it was set, with Qt's placeholder [*] still in it; the
        // placeholder is not a sign of a changed file.
        QCOMPARE(w.main->windowTitle(), QStringLiteral("other.pig (version 1.0)[*] - Quorvel"));
    }

    void selectedRowsExportIntoAFolderWithTheNamesOfExportAll() {
        World w;
        w.Start(w.pig);
        w.Images()->ShowCategory(TextureCategoryAll);
        TabbedListBox* bitmaps = w.List(w.Images(), "textureList");
        // All: Items (key), then Walls (door, wall).
        QCOMPARE(bitmaps->count(), 3);
        // The animation is one folded row, so five bitmaps make three rows. The animation is made
        // current on purpose, to try the case that a single save turns down.
        SelectRows(bitmaps, {1, 0}); // door current, then key
        QCOMPARE(Child<QPushButton>(w.Images(), "BtnSave")->text(), QStringLiteral("&Save all..."));
        // The current row is an animation's, which Save... alone refuses; the folder takes it.
        QVERIFY(Child<QPushButton>(w.Images(), "BtnSave")->isEnabled());
        const fs::path out = w.dir.Path() / "out";
        fs::create_directories(out);
        // The scripted answer to the folder dialog: the path it returns as the user's choice.
        w.dialogs.files = {out.string()};
        w.Item("exportItem")->trigger();
        QCOMPARE(w.dialogs.fileDialogs.back().kind, FileDialogKind::Folder);
        const ResourceSet& set = w.main->Resources();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives the files in no particular order, so the names are sorted
        // before they are compared.
        std::sort(names.begin(), names.end());
        QCOMPARE(names,
                 (std::vector<std::string>{"door#1.bmp", "door#2.bmp", "door#3.bmp", "key.bmp"}));
        const PaletteInUse& palette = *w.main->CurrentPalette();
        // TextureList[2] is the door's second frame, since key is 0 and the first frame is 1.
        // Equal bytes show that door#2.bmp holds that frame and matches a single export of it.
        SaveTextureBMP(set.PigFile(), set.DataAreaStart, w.dir.File("frame2.bmp"),
                       set.TextureList[2], palette.Colors, {});
        QCOMPARE(ReadFile((out / "door#2.bmp").string()), ReadFile(w.dir.File("frame2.bmp")));
        // The count is of files, not rows: two selected rows give three frames and key, so four.
        QCOMPARE(StatusTextOf(*w.main).toStdString(), "Exported 4 entries to " + out.string());

        // Again into the same folder: the files there are replaced only when the user agrees.
        fs::remove(out / "key.bmp");
        // With key.bmp removed, three of the four names are taken, which gives the 3 in the
        // question. Its absence after Cancel shows that nothing is written, not even the file that
        // was in nobody's way.
        w.dialogs.files = {out.string()};
        w.dialogs.answers = {MsgButton::Cancel};
        w.Item("exportItem")->trigger();
        QCOMPARE(w.dialogs.messages.back().text,
                 "3 of the files are in " + out.string() + " already.\rReplace them?");
        QVERIFY(!fs::exists(out / "key.bmp"));

        // The sounds as WAV files, named after their entries.
        w.Item("soundsItem")->trigger();
        SelectRows(w.List(w.Sounds(), "soundList"), {0, 1});
        // No answer is needed this time, because neither WAV name is in the folder yet.
        w.dialogs.files = {out.string()};
        w.Item("exportItem")->trigger();
        QVERIFY(fs::exists(out / "laser01.wav") && fs::exists(out / "vulcan.wav"));
        QVERIFY(w.dialogs.boxes.empty());
    }

    void aRowDraggedOutCarriesItsExportedFileInAPrivateFolder() {
        World w;
        w.Start(w.pig);
        TabbedListBox* bitmaps = w.List(w.Images(), "textureList");
        bitmaps->setCurrentRow(0);
        // DragData writes the file and hands over data that the caller must delete; the file is
        // named by a local URL.
        const std::unique_ptr<QMimeData> picture(bitmaps->DragData());
        QVERIFY(picture && picture->urls().size() == 1);
        const fs::path png = picture->urls().front().toLocalFile().toStdString();
        QCOMPARE(png.filename().string(), std::string("key.png"));
        // The mask leaves out bits beyond the nine for owner, group and others. What remains must
        // be full access for the owner and none for anyone else.
        QCOMPARE(fs::status(png.parent_path()).permissions() & fs::perms::all,
                 fs::perms::owner_all);
        const std::vector<std::uint8_t> bytes = ReadFile(png.string());
        // A PNG file starts with eight signature bytes, of which the second to fourth are the
        // letters PNG.
        QVERIFY(bytes.size() > 8 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G');

        w.Item("soundsItem")->trigger();
        TabbedListBox* sounds = w.List(w.Sounds(), "soundList");
        sounds->setCurrentRow(0);
        const std::unique_ptr<QMimeData> sound(sounds->DragData());
        const fs::path wav = sound->urls().front().toLocalFile().toStdString();
        QCOMPARE(wav.filename().string(), std::string("laser01.wav"));
        const ResourceSet& set = w.main->Resources();
        SaveSoundWAV(w.dir.File("laser.wav"), set.PigFile(), set.DataAreaStart, set.SoundList[0]);
        // The dragged sound is byte for byte what SaveSoundWAV writes for the same entry.
        QCOMPARE(ReadFile(wav.string()), ReadFile(w.dir.File("laser.wav")));

        // The folder goes with the workspace's panels.
        w.main.reset();
        // Both drag objects are still alive here, so the folder's life is tied to the window and
        // not to the data handed out.
        QVERIFY(!fs::exists(png.parent_path()));
        QVERIFY(!fs::exists(wav.parent_path()));
    }

    // Ctrl+2 shows the bitmaps as a grid with the list's selection, Ctrl+1 the list again with the
    // grid's; the choice comes back at the next start. A find without a match says so in both.
    void theGridIsTheListsOtherViewAndIsRemembered() {
        World w;
        {
            w.Start(w.pig);
            w.Images()->ShowCategory(TextureCategoryAll);
            TabbedListBox* bitmaps = w.List(w.Images(), "textureList");
            SelectRows(bitmaps, {0, 2});
            QTest::keyClick(w.main.get(), Qt::Key_2, Qt::ControlModifier);
            auto* grid = w.Images()->findChild<ThumbnailGrid*>(QStringLiteral("thumbnailGrid"));
            QVERIFY(grid->isVisible() && !bitmaps->isVisible());
            QVERIFY(w.Item("gridItem")->isChecked());
            QCOMPARE(grid->SelectedRows(), (std::vector<int>{0, 2}));
            // The second argument is the current row. The change is made in the grid while the
            // list is hidden, and the list must already have followed.
            grid->SetSelectedRows({1}, 1);
            QCOMPARE(bitmaps->currentRow(), 1);
            // One folded row stands for the whole animation, so picking it yields three textures.
            QCOMPARE(w.Images()->Picked().textures.size(), std::size_t{3}); // door's frames
            auto* find = w.Images()->findChild<QLineEdit*>(QStringLiteral("edFilter"));
            QTest::keyClicks(find, QStringLiteral("zzz"));
            QCOMPARE(grid->model()->rowCount(), 0);
            QCOMPARE(bitmaps->EmptyText(), QStringLiteral("No bitmap matches the find text"));
            find->clear();
            QTest::keyClick(w.main.get(), Qt::Key_1, Qt::ControlModifier);
            QVERIFY(bitmaps->isVisible() && !grid->isVisible());
            // Back to the grid before closing, because the list was in front after Ctrl+1 and the
            // grid is the view that has to be remembered.
            QTest::keyClick(w.main.get(), Qt::Key_2, Qt::ControlModifier);
            // Closing the window writes the settings and destroys its widgets, so the pointers
            // taken in this block end with it.
            w.main.reset();
        }
        w.Start(w.pig);
        QVERIFY(w.Images()->GridView());
        QVERIFY(w.Item("gridItem")->isChecked());
    }

    void aClickOnAColumnTitleSortsTheListAndTheGridFollows() {
        World w;
        w.Start(w.pig);
        ImageManager* images = w.Images();
        TabbedListBox* list = w.List(images, "textureList");
        auto* grid = images->findChild<ThumbnailGrid*>(QStringLiteral("thumbnailGrid"));
        images->ShowCategory(TextureCategoryAll);
        QVERIFY(Child<QLabel>(images, "titleCategory")->isVisibleTo(images));
        // Unsorted, the rows follow the categories: key under Items, then door and wall under
        // Walls.
        QCOMPARE(FirstColumns(list), (QStringList{"Blue key", "Door", "Wall"}));
        QCOMPARE(list->item(0)->text().section('\t', -1), QStringLiteral("Items"));
        list->setCurrentRow(2); // Wall

        // By size: 2 x 2 before 4 x 3 before 8 x 8, then the other way; Wall stays selected.
        ClickTitle(images, "titleSize");
        QCOMPARE(FirstColumns(list), (QStringList{"Door", "Blue key", "Wall"}));
        QCOMPARE(Child<QLabel>(images, "titleSize")->text(), QStringLiteral("Size \u25B2"));
        ClickTitle(images, "titleSize");
        QCOMPARE(FirstColumns(list), (QStringList{"Wall", "Blue key", "Door"}));
        QCOMPARE(Child<QLabel>(images, "titleSize")->text(), QStringLiteral("Size \u25BC"));
        // The current row follows its entry and not its position: Wall was at row 2 and is now at
        // row 0, in the grid as well.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(grid->CurrentRow(), 0);
        // A row keeps the bitmap's position in the file whatever the sort: wall is 4, after key
        // and the three door frames.
        QCOMPARE(images->Browser().Rows().at(0).Texture, std::size_t{4});

        // The animation's frames unfold under it in frame order; the grid shows the same rows.
        list->setCurrentRow(2);
        // Row 2 is Door in the descending order. Its frames stay with it and keep their own order,
        // though the sort runs downwards.
        Child<QPushButton>(images, "btnExpand")->click();
        QCOMPARE(FirstColumns(list),
                 (QStringList{"Wall", "Blue key", "Door", "  Frame 1", "  Frame 2", "  Frame 3"}));
        QCOMPARE(grid->CurrentRow(), 2);

        // The sort holds in another category and while finding; the Category title goes.
        images->ShowCategory(4);
        QVERIFY(!Child<QLabel>(images, "titleCategory")->isVisibleTo(images));
        // Category 4 holds the walls, so key drops out. The larger Wall still comes before Door,
        // whose frames are folded away again.
        QCOMPARE(FirstColumns(list), (QStringList{"Wall", "Door"}));
        images->FocusFind();
        // FocusFind moves the keyboard focus to the find field, and the key goes to whatever has
        // the focus. The letter l occurs in Wall but not in Door.
        QTest::keyClicks(QApplication::focusWidget(), "l");
        QCOMPARE(FirstColumns(list), (QStringList{"Wall"}));

        // The sounds sort the same way, by their own titles.
        SoundManager* sounds = w.Sounds();
        TabbedListBox* soundList = w.List(sounds, "soundList");
        sounds->ShowCategory(static_cast<int>(SoundCategoryAll));
        QCOMPARE(FirstColumns(soundList), (QStringList{"Laser bolt", "Vulcan cannon"}));
        QCOMPARE(soundList->item(0)->text().section('\t', -1), QStringLiteral("Weapons"));
        ClickTitle(sounds, "titleLength");
        // The first click on a title sorts upwards: vulcan's 200 bytes come before laser01's 300.
        QCOMPARE(FirstColumns(soundList), (QStringList{"Vulcan cannon", "Laser bolt"}));
        ClickTitle(sounds, "titleName");
        ClickTitle(sounds, "titleName");
        QCOMPARE(FirstColumns(soundList), (QStringList{"Vulcan cannon", "Laser bolt"}));
        // Two clicks on the name give the descending order, V before L, which looks the same as
        // the order by length. Only the stored sort tells the two apart.
        QCOMPARE(sounds->Sort(), (ListSort{SoundColumnName, true}));
    }

    void theLayoutComesBackAtTheNextStart() {
        World w;
        QList<int> side;
        QList<int> images;
        {
            w.Start(w.pig);
            QSplitter* sideSplitter = w.main->WorkspaceView()->SideSplitter();
            sideSplitter->setSizes({150, sideSplitter->width() - 150});
            // The sizes are read back because the splitter may adjust what it was asked for, to
            // its handle and the panels' minimum widths. The later comparison needs what it really
            // used.
            side = sideSplitter->sizes();
            w.Images()->Splitter()->setSizes({300, 200});
            images = w.Images()->Splitter()->sizes();
            w.Item("fitItem")->trigger();
            // Two clicks leave the bitmaps sorted downwards by name and one click leaves the
            // sounds sorted upwards by length, so both directions are stored and restored.
            ClickTitle(w.Images(), "titleName");
            ClickTitle(w.Images(), "titleName");
            ClickTitle(w.Sounds(), "titleLength");
            auto* tree = w.main->findChild<QTreeWidget*>(QStringLiteral("categoryTree"));
            QTreeWidgetItem* soundsTop = tree->topLevelItem(1);
            // Choosing a category under the tree's second top item also brings the sounds panel
            // forward, so both the panel and its category have to come back.
            tree->setCurrentItem(soundsTop->child(2));
            QVERIFY(w.main->WorkspaceView()->ShowingSounds());
            QCOMPARE(w.Sounds()->ItemIndex(), 2);
            w.main.reset();
        }
        // The file is read between the two windows, so these values are what the first one wrote
        // on closing.
        const IniFile ini = IniFile::Load(w.ini);
        QCOMPARE(ini.ReadString("Workspace", "Category"), std::optional<std::string>("sounds 2"));
        QCOMPARE(ini.ReadString("Workspace", "FitPicture"), std::optional<std::string>("1"));
        QCOMPARE(ini.ReadString("Workspace", "BitmapSort"),
                 std::optional<std::string>("2 descending"));

        w.Start(w.pig);
        QVERIFY(w.main->WorkspaceView()->ShowingSounds());
        QCOMPARE(w.Sounds()->ItemIndex(), 2);
        QCOMPARE(w.Images()->Sort(), (ListSort{TextureColumnName, true}));
        QCOMPARE(w.Sounds()->Sort(), (ListSort{SoundColumnLength, false}));
        QVERIFY(w.Images()->Fit());
        // The menu item shows the state of the panel in front, while the bitmaps panel keeps its
        // own setting, which is why Fit() is true here and the item is unchecked.
        QVERIFY(w.Item("fitItem")->isChecked() == false); // the sounds are in front
        QCOMPARE(w.main->WorkspaceView()->SideSplitter()->sizes(), side);
        // The bitmaps panel is shown before its splitter is compared, since it has been behind the
        // sounds since this start.
        w.Item("imagesItem")->trigger();
        QCOMPARE(w.Images()->Splitter()->sizes(), images);
    }
};

// Supplies main with a QApplication and runs the slots. As the class is declared in a .cpp file,
// its moc output has to be included after it.
QTEST_MAIN(WorkspaceTest)
#include "WorkspaceTest.moc"

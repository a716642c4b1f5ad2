// SPDX-License-Identifier: GPL-3.0-or-later
// The Image Manager on a resource file of test bitmaps: the first view, empty categories,
// animations and their frame rows, the export, and decoding that touches the file only when a
// row's picture is needed.

#include "editor/ui/images/ImageManager.h"

#include "common/ByteReader.h"
#include "editor/core/BodyCheck.h"
#include "editor/ui/TabbedListBox.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QSignalSpy>
#include <filesystem>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// An Image Manager shown on a ManagerWorld, with short ways to read and work it. The world is only
// referred to and must outlive this object. `form` stands last because its callback writes to
// `animateSettings`: the vector is built before the form and destroyed after it.
struct Form {
    ManagerWorld& world;
    std::vector<bool> animateSettings;
    ImageManager form;

    // `animateOn` is the Animate setting the form starts with. Each change the form reports is
    // appended to `animateSettings`, so a test sees how often it was told as well as what.
    explicit Form(ManagerWorld& w, bool animateOn = true)
        : world(w), form(ImageManagerSetup{{&w.resources, &w.data, &w.palette, &w.dialogs},
                                           animateOn,
                                           [this](bool on) { animateSettings.push_back(on); }}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    TabbedListBox* List() { return Child<TabbedListBox>(&form, "textureList"); }
    QString Row(int i) { return List()->item(i)->text(); }
    void Select(int row) { List()->setCurrentRow(row); }
    // The number in a radio button's name is the category's number, so the category constants can
    // be passed as they are. The click goes through the button and so through the same path as a
    // user's choice.
    void ShowCategory(int item) {
        Child<QGroupBox>(&form, "grpShow")
            ->findChild<QRadioButton*>(QStringLiteral("grpShowItem%1").arg(item))
            ->click();
    }
    // Brought to one pixel form through ManagerWorld::Rgb, since images of different formats would
    // not compare as equal pixels.
    QImage Shown() { return ManagerWorld::Rgb(form.ShownPicture().toImage()); }
    // Save, Replace, Show frames, Hide frames, Animate.
    std::vector<bool> Buttons() {
        // The order of the names is the order of the flags in PictureButtons, NoButtons and the
        // lists written out in the tests; a button added here changes them all.
        std::vector<bool> states;
        for (const char* name : {"BtnSave", "BtnReplace", "btnExpand", "btnContract"}) {
            states.push_back(Child<QPushButton>(&form, name)->isEnabled());
        }
        states.push_back(Child<QCheckBox>(&form, "chkAnimate")->isEnabled());
        return states;
    }
};

// What a row with one picture of its own allows, be it a single bitmap or one frame of an expanded
// animation: saving and replacing, but nothing to expand, collapse or animate.
const std::vector<bool> PictureButtons{true, true, false, false, false};
const std::vector<bool> NoButtons{false, false, false, false, false};

} // namespace

// Each test makes a fresh world and a fresh form. Ticks are mostly given by calling
// FrameTimerTimer() directly, so a test knows which frame to expect without waiting.
class ImageManagerTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnItemsWithTheFirstRowShown() {
        ManagerWorld world;
        Form f(world);
        QCOMPARE(f.form.objectName(), QStringLiteral("imageManager"));
        QVERIFY(Child<QRadioButton>(&f.form, "grpShowItem0")->isChecked());
        QCOMPARE(f.List()->count(), 3);
        QCOMPARE(f.List()->currentRow(), 0);
        // The cells are description, size and name, then the marks for transparent, see-through,
        // animated and replaced. A row without marks therefore ends in four tabs.
        QCOMPARE(f.Row(0), QStringLiteral("Blue key\t4 x 3\tkey\t\t\t\t"));
        // One row for the two bitmaps of one name and frame byte: the later one.
        QCOMPARE(f.Row(1), QStringLiteral("Duplicate\t3 x 3\tdup\t\t\t\t"));
        QCOMPARE(f.Shown(), world.Decoded(world.Named("key")));
        QCOMPARE(f.Buttons(), PictureButtons);
        QVERIFY(world.dialogs.boxes.empty());
    }

    // The way back to a filled category is part of the test: the buttons must come on again, which
    // shows that the empty view left nothing switched off for good.
    void anEmptyCategoryDisablesEverythingButTheList() {
        ManagerWorld world;
        Form f(world);
        f.ShowCategory(CockpitCategory);
        QCOMPARE(f.List()->count(), 0);
        QVERIFY(f.form.ShownPicture().isNull());
        QCOMPARE(f.Buttons(), NoButtons);
        // A timer left running would go on ticking with no row to show.
        QVERIFY(!Child<QTimer>(&f.form, "FrameTimer")->isActive());
        f.ShowCategory(ItemsCategory);
        QCOMPARE(f.Buttons(), PictureButtons);
    }

    void anAnimationCyclesItsFramesEvery100Milliseconds() {
        ManagerWorld world;
        Form f(world);
        f.Select(2);
        QCOMPARE(f.Row(2), QStringLiteral("Energy boost\t2 x 2\tboost\t\t\tA\t"));
        // The main row of an animation stands for several pictures, so it can be neither saved nor
        // replaced; only showing its frames and the Animate box are on.
        QCOMPARE(f.Buttons(), (std::vector<bool>{false, false, true, false, true}));
        const std::vector<QImage> frames{world.Decoded(world.Named("boost", 64)),
                                         world.Decoded(world.Named("boost", 65)),
                                         world.Decoded(world.Named("boost", 66))};
        // The first frame is there at once, before any tick.
        QCOMPARE(f.Shown(), frames[0]);
        auto* timer = Child<QTimer>(&f.form, "FrameTimer");
        QCOMPARE(timer->interval(), 100);
        QVERIFY(timer->isActive());
        // The selection shows frame 0, so the first tick gives 1; after frame 2 it wraps round to
        // 0. The real timer runs too: a wait added inside this loop would let it tick in between
        // and shift the frames.
        for (int tick : {1, 2, 0, 1}) {
            f.form.FrameTimerTimer();
            QCOMPARE(f.Shown(), frames[std::size_t(tick)]);
        }
        // The real timer moves on by itself.
        QTRY_VERIFY_WITH_TIMEOUT(f.Shown() != frames[1], 10000);

        // Animate off: the frame shown stays, and the setting goes to the main window.
        Child<QCheckBox>(&f.form, "chkAnimate")->click();
        QCOMPARE(f.animateSettings, std::vector<bool>{false});
        // Taken after the click, because the real timer may have moved on to any frame by then.
        // The tick that follows must leave it as it is.
        const QImage still = f.Shown();
        f.form.FrameTimerTimer();
        QCOMPARE(f.Shown(), still);
    }

    // The category has two rows, an animated door of 30 frames and a plain wall. Expanded it has 2
    // + 30 = 32, with the wall moved from row 1 to row 31; collapsed, the wall must be back at row
    // 1.
    void expandingInsertsFrameRowsAndCollapsingRemovesExactlyThem() {
        ManagerWorld world;
        Form f(world);
        f.ShowCategory(WallsCategory);
        QCOMPARE(f.List()->count(), 2);
        Child<QPushButton>(&f.form, "btnExpand")->click();
        QCOMPARE(f.List()->count(), 32);
        for (int i = 1; i <= 30; ++i) {
            // A frame row carries its number, counted from 1, and its marks, but leaves the size
            // and name cells empty.
            QCOMPARE(f.Row(i), QStringLiteral("  Frame %1\t\t\tT\t\t\t").arg(i));
        }
        QCOMPARE(f.Row(31), QStringLiteral("Wall\t8 x 8\twall\t\t\t\t"));
        QCOMPARE(f.List()->currentRow(), 0);
        // Show frames gives way to Hide frames, while the main row stays selected and can still be
        // animated.
        QCOMPARE(f.Buttons(), (std::vector<bool>{false, false, false, true, true}));

        // More than 26 frames are all there, and the last one shows in turn.
        for (int i = 0; i < 29; ++i) {
            f.form.FrameTimerTimer();
        }
        QCOMPARE(f.Shown(), world.Decoded(world.Named("door", FrameFirst + 29)));

        // A double click on the expanded main row collapses it.
        QListWidget* list = f.List();
        // visualItemRect() counts from the viewport, so the events below go to the viewport and
        // not to the list itself.
        const QPoint at = list->visualItemRect(list->item(0)).center();
        // As a real double click arrives: a press, then the double-click event.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(list->count(), 2);
        QCOMPARE(f.Row(1), QStringLiteral("Wall\t8 x 8\twall\t\t\t\t"));
        QCOMPARE(f.Buttons(), (std::vector<bool>{false, false, true, false, true}));
    }

    void aFrameRowShowsAndExportsItsFrame() {
        ManagerWorld world;
        Form f(world);
        f.ShowCategory(WallsCategory);
        Child<QPushButton>(&f.form, "btnExpand")->click();
        // Row 0 is the door itself and its frames start at row 1, so row 3 is the third frame,
        // FrameFirst + 2.
        f.Select(3);
        const TTexture& third = world.Named("door", FrameFirst + 2);
        QCOMPARE(f.Shown(), world.Decoded(third));
        QCOMPARE(f.Buttons(), PictureButtons);
        // A tick must not move a row that stands for one frame.
        f.form.FrameTimerTimer();
        QCOMPARE(f.Shown(), world.Decoded(third));

        // The chosen name without an extension gets ".bmp".
        const std::string chosen = world.dir.File("frame3");
        // The answer has to be queued before the click, since the save asks for its file name
        // during the click.
        world.dialogs.files.push_back(chosen);
        Child<QPushButton>(&f.form, "BtnSave")->click();
        QCOMPARE(world.dialogs.fileDialogs.size(), std::size_t(1));
        const FileDialogRequest& request = world.dialogs.fileDialogs[0];
        QCOMPARE(request.kind, FileDialogKind::Save);
        QCOMPARE(request.title, std::string("Save bitmap"));
        QCOMPARE(request.filter, std::string("Bitmap (*.bmp)|*.bmp|PNG picture (*.png)|*.png"));
        // The proposed name is the bitmap's name alone, without the number of the frame.
        QCOMPARE(request.fileName, std::string("door.bmp"));
        QVERIFY(request.overwritePrompt && request.pathMustExist);
        const std::string byCore = world.dir.File("core.bmp");
        // The same bitmap written by the core directly, without the window; the two files must
        // agree byte for byte.
        SaveTextureBMP(world.resources.PigFile(), world.resources.DataAreaStart, byCore, third,
                       world.palette.Colors, {});
        QCOMPARE(testing::ReadFile(chosen + ".bmp"), testing::ReadFile(byCore));
    }

    void aCancelledExportWritesNothing() {
        ManagerWorld world;
        Form f(world);
        // nullopt is the answer of a cancelled file dialog.
        world.dialogs.files.push_back(std::nullopt);
        Child<QPushButton>(&f.form, "BtnSave")->click();
        // The one entry is what the world itself put into its folder; an export would make it two.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(world.dir.File("")),
                               std::filesystem::directory_iterator()),
                 1);
    }

    // What the load's check found for a body past the end of the file: its row carries the mark,
    // and stepping on it says why in the read-out, without a box; Replace... can mend it.
    void aDamagedRowIsMarkedAndSaysSoWithoutABox() {
        ManagerWorld world;
        TTexture& wall = world.Named("wall");
        // The offset, 1048576, lies far behind the small test file's end. It and the damage mark
        // are set by hand before the form is built, so that the rows are made from them.
        wall.Header.Offset = 1 << 20;
        wall.Damage = BodyDamage::PastEnd;
        Form f(world);
        f.ShowCategory(4);
        QCOMPARE(f.Row(1), QStringLiteral("Wall\t8 x 8\twall\t\t\t\tdamaged"));
        // Stepping on the row twice shows that coming back to it raises no box either.
        for (int i = 0; i < 2; ++i) {
            f.Select(0);
            f.Select(1);
        }
        QVERIFY(world.dialogs.boxes.empty());
        QVERIFY(f.form.ShownPicture().isNull());
        QCOMPARE(Child<QLabel>(&f.form, "lblPixel")->text().toStdString(),
                 "Bitmap wall cannot be read: its body runs past the end of " + world.pig);
        QVERIFY(Child<QPushButton>(&f.form, "BtnReplace")->isEnabled());
        testing::SaveScreenshot(&f.form, QStringLiteral("image-manager-damaged-row"));
        // A row that can be read clears the message, so it does not stay beside another picture.
        f.Select(0);
        QVERIFY(Child<QLabel>(&f.form, "lblPixel")->text().isEmpty());
    }

    void selectingTheSameRowAgainDoesNotDecodeAgain() {
        ManagerWorld world;
        Form f(world);
        const QImage first = f.Shown();
        // Without an open file a new decode would end in an error box, so an empty list of boxes
        // below proves that the picture was kept and not read again.
        world.resources.OpenFile.reset(); // the set holds no file to read from
        QListWidget* list = f.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        f.form.TextureListClick();
        QVERIFY(world.dialogs.boxes.empty());
        QCOMPARE(f.Shown(), first);
        // Another row needs the file, which is gone: the command ends with the error box.
        f.Select(1);
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(world.dialogs.boxes[0],
                 (BoxRequest{"Quorvel",
                             world.resources.MainPIG +
                                 ": File not found.\rNo file or folder has that name (any more).",
                             BoxIcon::Stop}));
        // The old picture must not stay beside a row it does not belong to, and nothing may be
        // saved or replaced from it.
        QVERIFY(f.form.ShownPicture().isNull());
        QCOMPARE(f.Buttons(), NoButtons);
    }

    void aPictureLargerThanTheAreaIsShownScaledAndSavedFullSize() {
        ManagerWorld world({WidePicture("wide")});
        Form f(world);
        auto* scaled = Child<QLabel>(&f.form, "lblScaled");
        QVERIFY(!scaled->isVisible());
        QCOMPARE(f.Shown().size(), QSize(4, 3));

        f.ShowCategory(FloorsCategory);
        // The Size column keeps the true size.
        QCOMPARE(f.Row(0), QStringLiteral("Wide picture\t640 x 112\twide\t\t\t\t"));
        const TTexture& wide = world.Named("wide", FrameWide);
        const QImage full = world.Decoded(wide);
        QCOMPARE(full.size(), QSize(640, 112));
        // Exactly half of 640 x 112, so ignoring the aspect ratio does not distort it. The smooth
        // method has to match the form's, or single pixels would differ.
        QCOMPARE(f.Shown(), ManagerWorld::Rgb(full.scaled(320, 56, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)));
        QVERIFY(scaled->isVisible());
        QCOMPARE(scaled->text(), QStringLiteral("Shown scaled to fit"));
        QCOMPARE(f.Buttons(), PictureButtons);

        const std::string chosen = world.dir.File("wide.bmp");
        world.dialogs.files.push_back(chosen);
        Child<QPushButton>(&f.form, "BtnSave")->click();
        const std::vector<std::uint8_t> bmp = testing::ReadFile(chosen);
        // The height field ends with byte 25, so a file of more than 26 bytes holds both fields
        // read below.
        QVERIFY(bmp.size() > 26);
        // In a BMP file the width stands at byte 18 and the height at byte 22, four bytes each.
        // They must be the true size and not the 320 x 56 on the screen.
        QCOMPARE(quorvel::ByteReader(std::span(bmp).subspan(18, 4)).I32(), 640);
        QCOMPARE(quorvel::ByteReader(std::span(bmp).subspan(22, 4)).I32(), 112);
        const std::string byCore = world.dir.File("core.bmp");
        SaveTextureBMP(world.resources.PigFile(), world.resources.DataAreaStart, byCore, wide,
                       world.palette.Colors, {});
        QCOMPARE(bmp, testing::ReadFile(byCore));

        // A picture that fits is shown as it is, and the label goes.
        f.ShowCategory(WallsCategory);
        f.Select(1);
        QCOMPARE(f.Shown(), world.Decoded(world.Named("wall")));
        QVERIFY(!scaled->isVisible());
        QVERIFY(world.dialogs.messages.empty() && world.dialogs.boxes.empty());
    }

    void replacingAHighResolutionPictureIsRefusedBeforeAnyFileDialog() {
        ManagerWorld world({WidePicture("wide")});
        Form f(world);
        f.ShowCategory(FloorsCategory);
        // A copy and not a reference, as a reference would show a changed entry as its own old
        // state.
        const TTexture before = world.Named("wide", FrameWide);
        Child<QPushButton>(&f.form, "BtnReplace")->click();
        QCOMPARE(world.dialogs.messages,
                 (std::vector<MessageRequest>{{"Bitmap wide is a high-resolution picture (640 x "
                                               "112), which this version cannot replace",
                                               MsgType::Error,
                                               {MsgButton::OK},
                                               0}}));
        QVERIFY(world.dialogs.fileDialogs.empty());
        const TTexture& after = world.Named("wide", FrameWide);
        QVERIFY(after.Header == before.Header && !after.ReplacementData);
        QCOMPARE(after.Width, before.Width);
        QVERIFY(!world.resources.ResourcesChanged);
        QCOMPARE(f.Row(0), QStringLiteral("Wide picture\t640 x 112\twide\t\t\t\t"));
        QVERIFY(Child<QLabel>(&f.form, "lblScaled")->isVisible());
    }

    void aDecodingFaultShowsThroughShowMsg() {
        ManagerWorld world;
        Form f(world);
        f.ShowCategory(EffectsCategory);
        // Nothing is selected by hand: showing the category selects its first row, and decoding
        // that one raises the box.
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(world.dialogs.boxes[0], ShowMsgBox("Error reading compressed bitmap!"));
        // The picture shows as far as it was decoded.
        QVERIFY(!f.form.ShownPicture().isNull());
    }
};

// Returns the number of failed tests; the caller must already have made the QApplication.
int RunImageManagerTest(int argc, char** argv) {
    ImageManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImageManagerTest.moc"

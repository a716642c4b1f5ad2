// What the Image Manager's picture area and the Imported bitmap dialog's preview show: the buttons
// of the new row while its fault is reported, the zoom and its scrolling, the pixel under the
// mouse in the status line, and the checkerboard where a cut-out reaches past the picture's edge.
// The zoomed picture and the checkerboard go to the build folder's screenshots/.

#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/images/ZoomedPicture.h"
#include "picture/FitPicture.h"
#include "picture/PastEdge.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Scripted dialogs that run `atBox` when a message box goes up, before it is answered.
struct BoxWatchingDialogs : ScriptedDialogs {
    std::function<void()> atBox;
    void MessageBox(const BoxRequest& request) override {
        if (atBox) {
            atBox();
        }
        ScriptedDialogs::MessageBox(request);
    }
};

// Save, Replace, Show frames, Hide frames, Animate.
std::vector<bool> Buttons(QWidget* form) {
    std::vector<bool> states;
    for (const char* name : {"BtnSave", "BtnReplace", "btnExpand", "btnContract"}) {
        states.push_back(Child<QPushButton>(form, name)->isEnabled());
    }
    states.push_back(Child<QCheckBox>(form, "chkAnimate")->isEnabled());
    return states;
}

const std::vector<bool> PictureButtons{true, true, false, false, false};
const std::vector<bool> AnimationButtons{false, false, true, false, true};

struct ZoomForm {
    ManagerWorld& world;
    std::vector<std::int32_t> zoomSettings;
    QStringList status;
    ImageManager form;

    ZoomForm(ManagerWorld& w, std::int32_t zoom)
        : world(w), form(ImageManagerSetup{{&w.resources, &w.data, &w.palette, &w.dialogs},
                                           true,
                                           {},
                                           zoom,
                                           [this](std::int32_t z) { zoomSettings.push_back(z); },
                                           [this](const std::string& text) {
                                               status << QString::fromStdString(text);
                                           }}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    ZoomedPicture* Picture() { return Child<ZoomedPicture>(&form, "picture"); }
    QScrollArea* Scroll() { return Child<QScrollArea>(&form, "pictureScroll"); }
    QComboBox* Zoom() { return Child<QComboBox>(&form, "cbZoom"); }
    void ChooseZoom(int zoom) {
        Zoom()->setCurrentIndex(zoom - 1);
        QApplication::processEvents();
    }
    void Show(int category, int row) {
        Child<QRadioButton>(&form, QStringLiteral("grpShowItem%1").arg(category).toLatin1())
            ->click();
        Child<TabbedListBox>(&form, "textureList")->setCurrentRow(row);
        QApplication::processEvents();
    }
    // What the picture area draws where its layout puts the picture.
    QImage Drawn() {
        const PictureLayout layout = Picture()->Layout();
        return ManagerWorld::Rgb(Picture()->grab().toImage().copy(
            layout.Left, layout.Top, layout.Shown.Width, layout.Shown.Height));
    }
    // The mouse over point `p` of the scroll area's visible part.
    void MouseAt(QPoint p) {
        QTest::mouseMove(Picture(), Picture()->mapFrom(Scroll()->viewport(), p));
    }
    void MouseLeaves() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Picture(), &leave);
    }
};

QImage Zoomed(const QImage& image, int zoom) {
    return image.scaled(image.width() * zoom, image.height() * zoom, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

int IndexAt(ManagerWorld& world, const TTexture& texture, int x, int y) {
    return DibToImage(BuildTextureDIB(world.resources.PigFile(), world.resources.DataAreaStart,
                                      texture, world.palette.Colors, {}))
        .pixelIndex(x, y);
}

void Type(QSpinBox* spin, int value) {
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(value));
}

} // namespace

class PictureViewTest : public QObject {
    Q_OBJECT
private slots:
    // The broken body of Effects is a plain picture: while its fault is reported, the buttons are
    // already those of a picture, not those of the animation shown before, and the animation's
    // picture is gone.
    void theButtonsShowTheNewRowWhileItsFaultIsReported() {
        ManagerWorld world;
        BoxWatchingDialogs dialogs;
        ImageManager form(
            ImageManagerSetup{{&world.resources, &world.data, &world.palette, &dialogs}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Child<TabbedListBox>(&form, "textureList")->setCurrentRow(2); // Energy boost
        QCOMPARE(Buttons(&form), AnimationButtons);

        std::vector<std::vector<bool>> atBox;
        std::vector<bool> pictureAtBox;
        dialogs.atBox = [&] {
            atBox.push_back(Buttons(&form));
            pictureAtBox.push_back(!form.ShownPicture().isNull());
        };
        Child<QRadioButton>(&form, "grpShowItem6")->click();
        QCOMPARE(dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(atBox, (std::vector<std::vector<bool>>{PictureButtons}));
        QCOMPARE(pictureAtBox, std::vector<bool>{false});
        QCOMPARE(Buttons(&form), PictureButtons);
    }

    // Each zoom draws every pixel as a square of that many screen pixels, nothing smoothed, in
    // the middle of the area; the choice goes to the settings and comes back from them.
    void theZoomDrawsEveryPixelAsASquare() {
        ManagerWorld world;
        ZoomForm f(world, 3);
        QCOMPARE(f.Zoom()->currentText(), QString::fromUtf8("3\u00d7"));
        QCOMPARE(f.Zoom()->count(), 4);
        f.Show(WallsCategory, 1);
        const QImage wall = world.Decoded(world.Named("wall"));
        QCOMPARE(f.Drawn(), Zoomed(wall, 3));
        for (int zoom : {4, 2, 1}) {
            f.ChooseZoom(zoom);
            QCOMPARE(f.form.Zoom(), zoom);
            QCOMPARE(f.Picture()->Layout(), LayOutPicture(8, 8, zoom, 320, 200));
            QCOMPARE(f.Drawn(), Zoomed(wall, zoom));
            // What 1x shows stays the picture itself.
            QCOMPARE(ManagerWorld::Rgb(f.form.ShownPicture().toImage()), wall);
        }
        QCOMPARE(f.zoomSettings, (std::vector<std::int32_t>{4, 2, 1}));
        // A row chosen later keeps the zoom.
        f.ChooseZoom(4);
        f.Show(ItemsCategory, 0);
        QCOMPARE(f.Drawn(), Zoomed(world.Decoded(world.Named("key")), 4));
        QVERIFY(!f.Scroll()->horizontalScrollBar()->isVisible());
    }

    // A 640-wide picture fits the area at 1x, scaled; zoomed it is shown pixel for pixel at its
    // full size and the area scrolls over it.
    void aZoomedPictureLargerThanTheAreaScrolls() {
        ManagerWorld world({WidePicture("wide")});
        ZoomForm f(world, 1);
        f.Show(FloorsCategory, 0);
        auto* scaled = Child<QLabel>(&f.form, "lblScaled");
        QVERIFY(scaled->isVisible());
        QCOMPARE(f.Picture()->Layout().Shown, (ShownSize{320, 56, true}));
        QVERIFY(!f.Scroll()->horizontalScrollBar()->isVisible());

        f.ChooseZoom(2);
        QVERIFY(!scaled->isVisible());
        const QImage wide = world.Decoded(world.Named("wide", FrameWide));
        QCOMPARE(f.Picture()->size(), QSize(1280, 224));
        QCOMPARE(f.Drawn(), Zoomed(wide, 2));
        QVERIFY(f.Scroll()->horizontalScrollBar()->isVisible());
        QVERIFY(f.Scroll()->verticalScrollBar()->isVisible());
        f.ChooseZoom(1);
        QVERIFY(scaled->isVisible());
        QVERIFY(!f.Scroll()->horizontalScrollBar()->isVisible());
    }

    // The status line names the pixel under the mouse and its palette index, wherever the area
    // is scrolled, and is cleared when the mouse leaves the picture or the window closes.
    void theStatusLineNamesThePixelUnderTheMouse() {
        ManagerWorld world({WidePicture("wide")});
        ZoomForm f(world, 1);
        const TTexture& key = world.Named("key");
        f.Show(ItemsCategory, 0); // 4 x 3, at 158, 98 of the area
        f.MouseAt({161, 100});
        QCOMPARE(f.status.value(f.status.size() - 1),
                 QStringLiteral("x 3, y 2: index %1").arg(IndexAt(world, key, 3, 2)));
        f.MouseAt({162, 100}); // just right of it
        QCOMPARE(f.status.value(f.status.size() - 1), QString());
        f.ChooseZoom(4); // 16 x 12 at 152, 94: the mouse is over pixel 2, 1 now
        QCOMPARE(f.status.value(f.status.size() - 1),
                 QStringLiteral("x 2, y 1: index %1").arg(IndexAt(world, key, 2, 1)));
        f.MouseLeaves();
        QCOMPARE(f.status.value(f.status.size() - 1), QString());

        // 640 x 112 at 4x, scrolled to its right end.
        const TTexture& wide = world.Named("wide", FrameWide);
        f.Show(FloorsCategory, 0);
        QScrollBar* across = f.Scroll()->horizontalScrollBar();
        across->setValue(across->maximum());
        const QPoint right(f.Scroll()->viewport()->width() - 1, 10);
        f.MouseAt(right);
        const int x = (across->value() + right.x()) / 4;
        QCOMPARE(x, 639);
        QCOMPARE(f.status.value(f.status.size() - 1),
                 QStringLiteral("x 639, y 2: index %1").arg(IndexAt(world, wide, 639, 2)));
        f.status.clear();
        f.form.reject();
        QCOMPARE(f.status, QStringList{QString()});
    }

    // A cut-out past the picture's right and bottom edges: the checkerboard there and the
    // sentence that says what happens to it; OK still makes it the transparent index.
    void aCutOutPastTheEdgeShowsACheckerboard() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("picture.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 100, 90));
        const TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette.Colors, world.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* sentence = Child<QLabel>(&dialog, "lblPastEdge");
        QVERIFY(!sentence->isVisible());

        Child<QPushButton>(&dialog, "stretchBtn")->click();
        Type(Child<QSpinBox>(&dialog, "xOfsSpin"), 50);
        Type(Child<QSpinBox>(&dialog, "yOfsSpin"), 40);
        QVERIFY(sentence->isVisible());
        QCOMPARE(sentence->text(),
                 QStringLiteral("The part outside the picture becomes transparent."));
        QVERIFY2(ClippedTexts(&dialog).isEmpty(), qPrintable(ClippedTexts(&dialog).join(", ")));
        for (const char* below : {"btnOk", "btnCancel", "oldBitmapSize"}) {
            QVERIFY2(!sentence->geometry().intersects(Child<QWidget>(&dialog, below)->geometry()),
                     below);
        }
        SaveScreenshot(&dialog, QStringLiteral("imported-bitmap-dialog-past-edge"));

        // The cut-out is 64 x 64 at 128, 68 of the preview; the picture covers its 50 x 50 top
        // left part.
        const QImage preview = dialog.PreviewImage();
        const auto picture = ReadBmpPicture(testing::ReadFile(bmp));
        QCOMPARE(preview.copy(128, 68, 50, 50), RgbPictureToImage(*picture).copy(50, 40, 50, 50));
        int checked = 0;
        for (int y = 68; y < 132; ++y) {
            for (int x = 128; x < 192; ++x) {
                if (x < 178 && y < 118) {
                    continue;
                }
                const QRgb expected =
                    CheckerLight(x, y) ? qRgb(255, 255, 255) : qRgb(192, 192, 192);
                QCOMPARE(preview.pixel(x, y), expected);
                ++checked;
            }
        }
        QCOMPARE(checked, 64 * 64 - 50 * 50);

        Child<QPushButton>(&dialog, "btnOk")->click();
        const std::optional<Dib>& imported = dialog.ImportedDIB();
        QVERIFY(imported);
        for (const QPoint p : {QPoint(50, 0), QPoint(63, 63), QPoint(0, 50)}) {
            QCOMPARE(int(imported->Pixels[DIBPixelOffset(imported->Header, p.x(), p.y())]), 255);
        }
    }

    void aCutOutInsideThePictureHasNoCheckerboard() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("picture.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 100, 90));
        const TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette.Colors, world.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* sentence = Child<QLabel>(&dialog, "lblPastEdge");
        Child<QPushButton>(&dialog, "stretchBtn")->click();
        Type(Child<QSpinBox>(&dialog, "xOfsSpin"), 36);
        Type(Child<QSpinBox>(&dialog, "yOfsSpin"), 26); // touching both edges
        QVERIFY(!sentence->isVisible());
        Type(Child<QSpinBox>(&dialog, "yOfsSpin"), 27);
        QVERIFY(sentence->isVisible());
        // Stretched, the whole picture is used: nothing lies past an edge.
        Child<QPushButton>(&dialog, "stretchBtn")->click();
        QVERIFY(!sentence->isVisible());
        const QImage preview = dialog.PreviewImage();
        const QImage fitted = RgbPictureToImage(
            FitPicture(*ReadBmpPicture(testing::ReadFile(bmp)), {64, 64, true, 0, 0}));
        QCOMPARE(preview.copy(128, 68, 64, 64), fitted);
    }

    // The bundled sample at 4x, for a person to look at.
    void screenshotOfTheZoomedPicture() {
        const std::string sampleDir = QUORVEL_SAMPLE_DIR;
        ProgramData data = ReadProgramData(sampleDir + "/quorvel.dat");
        const PaletteInUse palette = DataFilePalette(data, sampleDir + "/quorvel.dat");
        ResourceSet resources;
        ScriptedDialogs dialogs;
        QVERIFY(LoadPIG(resources, sampleDir + "/sample.pig"));
        ImageManager form(ImageManagerSetup{{&resources, &data, &palette, &dialogs}, true, {}, 4});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.ShownPicture().isNull());
        SaveScreenshot(&form, QStringLiteral("image-manager-zoom-4x"));
        QVERIFY2(ClippedTexts(&form).isEmpty(), qPrintable(ClippedTexts(&form).join(", ")));
        QVERIFY(dialogs.boxes.empty());
    }
};

int RunPictureViewTest(int argc, char** argv) {
    PictureViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PictureViewTest.moc"

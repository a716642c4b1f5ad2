// SPDX-License-Identifier: GPL-3.0-or-later
// What the Image Manager's picture area and the Imported bitmap dialog's preview show: the buttons
// of the new row while its fault is reported, the zoom and its scrolling, the transparent and
// see-through pixels' patterns, the read-out of the pixel under the mouse, and the checkerboard
// where a cut-out reaches past the picture's edge. The zoomed picture, the patterns and the
// checkerboard go to the build folder's screenshots/.

#include "editor/ui/TabbedListBox.h"
#include "editor/ui/images/ImageManager.h"
#include "editor/ui/images/ImportDialog.h"
#include "editor/ui/images/ZoomedPicture.h"
#include "picture/FitPicture.h"
#include "picture/PastEdge.h"
#include "picture/PixelMarks.h"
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
    ImageManager form;

    ZoomForm(ManagerWorld& w, std::int32_t zoom)
        : world(w), form(ImageManagerSetup{{&w.resources, &w.data, &w.palette, &w.dialogs},
                                           true,
                                           {},
                                           zoom,
                                           [this](std::int32_t z) { zoomSettings.push_back(z); }}) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    ZoomedPicture* Picture() { return Child<ZoomedPicture>(&form, "picture"); }
    QString Readout() { return Child<QLabel>(&form, "lblPixel")->text(); }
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

QImage IndexedOf(ManagerWorld& world, const TTexture& texture) {
    return DibToImage(BuildTextureDIB(world.resources.PigFile(), world.resources.DataAreaStart,
                                      texture, world.palette.Colors, {}));
}

// The read-out of pixel (x, y) of `texture`, as the window gives it.
QString ReadoutOf(ManagerWorld& world, const TTexture& texture, int x, int y) {
    const QImage indexed = IndexedOf(world, texture);
    const int index = indexed.pixelIndex(x, y);
    const QRgb colour = indexed.color(index);
    const QString meaning = index == 255   ? QStringLiteral("\ntransparent")
                            : index == 254 ? QStringLiteral("\nsee-through")
                                           : QString();
    return QStringLiteral("x %1, y %2\nindex %3\nred %4\ngreen %5\nblue %6")
               .arg(x)
               .arg(y)
               .arg(index)
               .arg(qRed(colour))
               .arg(qGreen(colour))
               .arg(qBlue(colour)) +
           meaning;
}

QRgb ToQRgb(const RgbQuad& c) {
    return qRgb(c.red, c.green, c.blue);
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

    // At every zoom the checkerboard is drawn exactly where the stored index is 255 and the
    // hatching exactly where it is 254, laid out in screen pixels: the same squares and stripes
    // whatever the zoom.
    void transparentAndSeeThroughPixelsShowTheirPatterns() {
        ManagerWorld world({MarkedPicture("marks")});
        ZoomForm f(world, 1);
        f.Show(OtherCategory, 0);
        const QImage indexed = IndexedOf(world, world.Named("marks"));
        for (int zoom : {1, 2, 3, 4}) {
            f.ChooseZoom(zoom);
            const QImage drawn = f.Drawn();
            QCOMPARE(drawn.size(), indexed.size() * zoom);
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const int index = indexed.pixelIndex(x / zoom, y / zoom);
                    const PixelMark mark = MarkOfIndex(static_cast<std::uint8_t>(index));
                    const QRgb expected = mark == PixelMark::None
                                              ? indexed.color(index) | 0xFF000000u
                                              : ToQRgb(MarkColour(mark, x, y));
                    if (drawn.pixel(x, y) != expected) {
                        QFAIL(qPrintable(QStringLiteral("zoom %1, screen pixel %2, %3, index %4")
                                             .arg(zoom)
                                             .arg(x)
                                             .arg(y)
                                             .arg(index)));
                    }
                }
            }
            SaveScreenshot(f.Picture(), QStringLiteral("image-manager-marks-%1x").arg(zoom));
        }
        // What 1x shows is marked as well: index 255 is never its own palette colour.
        f.ChooseZoom(1);
        const QImage fitted = ManagerWorld::Rgb(f.form.ShownPicture().toImage());
        QCOMPARE(fitted.pixel(0, 0), ToQRgb(CheckerLightColor));
        QCOMPARE(fitted.pixel(6, 0), ToQRgb(MarkColour(PixelMark::SeeThrough, 6, 0)));
    }

    // The read-out beside the picture gives the pixel under the mouse, its palette index, red,
    // green and blue, and what the game's special indices mean, wherever the area is scrolled;
    // it is emptied when the mouse leaves the picture.
    void theReadOutNamesThePixelUnderTheMouse() {
        ManagerWorld world({WidePicture("wide"), MarkedPicture("marks")});
        ZoomForm f(world, 1);
        auto* readout = Child<QLabel>(&f.form, "lblPixel");
        // Below the picture area, inside the panel.
        QVERIFY(readout->geometry().top() >
                Child<QWidget>(&f.form, "pictureArea")->geometry().bottom());
        QVERIFY(
            f.form.rect().contains(QRect(readout->mapTo(&f.form, QPoint(0, 0)), readout->size())));
        QCOMPARE(f.Readout(), QString());

        const TTexture& key = world.Named("key");
        f.Show(ItemsCategory, 0); // 4 x 3, at 158, 98 of the area
        f.MouseAt({161, 100});
        QCOMPARE(f.Readout(), ReadoutOf(world, key, 3, 2));
        f.MouseAt({162, 100}); // just right of it
        QCOMPARE(f.Readout(), QString());
        f.ChooseZoom(4); // 16 x 12 at 152, 94: the mouse is over pixel 2, 1 now
        QCOMPARE(f.Readout(), ReadoutOf(world, key, 2, 1));
        f.MouseLeaves();
        QCOMPARE(f.Readout(), QString());

        // 16 x 8 at 4x: 64 x 32 at 128, 84.
        const TTexture& marks = world.Named("marks");
        f.Show(OtherCategory, 0);
        f.MouseAt({128 + 4 * 2, 84 + 4 * 5});
        const RgbQuad& entry255 = world.palette.Colors[255];
        QCOMPARE(f.Readout(), QStringLiteral("x 2, y 5\nindex 255\nred %1\ngreen %2\nblue "
                                             "%3\ntransparent")
                                  .arg(entry255.red)
                                  .arg(entry255.green)
                                  .arg(entry255.blue));
        f.MouseAt({128 + 4 * 7, 84 + 4 * 1});
        QCOMPARE(f.Readout(), ReadoutOf(world, marks, 7, 1));
        QVERIFY(f.Readout().endsWith(QStringLiteral("\nsee-through")));
        SaveScreenshot(&f.form, QStringLiteral("image-manager-readout"));
        QVERIFY2(ClippedTexts(&f.form).isEmpty(), qPrintable(ClippedTexts(&f.form).join(", ")));

        // 640 x 112 at 4x, scrolled to its right end.
        const TTexture& wide = world.Named("wide", FrameWide);
        f.Show(FloorsCategory, 0);
        QScrollBar* across = f.Scroll()->horizontalScrollBar();
        across->setValue(across->maximum());
        const QPoint right(f.Scroll()->viewport()->width() - 1, 10);
        f.MouseAt(right);
        const int x = (across->value() + right.x()) / 4;
        QCOMPARE(x, 639);
        QCOMPARE(f.Readout(), ReadoutOf(world, wide, 639, 2));
    }

    // A cut-out past the picture's right and bottom edges: the checkerboard there and the
    // sentence that says what happens to it; OK still makes it the transparent index.
    void aCutOutPastTheEdgeShowsACheckerboard() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("picture.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 100, 90));
        const TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette, world.dialogs);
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
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette, world.dialogs);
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

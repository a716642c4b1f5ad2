// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a bitmap: the Imported bitmap dialog's fields and preview, the replacement shown in
// the Image Manager, the sizes the resource file cannot hold, Cancel, and the replaced bitmap
// read back from a saved resource file.

#include "editor/ui/images/ImportDialog.h"

#include "editor/ui/MainWindow.h"
#include "editor/ui/TabbedListBox.h"
#include "editor/ui/Workspace.h"
#include "editor/ui/images/ImageManager.h"
#include "picture/AlphaMapping.h"
#include "picture/FitPicture.h"
#include "picture/PastEdge.h"
#include "tests/editor/ui/MainWindowOnFiles.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/WhenModal.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <filesystem>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// Types into the line edit within the spin box, key by key, so that the field's own checks see
// each character. The old text is selected first and is replaced by the first key that is
// accepted; keys that are all refused leave it standing.
void Type(QSpinBox* spin, const QString& text) {
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Fills the dialog's fields as a user does.
void Fit(QWidget* dialog, const FitChoice& choice) {
    // The offsets come last, after the toggle: while Stretch is down their fields are disabled and
    // take no typing.
    Type(Child<QSpinBox>(dialog, "xSpin"), QString::number(choice.Width));
    Type(Child<QSpinBox>(dialog, "ySpin"), QString::number(choice.Height));
    auto* stretch = Child<QPushButton>(dialog, "stretchBtn");
    // A click turns the toggle over, so it is given only when the state differs from the one asked
    // for.
    if (stretch->isChecked() != choice.Stretched) {
        stretch->click();
    }
    if (!choice.Stretched) {
        Type(Child<QSpinBox>(dialog, "xOfsSpin"), QString::number(choice.XOffset));
        Type(Child<QSpinBox>(dialog, "yOfsSpin"), QString::number(choice.YOffset));
    }
}

// The mean difference of the grey levels of two pictures of one size, 0 to 255.
double MeanGreyDifference(const QImage& a, const QImage& b) {
    // The caller makes sure that the sizes agree, as `b` is read at the places of `a`, and that
    // there is at least one pixel, since the sum is divided by their number. Two pixels that
    // differ by 40 and 0 give 20.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    return sum / (a.width() * a.height());
}

// Lists one folder, without what lies in its subfolders. Two such sets compared before and after
// an action show any file added or removed, but not a changed content.
std::set<fs::path> FilesIn(const fs::path& dir) {
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files.insert(entry.path());
    }
    return files;
}

// The opens of the files `watch` watches since the last call, as the kernel reported them.
int OpensSince(int watch) {
    // `watch` must be non-blocking: the loop ends when read() finds no more events, where a
    // blocking descriptor would wait for the next one. Reading also takes the events out of the
    // queue, so each call starts counting at 0.
    int opens = 0;
    // The events are read in place through a cast, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0) {
            return opens;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The mask is a set of bits, so the open bit is tested alone; the closes in the queue
            // are passed over.
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            // An event is followed by `len` bytes of name, so the step is the fixed part plus that
            // length. read() hands over whole events only, so `at` ends exactly at `got`.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// The world is a base class so that it is complete before `form` gets the addresses of its
// members, and is destroyed after it. The form is not shown, so a test cannot ask isVisible() of
// the form's own controls. The picture is read only when Replace... is pressed, so it may be
// written, or exchanged by a test, after the form is built.
struct ReplaceWorld : ManagerWorld {
    std::string bmp = dir.File("picture.bmp");
    ImageManager form{ImageManagerSetup{{&resources, &data, &palette, &dialogs}}};

    ReplaceWorld() { testing::WriteFile(bmp, PaletteColourBmp(palette.Colors, 100, 90)); }

    TabbedListBox* List() { return Child<TabbedListBox>(&form, "textureList"); }

    // Replace... on the selected row, with `inDialog` run on the open dialog.
    void Replace(const std::function<void(ImportDialog*)>& inDialog) {
        // Both the file name and the action on the dialog have to be ready before the click: the
        // click does not return while the modal dialog is open. `inDialog` must therefore close
        // the dialog, by OK or Cancel.
        dialogs.files.push_back(bmp);
        WhenModal([inDialog](QWidget* modal) {
            // The cast gives null for any other modal window, which fails the test here instead of
            // running the steps on the wrong window.
            auto* dialog = qobject_cast<ImportDialog*>(modal);
            QVERIFY(dialog);
            inDialog(dialog);
        });
        Child<QPushButton>(&form, "BtnReplace")->click();
    }
};

// The picture of a width x height BMP file of palette colours (PaletteColourBmp) written to `path`.
RgbPicture WrittenPicture(const std::string& path, const ColorTable& colors, int width,
                          int height) {
    // The file comes first, because the picture is read back from it in the way the Image Manager
    // reads a chosen file.
    testing::WriteFile(path, PaletteColourBmp(colors, width, height));
    return ImportPictureOf(path);
}

// The dialog for a 64 x 32 bitmap on a 400 x 300 picture, larger than any bitmap.
struct DialogOnLargePicture {
    // The order of the members matters: the dialog's initializer writes the file at `bmp`, which
    // lies in the world's folder, and uses the target and the palette.
    ManagerWorld world;
    std::string bmp = world.dir.File("large.bmp");
    TTexture target = Texture("pic", 0, 64, 32);
    ImportDialog dialog{WrittenPicture(bmp, world.palette.Colors, 400, 300), target, world.palette,
                        world.dialogs};
};

} // namespace

// Some tests build the dialog alone, for its fields and preview; others go through ReplaceWorld or
// the main window, to see what OK or Cancel does to the resource set.
class ImportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theFieldsClampWhatIsTyped() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("wide.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 30, 20));
        TTexture target = Texture("wide", FrameWide, 320, 255);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette, world.dialogs);
        auto* x = Child<QSpinBox>(&dialog, "xSpin");
        auto* y = Child<QSpinBox>(&dialog, "ySpin");
        auto* xOfs = Child<QSpinBox>(&dialog, "xOfsSpin");
        // A 320-wide bitmap proposes 320, one 255 high proposes 200; stretched, no offsets.
        QCOMPARE(x->text(), QStringLiteral("320"));
        QCOMPARE(y->text(), QStringLiteral("200"));
        QVERIFY(Child<QPushButton>(&dialog, "stretchBtn")->isChecked());
        QVERIFY(!xOfs->isEnabled());
        QCOMPARE(Child<QLabel>(&dialog, "offScreenSize")->text(), QStringLiteral("30 x 20"));
        QCOMPARE(Child<QLabel>(&dialog, "oldBitmapSize")->text(), QStringLiteral("320 x 255"));

        // The cases run in this order on the same two fields, and each starts from what the one
        // before left. That is why "abc" shows 1: its letters are refused and the 1 from the case
        // before stays.
        const struct {
            QSpinBox* spin;
            const char* typed;
            const char* shown;
        } cases[] = {
            {x, "500", "320"}, {x, "0", "1"}, {y, "0", "1"}, {y, "abc", "1"}, {x, "64", "64"}};
        // The offsets' field only takes typing once the toggle is up.
        Child<QPushButton>(&dialog, "stretchBtn")->click();
        QVERIFY(xOfs->isEnabled());
        for (const auto& c : cases) {
            Type(c.spin, QString::fromLatin1(c.typed));
            QCOMPARE(c.spin->text(), QString::fromLatin1(c.shown));
        }
        Type(xOfs, QStringLiteral("xyz"));
        QCOMPARE(xOfs->text(), QStringLiteral("0"));
        // The last accepted height is also what the dialog would hand on, not just what the field
        // shows.
        QCOMPARE(dialog.Choice().Height, 1);
    }

    // Made larger, the dialog grows its preview, moves the controls below and right of it on and
    // shows the preview at the largest whole zoom that fits; at its least size all is as built.
    void theDialogResizesAndItsPreviewGrowsWithIt() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("pic.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 40, 30));
        TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette, world.dialogs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* area = Child<QFrame>(&dialog, "previewArea");
        auto* ok = Child<QPushButton>(&dialog, "btnOk");
        auto* height = Child<QWidget>(&dialog, "ySpin");
        auto* picture = Child<QLabel>(&dialog, "importBmp");
        const QRect areaAt = area->geometry();
        const QPoint okAt = ok->pos();
        const QPoint heightAt = height->pos();
        // At the least size the preview has zoom 1: its own 320 x 200 pixels.
        QCOMPARE(picture->pixmap().size(), QSize(320, 200));

        // The preview takes all of the added 340 x 220. OK lies below it and moves down the full
        // 220 but only half of 340, which is 170, to the right; the height field lies to its right
        // and moves the full 340 but only half of 220, which is 110, down.
        dialog.resize(dialog.minimumSize() + QSize(340, 220));
        QCOMPARE(area->size(), areaAt.size() + QSize(340, 220));
        QCOMPARE(ok->pos(), okAt + QPoint(170, 220));
        QCOMPARE(height->pos(), heightAt + QPoint(340, 110));
        // The larger area holds 320 x 200 twice over, 640 x 400, but not three times, which would
        // need 960 x 600.
        QCOMPARE(picture->pixmap().size(), QSize(640, 400));
        // At zoom 2 each preview pixel fills a block of 2 x 2. The place 321, 201 is the lower
        // right of the block for 160, 100, so a zoom that blends neighbours or is off by one would
        // show here.
        QCOMPARE(picture->pixmap().toImage().pixel(321, 201),
                 dialog.PreviewImage().pixel(160, 100));

        // Going back checks that the controls are placed from the size alone and do not drift with
        // each resize.
        dialog.resize(dialog.minimumSize());
        QCOMPARE(area->geometry(), areaAt);
        QCOMPARE(ok->pos(), okAt);
        QCOMPARE(picture->pixmap().size(), QSize(320, 200));
    }

    void thePreviewShowsTheFittedPictureFramedAndCentred() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("big.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 640, 400));
        TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(bmp), target, world.palette, world.dialogs);
        // Read from the file a second time, apart from the dialog, as the source of the expected
        // pixels.
        const auto picture = ReadBmpPicture(testing::ReadFile(bmp));

        // Stretched: the whole 640 x 400 picture shrunk into the centred 64 x 64.
        QCOMPARE(dialog.SourceRectValue(), (PixelRect{0, 0, 640, 400}));
        // Centred in 320 x 200: (320 - 64) / 2 = 128 from the left and (200 - 64) / 2 = 68 from
        // the top. The right and bottom values are the first ones outside, 128 + 64 = 192 and 68 +
        // 64 = 132.
        QCOMPARE(dialog.PreviewRectValue(), (PixelRect{128, 68, 192, 132}));
        FitChoice choice{64, 64, true, 0, 0};
        QImage fitted = RgbPictureToImage(FitPicture(*picture, choice));
        QImage preview = dialog.PreviewImage();
        QCOMPARE(preview.copy(128, 68, 64, 64), fitted);
        // The points lie one pixel outside the picture, at 127 and 192 across and 67 and 132 down,
        // where the frame runs: three corners and a point on the top edge.
        for (QPoint frame :
             {QPoint(127, 67), QPoint(192, 132), QPoint(127, 132), QPoint(160, 67)}) {
            QCOMPARE(QColor(preview.pixel(frame)), QColor(Qt::black));
        }
        QCOMPARE(QColor(preview.pixel(10, 10)), QColor(Qt::white));

        // Cut out 1:1 at 10, 20: the pixels 10..73 x 20..83.
        Fit(&dialog, {64, 64, false, 10, 20});
        // The offset plus the size: 10 + 64 = 74 and 20 + 64 = 84, again the first column and row
        // outside.
        QCOMPARE(dialog.SourceRectValue(), (PixelRect{10, 20, 74, 84}));
        preview = dialog.PreviewImage();
        QCOMPARE(preview.copy(128, 68, 64, 64), RgbPictureToImage(*picture).copy(10, 20, 64, 64));
    }

    void aReplacementShowsItsRowAndPicture_data() {
        QTest::addColumn<bool>("stretched");
        QTest::newRow("stretched") << true;
        QTest::newRow("cut out at 10, 20") << false;
    }

    void aReplacementShowsItsRowAndPicture() {
        QFETCH(bool, stretched);
        ReplaceWorld world;
        // The offsets are given in both rows of the test, but stretched they count for nothing:
        // Fit() does not even type them.
        const FitChoice choice{64, 32, stretched, 10, 20};
        std::optional<Dib> produced;
        world.Replace([&](ImportDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Imported bitmap"));
            Fit(dialog, choice);
            Child<QPushButton>(dialog, "btnOk")->click();
            // Taken while the dialog still exists; it belongs to the command that opened it, so
            // the result is copied out here.
            produced = dialog->ImportedDIB();
        });
        QCOMPARE(world.dialogs.fileDialogs.at(0).title, std::string("Replace bitmap with:"));
        QVERIFY(world.dialogs.fileDialogs.at(0).fileMustExist);
        QVERIFY(produced.has_value());
        // The dialog's result is the core's fitting of the same picture and choice.
        const auto picture = ReadBmpPicture(testing::ReadFile(world.bmp));
        // What the core makes of the same picture and choice without a dialog. Only the stored
        // pixels are compared.
        const Dib script = FitImportedPicture(*picture, choice, world.palette.Colors).Stored;
        QCOMPARE(produced->Pixels, script.Pixels);

        // The row is rewritten in place: the new size in its second cell and the R in its last.
        QCOMPARE(world.List()->item(0)->text(), QStringLiteral("Blue key\t64 x 32\tkey\t\t\t\tR"));
        const TTexture& key = world.Named("key");
        QCOMPARE(key.Width, std::uint16_t(64));
        QCOMPARE(key.Header.Offset, 0);
        QVERIFY(world.resources.ResourcesChanged);
        QCOMPARE(ManagerWorld::Rgb(world.form.ShownPicture().toImage()),
                 ManagerWorld::Rgb(DibToImage(*produced)));
    }

    // The Image Manager reads the picture file once and hands the picture to the dialog, which
    // neither opens nor decodes the file again.
    void aReplacementReadsThePictureFileOnce() {
        ReplaceWorld world;
        // Non-blocking, because OpensSince() reads until the queue is empty.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // A failed check returns early, so the descriptor is closed by the guard.
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        // With the closes watched too, two opens are never one event: the kernel merges only
        // identical events in a row.
        QVERIFY(inotify_add_watch(watch, world.bmp.c_str(), IN_OPEN | IN_CLOSE) >= 0);
        // -1 cannot be a count, so the check for 1 fails as well if the steps on the dialog did
        // not run.
        int opensBeforeOk = -1;
        world.Replace([&](ImportDialog* dialog) {
            Fit(dialog, {64, 32, false, 10, 20});
            // This takes the events out of the queue before OK is pressed. The second reading,
            // after the dialog has closed, then counts only what OK itself opened.
            opensBeforeOk = OpensSince(watch);
            Child<QPushButton>(dialog, "btnOk")->click();
        });
        QCOMPARE(opensBeforeOk, 1);
        QCOMPARE(OpensSince(watch), 0);
        QVERIFY(world.Named("key").ReplacementData);
    }

    // A PNG with alpha, cut out past the picture's right and bottom edges: the preview shows the
    // checkerboard where pixels lie below half alpha and past the edges, the picture's colours
    // elsewhere, and OK stores the fitted picture it was drawn from: the transparent index
    // exactly where the picture is below half alpha.
    void thePreviewOfAnAlphaPictureShowsWhatOkStores() {
        ReplaceWorld world;
        world.bmp = world.dir.File("alpha.png");
        // Left a fully transparent band, then one of 30 % alpha, then opaque.
        QImage image(40, 30, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The indices stay within 0 to 249, so the picture has colours of the palette
                // only, and 255, the index that marks transparent pixels, is not used for an
                // opaque one.
                const RgbQuad& c = world.palette.Colors[std::size_t((x + 3 * y) % 250)];
                // 77 of 255 is about 30 %, below the limit of 128. Columns 0 to 7 have alpha 0,
                // columns 8 to 15 have 77, and the rest are opaque.
                image.setPixel(x, y, qRgba(c.red, c.green, c.blue, x < 8 ? 0 : x < 16 ? 77 : 255));
            }
        }
        QVERIFY(image.save(QString::fromStdString(world.bmp)));
        // Of the 40 x 30 picture the cut-out from 4, 6 holds 36 x 24 pixels; the rest of the 64 x
        // 48 lies past the edges. Its first 12 columns, up to the picture's column 15, are below
        // half alpha.
        const FitChoice choice{64, 48, false, 4, 6};
        QImage preview;
        std::optional<Dib> produced;
        world.Replace([&](ImportDialog* dialog) {
            Fit(dialog, choice);
            QVERIFY(Child<QLabel>(dialog, "lblPastEdge")->isVisible());
            preview = dialog->PreviewImage();
            testing::SaveScreenshot(dialog,
                                    QStringLiteral("imported-bitmap-dialog-alpha-past-edge"));
            Child<QPushButton>(dialog, "btnOk")->click();
            produced = dialog->ImportedDIB();
        });
        QVERIFY(produced.has_value());
        QCOMPARE(produced->Header.Width, 64);
        const PixelRect place = PreviewRect(choice);
        for (int y = 0; y < choice.Height; ++y) {
            for (int x = 0; x < choice.Width; ++x) {
                const int sx = choice.XOffset + x;
                const int sy = choice.YOffset + y;
                // The offsets are not negative, so only the right and bottom edges can be passed.
                const bool inside = sx < image.width() && sy < image.height();
                // `inside` is tested first, as a pixel outside the image must not be read.
                const bool belowHalf = inside && qAlpha(image.pixel(sx, sy)) < 128;
                const QPoint at(place.Left + x, place.Top + y);
                // The squares follow the place in the preview and not in the picture, so the
                // offsets do not move the pattern.
                const QRgb checker =
                    CheckerLight(at.x(), at.y()) ? qRgb(255, 255, 255) : qRgb(192, 192, 192);
                // Holds both ways: checkerboard where nothing opaque lies, and nowhere else. This
                // needs a palette in which no opaque pixel happens to have the very colour of the
                // square beneath it.
                QCOMPARE(preview.pixel(at) == checker, !inside || belowHalf);
                if (inside) {
                    // Asked only for pixels within the picture; what is stored past the edges is
                    // not part of this check.
                    QCOMPARE(produced->PixelAt(x, y) == TransparentIndex, belowHalf);
                }
                if (inside && !belowHalf) {
                    // The stored index's colour, which for a colour of the palette is its own.
                    const RgbQuad& stored = produced->Colors[produced->PixelAt(x, y)];
                    QCOMPARE(preview.pixel(at), qRgb(stored.red, stored.green, stored.blue));
                    // The alpha is forced to opaque before comparing, since the preview has no
                    // transparent pixels.
                    QCOMPARE(preview.pixel(at), image.pixel(sx, sy) | 0xFF000000u);
                }
            }
        }
    }

    // A cut-out's offsets go to the picture's own size, not to the new bitmap's 320 x 200: the
    // right and bottom parts of a large picture can be cut out.
    void theOffsetsReachTheWholeOfALargePicture() {
        DialogOnLargePicture w;
        ImportDialog& dialog = w.dialog;
        auto* xOfs = Child<QSpinBox>(&dialog, "xOfsSpin");
        auto* yOfs = Child<QSpinBox>(&dialog, "yOfsSpin");
        // The toggle has to come up first, or the offset fields would take no typing.
        Child<QPushButton>(&dialog, "stretchBtn")->click();
        const struct {
            QSpinBox* spin;
            const char* typed;
            const char* shown;
        } cases[] = {{xOfs, "385", "385"}, {yOfs, "250", "250"}, {xOfs, "999", "399"},
                     {yOfs, "999", "299"}, {xOfs, "385", "385"}, {yOfs, "290", "290"}};
        // The largest offset leaves one column or row of the picture: 400 - 1 = 399 and 300 - 1 =
        // 299. The last two cases set the 385 and 290 that all later checks of this test use.
        for (const auto& c : cases) {
            Type(c.spin, QString::fromLatin1(c.typed));
            QCOMPARE(c.spin->text(), QString::fromLatin1(c.shown));
        }
        // 385 + 64 = 449 and 290 + 32 = 322: the rectangle keeps its full size although the
        // picture ends at 400 x 300. What is left of the picture in it is 400 - 385 = 15 by 300 -
        // 290 = 10.
        QCOMPARE(dialog.SourceRectValue(), (PixelRect{385, 290, 449, 322}));
        // 15 x 10 of the picture at the cut-out's top left, the rest past the edges.
        const QImage preview = dialog.PreviewImage();
        const PixelRect place = dialog.PreviewRectValue();
        const auto picture = ReadBmpPicture(testing::ReadFile(w.bmp));
        QCOMPARE(preview.copy(place.Left, place.Top, 15, 10),
                 RgbPictureToImage(*picture).copy(385, 290, 15, 10));
        // The dialog is not shown in this test, so isVisible() would be false for every control;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!Child<QLabel>(&dialog, "lblPastEdge")->isHidden());
        Child<QPushButton>(&dialog, "btnOk")->click();
        const std::optional<Dib>& imported = dialog.ImportedDIB();
        QVERIFY(imported);
        // The test picture has the colour (x + 3 * y) % 250 at x, y. At 385, 290 that is 1255 %
        // 250 = 5, and at 399, 299 it is 1296 % 250 = 46, the last pixel of the picture.
        QCOMPARE(int(imported->PixelAt(0, 0)), (385 + 3 * 290) % 250);
        QCOMPARE(int(imported->PixelAt(14, 9)), (399 + 3 * 299) % 250);
    }

    // The large arrows step their fields: a click one pixel, with Shift ten, held down again and
    // again; never out of a field's range. The offsets' arrows work while Stretch is up.
    void theArrowsStepTheirFields() {
        DialogOnLargePicture w;
        ImportDialog& dialog = w.dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A real mouse click on the arrow, so that the modifier reaches it as from the keyboard.
        const auto click = [&](const char* arrow, Qt::KeyboardModifiers modifiers = {}) {
            QTest::mouseClick(Child<QToolButton>(&dialog, arrow), Qt::LeftButton, modifiers);
        };
        // Reads the text and not the value, to check what the user sees.
        const auto value = [&](const char* field) {
            return Child<QSpinBox>(&dialog, field)->text().toInt();
        };
        // Stretched, the offsets' arrows are greyed with the offsets.
        for (const char* arrow : {"xOfsLeft", "xOfsRight", "yOfsUp", "yOfsDown"}) {
            QVERIFY2(!Child<QToolButton>(&dialog, arrow)->isEnabled(), arrow);
        }
        // Each step builds on the one before, starting from 64 x 32 and offsets of 0: 64 + 1 = 65,
        // 65 - 10 = 55, then 32 + 10 = 42 and 42 - 1 = 41. From an offset of 1 a step of ten back
        // stops at 0, and at 0 a further step changes nothing.
        const struct {
            const char* arrow;
            Qt::KeyboardModifiers modifiers;
            const char* field;
            int after;
        } steps[] = {
            {"xRight", {}, "xSpin", 65},
            {"xLeft", Qt::ShiftModifier, "xSpin", 55},
            {"yDown", Qt::ShiftModifier, "ySpin", 42},
            {"yUp", {}, "ySpin", 41},
            {"xOfsRight", {}, "xOfsSpin", 1},
            {"xOfsRight", Qt::ShiftModifier, "xOfsSpin", 11},
            {"xOfsLeft", Qt::ShiftModifier, "xOfsSpin", 1},
            {"xOfsLeft", Qt::ShiftModifier, "xOfsSpin", 0},
            {"yOfsDown", {}, "yOfsSpin", 1},
            {"yOfsUp", {}, "yOfsSpin", 0},
            {"yOfsUp", {}, "yOfsSpin", 0},
        };
        Child<QPushButton>(&dialog, "stretchBtn")->click();
        for (const auto& step : steps) {
            click(step.arrow, step.modifiers);
            QCOMPARE(value(step.field), step.after);
        }
        QCOMPARE(dialog.Choice().Width, 55);
        QCOMPARE(dialog.SourceRectValue(), (PixelRect{0, 0, 55, 41}));
        // At the end of a range a step stops there.
        Type(Child<QSpinBox>(&dialog, "xSpin"), QStringLiteral("318"));
        // 318 + 10 would be 328; the field ends at 320.
        click("xRight", Qt::ShiftModifier);
        QCOMPARE(value("xSpin"), 320);

        // Held down, an arrow repeats until it is let go.
        auto* down = Child<QToolButton>(&dialog, "yOfsDown");
        QTest::mousePress(down, Qt::LeftButton);
        // More than one step from a single press can only come from repeating. The test waits for
        // the count, not for a set time, as the delay before the first repeat depends on the
        // button.
        QTRY_VERIFY(value("yOfsSpin") >= 3);
        QTest::mouseRelease(down, Qt::LeftButton);
        const int held = value("yOfsSpin");
        // Three repeat intervals are enough for a further step if the release had not ended the
        // repeating.
        QTest::qWait(down->autoRepeatInterval() * 3);
        QCOMPARE(value("yOfsSpin"), held);
        QCOMPARE(dialog.Choice().YOffset, held);
    }

    // The preview is found by names that say what each part is.
    void thePreviewsPartsAreNamedAfterWhatTheyAre() {
        ReplaceWorld world;
        const TTexture target = Texture("pic", 0, 64, 64);
        ImportDialog dialog(ImportPictureOf(world.bmp), target, world.palette, world.dialogs);
        QCOMPARE(dialog.objectName(), QStringLiteral("ImportDialog"));
        auto* area = Child<QFrame>(&dialog, "previewArea");
        // Looked up within the part found before, so the nesting is checked along with the names.
        auto* frame = Child<QFrame>(area, "previewFrame");
        auto* picture = Child<QLabel>(frame, "importBmp");
        // Unresized, the preview has zoom 1, so the label's pixels are the preview's own. Both go
        // to one format first, as the comparison should tell only of the pixels.
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 dialog.PreviewImage().convertToFormat(QImage::Format_RGB32));
    }

    void aFrameRowKeepsItsFormAfterAReplacement() {
        ReplaceWorld world;
        Child<QRadioButton>(&world.form, "grpShowItem4")->click();
        Child<QPushButton>(&world.form, "btnExpand")->click();
        // Row 0 is the door and row 1 its first frame, so this is the second frame, FrameFirst +
        // 1.
        world.List()->setCurrentRow(2);
        world.Replace([](ImportDialog* dialog) {
            Fit(dialog, {16, 8, true, 0, 0});
            Child<QPushButton>(dialog, "btnOk")->click();
        });
        // The picture has no index 255: the transparent mark goes.
        QCOMPARE(world.List()->item(2)->text(), QStringLiteral("  Frame 2\t\t\t\t\t\tR"));
        // The main row still shows the size and the transparent mark of the first frame: a
        // replaced later frame changes neither, and does not mark the whole animation as replaced.
        QCOMPARE(world.List()->item(0)->text(), QStringLiteral("Door\t2 x 2\tdoor\tT\t\tA\t"));
        QCOMPARE(world.Named("door", FrameFirst + 1).Width, std::uint16_t(16));
    }

    // Pressed, the Stretch toggle looks plainly other than released (not a shade darker), and it
    // still works as the toggle it was.
    void theStretchToggleShowsWhenItIsPressed() {
        ReplaceWorld world;
        // Stays at -1 if the two pictures differ in size or the dialog did not open, and then
        // fails the check for more than 40.
        double difference = -1;
        bool offsetsOff = false;
        world.Replace([&](ImportDialog* dialog) {
            auto* stretch = Child<QPushButton>(dialog, "stretchBtn");
            // Set and not clicked, so the test starts from the released state whatever the dialog
            // opened with. The click below is then the press under test.
            stretch->setChecked(false);
            const QImage released = stretch->grab().toImage();
            testing::SaveScreenshot(stretch, QStringLiteral("stretch-toggle-released"));
            stretch->click();
            offsetsOff = stretch->isChecked() && !Child<QSpinBox>(dialog, "xOfsSpin")->isEnabled();
            const QImage pressed = stretch->grab().toImage();
            testing::SaveScreenshot(stretch, QStringLiteral("stretch-toggle-pressed"));
            testing::SaveScreenshot(dialog, QStringLiteral("imported-bitmap-dialog-stretched"));
            // The comparison walks both pictures by the size of the first, so it is made only for
            // equal sizes.
            if (pressed.size() == released.size()) {
                difference = MeanGreyDifference(pressed, released);
            }
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        QVERIFY(offsetsOff);
        // The greys run from 0 to 255, so this asks for a mean change of more than about 16 % over
        // the whole button.
        QVERIFY2(difference > 40, qPrintable(QString::number(difference)));
    }

    void cancelChangesNothingAndLeavesNoFile() {
        ReplaceWorld world;
        // Copied before the command, since a reference would follow any change to the entry.
        const TTexture before = world.Named("key");
        const QString row = world.List()->item(0)->text();
        // Listed after the picture was written, so the picture itself belongs to both sides of the
        // comparison.
        const auto files = FilesIn(world.dir.File(""));
        // The working folder is listed too, to notice a temporary file left outside the test's own
        // folder.
        const auto cwdFiles = FilesIn(fs::current_path());
        world.Replace([](ImportDialog* dialog) {
            Fit(dialog, {64, 32, true, 0, 0});
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        const TTexture& after = world.Named("key");
        QVERIFY(after.Header == before.Header && !after.ReplacementData);
        QCOMPARE(after.Width, before.Width);
        QVERIFY(!world.resources.ResourcesChanged);
        QCOMPARE(world.List()->item(0)->text(), row);
        QCOMPARE(FilesIn(world.dir.File("")), files);
        QCOMPARE(FilesIn(fs::current_path()), cwdFiles);
    }

    void aFileThatIsNoBitmapIsRefusedBeforeTheDialog() {
        ReplaceWorld world;
        // Long enough for the headers of a BMP file, but without the "BM" it must begin with, so
        // it is the type that is refused.
        testing::WriteFile(world.bmp, std::vector<std::uint8_t>(60, 'x'));
        world.dialogs.files.push_back(world.bmp);
        // Nothing stands ready here to close a modal dialog: one that opened in spite of the
        // refusal would hold up the click.
        Child<QPushButton>(&world.form, "BtnReplace")->click();
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(world.dialogs.boxes[0].title, std::string("Bitmap error"));
        QCOMPARE(world.dialogs.boxes[0].text,
                 world.bmp + ": This file is not a Windows bitmap (type/size error)");
        QVERIFY(!world.resources.ResourcesChanged);
    }

    void aBitmapWithoutPixelsOpensNoDialog() {
        ReplaceWorld world;
        std::vector<std::uint8_t> bytes = PaletteColourBmp(world.palette.Colors, 4, 4);
        // Bytes 18 to 21 hold the width. All else stays as in a proper 4 x 4 file, so only the
        // empty size can be the reason for the refusal.
        std::fill(bytes.begin() + 18, bytes.begin() + 22, 0); // width 0
        testing::WriteFile(world.bmp, bytes);
        world.dialogs.files.push_back(world.bmp);
        // In place before the click, as it has to notice a dialog that opens during it.
        const testing::ModalProbe probe;
        Child<QPushButton>(&world.form, "BtnReplace")->click();
        QVERIFY(!probe.Shown());
        QCOMPARE(world.dialogs.boxes.size(), std::size_t(1));
        QCOMPARE(world.dialogs.boxes[0].icon, BoxIcon::Warning);
        QVERIFY(!world.resources.ResourcesChanged);
    }

    void sizesTheResourceFileCannotHoldAreRefusedInTheDialog_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        // 300 lies within what the width field accepts, up to 320, and yet between the two ranges
        // the file can hold, so only OK can refuse it. The second row takes 320, which is right
        // for a single bitmap but not for a frame.
        QTest::newRow("300 wide") << 0 << 0 << 300
                                  << "The resource file cannot hold a bitmap 300 pixels wide.\r"
                                     "Choose a width up to 255, or 320.";
        QTest::newRow("320 wide frame")
            << 4 << 3 << 320
            << "A frame of an animation cannot be 320 pixels wide.\rChoose a width up to 255.";
    }

    void sizesTheResourceFileCannotHoldAreRefusedInTheDialog() {
        QFETCH(int, category);
        QFETCH(int, row);
        QFETCH(int, width);
        QFETCH(QString, message);
        ReplaceWorld world;
        Child<QRadioButton>(&world.form, qPrintable(QStringLiteral("grpShowItem%1").arg(category)))
            ->click();
        // Collapsed, the category has only two rows; row 3, the door's third frame, is there only
        // after expanding.
        if (category == WallsCategory) {
            Child<QPushButton>(&world.form, "btnExpand")->click();
        }
        world.List()->setCurrentRow(row);
        // The rows and the bitmaps are numbered differently, so the browser is asked which entry
        // the row stands for. The index is kept to look the entry up again after the command.
        const std::size_t texture = world.form.Browser().Rows()[std::size_t(row)].Texture;
        const TTexture before = world.resources.TextureList[texture];
        world.Replace([&](ImportDialog* dialog) {
            Fit(dialog, {width, 10, true, 0, 0});
            Child<QPushButton>(dialog, "btnOk")->click();
            // The refusal leaves the dialog open with its fields, so the user can choose another
            // size; Cancel then ends it.
            QVERIFY(dialog->isVisible());
            QCOMPARE(world.dialogs.messages.size(), std::size_t(1));
            const MessageRequest& refusal = world.dialogs.messages[0];
            QCOMPARE(QString::fromStdString(refusal.text), message);
            QCOMPARE(refusal.type, MsgType::Error);
            // A refused size must leave no result behind that the Image Manager could take over
            // after Cancel.
            QVERIFY(!dialog->ImportedDIB());
            Child<QPushButton>(dialog, "btnCancel")->click();
        });
        const TTexture& after = world.resources.TextureList[texture];
        QVERIFY(after.Header == before.Header && !after.ReplacementData);
        QVERIFY(!world.resources.ResourcesChanged);
    }

    // From the main window's menu to a saved file and back.
    void aReplacementSurvivesSaveAndLoad() {
        ManagerWorld world;
        const std::string bmp = world.dir.File("picture.bmp");
        testing::WriteFile(bmp, PaletteColourBmp(world.palette.Colors, 100, 90));
        const std::string dataFile = world.dir.File("quorvel.dat");
        // The main window reads its palette from this file. It is written from the world's own
        // data, so that the colours used for the picture and those of the window are the same.
        testing::WriteFile(dataFile,
                           EncodeProgramData(world.data.SoundDescs, world.data.BitmapDescs,
                                             world.data.PaletteBytes));
        MainWindowSetup setup = testing::MainWindowOnFiles(
            world.dialogs, world.dir.File("quorvel.ini"), dataFile, world.pig);
        MainWindow main(setup);

        std::optional<Dib> produced;
        world.dialogs.files.push_back(bmp);
        // Opens the Image Manager inside the main window's workspace. Its first row, the key, is
        // selected from the start and is the one replaced below.
        Child<QAction>(&main, "imagesItem")->trigger();
        ImageManager* form = main.WorkspaceView()->Images();
        QVERIFY(form);
        WhenModal([&](QWidget* dialog) {
            Fit(dialog, {40, 30, false, 10, 20});
            Child<QPushButton>(dialog, "btnOk")->click();
            produced = qobject_cast<ImportDialog*>(dialog)->ImportedDIB();
        });
        Child<QPushButton>(form, "BtnReplace")->click();
        QVERIFY(produced.has_value());
        QVERIFY(main.Resources().ResourcesChanged);

        const std::string saved = world.dir.File("saved.pig");
        // Queued after the picture's name was used up by Replace..., as the save asks for its file
        // in the same way.
        world.dialogs.files.push_back(saved);
        main.SaveResourceFileAs();
        // Saving clears the mark for unsaved changes, so the load that follows has nothing to ask
        // about.
        QVERIFY(!main.Resources().ResourcesChanged);
        main.LoadPIG(saved);
        QCOMPARE(main.Resources().MainPIG, saved);
        // Looked up after the load, which fills the list anew.
        const TTexture& key = main.Resources().TextureList.at(0);
        QCOMPARE(key.EntryName, std::string("key"));
        // Without replacement data in memory, the pixels decoded below can only come from the
        // saved file.
        QVERIFY(!key.ReplacementData);
        QCOMPARE(key.Width, std::uint16_t(40));
        QCOMPARE(key.Height, std::uint16_t(30));
        const Dib reread =
            BuildTextureDIB(main.Resources().PigFile(), main.Resources().DataAreaStart, key,
                            world.palette.Colors, {});
        // The body went through the file's own storage and back, so equal pixels show that nothing
        // was lost in writing or reading it.
        QCOMPARE(reread.Pixels, produced->Pixels);
    }
};

// Returns the number of failed tests, 0 when all pass; the QApplication must exist before the
// call.
int RunImportDialogTest(int argc, char** argv) {
    ImportDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImportDialogTest.moc"

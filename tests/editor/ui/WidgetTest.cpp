// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's widgets on their own: the tabbed list, the About box, the message dialog and the
// file dialog of the Dialogs layer.

#include "editor/core/BodyCheck.h"
#include "editor/core/sounds/SoundReplace.h"
#include "editor/ui/About.h"
#include "editor/ui/HelpWindow.h"
#include "editor/ui/QtDialogs.h"
#include "editor/ui/TabbedListBox.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/WhenModal.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace quorvel;
using quorvel::testing::WhenModal;

namespace {

// The leftmost column at or right of `from` in the row band that holds a dark pixel.
int FirstInkColumn(const QImage& image, int from, int top, int bottom) {
    // Columns are the outer loop, so the first hit is the leftmost one whatever its height in the
    // band. `bottom` is exclusive, and callers pass QRect::bottom(), which is already the last row
    // inside the rectangle, so that row is not looked at. A band without a dark pixel gives -1.
    for (int x = from; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            // Half of the 0 to 255 grey range is the limit: black text counts, a white background
            // and the pale edge pixels of smoothed glyphs do not. The test pictures therefore need
            // dark text on a light ground.
            if (qGray(image.pixel(x, y)) < 128) {
                return x;
            }
        }
    }
    return -1;
}

} // namespace

// Qt Test runs the private slots one after another, and they share no members: each builds the
// widgets or dialogs it checks. A failed QVERIFY or QCOMPARE returns from the function it stands
// in, so inside a lambda it ends only the lambda; tests with a modal step keep a flag that is set
// on the step's last line.
class WidgetTest : public QObject {
    Q_OBJECT
private slots:
    void tabbedListDrawsColumnsAtTheStops() {
        TabbedListBox list;
        list.resize(500, 120);
        list.SetTabStops({40, 80});
        // Three tabs make four columns for two stops: the second and third columns use the stops,
        // the fourth has none left.
        list.addItem(QStringLiteral("ab\tcd\tef\tgh"));
        list.addItem(QStringLiteral("no tabs here"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // The expected stops are worked out from the font the list really has, so the test does
        // not depend on which font the platform supplies.
        const QFontMetrics fm = list.fontMetrics();
        const int base = DialogBaseUnitFromAlphabet(fm.horizontalAdvance(
            QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")));
        const std::vector<int> stops{DialogUnitsToPixels(40, base), DialogUnitsToPixels(80, base)};
        QCOMPARE(list.TabStopPixels(), stops);

        const QImage image = list.grab().toImage();
        // visualItemRect answers in the viewport's coordinates, while the grab covers the whole
        // list with its frame. Moving the rectangle by the viewport's position makes it fit the
        // picture.
        const QRect row = list.visualItemRect(list.item(0)).translated(list.viewport()->pos());
        const int left = list.TextLeft();
        // The second column's first glyph starts at the first stop (glyphs have a small bearing).
        const int ink = FirstInkColumn(image, left + stops[0] - 1, row.top(), row.bottom());
        // The search begins one pixel before the stop, and ink may start up to three pixels after
        // it. Text drawn too far right fails the upper bound, and a row with nothing there gives
        // -1 and fails the lower one.
        QVERIFY2(ink >= left + stops[0] - 1 && ink <= left + stops[0] + 3,
                 qPrintable(QString::number(ink)));
        // The surplus column (no third stop) goes to the next multiple of 8 average characters.
        const auto positions = list.ColumnPositionsOf(QStringLiteral("ab\tcd\tef\tgh"));
        const int spacing = 8 * fm.averageCharWidth();
        // The integer division rounds down and one spacing is added, so the column lies strictly
        // past the end of "ef". With a spacing of 48, text ending at 130 gives 96 + 48 = 144, and
        // text ending exactly at 144 gives 192.
        QCOMPARE(positions[3],
                 (stops[1] + fm.horizontalAdvance("ef")) / spacing * spacing + spacing);
        testing::SaveScreenshot(&list, QStringLiteral("tabbed-list"));
    }

    void tabbedListRowWithoutTabsLooksLikeAPlainList() {
        TabbedListBox tabbed;
        QListWidget plain;
        // The cast gives both entries the same pointer type, without which the braced list has no
        // type to deduce. Size and text are equal, so a difference in the pictures comes from the
        // drawing.
        for (QListWidget* list : {static_cast<QListWidget*>(&tabbed), &plain}) {
            list->resize(300, 60);
            list->addItem(QStringLiteral("A row without tabs"));
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
        }
        // The plain list's row serves for both pictures, which works because the two lists have
        // the same size and a single row.
        const QRect row = plain.visualItemRect(plain.item(0)).translated(plain.viewport()->pos());
        const QImage a = tabbed.grab().toImage();
        const QImage b = plain.grab().toImage();
        const int inkA = FirstInkColumn(a, row.left() + 1, row.top(), row.bottom());
        const int inkB = FirstInkColumn(b, row.left() + 1, row.top(), row.bottom());
        // Two blank pictures would both give -1 and compare equal, so ink must be found first.
        QVERIFY(inkB > 0);
        QCOMPARE(inkA, inkB);
    }

    void oneTabStopRepeats() {
        TabbedListBox list;
        list.SetTabStops({20});
        // A single stop is not kept as a stop: the list of stops stays empty and the distance goes
        // into the layout's default spacing.
        QVERIFY(list.TabStopPixels().empty());
        const auto positions = list.ColumnPositionsOf(QStringLiteral("\t\t"));
        const int step = list.Layout().defaultSpacing;
        // Two tabs without text make three empty columns, so no text width shifts them and they
        // fall on 0, one step and two steps.
        QCOMPARE(positions, (std::vector<int>{0, step, 2 * step}));
    }

    void aboutBoxShowsTitleVersionAndCloses() {
        AboutBox box("Palette: none (no resource file loaded)");
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QVERIFY(box.font().bold());
        auto* name = box.findChild<QLabel*>(QStringLiteral("name"));
        auto* version = box.findChild<QLabel*>(QStringLiteral("version"));
        auto* licence = box.findChild<QLabel*>(QStringLiteral("licence"));
        auto* button = box.findChild<QPushButton*>(QStringLiteral("btnOk"));
        QVERIFY(name && version && licence && button);
        QCOMPARE(name->text(), QStringLiteral("Quorvel"));
        QCOMPARE(version->text(), QStringLiteral("Version 0.93a"));
        QCOMPARE(licence->text(), QStringLiteral("Licensed under the GNU GPL version 3 or later"));
        QCOMPARE(button->text(), QStringLiteral("&Ok"));
        QVERIFY(button->isDefault());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Checked after the box is shown, when its layout has given the labels their sizes. A
        // label smaller than its size hint would cut its text.
        for (QLabel* label : {name, version, licence}) {
            QVERIFY(label->width() >= label->sizeHint().width());
            QVERIFY(label->height() >= label->sizeHint().height());
        }
        testing::SaveScreenshot(&box, QStringLiteral("about-box"));
        QTest::keyClick(&box, Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        // The same box is shown a second time, so Return is tested on its own after Escape has
        // already closed it once.
        box.show();
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isVisible());
    }

    void messageDialogHasTheClassLibraryLookAndHelpStaysOpen() {
        QtDialogs dialogs;
        const MessageRequest question{
            "Resources have changed.\rSave current resource file?",
            MsgType::Confirmation,
            {MsgButton::Yes, MsgButton::No, MsgButton::Cancel, MsgButton::Help},
            102};
        // Set only at the end of the step. It tells a finished step from one that never ran or
        // stopped at a failed check, which the dialog's answer alone might not show.
        bool checked = false;
        WhenModal([&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Confirm"));
            auto* text = modal->findChild<QLabel*>(QStringLiteral("Message"));
            QVERIFY(text);
            // The carriage return in the request must arrive in the label as a line feed.
            QCOMPARE(text->text(),
                     QStringLiteral("Resources have changed.\nSave current resource file?"));
            QStringList captions;
            for (const char* name : {"Yes", "No", "Cancel", "Help"}) {
                auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(name));
                QVERIFY(b);
                QVERIFY(b->icon().isNull());
                captions << b->text();
            }
            QVERIFY(modal->width() >= TitleWidth(modal->windowTitle()));
            QCOMPARE(captions, (QStringList{"&Yes", "&No", "Cancel", "&Help"}));
            testing::SaveScreenshot(modal, QStringLiteral("message-dialog"));
            // Help is the one button that must not end the dialog. The help window has to open
            // beside it at the request's context, 102, before No gives the answer.
            modal->findChild<QPushButton*>(QStringLiteral("Help"))->click();
            QVERIFY(modal->isVisible());
            auto* help = HelpWindowIfShown();
            QVERIFY(help && help->isVisible());
            QCOMPARE(help->ContextShown(), 102);
            help->close();
            modal->findChild<QPushButton*>(QStringLiteral("No"))->click();
            checked = true;
        });
        QCOMPARE(dialogs.MessageDlg(question), MsgButton::No);
        QVERIFY(checked);

        WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        // With a Cancel button Escape answers Cancel; the box below has only OK, and there Escape
        // answers OK.
        QCOMPARE(dialogs.MessageDlg(question), MsgButton::Cancel);
        WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(dialogs.MessageDlg(
                     {"Resource file not loaded!", MsgType::Information, {MsgButton::OK}, 0}),
                 MsgButton::OK);
    }

    // The load's notice of a damaged file and the question before a long stereo sound is cut
    // break their own lines: on a screen 1,280 pixels wide they fit.
    void theLongMessagesFitTheScreen() {
        ResourceSet set;
        set.MainPIG = "/home/someone/games/descent/DESCENT.PIG";
        // Twenty-five damaged textures, door10 to door34, make a long notice. Those at 0, 5, 10,
        // 15 and 20 have a bad size and the other twenty run past the end, so both kinds of damage
        // are present.
        for (int i = 0; i < 25; ++i) {
            TTexture texture;
            texture.EntryName = "door" + std::to_string(10 + i);
            texture.Damage = i % 5 == 0 ? BodyDamage::BadSize : BodyDamage::PastEnd;
            set.TextureList.push_back(texture);
        }
        TSound target;
        target.EntryName = "laser01";
        // Both texts are dereferenced unchecked, so the inputs above and here must be ones for
        // which the functions return a message.
        const MessageRequest messages[] = {
            {*DamagedFileNotice(set), MsgType::Warning, {MsgButton::OK}, 0},
            {*SoundImportQuestion("/home/someone/recordings/a long take.flac", {441000, 44100, 2},
                                  64000, target),
             MsgType::Confirmation,
             {MsgButton::OK, MsgButton::Cancel},
             901},
        };
        // Paired with `messages` by index: a message added there needs its picture name at the
        // same place here.
        const char* names[] = {"message-damaged-file", "message-long-stereo-sound"};
        QtDialogs dialogs;
        for (std::size_t i = 0; i < std::size(messages); ++i) {
            bool seen = false;
            WhenModal([&](QWidget* modal) {
                QVERIFY2(modal->width() <= 1280, qPrintable(QString::number(modal->width())));
                testing::SaveScreenshot(modal, QString::fromLatin1(names[i]));
                QTest::keyClick(modal, Qt::Key_Escape);
                seen = true;
            });
            dialogs.MessageDlg(messages[i]);
            QVERIFY(seen);
        }
    }

    void boxesShowTheirTitleIconAndPlainText() {
        QtDialogs dialogs;
        struct Case {
            BoxRequest request;
            QMessageBox::Icon icon;
        };
        const Case cases[] = {{IoErrorBox("File access denied"), QMessageBox::Critical},
                              {ShowMsgBox("Problem"), QMessageBox::NoIcon},
                              {{"Bitmap error", "Bad.", BoxIcon::Warning}, QMessageBox::Warning}};
        for (const Case& c : cases) {
            bool seen = false;
            WhenModal([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                QCOMPARE(box->windowTitle().toStdString(), c.request.title);
                QCOMPARE(box->text().toStdString(), c.request.text);
                QCOMPARE(box->textFormat(), Qt::PlainText); // "<Problem>" is no markup
                QCOMPARE(box->icon(), c.icon);
                QCOMPARE(box->standardButtons(), QMessageBox::Ok);
                // Wide enough for the title bar to show the whole title; OK without an icon, as
                // in every other box.
                QVERIFY(box->width() >= TitleWidth(box->windowTitle()));
                QVERIFY(box->button(QMessageBox::Ok)->icon().isNull());
                // The file name comes from the title, without colons. Cases with equal titles
                // would overwrite each other's picture.
                testing::SaveScreenshot(
                    box, QString::fromStdString("box-" + c.request.title).remove(QLatin1Char(':')));
                box->button(QMessageBox::Ok)->click();
                seen = true;
            });
            dialogs.MessageBox(c.request);
            QVERIFY(seen);
        }
    }

    // Each label names its patterns once, in Qt's form; the filter shown first and, in a save
    // dialog of several types, the extension a bare name gets follow the chosen type.
    void fileDialogLabelsAndTheChosenType() {
        // A filter alternates label and patterns, split by bars. Patterns already named in the
        // label are rewritten with spaces, a label without them gets them added, and one that
        // names others, as "Old (*.bmp)" does for two types, keeps its text and gets the real list
        // after it.
        const struct {
            std::string filter;
            QStringList labels;
        } cases[] = {
            {"Pictures (*.bmp;*.png)|*.bmp;*.png|Bitmap (*.bmp)|*.bmp",
             {"Pictures (*.bmp *.png)", "Bitmap (*.bmp)"}},
            {"Game palettes (*.hog;*.256)|*.hog;*.256|All files (*)|*",
             {"Game palettes (*.hog *.256)", "All files (*)"}},
            {"Sound|*.wav", {"Sound (*.wav)"}},
            {"Old (*.bmp)|*.bmp;*.png", {"Old (*.bmp) (*.bmp *.png)"}},
        };
        for (const auto& c : cases) {
            QCOMPARE(QtNameFilters(c.filter), c.labels);
        }
        FileDialogRequest request;
        request.kind = FileDialogKind::Save;
        request.filter = "Bitmap (*.bmp)|*.bmp|PNG picture (*.png)|*.png";
        // The index counts from 0, so 1 picks the PNG type, the second pair.
        request.filterIndex = 1;
        std::unique_ptr<QFileDialog> dialog(MakeFileDialog(request, nullptr));
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("PNG picture (*.png)"));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("png"));
        dialog->selectNameFilter(QStringLiteral("Bitmap (*.bmp)"));
        // Selecting a filter in code does not send the signal that a user's choice sends, so it is
        // sent by hand to make the default suffix follow.
        emit dialog->filterSelected(QStringLiteral("Bitmap (*.bmp)"));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("bmp"));
    }

    void openDialogShowsPigFilesInAnyCase() {
        QTemporaryDir dir;
        for (const char* name : {"DESCENT.PIG", "sample.pig", "readme.txt", "Mixed.Pig"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.kind = FileDialogKind::Open;
        request.title = "Open Descent resource file";
        request.filter = "PIG files (*.pig)|*.pig";
        request.initialDir = dir.path().toStdString();
        request.fileMustExist = true;
        request.helpContext = 102;
        std::unique_ptr<QFileDialog> dialog(MakeFileDialog(request, nullptr));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Open Descent resource file"));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("PIG files (*.pig)")});
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->show();
        // "listView" is the name inside Qt's own file dialog; a native dialog of the platform
        // would have no such child.
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        QStringList shown;
        // Qt's file model reads the folder in the background, so the rows are counted again until
        // three are there. The list is cleared on each try, or names from earlier tries would pile
        // up. Had readme.txt passed the filter, the count would settle at four and the wait would
        // fail.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shown.clear();
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < view->model()->rowCount(root); ++r) {
                    shown << view->model()->index(r, 0, root).data().toString();
                }
                // Sorting makes the comparison independent of the view's order; capitals come
                // before small letters, hence "Mixed.Pig" before "sample.pig".
                shown.sort();
                return shown.size() == 3;
            }(),
            5000);
        QCOMPARE(shown, (QStringList{"DESCENT.PIG", "Mixed.Pig", "sample.pig"}));
    }
};

QTEST_MAIN(WidgetTest)
#include "WidgetTest.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail grid offscreen: only the cells in view are decoded and drawn, the cache keeps its
// bound over a scroll through every cell, pictures keep their size or are scaled down to the
// cell, a damaged body is a marked cell and never a message, selected and hovered animations
// cycle, and the keys, the mouse and the selection behave as a list's. The grid goes to the build
// folder's screenshots/.

#include "editor/ui/grid/ThumbnailGrid.h"

#include "editor/core/DescriptionIndex.h"
#include "editor/core/images/TextureBrowser.h"
#include "editor/ui/grid/ThumbnailDelegate.h"
#include "editor/ui/grid/ThumbnailModel.h"
#include "picture/PixelMarks.h"
#include "testkit/ImageFixtures.h"
#include "tests/editor/ui/Screenshots.h"
#include "tests/editor/ui/grid/GridShowcase.h"
#include "tests/editor/ui/images/ManagerWorld.h"

#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// ManagerWorld's bitmaps (an animation of 30 frames among them, "broken" with a run past its
// row), "marks" with transparent and see-through pixels, a 320 x 200 picture and `tiles` 16 x 16
// tiles, every one shown ("All").
struct GridWorld {
    ManagerWorld world;
    DescriptionIndex descriptions{world.data};
    TextureBrowser browser{world.resources.TextureList, descriptions};

    explicit GridWorld(int tiles) : world(Extra(tiles)) {
        browser.ShowCategory(TextureCategoryAll);
    }

    static std::vector<PigBitmap> Extra(int tiles) {
        std::vector<PigBitmap> extra{
            MarkedPicture("marks"),
            Bitmap("cockpit", WideWidthByte, 200, PatternBody(320 * 200, 7), 0, FrameWide)};
        for (int i = 0; i < tiles; ++i) {
            extra.push_back(
                Bitmap("t" + std::to_string(1000 + i), 16, 16, PatternBody(256, std::uint8_t(i))));
        }
        return extra;
    }

    int RowOf(const std::string& name) const {
        for (std::size_t row = 0; row < browser.Rows().size(); ++row) {
            const TTexture& texture = world.resources.TextureList[browser.Rows()[row].Texture];
            if (texture.EntryName == name && !browser.Rows()[row].FrameRow) {
                return static_cast<int>(row);
            }
        }
        QTest::qFail(("no row " + name).c_str(), __FILE__, __LINE__);
        return -1;
    }
};

std::unique_ptr<ThumbnailGrid> ShownGrid(GridWorld& w, QSize size,
                                         std::size_t cacheBytes = DefaultThumbnailCacheBytes) {
    auto grid = std::make_unique<ThumbnailGrid>(nullptr, cacheBytes);
    grid->SetSource(&w.world.resources, &w.world.palette);
    grid->SetRows(w.browser.Rows());
    grid->resize(size);
    grid->show();
    if (!QTest::qWaitForWindowExposed(grid.get())) {
        QTest::qFail("the grid is not shown", __FILE__, __LINE__);
    }
    QCoreApplication::processEvents();
    return grid;
}

QModelIndex Index(ThumbnailGrid& grid, int row) {
    return grid.model()->index(row, 0);
}

// The rows whose cells lie at least partly in the viewport.
int VisibleCells(ThumbnailGrid& grid) {
    int visible = 0;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        visible += grid.visualRect(Index(grid, row)).intersects(grid.viewport()->rect()) ? 1 : 0;
    }
    return visible;
}

QImage CellImage(ThumbnailGrid& grid, int row) {
    return grid.viewport()->grab(grid.visualRect(Index(grid, row))).toImage();
}

} // namespace

class ThumbnailGridTest : public QObject {
    Q_OBJECT
private slots:
    void decodesAndDrawsOnlyTheCellsInView() {
        GridWorld w(400);
        auto grid = ShownGrid(w, {520, 360});
        const int visible = VisibleCells(*grid);
        QVERIFY(visible > 4);
        QVERIFY(visible < grid->model()->rowCount() / 10);
        QCOMPARE(grid->Store().Decodes(), std::size_t(visible));
        SaveSettledScreenshot(grid.get(), QStringLiteral("thumbnail-grid"));
    }

    void theCacheKeepsItsBoundThroughAScrollOverEveryCell() {
        GridWorld w(400);
        // Room for some 40 of the 16 x 16 tiles, fewer than a screen of cells and far fewer
        // than the rows.
        const std::size_t limit = 48 * 1024;
        auto grid = ShownGrid(w, {520, 360}, limit);
        QScrollBar* bar = grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        std::size_t mostBytes = 0;
        for (int value = 0;; value += grid->gridSize().height()) {
            bar->setValue(value);
            grid->viewport()->repaint();
            mostBytes = std::max(mostBytes, grid->Store().CachedBytes());
            if (value >= bar->maximum()) {
                break;
            }
        }
        QVERIFY(mostBytes > 0);
        // Only the one picture being drawn may pass the bound, and only the cockpit's is larger
        // than a tile's.
        QVERIFY2(mostBytes <= limit + 96 * 60 * 4,
                 qPrintable(QStringLiteral("%1 bytes held").arg(mostBytes)));
        QVERIFY(grid->Store().CachedCount() < std::size_t(grid->model()->rowCount()) / 4);
        // Every cell was drawn on the way, each decoded when it came into view.
        QVERIFY(grid->Store().Decodes() >= std::size_t(grid->model()->rowCount()));
        const int last = grid->model()->rowCount() - 1;
        QVERIFY(grid->visualRect(Index(*grid, last)).intersects(grid->viewport()->rect()));
    }

    void picturesKeepTheirSizeOrAreScaledDownToTheCell() {
        GridWorld w(0);
        auto grid = ShownGrid(w, {600, 400});
        const auto size = [&](const char* name) {
            return Index(*grid, w.RowOf(name))
                .data(ThumbnailModel::PictureRole)
                .value<QImage>()
                .size();
        };
        QCOMPARE(grid->PictureSide(), DefaultThumbnailSide);
        QCOMPARE(size("key"), QSize(4, 3));
        QCOMPARE(size("cockpit"), QSize(96, 60));
        grid->SetPictureSide(64);
        QCOMPARE(size("cockpit"), QSize(64, 40));
        QCOMPARE(size("wall"), QSize(8, 8));
        // The marks are drawn as the picture area draws them: the checkerboard's light square at
        // the top left of a transparent column, the hatching in the see-through columns.
        const QImage marks =
            Index(*grid, w.RowOf("marks")).data(ThumbnailModel::PictureRole).value<QImage>();
        QCOMPARE(marks.pixel(0, 0),
                 qRgb(CheckerLightColor.red, CheckerLightColor.green, CheckerLightColor.blue));
        const QRgb hatched = marks.pixel(7, 0);
        QVERIFY(hatched ==
                    qRgb(HatchStripeColor.red, HatchStripeColor.green, HatchStripeColor.blue) ||
                hatched == qRgb(HatchGapColor.red, HatchGapColor.green, HatchGapColor.blue));
    }

    void aDamagedBodyIsAMarkedCellWithItsFaultNeverAMessage() {
        GridWorld w(0);
        auto grid = ShownGrid(w, {600, 400});
        const QModelIndex broken = Index(*grid, w.RowOf("broken"));
        QCOMPARE(broken.data(ThumbnailModel::FaultRole).toString(),
                 QString::fromLatin1(CompressedBitmapErrorText));
        QVERIFY(broken.data(Qt::ToolTipRole).toString().contains(CompressedBitmapErrorText));
        QVERIFY(Index(*grid, w.RowOf("wall")).data(ThumbnailModel::FaultRole).toString().isEmpty());
        const QImage cell = CellImage(*grid, broken.row());
        bool red = false;
        for (int y = 0; y < cell.height() && !red; ++y) {
            for (int x = 0; x < cell.width() && !red; ++x) {
                red = cell.pixel(x, y) == QColor::fromRgba(DamagedCellColour).rgb();
            }
        }
        QVERIFY(red);
    }

    void aSelectedOrHoveredAnimationCyclesItsFramesAndStopsAtItsFirst() {
        GridWorld w(60);
        auto grid = ShownGrid(w, {600, 400});
        const int door = w.RowOf("door");
        const QImage first = CellImage(*grid, door);
        grid->SetCurrentRow(door);
        QTRY_VERIFY(grid->ShownFrame(door) >= 2);
        QTRY_VERIFY(CellImage(*grid, door) != first);

        // Animate off: back to the first frame at once, and it stays there.
        grid->SetAnimate(false);
        QCOMPARE(grid->ShownFrame(door), std::size_t(0));
        QTest::qWait(3 * AnimationFrameIntervalMs);
        QCOMPARE(grid->ShownFrame(door), std::size_t(0));
        grid->SetAnimate(true);

        // Another row selected: the door stops; hovered, it runs again.
        grid->SetCurrentRow(w.RowOf("key"));
        QCOMPARE(grid->ShownFrame(door), std::size_t(0));
        QTRY_COMPARE(CellImage(*grid, door), first);
        const QPoint centre = grid->visualRect(Index(*grid, door)).center();
        QTest::mouseMove(grid->viewport(), centre);
        QTRY_COMPARE(grid->HoveredRow(), door);
        QTRY_VERIFY(grid->ShownFrame(door) >= 1);
        // Scrolled under the mouse, the door goes and the cell now there runs (or none).
        grid->verticalScrollBar()->setValue(grid->gridSize().height());
        QCOMPARE(grid->HoveredRow(), grid->RowAt(centre));
        QVERIFY(grid->HoveredRow() != door);
        QCOMPARE(grid->ShownFrame(door), std::size_t(0));
    }

    void keysMouseAndSelectionBehaveAsALists() {
        GridWorld w(40);
        auto grid = ShownGrid(w, {600, 400});
        QSignalSpy activated(grid.get(), &ThumbnailGrid::RowActivated);
        QSignalSpy menus(grid.get(), &ThumbnailGrid::ContextMenuRequested);
        QSignalSpy currents(grid.get(), &ThumbnailGrid::CurrentRowChanged);
        QSignalSpy selections(grid.get(), &ThumbnailGrid::SelectionChanged);
        grid->setFocus();

        grid->SetCurrentRow(0);
        QCOMPARE(grid->SelectedRows(), std::vector<int>{0});
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(grid->CurrentRow(), 2);
        QCOMPARE(grid->SelectedRows(), (std::vector<int>{1, 2}));
        QCOMPARE(currents.last().at(0).toInt(), 2);
        QVERIFY(selections.count() >= 3);
        // Down goes a whole line of cells further.
        const int perLine = grid->viewport()->width() / grid->gridSize().width();
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->CurrentRow(), 2 + perLine);

        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.last().at(0).toInt(), 2 + perLine);
        const QRect third = grid->visualRect(Index(*grid, 3));
        // A double click as the window system gives it: a click, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(activated.last().at(0).toInt(), 3);
        QCOMPARE(grid->SelectedRows(), std::vector<int>{3});

        // A right click over a cell selects it and asks for the menu there; over no cell, -1.
        const QRect fifth = grid->visualRect(Index(*grid, 5));
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, fifth.center());
        QContextMenuEvent mouseMenu(QContextMenuEvent::Mouse, fifth.center(),
                                    grid->viewport()->mapToGlobal(fifth.center()));
        QCoreApplication::sendEvent(grid->viewport(), &mouseMenu);
        QCOMPARE(menus.last().at(0).toInt(), 5);
        QCOMPARE(grid->CurrentRow(), 5);
        const QPoint empty(grid->viewport()->width() - 2, grid->viewport()->height() - 2);
        grid->scrollToBottom();
        QContextMenuEvent emptyMenu(QContextMenuEvent::Mouse, empty,
                                    grid->viewport()->mapToGlobal(empty));
        QCoreApplication::sendEvent(grid->viewport(), &emptyMenu);
        QCOMPARE(menus.last().at(0).toInt(), -1);
        QContextMenuEvent keyMenu(QContextMenuEvent::Keyboard, {}, grid->mapToGlobal(QPoint()));
        QCoreApplication::sendEvent(grid.get(), &keyMenu);
        QCOMPARE(menus.last().at(0).toInt(), 5);

        // Set from outside, as the list's selection is carried over.
        grid->SetSelectedRows({9, 7, 8, 20, 7, 999}, 8);
        QCOMPARE(grid->SelectedRows(), (std::vector<int>{7, 8, 9, 20}));
        QCOMPARE(grid->CurrentRow(), 8);
        QCOMPARE(currents.last().at(0).toInt(), 8);
        grid->SetCurrentRow(-1);
        QVERIFY(grid->SelectedRows().empty());
        QCOMPARE(grid->CurrentRow(), -1);
    }

    void dragAndDropGoThroughTheCallersHandlers() {
        GridWorld w(20);
        auto grid = ShownGrid(w, {600, 400});
        const QPoint second = grid->visualRect(Index(*grid, 1)).center();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/new.png"))});
        const auto send = [&](QEvent::Type type, QPoint at) {
            if (type == QEvent::Drop) {
                QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, {});
                QCoreApplication::sendEvent(grid->viewport(), &drop);
                return drop.isAccepted();
            }
            QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, {}, type);
            QCoreApplication::sendEvent(grid->viewport(), &move);
            return move.isAccepted();
        };
        // Without handlers nothing is dragged or dropped.
        QVERIFY(!grid->acceptDrops());
        QVERIFY(!grid->dragEnabled());

        std::vector<std::pair<int, bool>> asked;
        grid->SetDropTarget([&](int row, const QMimeData& data, bool dropped) {
            asked.emplace_back(row, dropped);
            return row >= 0 && data.hasUrls();
        });
        QVERIFY(send(QEvent::DragEnter, second));
        QVERIFY(send(QEvent::Drop, second));
        QCOMPARE(asked.back(), std::make_pair(1, true));
        // Over no cell this target takes nothing.
        grid->scrollToBottom();
        const QPoint empty(grid->viewport()->width() - 2, grid->viewport()->height() - 2);
        QCOMPARE(grid->RowAt(empty), -1);
        QVERIFY(!send(QEvent::DragEnter, empty));
        QCOMPARE(asked.back(), std::make_pair(-1, false));
        grid->scrollToTop();

        std::vector<int> dragged;
        grid->SetDragStart([&](const std::vector<int>& rows) { dragged = rows; });
        grid->SetSelectedRows({1, 2}, 1);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, second);
        // The first move past the drag distance starts dragging, the next one the drag.
        QTest::mouseMove(grid->viewport(), second + QPoint(20, 20));
        QTest::mouseMove(grid->viewport(), second + QPoint(40, 40));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, second + QPoint(40, 40));
        QCOMPARE(dragged, (std::vector<int>{1, 2}));
    }

    // For the eye: textures, a sprite turning (selected, so its frames run), marked pixels, the
    // scaled-down cockpit and the damaged cell.
    void screenshotOfTheShowcase() {
        GridShowcase showcase;
        ThumbnailGrid grid;
        grid.SetSource(&showcase.resources, &showcase.palette);
        grid.SetRows(showcase.browser->Rows());
        grid.resize(900, 620);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int turn = -1;
        for (int row = 0; row < grid.model()->rowCount(); ++row) {
            if (Index(grid, row).data(Qt::DisplayRole).toString() == QStringLiteral("turn")) {
                turn = row;
            }
        }
        QVERIFY(turn >= 0);
        grid.SetCurrentRow(turn);
        QTRY_VERIFY(grid.ShownFrame(turn) >= 3);
        SaveScreenshot(&grid, QStringLiteral("thumbnail-grid-showcase"));
    }

    void aReplacedBitmapIsDrawnAnewAndNewRowsStartEmpty() {
        GridWorld w(0);
        auto grid = ShownGrid(w, {600, 400});
        const int wall = w.RowOf("wall");
        const QImage before = CellImage(*grid, wall);
        QVERIFY(!Index(*grid, wall).data(ThumbnailModel::ReplacedRole).toBool());
        TTexture& texture = w.world.Named("wall");
        ReplaceTexture(texture, MakeDib(
                                    24, 10, [](int x, int) { return std::uint8_t(x * 9); },
                                    w.world.palette.Colors));
        grid->RefreshTextures({std::size_t(&texture - w.world.resources.TextureList.data())});
        QTRY_VERIFY(CellImage(*grid, wall) != before);
        QCOMPARE(Index(*grid, wall).data(ThumbnailModel::PictureRole).value<QImage>().size(),
                 QSize(24, 10));
        // Marked as the list marks it.
        QVERIFY(Index(*grid, wall).data(ThumbnailModel::ReplacedRole).toBool());
        QVERIFY(Index(*grid, wall)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("\nreplaced")));
        SaveSettledScreenshot(grid.get(), QStringLiteral("thumbnail-grid-replaced"));

        // A find with no match: no cells, and the grid says so.
        grid->SetCurrentRow(wall);
        grid->SetEmptyText(QStringLiteral("No bitmap matches"));
        grid->SetRows({});
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(grid->CurrentRow(), -1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->SetRows({{"", 9999, false}}));
        SaveSettledScreenshot(grid.get(), QStringLiteral("thumbnail-grid-empty"));

        // No file at all.
        grid->SetSource(nullptr, nullptr);
        QCOMPARE(grid->model()->rowCount(), 0);
        grid->SetRows({});
    }
};

QTEST_MAIN(ThumbnailGridTest)
#include "ThumbnailGridTest.moc"

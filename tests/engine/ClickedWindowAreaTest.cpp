/*
 * Tests that clickedWindowArea gives the screen area of the window under a click, less the
 * on-screen windows stacked above it, and that areaInImage maps a screen region into the pixels of
 * a captured image. Each parameterised case clicks into the fixed stack that desk() builds and
 * compares the result with a region built from the constants below.
 */
#include "CaptureFakes.h"

#include "engine/ClickedWindowArea.h"

#include <gtest/gtest.h>

using namespace zova;

namespace {

struct AreaCase {
    const char* name;
    QPointF click;
    QRegion area;
};

class ClickedWindowAreaTest : public ::testing::TestWithParam<AreaCase> { };

// A 200 × 100 screen, topmost first: a menu over a dialog over an editor over
// a browser; the dialog and the editor with a title bar of 10 and borders of 1.
QList<DesktopWindow> desk()
{
    DesktopWindow menu = makeWindow(1, std::nullopt, QRectF(150, 5, 30, 20), 10, "Editor", "editor", 101);
    DesktopWindow dialog = makeWindow(2, QStringLiteral("Save"), QRectF(100, 40, 60, 40), 10);
    // Margins are left, top, right and bottom, so the dialog's frame grows to (99, 30, 62, 51).
    dialog.decoration = QMarginsF(1, 10, 1, 1);
    DesktopWindow editor = makeWindow(3, QStringLiteral("Editor"), QRectF(40, 20, 100, 50), 10);
    editor.decoration = QMarginsF(1, 10, 1, 1);
    DesktopWindow closed = makeWindow(4, QStringLiteral("Closed"), QRectF(0, 0, 200, 100), 11);
    // Being off screen, it is subtracted in no case, though it covers the whole screen.
    closed.isOnScreen = false;
    const DesktopWindow browser = makeWindow(5, QStringLiteral("Browser"), QRectF(0, 0, 80, 100), 12);
    return { menu, dialog, editor, closed, browser };
}

TEST_P(ClickedWindowAreaTest, IsTheClickedWindowLessWhatLiesAboveIt)
{
    const AreaCase& c = GetParam();
    EXPECT_EQ(clickedWindowArea(desk(), QRectF(0, 0, 200, 100), c.click), c.area);
}

const QRegion menu(150, 5, 30, 20);
// Each window's content rect grown by its decoration: 1 on the sides and bottom, 10 on top.
const QRegion dialog(99, 30, 62, 51);
const QRegion editor(39, 10, 102, 61);

// A click in content gives the content rect less the frames above it. A click on a title bar gives
// the whole frame. A click on no window gives the screen less every shown window.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickedWindowAreaTest,
    ::testing::Values(AreaCase { "menu", { 160, 10 }, menu },
        AreaCase { "topmostWindow", { 120, 60 }, QRegion(100, 40, 60, 40) },
        AreaCase { "coveredWithTheTitleBarAbove", { 50, 30 }, QRegion(40, 20, 100, 50) - dialog },
        AreaCase { "bottomPastAClosedWindow", { 10, 10 }, QRegion(0, 0, 80, 100) - editor - dialog },
        AreaCase { "desktop", { 190, 90 }, QRegion(0, 0, 200, 100) - menu - QRegion(0, 0, 80, 100) - editor - dialog },
        AreaCase { "titleBarAndItsWindow", { 120, 35 }, dialog }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AreaInImage, MovesAndScalesIntoTheImageAndClipsToIt)
{
    const QRegion global = QRegion(100, 50, 40, 20) + QRegion(300, 0, 500, 100);
    // Here the scale is 1. The second piece moves by (−100, −50) to (200, −50, 500, 100) and is
    // clipped to the 400 × 200 image as (200, 0, 200, 50).
    EXPECT_EQ(areaInImage(global, QRectF(100, 50, 400, 200), QSize(400, 200)),
        QRegion(0, 0, 40, 20) + QRegion(200, 0, 200, 50));
    EXPECT_EQ(areaInImage(QRegion(100, 50, 40, 20), QRectF(100, 50, 400, 200), QSize(800, 400)), QRegion(0, 0, 80, 40))
        << "an image at twice the content's size";
    // An empty content rect yields an empty region.
    EXPECT_TRUE(areaInImage(global, QRectF(), QSize(10, 10)).isEmpty());
}

} // namespace

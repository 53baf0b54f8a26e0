/*
 * Table-driven checks of the crop_geometry free functions: fitting an image whole into an area,
 * placing the image in the crop view with room for handles, mapping a crop rect given in image
 * fractions into view pixels, the eight handles' positions and hit test, the move area left
 * between the handles, and moving and resizing a fractional crop rect with clamping to the image
 * and a minimum size.
 */
#include "editor/crop/CropGeometry.h"

#include <gtest/gtest.h>

#include <QList>

using namespace zova;
using namespace zova::crop_geometry;

namespace {

// Compares each side within 1e-9, since the results come from floating division; the name
// identifies the failing row.
void expectNear(const QRectF& got, const QRectF& want, const char* name)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-9) << name;
    EXPECT_NEAR(got.y(), want.y(), 1e-9) << name;
    EXPECT_NEAR(got.width(), want.width(), 1e-9) << name;
    EXPECT_NEAR(got.height(), want.height(), 1e-9) << name;
}

} // namespace

TEST(CropGeometryTest, TheImageFitsWholeAndCentred)
{
    struct Row {
        const char* name;
        QSizeF image, area;
        QRectF fitted;
    };
    // Worked rows: 400 by 100 into 200 by 300 scales by 0.5 to 200 by 50, centred with top (300 -
    // 50) / 2 = 125; an image of height 0 is taken as 50 by 1, scaled by 2 to 100 by 2 at top 49;
    // an area of height 0 scales to nothing, centred at x 100.
    const QList<Row> rows = {
        { "wide image in a tall area: full width, centred vertically", { 400, 100 }, { 200, 300 },
            QRectF(0, 125, 200, 50) },
        { "tall image in a wide area: full height, centred horizontally", { 100, 400 }, { 300, 200 },
            QRectF(125, 0, 50, 200) },
        { "same aspect: the whole area", { 160, 90 }, { 320, 180 }, QRectF(0, 0, 320, 180) },
        { "an image of no height counts as 1 high", { 50, 0 }, { 100, 100 }, QRectF(0, 49, 100, 2) },
        { "an area of no height", { 100, 100 }, { 200, 0 }, QRectF(100, 0, 0, 0) },
    };
    for (const Row& row : rows)
        expectNear(fit(row.image, row.area), row.fitted, row.name);
}

// The overlay fills the canvas up to the window's right edge: a handle on the
// image's border must not reach past the view, or its outer half is the window
// manager's border.
TEST(CropGeometryTest, EveryHandleOfTheWholeImageLiesInsideTheView)
{
    struct Row {
        const char* name;
        QSizeF image, view;
    };
    const QList<Row> rows = {
        { "wide image: touches the left and right sides", { 1600, 400 }, { 900, 700 } },
        { "tall image: touches the top and bottom", { 400, 1600 }, { 900, 700 } },
        { "the view's own aspect: touches every side", { 900, 700 }, { 900, 700 } },
    };
    for (const Row& row : rows) {
        const QRectF view(QPointF(), row.view);
        // Every handle circle centred on the whole image's corners and edge middles must lie
        // inside the view, so imageArea leaves at least half a handle's diameter between the image
        // and any view side it meets.
        const QRectF image = imageArea(row.image, row.view);
        EXPECT_TRUE(view.contains(image)) << row.name;
        const QRectF whole = viewRect(QRectF(0, 0, 1, 1), image);
        for (Handle handle : handles) {
            QRectF circle(0, 0, handleDiameter, handleDiameter);
            circle.moveCenter(handlePosition(handle, whole));
            EXPECT_TRUE(view.contains(circle)) << row.name << ", handle " << int(handle);
        }
    }
    const QRectF wide = imageArea({ 1600, 400 }, { 900, 700 });
    // 1600 by 400 in 900 by 700 must stay 4:1 and centred at (450, 350).
    EXPECT_NEAR(wide.width() / wide.height(), 4.0, 1e-9) << "the image keeps its aspect";
    EXPECT_NEAR(wide.center().x(), 450, 1e-9) << "and stays centred";
    EXPECT_NEAR(wide.center().y(), 350, 1e-9);
}

TEST(CropGeometryTest, HandlesSitOnCornersAndEdgeMiddles)
{
    // On the rect at (10, 20) of 100 by 60, corners are its extremes and edge middles halve it,
    // for example Top at (10 + 50, 20) = (60, 20).
    const QRectF r(10, 20, 100, 60);
    const QList<std::pair<Handle, QPointF>> rows = {
        { Handle::TopLeft, { 10, 20 } },
        { Handle::Top, { 60, 20 } },
        { Handle::TopRight, { 110, 20 } },
        { Handle::Right, { 110, 50 } },
        { Handle::BottomRight, { 110, 80 } },
        { Handle::Bottom, { 60, 80 } },
        { Handle::BottomLeft, { 10, 80 } },
        { Handle::Left, { 10, 50 } },
    };
    ASSERT_EQ(rows.size(), qsizetype(handles.size()));
    for (const auto& [handle, point] : rows) {
        EXPECT_EQ(handlePosition(handle, r), point) << int(handle);
        // An offset of (4, -4), about 5.7 pixels away, still hits the handle.
        EXPECT_EQ(handleAt(point + QPointF(4, -4), r), handle) << "within the circle, " << int(handle);
    }
    // 8 pixels right of the top-left corner is a miss, so the hit radius lies between about 5.7
    // and 8 pixels; the centre of the rect is no handle.
    EXPECT_EQ(handleAt({ 10 + 8, 20 }, r), std::nullopt) << "past the circle's radius";
    EXPECT_EQ(handleAt({ 60, 50 }, r), std::nullopt);

    // Fractions map into the image rect: x = 100 + 0.25 × 400 = 200, y = 50 + 0.5 × 200 = 150,
    // width 0.5 × 400 = 200, height 0.25 × 200 = 50.
    expectNear(viewRect(QRectF(0.25, 0.5, 0.5, 0.25), QRectF(100, 50, 400, 200)), QRectF(200, 150, 200, 50), "view");
}

TEST(CropGeometryTest, TheMoveAreaLeavesTheEdgesToTheHandles)
{
    // 12 pixels come off each side: 300 by 200 becomes 276 by 176 at (12, 12).
    expectNear(moveArea(QRectF(0, 0, 300, 200)), QRectF(12, 12, 276, 176), "the whole image less 12 each side");
    // Width 20 minus 24 leaves no width, so no point of this rect moves it; height 100 minus 24
    // leaves 76.
    const QRectF narrow = moveArea(QRectF(50, 50, 20, 100));
    EXPECT_EQ(narrow.width(), 0) << "narrower than 24: only the handles take it";
    EXPECT_EQ(narrow.height(), 76);
    EXPECT_FALSE(narrow.contains(QPointF(60, 100)));
}

TEST(CropGeometryTest, MovingKeepsTheSizeAndStopsAtTheEdges)
{
    struct Row {
        const char* name;
        QRectF start;
        QPointF delta;
        QRectF moved;
    };
    // The size is kept and the position clamped into 0..1: for the far drag right and down, x
    // stops at 1 − 0.5 = 0.5 and y at 1 − 0.4 = 0.6.
    const QList<Row> rows = {
        { "inside", { 0.2, 0.2, 0.5, 0.5 }, { 0.1, -0.1 }, { 0.3, 0.1, 0.5, 0.5 } },
        { "far past the right and bottom", { 0.2, 0.2, 0.5, 0.4 }, { 5, 5 }, { 0.5, 0.6, 0.5, 0.4 } },
        { "far past the left and top", { 0.2, 0.2, 0.5, 0.4 }, { -5, -5 }, { 0, 0, 0.5, 0.4 } },
        { "the whole image does not move", { 0, 0, 1, 1 }, { 0.3, 0.3 }, { 0, 0, 1, 1 } },
    };
    for (const Row& row : rows)
        expectNear(moved(row.start, row.delta), row.moved, row.name);
    // Pixels become fractions of the view: 50 / 200 = 0.25 and −20 / 100 = −0.2; a view of 0 by
    // 0.5 counts as 1 by 1, so the delta passes unchanged.
    EXPECT_EQ(normalisedTranslation({ 50, -20 }, { 200, 100 }), QPointF(0.25, -0.2));
    EXPECT_EQ(normalisedTranslation({ 5, 5 }, { 0, 0.5 }), QPointF(5, 5)) << "sides below 1 count as 1";
}

TEST(CropGeometryTest, EachHandleMovesOnlyItsEdges)
{
    // Each handle moves only its own edges by the delta; for example TopLeft moves the left edge
    // to 0.3 and the top to 0.25, leaving 0.5 by 0.55.
    const QRectF b(0.2, 0.2, 0.6, 0.6); // edges 0.2 .. 0.8
    const QPointF d(0.1, 0.05);
    struct Row {
        const char* name;
        Handle handle;
        QPointF delta;
        QRectF resized;
    };
    const QList<Row> rows = {
        { "top left", Handle::TopLeft, d, { 0.3, 0.25, 0.5, 0.55 } },
        { "top", Handle::Top, d, { 0.2, 0.25, 0.6, 0.55 } },
        { "top right", Handle::TopRight, d, { 0.2, 0.25, 0.7, 0.55 } },
        { "right", Handle::Right, d, { 0.2, 0.2, 0.7, 0.6 } },
        { "bottom right", Handle::BottomRight, d, { 0.2, 0.2, 0.7, 0.65 } },
        { "bottom", Handle::Bottom, d, { 0.2, 0.2, 0.6, 0.65 } },
        { "bottom left", Handle::BottomLeft, d, { 0.3, 0.2, 0.5, 0.65 } },
        { "left", Handle::Left, d, { 0.3, 0.2, 0.5, 0.6 } },
        // Limits.
        { "right dragged past the left edge: minSize wide", Handle::Right, { -2, 0 }, { 0.2, 0.2, 0.05, 0.6 } },
        { "left dragged past the right edge: minX at maxX - minSize", Handle::Left, { 2, 0 },
            { 0.75, 0.2, 0.05, 0.6 } },
        { "top dragged past the bottom", Handle::Top, { 0, 3 }, { 0.2, 0.75, 0.6, 0.05 } },
        { "bottom dragged past the top", Handle::Bottom, { 0, -3 }, { 0.2, 0.2, 0.6, 0.05 } },
        { "top left dragged off the image stops at its corner", Handle::TopLeft, { -1, -1 }, { 0, 0, 0.8, 0.8 } },
        { "bottom right dragged off the image stops at its corner", Handle::BottomRight, { 1, 1 },
            { 0.2, 0.2, 0.8, 0.8 } },
    };
    for (const Row& row : rows)
        expectNear(resized(b, row.handle, row.delta), row.resized, row.name);
    // The fourth argument overrides the minimum size, so the right edge stops 0.2 from the left.
    expectNear(resized(b, Handle::Right, { -2, 0 }, 0.2), QRectF(0.2, 0.2, 0.2, 0.6), "another minimum size");
}

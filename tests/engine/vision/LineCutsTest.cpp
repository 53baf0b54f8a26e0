#include "engine/vision/LineCuts.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

const QSize imageSize(1000, 500);

// A box in pixels of a 1000 x 500 image.
QRectF pixels(double x, double y, double w, double h) { return QRectF(x / 1000, y / 500, w / 1000, h / 500); }

struct CutCase {
    const char* name;
    QRect region;
    QRectF box;
    Cut cut;
};

class CutSidesTest : public ::testing::TestWithParam<CutCase> { };

TEST_P(CutSidesTest, TellsWhichSidesOfTheRegionCutTheLine)
{
    const Cut cut = cutSides(GetParam().region, GetParam().box, imageSize);
    const Cut& want = GetParam().cut;
    EXPECT_EQ(cut.left, want.left);
    EXPECT_EQ(cut.right, want.right);
    EXPECT_EQ(cut.top, want.top);
    EXPECT_EQ(cut.bottom, want.bottom);
}

// Lines 20 pixels high in the region from (100, 100) to (499, 299).
const QRect region(100, 100, 400, 200);
INSTANTIATE_TEST_SUITE_P(Lines, CutSidesTest,
    ::testing::Values(CutCase { "wellInside", region, pixels(200, 190, 100, 20), {} },
        CutCase { "endsWithinALineHeightOfTheLeft", region, pixels(119, 190, 100, 20), { true, false, false, false } },
        CutCase { "endsFartherFromTheLeft", region, pixels(121, 190, 100, 20), {} },
        CutCase { "endsNearTheRight", region, pixels(300, 190, 180, 20), { false, true, false, false } },
        CutCase { "throughTheTop", region, pixels(200, 105, 100, 20), { false, false, true, false } },
        CutCase { "halfALineFromTheBottom", region, pixels(200, 270, 100, 20), { false, false, false, true } },
        CutCase { "imageEdgesCutNothing", QRect(0, 0, 1000, 500), pixels(0, 0, 1000, 20), {} }),
    [](const auto& info) { return std::string(info.param.name); });

// A caption (20 pixels high) lent the box of an icon set above it: the sides
// cut it by the height of its text, not of the icon and text together.
TEST(CutSides, MeasureACaptionLentAnIconByItsText)
{
    TextBox caption { pixels(200, 220, 100, 60), QStringLiteral("Copy") };
    EXPECT_TRUE(cutSides(region, caption, imageSize).bottom);
    caption.textHeight = 20.0 / 500;
    EXPECT_FALSE(cutSides(region, caption, imageSize).any());
    EXPECT_TRUE(
        cutSides(region, TextBox { pixels(200, 275, 100, 20), QString(), 100, false, 20.0 / 500 }, imageSize).bottom);
}

TEST(NothingNearerOutside, HoldsOnlyWhenTheRegionCoversEveryNearerCentre)
{
    const QPointF click(300, 200);
    const QList<TextBox> whole = { { pixels(250, 190, 100, 20), QStringLiteral("Near") } };
    // 0.1 of the width is 100 pixels: the region reaches 200 pixels left and right.
    EXPECT_TRUE(nothingNearerOutside(region, whole, click, 0.05, imageSize));
    EXPECT_FALSE(nothingNearerOutside(region, whole, click, 0.25, imageSize));
    // A line the region's top cuts could hold a nearer centre above it.
    const QList<TextBox> cutAbove = { { pixels(250, 100, 100, 8), QStringLiteral("Cut") } };
    EXPECT_FALSE(nothingNearerOutside(region, cutAbove, { 300, 104 }, 0.05, imageSize));
}

TEST(ExtentBeyond, WidensACutLineByTheInkBeyondTheSide)
{
    // Strokes like letters from x 100 to 696 on the rows 40 to 59, read in a
    // region whose right side is at 399; a plain face beyond them holds no ink.
    QImage image(1000, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 100; x < 700; x += 6)
        painter.fillRect(QRect(x, 44, 2, 12), Qt::black);
    painter.fillRect(QRect(760, 40, 200, 20), Qt::gray);
    painter.end();
    const TextBox line { pixels(100, 40, 290, 20), QStringLiteral("a long line of text") };
    const QRectF widened = extentBeyond(image, QRect(0, 0, 400, 200), line);
    // The last stroke ends at column 695.
    EXPECT_NEAR(widened.right() * 1000, 696, 0.5);
    EXPECT_EQ(widened.left(), line.box.left());
    // A line cut on neither side, or on both, comes back as it is.
    EXPECT_EQ(extentBeyond(image, QRect(0, 0, 1000, 200), line), line.box);
}

} // namespace
} // namespace zova::vision

/*
 * Checks the image areas read around a click. proximityArea must hold every point within 0.15 of
 * each image side from the click while staying under a quarter of the image. clickArea is compared
 * with exact rectangles for a window, a large screen and a click near a corner.
 */
#include "engine/vision/ReadingRegions.h"

#include <QRectF>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

TEST(ProximityArea, HoldsEveryLineWithinTheThreshold)
{
    const QSize size(1920, 1080);
    // The click is tried at the centre and near two opposite corners, so that clipping at each
    // edge is exercised.
    for (const QPointF click : { QPointF(960, 540), QPointF(5, 5), QPointF(1915, 1075) }) {
        const QRect region = proximityArea(size, click);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(region));
        // The rectangle of centres closer than the threshold, with room beside it.
        const QRectF reach(click.x() - 0.15 * 1920, click.y() - 0.15 * 1080, 0.3 * 1920, 0.3 * 1080);
        EXPECT_TRUE(QRectF(region).contains(reach.intersected(QRectF(0, 0, 1920, 1080))));
        EXPECT_LT(region.width() * region.height(), 1920 * 1080 / 4);
    }
}

struct ClickAreaCase {
    const char* name;
    QSize image;
    QPointF click;
    QRect area;
};

class ClickAreaTest : public ::testing::TestWithParam<ClickAreaCase> { };

TEST_P(ClickAreaTest, CoversTheControlAndAWordOrTwoBesideIt)
{
    // In the window case the area is 320 by 56 centred on the click, reaching 160 and 28 pixels
    // either way. Near the corner the same reach is cut at the image: x from 10-160 to 0 and 170,
    // y from 562 to 618, clipped to 600, so 38 high.
    EXPECT_EQ(clickArea(GetParam().image, GetParam().click), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Areas, ClickAreaTest,
    ::testing::Values(ClickAreaCase { "windowGetsTheLeastReach", { 800, 600 }, { 400, 300 }, QRect(240, 272, 320, 56) },
        ClickAreaCase { "screenReachesAShareOfItsSides", { 3840, 2160 }, { 1920, 1080 }, QRect(1728, 1036, 384, 88) },
        ClickAreaCase { "clippedAtTheImageEdge", { 800, 600 }, { 10, 590 }, QRect(0, 562, 170, 38) }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

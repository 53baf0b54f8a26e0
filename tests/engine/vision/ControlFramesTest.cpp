#include "engine/vision/ControlFrames.h"

#include "engine/vision/ScreenImages.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

TEST(ControlFrames, FindsTheInsideOfTheFrameAroundAPoint)
{
    const QImage image = test::keysAndCaption(QColor(239, 239, 239), QColor(120, 120, 120), QColor(30, 30, 30));
    // The second key's frame runs from (64, 20) to (105, 45).
    EXPECT_EQ(frameAround(image, { 80, 28 }, { 320, 64 }), QRect(QPoint(65, 21), QPoint(104, 44)));
    // On the caption outside any frame, on a frame itself, or in a frame larger than allowed.
    EXPECT_TRUE(frameAround(image, { 40, 86 }, { 320, 64 }).isNull());
    EXPECT_TRUE(frameAround(image, { 64, 30 }, { 320, 64 }).isNull());
    EXPECT_TRUE(frameAround(image, { 80, 28 }, { 30, 64 }).isNull());
}

} // namespace
} // namespace zova::vision

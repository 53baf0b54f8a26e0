#include "engine/vision/ControlFrames.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// Two keys that touch frame to frame and a plain caption, in interface sizes.
QImage keysAndCaption(QColor window, QColor frame, QColor text)
{
    QImage image(320, 120, QImage::Format_RGB32);
    image.fill(window);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < 2; ++i) {
        const QRect key(20 + 44 * i, 20, 42, 26);
        p.setPen(frame);
        p.drawRect(key.adjusted(0, 0, -1, -1));
        p.setPen(text);
        p.drawText(key, Qt::AlignCenter, i == 0 ? QStringLiteral("sin") : QStringLiteral("cos"));
    }
    p.drawText(20, 90, QStringLiteral("Add note"));
    return image;
}

TEST(ControlFrames, FindsTheInsideOfTheFrameAroundAPoint)
{
    const QImage image = keysAndCaption(QColor(239, 239, 239), QColor(120, 120, 120), QColor(30, 30, 30));
    // The second key's frame runs from (64, 20) to (105, 45).
    EXPECT_EQ(frameAround(image, { 80, 28 }, { 320, 64 }), QRect(QPoint(65, 21), QPoint(104, 44)));
    // On the caption outside any frame, on a frame itself, or in a frame larger than allowed.
    EXPECT_TRUE(frameAround(image, { 40, 86 }, { 320, 64 }).isNull());
    EXPECT_TRUE(frameAround(image, { 64, 30 }, { 320, 64 }).isNull());
    EXPECT_TRUE(frameAround(image, { 80, 28 }, { 30, 64 }).isNull());
}

} // namespace
} // namespace zova::vision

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

// A grey image of 120 x 80 pixels at `background` with rectangles of other levels.
QImage greyWith(int background, const QList<QPair<QRect, int>>& fills)
{
    QImage grey(120, 80, QImage::Format_Grayscale8);
    grey.fill(background);
    for (const auto& [rect, level] : fills)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                grey.scanLine(y)[x] = uchar(level);
    return grey;
}

struct EraseCase {
    const char* name;
    int background;
    QRect line; // one fill of level `level`
    int level;
    bool erased;
};

class EraseFramesTest : public ::testing::TestWithParam<EraseCase> { };

// Thin long lines of one level that stand out go (the recogniser reads them as
// letters); strokes of text, short, thick, faint or shaded, stay.
TEST_P(EraseFramesTest, PaintsOutThinLongLinesOnly)
{
    const EraseCase& c = GetParam();
    QImage grey = greyWith(c.background, { { c.line, c.level } });
    const FrameLines lines = eraseFrames(grey, c.background);
    const QPoint middle = c.line.center();
    EXPECT_EQ(grey.constScanLine(middle.y())[middle.x()], c.erased ? c.background : c.level);
    const size_t at = size_t(middle.y()) * 120 + size_t(middle.x());
    const bool upright = c.line.height() > c.line.width();
    EXPECT_EQ(lines.upright[at] != 0, c.erased && upright);
    EXPECT_EQ(lines.across[at] != 0, c.erased && !upright);
}

INSTANTIATE_TEST_SUITE_P(Lines, EraseFramesTest,
    ::testing::Values(EraseCase { "separatorAcross", 240, QRect(10, 20, 60, 1), 120, true },
        EraseCase { "frameSideUpright", 240, QRect(30, 10, 1, 40), 120, true },
        EraseCase { "threePixelsThickStillAFrame", 240, QRect(10, 20, 60, 3), 120, true },
        EraseCase { "lightLineOnADarkPane", 30, QRect(10, 20, 60, 1), 200, true },
        EraseCase { "shortStrokeAcross", 240, QRect(10, 20, 27, 1), 120, false },
        EraseCase { "shortStrokeUpright", 240, QRect(30, 10, 1, 21), 120, false },
        EraseCase { "thickBarOfLargeText", 240, QRect(10, 20, 60, 4), 120, false },
        EraseCase { "faintLine", 240, QRect(10, 20, 60, 1), 210, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlFrames, AShadedLineIsNoFrame)
{
    // One level step a pixel: no run of one level is long enough to be a frame.
    QImage grey = greyWith(240, {});
    for (int x = 0; x < 100; ++x)
        grey.scanLine(20)[10 + x] = uchar(60 + x);
    const QImage before = grey;
    eraseFrames(grey, 240);
    EXPECT_EQ(grey, before);
}

TEST(ControlFrames, TheBackgroundIsTheMostFrequentLevel)
{
    EXPECT_EQ(backgroundLevel(greyWith(240, { { QRect(0, 0, 50, 80), 20 } })), 240) << "less than half the image";
    EXPECT_EQ(backgroundLevel(greyWith(240, { { QRect(0, 0, 70, 80), 20 } })), 20) << "more than half";
    EXPECT_EQ(backgroundLevel(greyWith(128, { { QRect(0, 0, 40, 80), 20 }, { QRect(40, 0, 39, 80), 200 } })), 128)
        << "the most, though not half";
}

} // namespace
} // namespace zova::vision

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

// Rectangles outlined one pixel wide, in levels of grey, on an image of 200 x 80.
struct Outline {
    QRect rect;
    int level;
};

QImage outlined(int background, const QList<Outline>& outlines, const QList<QPair<QRect, int>>& fills = {})
{
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(QColor(background, background, background));
    QPainter p(&image);
    for (const auto& [rect, level] : fills)
        p.fillRect(rect, QColor(level, level, level));
    for (const Outline& o : outlines) {
        p.setPen(QColor(o.level, o.level, o.level));
        p.drawRect(o.rect.adjusted(0, 0, -1, -1));
    }
    return image;
}

struct FrameCase {
    const char* name;
    QImage image;
    QRect inside; // null: no frame
};

class FrameAroundTest : public ::testing::TestWithParam<FrameCase> { };

// Clicked at (100, 40), inside every frame drawn.
TEST_P(FrameAroundTest, FindsTheInsideOfTheControlsFrame)
{
    EXPECT_EQ(frameAround(GetParam().image, { 100, 40 }, { 320, 64 }), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameAroundTest,
    ::testing::Values(
        // A dark theme's field: a frame barely darker than the window and the face.
        FrameCase {
            "faintFrameOfADarkTheme", outlined(53, { { QRect(40, 25, 120, 30), 27 } }), QRect(41, 26, 118, 28) },
        // A soft frame: a lighter line on its inner side before the face.
        FrameCase { "softFrameWithAShoulder",
            outlined(240, { { QRect(40, 25, 120, 30), 171 }, { QRect(41, 26, 118, 28), 215 } }),
            QRect(42, 27, 116, 26) },
        // A default button: its bevel, too short to be a frame alone, inside a ring.
        FrameCase { "bevelInsideARing",
            outlined(179, { { QRect(30, 22, 140, 36), 97 }, { QRect(40, 30, 120, 20), 223 } }),
            QRect(41, 31, 118, 18) },
        // A face of another shade than the window, its edge no line of its own.
        FrameCase { "faceWithoutAFrame", outlined(82, {}, { { QRect(40, 25, 120, 30), 61 } }), QRect() },
        FrameCase { "openOnOneSide", outlined(240, { { QRect(40, 25, 300, 30), 120 } }), QRect() }),
    [](const auto& info) { return std::string(info.param.name); });

struct BandsCase {
    const char* name;
    QList<QPair<QPoint, QString>> texts;
    int bands;
};

class TextBandsTest : public ::testing::TestWithParam<BandsCase> { };

// A face that holds lines above one another is a pane or a menu, not one control.
TEST_P(TextBandsTest, CountsTheLinesOfText)
{
    QImage image = test::imageWithTexts(QSize(200, 60), 13, GetParam().texts);
    {
        QPainter p(&image);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(QRect(2, 2, 195, 55));
    }
    EXPECT_EQ(textBands(image, image.rect()), GetParam().bands);
}

INSTANTIATE_TEST_SUITE_P(Faces, TextBandsTest,
    ::testing::Values(BandsCase { "empty", {}, 0 }, BandsCase { "oneCaption", { { QPoint(20, 34), "Open..." } }, 1 },
        BandsCase { "captionAndShortcut", { { QPoint(20, 34), "Open..." }, { QPoint(120, 34), "Ctrl+O" } }, 1 },
        BandsCase { "twoMenuItems", { { QPoint(20, 22), "Open..." }, { QPoint(20, 46), "Recent Forms" } }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlFrames, TellsAnEmptyFaceFromOneShowingSomething)
{
    QImage image = test::imageWithTexts(QSize(200, 60), 13, { { QPoint(20, 34), "Mara" } });
    QPainter(&image).drawRect(QRect(10, 10, 150, 40));
    EXPECT_FALSE(isBlankFace(image, QRect(11, 11, 149, 39))) << "typed text";
    EXPECT_TRUE(isBlankFace(image, QRect(100, 11, 59, 39))) << "its empty end";
    QImage shaded(100, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            shaded.setPixel(x, y, qRgb(230 + y / 4, 230 + y / 4, 230 + y / 4));
    EXPECT_TRUE(isBlankFace(shaded, shaded.rect())) << "a gradient";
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

struct DottedCase {
    const char* name;
    // Dots every other pixel from (20, 30), across or upright.
    int dots;
    bool upright;
    // Whether each dot runs on across the line, as the strokes of a row of
    // narrow glyphs do.
    bool besideInk;
    bool erased;
};

class DottedLineTest : public ::testing::TestWithParam<DottedCase> { };

// A focus rectangle's dotted sides go as frames do; a few dots, or dots
// touching other ink, stay.
TEST_P(DottedLineTest, PaintsOutDottedLines)
{
    const DottedCase& c = GetParam();
    QImage grey = greyWith(45, {});
    for (int k = 0; k < c.dots; ++k)
        grey.scanLine(c.upright ? 20 + 2 * k : 30)[c.upright ? 30 : 20 + 2 * k] = 180;
    if (c.besideInk)
        for (int k = 0; k < c.dots; ++k)
            grey.scanLine(c.upright ? 20 + 2 * k : 31)[c.upright ? 31 : 20 + 2 * k] = 180;
    eraseFrames(grey, 45);
    const int middle = 20 + 2 * (c.dots / 2);
    EXPECT_EQ(grey.constScanLine(c.upright ? middle : 30)[c.upright ? 30 : middle], c.erased ? 45 : 180);
}

INSTANTIATE_TEST_SUITE_P(Lines, DottedLineTest,
    ::testing::Values(DottedCase { "dottedAcross", 20, false, false, true },
        DottedCase { "dottedUpright", 8, true, false, true }, DottedCase { "fewDotsStay", 4, false, false, false },
        DottedCase { "strokesStay", 20, false, true, false }),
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

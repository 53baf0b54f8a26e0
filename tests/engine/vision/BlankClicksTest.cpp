/*
 * Checks the pixel helpers that place a click among what is drawn around it: whether there is ink
 * at or near the click, the run of inked rows that forms the line under it and that line's
 * contrast, which recognised text boxes stay on the click's line, and the band of rows read around
 * a click. The images are drawn here: a plain pane with one grey stroke, block or frame. Text
 * boxes are given as fractions of the image's size, so each pixel rectangle is divided by the
 * image's width and height first.
 */
#include "engine/vision/BlankClicks.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

struct InkCase {
    const char* name;
    QColor pane;
    // Drawn at (50, 30), 2 pixels wide and 12 high, unless invalid.
    QColor stroke;
    QPoint click;
    bool ink;
};

class InkAtClickTest : public ::testing::TestWithParam<InkCase> { };

TEST_P(InkAtClickTest, TellsABlankSpotFromSomethingDrawn)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(GetParam().pane);
    // An invalid colour leaves the pane blank.
    if (GetParam().stroke.isValid())
        QPainter(&image).fillRect(QRect(50, 30, 2, 12), GetParam().stroke);
    // The stroke covers x 50 to 51 and y 30 to 41; ink counts 3 pixels to its right at x 54 but
    // not 8 pixels off at x 60. A stroke 10 levels off the pane counts as shading, while one about
    // 40 levels off counts as ink.
    EXPECT_EQ(inkAtClick(image, GetParam().click), GetParam().ink);
}

INSTANTIATE_TEST_SUITE_P(Clicks, InkAtClickTest,
    ::testing::Values(InkCase { "blankPane", QColor(246, 245, 244), QColor(), { 50, 30 }, false },
        InkCase { "onAStroke", QColor(246, 245, 244), QColor(40, 40, 40), { 50, 36 }, true },
        InkCase { "besideAStroke", QColor(246, 245, 244), QColor(40, 40, 40), { 54, 36 }, true },
        InkCase { "faintBorderOfABox", QColor(246, 245, 244), QColor(205, 199, 194), { 51, 36 }, true },
        InkCase { "apartFromAStroke", QColor(246, 245, 244), QColor(40, 40, 40), { 60, 36 }, false },
        InkCase { "shadingIsNoInk", QColor(246, 245, 244), QColor(236, 235, 234), { 50, 36 }, false },
        InkCase { "lightStrokeOnADarkPane", QColor(36, 36, 36), QColor(200, 200, 200), { 51, 36 }, true }),
    [](const auto& info) { return std::string(info.param.name); });

struct InkLineCase {
    const char* name;
    // A block drawn from (40, 30), `height` high, 80 wide, in grey `level`.
    int height;
    int level;
    QPoint click;
    // The rows of the line found, or none.
    std::optional<std::pair<int, int>> rows;
    // The expected inkContrast: the pane's 217 less the block's level, so 217 - 163 = 54 and 217 -
    // 20 = 197.
    int contrast;
};

class InkLineTest : public ::testing::TestWithParam<InkLineCase> { };

// The line under a click is the run of rows around it that hold ink; a block
// as tall as a pane is none.
TEST_P(InkLineTest, FindsTheLineOfInkUnderTheClick)
{
    const InkLineCase& c = GetParam();
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(QColor(217, 217, 217));
    QPainter(&image).fillRect(QRect(40, 30, 80, c.height), QColor(c.level, c.level, c.level));
    // A block 12 rows high from row 30 gives rows 30 to 41, since QRect::bottom is inclusive.
    const QRect line = inkLineAt(image, c.click);
    // A null rectangle means no line: a click on blank rows, a block too low for text, or one too
    // tall for a line.
    EXPECT_EQ(line.isNull(), !c.rows.has_value());
    if (c.rows) {
        EXPECT_EQ(line.top(), c.rows->first);
        EXPECT_EQ(line.bottom(), c.rows->second);
        EXPECT_EQ(inkContrast(image, line), c.contrast);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, InkLineTest,
    ::testing::Values(InkLineCase { "greyLine", 12, 163, { 80, 36 }, std::pair(30, 41), 54 },
        InkLineCase { "darkLine", 12, 20, { 80, 36 }, std::pair(30, 41), 197 },
        InkLineCase { "blankRow", 12, 20, { 80, 60 }, std::nullopt, 0 },
        InkLineCase { "tooLowForText", 3, 20, { 80, 31 }, std::nullopt, 0 },
        InkLineCase { "tallerThanALine", 50, 20, { 80, 50 }, std::nullopt, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    QRectF box; // pixels of a 200 x 100 image
    bool onLine;
};

class ClickLineTest : public ::testing::TestWithParam<LineCase> { };

// The click at (100, 50).
TEST_P(ClickLineTest, KeepsTheTextOnTheClicksLine)
{
    const QRectF& b = GetParam().box;
    // onClickLine and keepClickLine take the box as fractions of the 200 x 100 image.
    const QRectF box(b.x() / 200, b.y() / 100, b.width() / 200, b.height() / 100);
    EXPECT_EQ(onClickLine(box, { 100, 50 }, { 200, 100 }), GetParam().onLine);
    QList<TextBox> boxes { { box, QStringLiteral("Caption") } };
    // A blank image has no frame to part the box from the click, so only the line test decides.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    keepClickLine(boxes, blank, { 100, 50 });
    EXPECT_EQ(boxes.size(), GetParam().onLine ? 1 : 0);
}

// The cases bracket a gap of twice the box's height, 24 pixels: a box starting 20 below the click
// or ending 23 above it stays, while one 26 below or 28 above goes.
INSTANTIATE_TEST_SUITE_P(Boxes, ClickLineTest,
    ::testing::Values(LineCase { "crossed", QRectF(10, 44, 60, 12), true },
        LineCase { "withinTwiceItsHeightAbove", QRectF(10, 70, 60, 12), true },
        LineCase { "withinTwiceItsHeightBelow", QRectF(10, 15, 60, 12), true },
        LineCase { "farAbove", QRectF(10, 10, 60, 12), false }, LineCase { "farBelow", QRectF(10, 76, 60, 12), false }),
    [](const auto& info) { return std::string(info.param.name); });

struct PartingCase {
    const char* name;
    QRect drawn; // filled in grey between the click at (100, 50) and text at x 200 to 260
    bool kept;
};

class PartingTest : public ::testing::TestWithParam<PartingCase> { };

TEST_P(PartingTest, KeepsNoTextThatAPaneFramePartsFromTheClick)
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(GetParam().drawn, QColor(128, 128, 128));
    // The text spans x 200 to 260 and y 44 to 56, so a grey fill at x 150 lies between it and the
    // click.
    QList<TextBox> boxes { { QRectF(200.0 / 300, 0.44, 60.0 / 300, 0.12), QStringLiteral("page 3") } };
    keepClickLine(boxes, image, { 100, 50 });
    EXPECT_EQ(boxes.size(), GetParam().kept ? 1 : 0);
    // Text on the click's side of the frame stays.
    boxes = { { QRectF(120.0 / 300, 0.44, 20.0 / 300, 0.12), QStringLiteral("Tab") } };
    // The box at x 120 to 140 lies before x 150, so no drawn case parts it from the click.
    keepClickLine(boxes, image, { 100, 50 });
    EXPECT_EQ(boxes.size(), 1);
}

// A mark only as tall as the text does not part it, and a frame left of the click lies behind it,
// so both keep the text.
INSTANTIATE_TEST_SUITE_P(Drawn, PartingTest,
    ::testing::Values(PartingCase { "nothing", QRect(), true },
        PartingCase { "paneFrame", QRect(150, 0, 1, 100), false },
        PartingCase { "otherPane", QRect(150, 0, 150, 100), false },
        PartingCase { "markAsTallAsTheText", QRect(150, 44, 2, 12), true },
        PartingCase { "frameBehindTheClick", QRect(60, 0, 1, 100), true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlankClicks, TheBandOfAClicksLineHoldsEveryLineItCanName)
{
    const QSize size(1920, 1080);
    const QRect band = clickLineBand(size, { 900, 500 });
    EXPECT_EQ(band.left(), 0);
    EXPECT_EQ(band.width(), 1920);
    // A line as tall as the tallest, at the farthest a blank click still names it.
    const QRectF farthest(0.4, (500.0 - 2 * tallestLine - tallestLine) / 1080, 0.1, double(tallestLine) / 1080);
    ASSERT_TRUE(onClickLine(farthest, { 900, 500 }, size));
    EXPECT_LE(band.top(), int(farthest.top() * 1080));
    // At the image's edge the band is clipped.
    EXPECT_EQ(clickLineBand(size, { 900, 10 }).top(), 0);
}

} // namespace
} // namespace zova::vision

#include "engine/vision/ScreenText.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// A piece of interface 200 x 60: a window of `window`, a face of `face` from
// (100, 10) to (179, 49), and strokes (4 x 12 pixels, too short and too thick to
// be frames) of `ink` on the window at (20, 24) and of `faceInk` on the face at
// (130, 24).
QImage interfacePiece(QColor window, QColor face, QColor ink, QColor faceInk)
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(window);
    QPainter p(&image);
    p.fillRect(QRect(100, 10, 80, 40), face);
    for (const int x : { 20, 26, 32 })
        p.fillRect(QRect(x, 24, 4, 12), ink);
    for (const int x : { 130, 136, 142 })
        p.fillRect(QRect(x, 24, 4, 12), faceInk);
    return image;
}

int level(const ScreenText& text, QPoint at) { return text.grey.constScanLine(at.y())[at.x()]; }
// Darker than the middle grey: ink to the recogniser, which splits the levels of a prepared region in two.
bool dark(const ScreenText& text, QPoint at) { return level(text, at) < 128; }

struct PrepareCase {
    const char* name;
    QImage image;
    Contrast contrast;
    bool windowStrokeDark; // the stroke on the window reads dark on white
    bool faceStrokeDark; // the stroke on the face reads dark on white
};

class PrepareScreenTextTest : public ::testing::TestWithParam<PrepareCase> { };

// Whatever the colours, the recogniser gets dark text on white: by the region's
// level when one background holds everything, by local contrast when text sits on
// faces that differ from the window.
TEST_P(PrepareScreenTextTest, GivesDarkTextOnWhite)
{
    const PrepareCase& c = GetParam();
    const ScreenText text = prepareScreenText(c.image, c.image.rect(), 1, c.contrast);
    ASSERT_EQ(text.grey.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(text.grey.size(), c.image.size());
    EXPECT_GT(level(text, { 60, 5 }), 200) << "the window's background";
    EXPECT_EQ(dark(text, { 21, 30 }), c.windowStrokeDark) << level(text, { 21, 30 });
    EXPECT_EQ(dark(text, { 131, 30 }), c.faceStrokeDark) << level(text, { 131, 30 });
}

INSTANTIATE_TEST_SUITE_P(Colours, PrepareScreenTextTest,
    ::testing::Values(
        PrepareCase { "darkTextOnALightWindow",
            interfacePiece(QColor(236, 236, 236), QColor(236, 236, 236), QColor(40, 40, 40), QColor(40, 40, 40)),
            Contrast::Global, true, true },
        PrepareCase { "lightTextOnADarkWindowIsTurnedOver",
            interfacePiece(QColor(30, 32, 36), QColor(30, 32, 36), QColor(220, 220, 220), QColor(220, 220, 220)),
            Contrast::Global, true, true },
        // Dark labels on the window and a white caption on a blue button: by level the
        // face is ink as a whole, and its caption vanishes in it.
        PrepareCase { "lightTextOnADarkFaceIsLostByLevel",
            interfacePiece(QColor(236, 236, 236), QColor(40, 90, 200), QColor(40, 40, 40), QColor(250, 250, 250)),
            Contrast::Global, true, false },
        PrepareCase { "lightTextOnADarkFaceReadsByLocalContrast",
            interfacePiece(QColor(236, 236, 236), QColor(40, 90, 200), QColor(40, 40, 40), QColor(250, 250, 250)),
            Contrast::Local, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareScreenText, EnlargesAndPaintsOutUprightFrames)
{
    QImage image = interfacePiece(QColor(236, 236, 236), QColor(236, 236, 236), QColor(40, 40, 40), QColor(40, 40, 40));
    QPainter(&image).fillRect(QRect(80, 5, 1, 50), QColor(120, 120, 120)); // a frame's side
    const ScreenText text = prepareScreenText(image, QRect(10, 0, 100, 60), 3, Contrast::Global);
    EXPECT_EQ(text.grey.size(), QSize(300, 180));
    ASSERT_EQ(text.frames.size(), size_t(100 * 60));
    EXPECT_TRUE(text.frames[size_t(30) * 100 + 70]) << "the side, in the region's own pixels";
    EXPECT_FALSE(text.frames[size_t(30) * 100 + 11]) << "a stroke of text";
    EXPECT_GT(level(text, { 3 * 70 + 1, 3 * 30 }), 200) << "the side is painted out";
}

// A text row from a side of a prepared region is the remains of a line that side cuts.
QImage greyRows(const QList<int>& textRows)
{
    QImage grey(100, 40, QImage::Format_Grayscale8);
    grey.fill(255);
    for (const int y : textRows)
        for (int x = 10; x < 90; x += 6)
            grey.scanLine(y)[x] = 0;
    return grey;
}

QList<int> rows(int from, int to)
{
    QList<int> out;
    for (int y = from; y <= to; ++y)
        out << y;
    return out;
}

struct CutLineCase {
    const char* name;
    QList<int> textRows;
    bool fromTop;
    int keepRow;
    int painted; // rows painted out, from that side
};

class PaintCutLineTest : public ::testing::TestWithParam<CutLineCase> { };

TEST_P(PaintCutLineTest, PaintsOutOnlyLowRemainsAwayFromTheClick)
{
    const CutLineCase& c = GetParam();
    QImage grey = greyRows(c.textRows);
    const QImage before = grey;
    EXPECT_EQ(paintCutLine(grey, c.fromTop, c.keepRow, 10), c.painted);
    for (int y = 0; y < grey.height(); ++y) {
        const bool painted = c.fromTop ? y < c.painted : y >= grey.height() - c.painted;
        EXPECT_EQ(grey.copy(0, y, 100, 1) == before.copy(0, y, 100, 1), !painted || !c.textRows.contains(y)) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, PaintCutLineTest,
    ::testing::Values(CutLineCase { "lowRemainsAtTheTop", rows(0, 5), true, 30, 6 },
        CutLineCase { "lowRemainsAtTheBottom", rows(34, 39), false, 10, 6 },
        CutLineCase { "remainsAsTallAsALineStay", rows(0, 11), true, 30, 0 },
        CutLineCase { "remainsHoldingTheClickStay", rows(0, 5), true, 3, 0 },
        CutLineCase { "aLineAwayFromTheSideStays", rows(10, 15), true, 30, 0 },
        CutLineCase { "theOtherSideIsNotTouched", rows(0, 5), false, 30, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintCutLine, APlainFaceAtTheSideIsNoText)
{
    QImage grey = greyRows({});
    for (int y = 0; y < 5; ++y)
        std::fill_n(grey.scanLine(y), 100, uchar(128));
    const QImage before = grey;
    EXPECT_EQ(paintCutLine(grey, true, 30, 10), 0);
    EXPECT_EQ(grey, before);
}

} // namespace
} // namespace zova::vision

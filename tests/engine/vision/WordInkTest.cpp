#include "engine/vision/WordInk.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>

namespace zova::vision {
namespace {

struct InkCase {
    const char* name;
    // Draws one shape in the box (10, 10, 12, 12) on white.
    void (*draw)(QPainter&);
    bool arrow;
    double leastCover, mostCover;
};

class WordInkTest : public ::testing::TestWithParam<InkCase> { };

TEST_P(WordInkTest, MeasuresTheInkOfAWordsBox)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 50));
        GetParam().draw(p);
    }
    Word word;
    measureInk(image, QRect(10, 10, 12, 12), word);
    EXPECT_EQ(word.arrow, GetParam().arrow);
    EXPECT_GE(word.inkCover, GetParam().leastCover);
    EXPECT_LE(word.inkCover, GetParam().mostCover);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WordInkTest,
    ::testing::Values(InkCase { "dropDownArrow",
                          [](QPainter& p) {
                              p.drawPolygon(QPolygon({ QPoint(10, 13), QPoint(22, 13), QPoint(16, 19) }));
                          },
                          true, 0.2, 0.5 },
        InkCase { "submenuArrow",
            [](QPainter& p) {
                p.drawPolygon(QPolygon({ QPoint(13, 10), QPoint(13, 22), QPoint(19, 16) }));
            },
            true, 0.2, 0.5 },
        InkCase { "solidSquare", [](QPainter& p) { p.drawRect(QRect(10, 10, 12, 12)); }, false, 0.9, 1.0 },
        InkCase { "letterV",
            [](QPainter& p) {
                p.setPen(QPen(QColor(50, 50, 50), 1.5));
                p.drawLine(11, 11, 16, 21);
                p.drawLine(16, 21, 21, 11);
            },
            false, 0.05, 0.5 }),
    [](const auto& info) { return std::string(info.param.name); });

struct FirstGlyphCase {
    const char* text;
    bool dark;
    bool tall;
};

class FirstGlyphTest : public ::testing::TestWithParam<FirstGlyphCase> { };

// A capital "O" and a small "o" differ only in size: the ink tells them apart
// where the recogniser may not, in light text on dark as in dark on light.
TEST_P(FirstGlyphTest, TellsACapitalFirstGlyphByItsHeight)
{
    const FirstGlyphCase& c = GetParam();
    const QColor face = c.dark ? QColor(43, 43, 43) : QColor(246, 245, 244);
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(face);
    {
        QPainter p(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(c.dark ? QColor(230, 230, 230) : QColor(46, 52, 54));
        p.drawText(QPoint(10, 26), QString::fromUtf8(c.text));
    }
    // The word's box as the recogniser gives it: tight around its ink.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != face.rgb())
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    Word word;
    word.text = QString::fromUtf8(c.text);
    measureInk(image, box, word);
    EXPECT_EQ(word.tallFirstGlyph, c.tall) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Words, FirstGlyphTest,
    ::testing::Values(FirstGlyphCase { "Open", false, true }, FirstGlyphCase { "open", false, false },
        FirstGlyphCase { "Open", true, true }, FirstGlyphCase { "open", true, false },
        FirstGlyphCase { "Save", false, true }, FirstGlyphCase { "start", true, false },
        FirstGlyphCase { "offsets", false, false }, FirstGlyphCase { "docs", false, true },
        FirstGlyphCase { "O", false, false }, FirstGlyphCase { "@Open", false, true },
        FirstGlyphCase { "@open", false, false }),
    [](const auto& info) {
        std::string name = info.param.text;
        std::replace(name.begin(), name.end(), '@', 'A');
        return name + (info.param.dark ? "OnDark" : "OnLight") + "_" + std::to_string(info.index);
    });

} // namespace
} // namespace zova::vision

#include "engine/vision/WordInk.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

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

} // namespace
} // namespace zova::vision

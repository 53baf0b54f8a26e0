/*
 * Paints a shape onto a plain window image and checks that markAtClick reports a mark only for a
 * mark-sized shape under the click at (60, 40). Blank space, a large block and a speck must give
 * no mark. A second test checks that lendMark grows the box of a caption lying just right of a
 * mark so it covers the mark, and leaves other text alone. It must return false when no caption
 * starts near the mark; boxes given to lendMark are fractions of the image size.
 */
#include "engine/vision/ClickedMark.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

struct MarkCase {
    const char* name;
    QColor window;
    // Draws the shape under the click at (60, 40).
    void (*draw)(QPainter&);
    bool mark;
};

class MarkAtClickTest : public ::testing::TestWithParam<MarkCase> { };

TEST_P(MarkAtClickTest, FindsTheMarkUnderAClick)
{
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(GetParam().window);
    {
        QPainter p(&image);
        GetParam().draw(p);
    }
    const std::optional<QRectF> mark = markAtClick(image, { 60, 40 });
    EXPECT_EQ(mark.has_value(), GetParam().mark);
}

// Each instance is named by its case's name, so the names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(Shapes, MarkAtClickTest,
    ::testing::Values(
        // An empty check box of a dark theme, its frame faint: the click lies inside it.
        MarkCase { "emptyCheckBoxAroundTheClick", QColor(43, 43, 43),
            [](QPainter& p) {
                p.setPen(QColor(100, 100, 100));
                // The outline covers (53, 33) to (66, 46), a 14-pixel square around the click.
                p.drawRect(QRect(53, 33, 13, 13));
            },
            true },
        MarkCase { "radioDot", QColor(246, 245, 244),
            [](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(53, 132, 228));
                p.drawEllipse(QPointF(60, 40), 7, 7);
            },
            true },
        MarkCase { "blankSpot", QColor(246, 245, 244), [](QPainter&) {}, false },
        MarkCase { "largerThanAMark", QColor(246, 245, 244),
            [](QPainter& p) { p.fillRect(QRect(40, 20, 40, 40), QColor(53, 132, 228)); }, false },
        MarkCase { "tinySpeck", QColor(246, 245, 244),
            [](QPainter& p) { p.fillRect(QRect(59, 39, 3, 3), QColor(40, 40, 40)); }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClickedMark, LendsTheMarkToTheCaptionBesideIt)
{
    const QSize size(200, 80);
    // A mark (53, 33, 13, 13) and its caption 6 pixels right of it, and text below.
    QList<TextBox> phrases { { QRectF(72.0 / 200, 34.0 / 80, 60.0 / 200, 11.0 / 80), QStringLiteral("Search") },
        { QRectF(72.0 / 200, 60.0 / 80, 60.0 / 200, 11.0 / 80), QStringLiteral("Below") } };
    const QRectF mark(53.0 / 200, 33.0 / 80, 13.0 / 200, 13.0 / 80);
    ASSERT_TRUE(lendMark(phrases, mark, size));
    EXPECT_TRUE(phrases[0].box.contains(mark));
    // The second phrase starts at y 60 pixels, below the mark's bottom at 46, so it must stay
    // clear of the mark.
    EXPECT_FALSE(phrases[1].box.intersects(mark));
    // No caption starts beside a mark far from any text.
    QList<TextBox> far { { QRectF(150.0 / 200, 34.0 / 80, 40.0 / 200, 11.0 / 80), QStringLiteral("Far") } };
    EXPECT_FALSE(lendMark(far, mark, size));
}

} // namespace
} // namespace zova::vision

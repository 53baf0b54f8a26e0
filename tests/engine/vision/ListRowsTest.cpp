#include "engine/vision/ListRows.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

struct Shades {
    QColor window, band, ink, accent;
};

const Shades light { QColor(245, 245, 245), Qt::white, QColor(46, 46, 46), QColor(53, 132, 228) };

// A window 640 x 160. Its first row, at y 20 to 54, is one of a boxed list
// when `banded` (its band runs from x 40 to 600 in a shade of its own), else
// lies on the window; it shows "Dark mode" from x 45 and a switch at x 372 to
// 420, its knob of the band's shade.
// The second row, at y 80 to 100, shows "Show offsets column" and a check box
// at x 578; the third, at y 110 to 130, a toolbar of the band's shade: icons,
// "Search", then an icon at x 300.
QImage rows(const Shades& s, bool banded)
{
    QImage image(640, 160, QImage::Format_RGB32);
    image.fill(s.window);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    if (banded)
        p.fillRect(QRect(40, 20, 561, 111), s.band);
    p.setPen(s.ink);
    p.drawText(QRect(45, 20, 200, 34), Qt::AlignVCenter, QStringLiteral("Dark mode"));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(219, 214, 210));
    p.setPen(QColor(190, 186, 182));
    p.drawRoundedRect(QRectF(372, 25, 48, 24), 12, 12);
    p.setBrush(s.band);
    p.drawEllipse(QRectF(373, 26, 22, 22));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(s.ink);
    p.drawText(QRect(45, 80, 200, 20), Qt::AlignVCenter, QStringLiteral("Show offsets column"));
    p.fillRect(QRect(578, 82, 16, 16), s.accent);
    for (int x = 45; x < 120; x += 24)
        p.fillRect(QRect(x, 112, 16, 16), s.ink);
    p.drawText(QRect(124, 110, 100, 20), Qt::AlignVCenter, QStringLiteral("Search"));
    p.fillRect(QRect(300, 112, 16, 16), s.ink);
    p.end();
    return image;
}

struct RowCase {
    const char* name;
    bool banded;
    QPoint click;
    // The caption's columns the area must hold; none when no area is wanted.
    std::optional<std::pair<int, int>> caption;
};

class ListRowTest : public ::testing::TestWithParam<RowCase> { };

TEST_P(ListRowTest, FindsTheCaptionAtTheStartOfTheClickedRow)
{
    const RowCase& c = GetParam();
    const std::optional<QRect> area = rowCaptionArea(rows(light, c.banded), c.click);
    ASSERT_EQ(area.has_value(), c.caption.has_value());
    if (area) {
        EXPECT_LE(area->left(), c.caption->first);
        EXPECT_GE(area->right(), c.caption->second);
        // The control is no part of it.
        EXPECT_LT(area->right(), c.click.x() - 24);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ListRowTest,
    ::testing::Values(RowCase { "switchOnItsKnob", true, QPoint(384, 37), std::pair(46, 110) },
        RowCase { "switchOnItsTrack", true, QPoint(410, 37), std::pair(46, 110) },
        RowCase { "checkBox", true, QPoint(586, 90), std::pair(46, 170) },
        RowCase { "blankSpotOfTheRow", true, QPoint(300, 37), std::nullopt },
        RowCase { "plainWindow", false, QPoint(410, 37), std::nullopt },
        RowCase { "toolbarIconAfterText", true, QPoint(308, 120), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

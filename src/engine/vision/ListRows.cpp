#include "engine/vision/ListRows.h"

#include "engine/vision/ControlFrames.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zova::vision {

namespace {

// Rows above and below the click that a row's caption and control cross, and
// those that a control as tall as a switch fills, whose knob's face may be
// of the band's colour on the caption's rows.
constexpr int halfStrip = 7;
constexpr int halfControl = 12;
// A control under a click reaches no farther left of it than this many
// pixels, and lies within `nearInk` of the click.
constexpr int widestControl = 64;
constexpr int nearInk = 6;
// The blank stretch between a row's caption and its control is at least this
// many pixels; words of a caption are parted by less than `wordGap`.
constexpr int leastStretch = 24;
constexpr int wordGap = 12;
constexpr int longestCaption = 480;
// The band's start lies no farther than this before its caption.
constexpr int widestLead = 28;

enum class Column { Blank, Edge, Ink };

} // namespace

std::optional<QRect> rowCaptionArea(const QImage& image, QPointF clickPixel)
{
    if (!std::isfinite(clickPixel.x()) || !std::isfinite(clickPixel.y()))
        return std::nullopt;
    const QPoint click = clickPixel.toPoint();
    if (!image.rect().contains(click))
        return std::nullopt;
    const int top = std::max(0, click.y() - halfStrip);
    const int bottom = std::min(image.height() - 1, click.y() + halfStrip);
    const int from = std::max(0, click.x() - longestCaption - widestControl - widestLead);
    const int controlTop = std::max(0, click.y() - halfControl);
    const int controlBottom = std::min(image.height() - 1, click.y() + halfControl);
    const QImage strip = image
                             .copy(QRect(QPoint(from, controlTop),
                                 QPoint(std::min(image.width() - 1, click.x() + nearInk), controlBottom)))
                             .convertToFormat(QImage::Format_RGB32);
    if (strip.isNull())
        return std::nullopt;
    // The band: the commonest colour of the strip.
    QHash<QRgb, int> counts;
    QRgb band = 0;
    int most = 0;
    for (int y = top - controlTop; y <= bottom - controlTop; ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (const int n = ++counts[strip.pixel(x, y)]; n > most) {
                most = n;
                band = strip.pixel(x, y);
            }
    // A column of the band's colour alone is blank; one of another colour
    // alone is the band's side, or a field's face; any other holds ink. The
    // band's side runs on across the rows a control fills, as an icon does not.
    const auto column = [&](int x, bool tall = false) {
        const int y0 = (tall ? controlTop : top) - controlTop;
        const int y1 = (tall ? controlBottom : bottom) - controlTop;
        const QRgb first = strip.pixel(x - from, y0);
        bool blank = true, uniform = true;
        for (int y = y0; y <= y1; ++y) {
            const QRgb c = strip.pixel(x - from, y);
            blank = blank && sameFaceColour(c, band);
            uniform = uniform && sameFaceColour(c, first);
        }
        return blank ? Column::Blank : uniform ? Column::Edge : Column::Ink;
    };
    const int last = from + strip.width() - 1;
    // The control: the shapes of pixels unlike the band that reach within
    // `nearInk` of the click on the caption's rows, a switch's knob and track
    // one shape by the knob's rim.
    const int leftmost = std::max(from, click.x() - widestControl);
    const int width = last - leftmost + 1;
    std::vector<uchar> seen(size_t(width) * size_t(strip.height()), 0);
    std::vector<QPoint> stack;
    const auto visit = [&](int x, int y) {
        if (x < leftmost || x > last || y < 0 || y >= strip.height())
            return;
        uchar& mark = seen[size_t(y) * size_t(width) + size_t(x - leftmost)];
        if (mark || sameFaceColour(strip.pixel(x - from, y), band))
            return;
        mark = 1;
        stack.push_back({ x, y });
    };
    for (int y = top - controlTop; y <= bottom - controlTop; ++y)
        for (int x = std::max(leftmost, click.x() - nearInk); x <= std::min(last, click.x() + nearInk); ++x)
            visit(x, y);
    // A click amid a knob of the band's colour: its rim, on the click's row.
    const int row = click.y() - controlTop;
    for (int d = nearInk + 1; d <= halfControl && stack.empty(); ++d) {
        visit(click.x() - d, row);
        visit(click.x() + d, row);
    }
    if (stack.empty())
        return std::nullopt;
    int controlLeft = click.x();
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // Wider than a control: a pane's side, a field's face.
        if (p.x() == leftmost)
            return std::nullopt;
        controlLeft = std::min(controlLeft, p.x());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                visit(p.x() + dx, p.y() + dy);
    }
    // The blank stretch, up to the caption's end.
    int x = controlLeft - 1;
    while (x >= from && column(x) == Column::Blank)
        --x;
    if (x < from || controlLeft - 1 - x < leastStretch || column(x) != Column::Ink)
        return std::nullopt;
    const int captionRight = x;
    // The caption, up to a blank wider than a space between words or the band's side.
    int captionLeft = captionRight;
    for (int blank = 0; x >= from && blank <= wordGap; --x) {
        const Column c = column(x);
        if (c == Column::Edge)
            break;
        if (c == Column::Ink) {
            captionLeft = x;
            blank = 0;
        } else {
            ++blank;
        }
        if (captionRight - x > longestCaption)
            return std::nullopt;
    }
    // The lead: blank up to the band's side, one of another colour that goes on beyond it.
    x = captionLeft - 1;
    while (x >= from && column(x) == Column::Blank)
        --x;
    if (x < from + 1 || captionLeft - 1 - x > widestLead || column(x, true) != Column::Edge
        || column(x - 1, true) == Column::Blank)
        return std::nullopt;
    return QRect(QPoint(captionLeft - 4, top - 4), QPoint(captionRight + 4, bottom + 4)).intersected(image.rect());
}

} // namespace zova::vision

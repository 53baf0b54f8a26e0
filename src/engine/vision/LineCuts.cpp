/*
 * Decides which sides of a read region slice through a text line, and what follows from that for a
 * click. `cutSides` sets margins from the line's height. `nothingNearerOutside` uses those margins
 * to judge whether lines beyond the region could lie nearer the click. `extentBeyond` scans image
 * columns past a single cut side to widen a line's box. Boxes are fractions of the image while
 * regions and clicks are pixels, so each test scales one into the other.
 */
#include "engine/vision/LineCuts.h"

#include "engine/vision/LabelText.h"
#include "engine/vision/PhraseGrouping.h"

#include <algorithm>
#include <cmath>

namespace zova::vision {

namespace {

// A column holds ink where its pixels over a line differ by more than this.
constexpr int columnInk = 32;

} // namespace

CutRemains cutRemainsAround(QPointF clickPixel, QList<QRectF>* leftOut)
{
    // The click's row is floored to the pixel row that holds it: a click at y 12.7 falls in row
    // 12.
    return { int(std::floor(clickPixel.y())), unreadableRemains, leftOut };
}

namespace {

Cut cutSidesOf(const QRect& region, const QRectF& box, double lineHeight, QSize imageSize)
{
    const double width = imageSize.width();
    const double height = imageSize.height();
    Cut cut;
    // Left and right margins are a whole line height, top and bottom half of one. For a 20-pixel
    // line, a box starting no more than 20 pixels right of the region's left side counts as cut
    // there, and a box ending no more than 10 pixels above the bottom counts as cut there.
    cut.left = region.left() > 0 && box.left() * width <= region.left() + lineHeight;
    cut.right = region.right() < imageSize.width() - 1 && box.right() * width >= region.right() - lineHeight;
    cut.top = region.top() > 0 && box.top() * height <= region.top() + lineHeight / 2;
    cut.bottom = region.bottom() < imageSize.height() - 1 && box.bottom() * height >= region.bottom() - lineHeight / 2;
    return cut;
}

} // namespace

Cut cutSides(const QRect& region, const QRectF& box, QSize imageSize)
{
    return cutSidesOf(region, box, box.height() * imageSize.height(), imageSize);
}

Cut cutSides(const QRect& region, const TextBox& line, QSize imageSize)
{
    // A `textHeight` of zero or less is treated as unset, and the box's own height is used
    // instead.
    const double text = line.textHeight > 0 ? line.textHeight : line.box.height();
    return cutSidesOf(region, line.box, text * imageSize.height(), imageSize);
}

bool nothingNearerOutside(
    const QRect& region, const QList<TextBox>& lines, QPointF clickPixel, double distance, QSize imageSize)
{
    const double width = imageSize.width();
    const double height = imageSize.height();
    // Any side inside the image that lies within `distance` of the click could hide a nearer
    // centre, so the answer is no. Pixel distances are divided by the image's width or height to
    // compare with fractions.
    if ((region.left() > 0 && (clickPixel.x() - region.left()) / width <= distance)
        || (region.right() < imageSize.width() - 1 && (region.right() - clickPixel.x()) / width <= distance)
        || (region.top() > 0 && (clickPixel.y() - region.top()) / height <= distance)
        || (region.bottom() < imageSize.height() - 1 && (region.bottom() - clickPixel.y()) / height <= distance))
        return false;
    for (const TextBox& line : lines) {
        const Cut cut = cutSides(region, line, imageSize);
        if (!cut.any())
            continue;
        // The hidden rows move the centre away from the visible ones only upward
        // past a cut top and downward past a cut bottom.
        const double centreY = line.box.center().y() * height;
        double below = clickPixel.y() - centreY; // how far the click lies below the centre
        // With both top and bottom cut, the hidden rows could put the centre at the click's
        // height, so the distance drops to zero.
        if ((cut.top && below < 0) || (cut.bottom && below > 0) || (cut.top && cut.bottom))
            below = 0;
        if (std::abs(below) / height <= distance)
            return false;
    }
    return true;
}

QRectF extentBeyond(const QImage& image, const QRect& region, const TextBox& line)
{
    const Cut cut = cutSides(region, line, image.size());
    // A line is widened only when it is cut on exactly one of left and right and on neither top
    // nor bottom. A line cut on both sides, or on neither, comes back unchanged.
    if (cut.left == cut.right || cut.top || cut.bottom)
        return line.box;
    const int top = std::max(0, int(std::floor(line.box.top() * image.height())));
    const int bottom = std::min(image.height(), int(std::ceil(line.box.bottom() * image.height())));
    const int left = std::clamp(int(std::floor(line.box.left() * image.width())), 0, image.width() - 1);
    const int right = std::clamp(int(std::ceil(line.box.right() * image.width())), left + 1, image.width());
    const int characters = characterCount(line.text.trimmed());
    if (bottom <= top || characters < 1)
        return line.box;
    // Only the line's rows are copied, across the full width and in grayscale, so the ink test
    // reads one byte per row of each column.
    const QImage rows = image.copy(0, top, image.width(), bottom - top).convertToFormat(QImage::Format_Grayscale8);
    if (rows.isNull())
        return line.box;
    const auto inked = [&](int x) {
        int lo = 255, hi = 0;
        for (int y = 0; y < rows.height(); ++y) {
            const int v = rows.constScanLine(y)[x];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo > columnInk;
    };
    // The widest space between the words of one phrase.
    const double widest = phraseGap * (right - left) / characters;
    const int step = cut.left ? -1 : 1;
    int edge = cut.left ? left : right - 1;
    // The scan steps outward from the current edge, and each inked column within reach moves the
    // edge. Gaps of up to `widest` between inked columns are therefore bridged, and the scan stops
    // at the image's edge.
    for (int x = edge + step; x >= 0 && x < image.width() && std::abs(x - edge) <= widest; x += step)
        if (inked(x))
            edge = x;
    QRectF box = line.box;
    if (cut.left)
        box.setLeft(double(edge) / image.width());
    else
        box.setRight(double(edge + 1) / image.width());
    return box;
}

} // namespace zova::vision

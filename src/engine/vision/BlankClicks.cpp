#include "engine/vision/BlankClicks.h"

#include "engine/vision/ControlFrames.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zova::vision {

namespace {

// The colour around a click is the commonest of this many pixels on each side.
constexpr int surroundings = 20;
// How near the click a drawn pixel counts.
constexpr int reach = 3;
// Colours that differ by more than this, summed over red, green and blue, are
// something drawn rather than a face's shading.
constexpr int drawn = 48;

} // namespace

bool inkAtClick(const QImage& image, QPointF clickPixel)
{
    const QPoint click(int(std::floor(clickPixel.x())), int(std::floor(clickPixel.y())));
    const QRect around
        = QRect(click - QPoint(surroundings, surroundings), QSize(2 * surroundings + 1, 2 * surroundings + 1))
              .intersected(image.rect());
    if (!around.contains(click))
        return false;
    QHash<QRgb, int> counts;
    QRgb face = image.pixel(click);
    int most = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (const int n = ++counts[c]; n > most) {
                most = n;
                face = c;
            }
        }
    const QRect near
        = QRect(click - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)).intersected(image.rect());
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(face)) + std::abs(qGreen(c) - qGreen(face)) + std::abs(qBlue(c) - qBlue(face))
                > drawn)
                return true;
        }
    return false;
}

bool onClickLine(const QRectF& box, QPointF clickPixel, QSize imageSize)
{
    const double y = clickPixel.y() / imageSize.height();
    const double slack = 2 * box.height();
    return y >= box.top() - slack && y <= box.bottom() + slack;
}

QRect inkLineAt(const QImage& image, QPointF clickPixel)
{
    // Columns either side of the click that the line's ink is looked for in,
    // and the fewest rows a line of text fills.
    constexpr int reach = 60;
    constexpr int lowestLine = 6;
    if (!std::isfinite(clickPixel.x()) || !std::isfinite(clickPixel.y()))
        return {};
    const QPoint click = clickPixel.toPoint();
    const QRect area = QRect(click.x() - reach, click.y() - tallestLine, 2 * reach + 1, 2 * tallestLine + 1)
                           .intersected(image.rect());
    if (!area.contains(click))
        return {};
    const QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    const int row = click.y() - area.top();
    if (grey.isNull() || !rowHoldsText(grey, row))
        return {};
    int top = row, bottom = row;
    while (top > 0 && rowHoldsText(grey, top - 1))
        --top;
    while (bottom < grey.height() - 1 && rowHoldsText(grey, bottom + 1))
        ++bottom;
    const int height = bottom - top + 1;
    if (height < lowestLine || height >= tallestLine)
        return {};
    return QRect(area.left(), area.top() + top, area.width(), height);
}

int inkContrast(const QImage& image, const QRect& area)
{
    const QImage grey = image.copy(area.intersected(image.rect())).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return 0;
    const int background = backgroundLevel(grey);
    int most = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            most = std::max(most, std::abs(int(row[x]) - background));
    }
    return most;
}

QRect clickLineBand(QSize imageSize, QPointF clickPixel)
{
    // A line of that height reaches twice its height beyond the click, and a
    // reading needs all of it.
    const int reach = 3 * tallestLine;
    return QRect(0, int(std::floor(clickPixel.y())) - reach, imageSize.width(), 2 * reach + 1)
        .intersected(QRect(QPoint(0, 0), imageSize));
}

namespace {

// Whether something drawn as tall as `tallest` pixels or taller stands on the
// click's row between the click and the text `box`: a column of one colour
// through the row, unlike the face the click lies on.
bool partedFromClick(const QImage& image, QPointF clickPixel, const QRectF& box, int tallest)
{
    const double x = clickPixel.x() / image.width();
    if (x >= box.left() && x <= box.right())
        return false;
    const int y = int(std::floor(clickPixel.y()));
    const int from = int(std::floor(clickPixel.x()));
    const int to = int(std::floor((x < box.left() ? box.left() : box.right()) * image.width()));
    if (y < 0 || y >= image.height())
        return false;
    const QRgb face = image.pixel(std::clamp(from, 0, image.width() - 1), y);
    const int step = to > from ? 1 : -1;
    for (int x = from; x != to; x += step) {
        if (x < 0 || x >= image.width())
            return false;
        const QRgb c = image.pixel(x, y);
        if (colourDifference(c, face) <= drawn)
            continue;
        int top = y, bottom = y;
        while (top > 0 && colourDifference(image.pixel(x, top - 1), c) <= drawn / 2)
            --top;
        while (bottom < image.height() - 1 && colourDifference(image.pixel(x, bottom + 1), c) <= drawn / 2)
            ++bottom;
        if (bottom - top + 1 >= tallest)
            return true;
    }
    return false;
}

} // namespace

void keepClickLine(QList<TextBox>& boxes, const QImage& image, QPointF clickPixel)
{
    // Far taller than the text: more than a line and the slack of one above and below it.
    constexpr double partingHeight = 4.0;
    boxes.removeIf([&](const TextBox& b) {
        return !onClickLine(b.box, clickPixel, image.size())
            || partedFromClick(
                image, clickPixel, b.box, int(std::ceil(partingHeight * b.box.height() * image.height())));
    });
}

} // namespace zova::vision

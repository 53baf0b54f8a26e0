#include "engine/vision/ClickedMark.h"

#include "engine/vision/PhraseGrouping.h"

#include <QHash>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace zova::vision {

namespace {

// The colour around a click is the commonest of this many pixels on each side.
constexpr int surroundings = 20;
// Colours that differ by more than this, summed over red, green and blue, are
// something drawn rather than a face's shading.
constexpr int drawn = 48;
// How far from the click ink may start: the click may lie inside a box.
constexpr int reach = 6;

} // namespace

std::optional<QRectF> markAtClick(const QImage& image, QPointF clickPixel)
{
    const QPoint click(int(std::floor(clickPixel.x())), int(std::floor(clickPixel.y())));
    const QRect area
        = QRect(click - QPoint(surroundings, surroundings), QSize(2 * surroundings + 1, 2 * surroundings + 1))
              .intersected(image.rect());
    if (!area.contains(click))
        return std::nullopt;
    QHash<QRgb, int> counts;
    QRgb ground = image.pixel(click);
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (const int n = ++counts[c]; n > most) {
                most = n;
                ground = c;
            }
        }
    const auto ink = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground))
            + std::abs(qBlue(c) - qBlue(ground))
            > drawn;
    };
    // The ink nearest the click.
    std::optional<QPoint> start;
    for (int r = 0; r <= reach && !start; ++r)
        for (int dy = -r; dy <= r && !start; ++dy)
            for (int dx = -r; dx <= r && !start; ++dx) {
                const QPoint q = click + QPoint(dx, dy);
                if (std::max(std::abs(dx), std::abs(dy)) == r && area.contains(q) && ink(q.x(), q.y()))
                    start = q;
            }
    if (!start)
        return std::nullopt;
    // Its shape, joined at corners too, given up once larger than a mark.
    std::vector<uchar> seen(size_t(area.width()) * size_t(area.height()), 0);
    const auto mark = [&](const QPoint& q) -> uchar& {
        return seen[size_t(q.y() - area.top()) * size_t(area.width()) + size_t(q.x() - area.left())];
    };
    std::vector<QPoint> stack { *start };
    mark(*start) = 1;
    QRect bounds(*start, QSize(1, 1));
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        bounds |= QRect(q, QSize(1, 1));
        if (bounds.width() > largestMark || bounds.height() > largestMark)
            return std::nullopt;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint n = q + QPoint(dx, dy);
                if (!area.contains(n) || mark(n) || !ink(n.x(), n.y()))
                    continue;
                mark(n) = 1;
                stack.push_back(n);
            }
    }
    constexpr int smallestMark = largestMark / 3;
    if (bounds.width() < smallestMark || bounds.height() < smallestMark
        || !bounds.adjusted(-2, -2, 2, 2).contains(click))
        return std::nullopt;
    return QRectF(double(bounds.x()) / image.width(), double(bounds.y()) / image.height(),
        double(bounds.width()) / image.width(), double(bounds.height()) / image.height());
}

bool lendMark(QList<TextBox>& phrases, const QRectF& mark, QSize imageSize)
{
    const std::optional<qsizetype> caption = phraseAfterMark(phrases, mark, imageSize);
    if (!caption)
        return false;
    phrases[*caption].box = phrases[*caption].box.united(mark);
    return true;
}

} // namespace zova::vision

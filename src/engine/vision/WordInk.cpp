#include "engine/vision/WordInk.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zova::vision {

namespace {

// Pixels whose red, green and blue differ from the background's by more than
// this, summed, are ink.
constexpr int inkDifference = 96;

// Whether the ink of `box` is a solid arrowhead, as a drop-down or a submenu
// shows: lines of ink (rows, or columns) each one run, shrinking steadily from
// one side of the box to the other to a point.
template <typename InkAt> bool isArrowhead(const QRect& box, const InkAt& inkAt)
{
    constexpr int fewestLines = 3;
    constexpr int widestPoint = 3;
    const auto shrinks = [&](bool rows) {
        std::vector<int> runs;
        const int lines = rows ? box.height() : box.width();
        const int length = rows ? box.width() : box.height();
        for (int i = 0; i < lines; ++i) {
            int first = -1, last = -1, count = 0;
            for (int j = 0; j < length; ++j) {
                const bool ink = rows ? inkAt(box.left() + j, box.top() + i) : inkAt(box.left() + i, box.top() + j);
                if (!ink)
                    continue;
                if (first < 0)
                    first = j;
                last = j;
                ++count;
            }
            if (count == 0)
                continue;
            // One run: a solid shape across the line.
            if (last - first + 1 != count)
                return false;
            runs.push_back(count);
        }
        if (int(runs.size()) < fewestLines)
            return false;
        const bool down = runs.front() > runs.back();
        if (!down)
            std::reverse(runs.begin(), runs.end());
        for (size_t i = 1; i < runs.size(); ++i)
            if (runs[i] >= runs[i - 1])
                return false;
        return runs.back() <= widestPoint && runs.front() >= 2 * fewestLines - 1;
    };
    return shrinks(true) || shrinks(false);
}

} // namespace

void measureInk(const QImage& image, const QRect& box, Word& word)
{
    const QRect around = box.adjusted(-2, -2, 2, 2).intersected(image.rect());
    const QRect inside = box.intersected(image.rect());
    if (inside.isEmpty())
        return;
    QHash<QRgb, int> counts;
    QRgb background = image.pixel(around.topLeft());
    int most = 0;
    const auto count = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        if (const int n = ++counts[c]; n > most) {
            most = n;
            background = c;
        }
    };
    for (int x = around.left(); x <= around.right(); ++x) {
        count(x, around.top());
        count(x, around.bottom());
    }
    for (int y = around.top() + 1; y < around.bottom(); ++y) {
        count(around.left(), y);
        count(around.right(), y);
    }
    int ink = 0;
    qint64 red = 0, green = 0, blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                    + std::abs(qBlue(c) - qBlue(background))
                <= inkDifference)
                continue;
            ++ink;
            red += qRed(c);
            green += qGreen(c);
            blue += qBlue(c);
        }
    word.inkCover = double(ink) / (double(inside.width()) * inside.height());
    if (ink > 0)
        word.ink = QColor(int(red / ink), int(green / ink), int(blue / ink));
    const auto isInk = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
            + std::abs(qBlue(c) - qBlue(background))
            > inkDifference;
    };
    word.arrow = isArrowhead(inside, isInk);
}

} // namespace zova::vision

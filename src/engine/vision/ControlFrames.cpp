#include "engine/vision/ControlFrames.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zova::vision {

int colourDifference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

bool sameFaceColour(QRgb a, QRgb b)
{
    constexpr int alike = 24;
    return colourDifference(a, b) <= alike;
}

int backgroundLevel(const QImage& grey)
{
    std::array<int, 256> histogram {};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    return int(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

FrameLines eraseFrames(QImage& grey, int background)
{
    constexpr int contrast = 32;
    constexpr int sameLevel = 12;
    constexpr int longestRow = 28;
    constexpr int longestColumn = 22;
    constexpr int thickest = 3;
    const int width = grey.width();
    const int height = grey.height();
    const uchar* bits = grey.constBits();
    const qsizetype stride = grey.bytesPerLine();
    const auto level = [&](int x, int y) { return int(bits[y * stride + x]); };
    const auto at = [&](const std::vector<uchar>& mask, int x, int y) -> uchar {
        return mask[size_t(y) * size_t(width) + size_t(x)];
    };
    const auto set = [&](std::vector<uchar>& mask, int x, int y, uchar value) {
        mask[size_t(y) * size_t(width) + size_t(x)] = value;
    };
    // Calls `run(start, end)` for each run of pixels along a row or column
    // (`count` long, read through `value`) for which `joins(first, current)` holds.
    const auto runs = [](int count, const auto& value, const auto& joins, const auto& run) {
        for (int i = 0; i < count;) {
            int end = i;
            while (end < count && joins(value(i), value(end)))
                ++end;
            if (end > i)
                run(i, end);
            i = std::max(end, i + 1);
        }
    };
    const auto sameStandingLevel = [&](int first, int current) {
        return std::abs(current - background) > contrast && std::abs(current - first) <= sameLevel;
    };
    const auto marked = [](int, int current) { return current != 0; };

    std::vector<uchar> rows(size_t(width) * size_t(height), 0);
    std::vector<uchar> columns(rows.size(), 0);
    for (int y = 0; y < height; ++y)
        runs(
            width, [&](int x) { return level(x, y); }, sameStandingLevel,
            [&](int a, int b) {
                if (b - a >= longestRow)
                    for (int x = a; x < b; ++x)
                        set(rows, x, y, 1);
            });
    for (int x = 0; x < width; ++x)
        runs(
            height, [&](int y) { return level(x, y); }, sameStandingLevel,
            [&](int a, int b) {
                if (b - a >= longestColumn)
                    for (int y = a; y < b; ++y)
                        set(columns, x, y, 1);
            });
    // Long rows that are thin across, and long columns that are thin across,
    // counting every pixel that stands out beside them: the soft edge of a
    // thick stroke is one level along its length, but not thin.
    const auto standing = [&](int x, int y) { return std::abs(level(x, y) - background) > contrast; };
    std::vector<uchar> frame(rows.size(), 0);
    FrameLines lines { std::vector<uchar>(rows.size(), 0), std::vector<uchar>(rows.size(), 0) };
    for (int x = 0; x < width; ++x)
        runs(
            height, [&](int y) { return int(at(rows, x, y)); }, marked,
            [&](int a, int b) {
                while (a > 0 && standing(x, a - 1))
                    --a;
                while (b < height && standing(x, b))
                    ++b;
                if (b - a <= thickest)
                    for (int y = a; y < b; ++y) {
                        set(frame, x, y, 1);
                        set(lines.across, x, y, 1);
                    }
            });
    for (int y = 0; y < height; ++y)
        runs(
            width, [&](int x) { return int(at(columns, x, y)); }, marked,
            [&](int a, int b) {
                while (a > 0 && standing(a - 1, y))
                    --a;
                while (b < width && standing(b, y))
                    ++b;
                if (b - a <= thickest)
                    for (int x = a; x < b; ++x) {
                        set(frame, x, y, 1);
                        set(lines.upright, x, y, 1);
                    }
            });
    // Dotted lines, as focus rectangles are drawn: every other pixel stands out
    // along a row or a column, six dots at least, and nothing stands out
    // beside the dots. No glyph's strokes alternate so.
    const auto standingAt = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && standing(x, y); };
    constexpr int leastDotted = 12;
    const auto eraseDotted = [&](int count, int lines, bool upright) {
        const auto stands = [&](int i, int line) { return upright ? standingAt(line, i) : standingAt(i, line); };
        const auto isDot = [&](int i, int line) {
            return stands(i, line) && !stands(i + 1, line) && !stands(i - 1, line) && !stands(i, line - 1)
                && !stands(i, line + 1);
        };
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < count;) {
                int end = i;
                while (end < count && isDot(end, line))
                    end += 2;
                if (end - i < leastDotted) {
                    ++i;
                    continue;
                }
                for (int k = i; k < end; k += 2)
                    set(frame, upright ? line : k, upright ? k : line, 1);
                i = end;
            }
    };
    eraseDotted(width, height, false);
    eraseDotted(height, width, true);
    for (int y = 0; y < height; ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (at(frame, x, y))
                row[x] = uchar(background);
    }
    return lines;
}

namespace {

// Thin lines of an 8-bit grey image that differ from the pixels on both sides
// of them, whatever the background: ridges of up to three pixels across, of one
// level along their length. Faint frames of dark themes stand out from both
// sides as much as from a background that differs. Looked for on demand, along
// the row and the column through a point, so that a wide area costs little.
class Ridges {
public:
    Ridges(const QImage& grey, int contrast)
        : m_grey(grey)
        , m_contrast(contrast)
    {
    }

    int width() const { return m_grey.width(); }
    int height() const { return m_grey.height(); }

    // Whether (x, y) lies on an upright line (`upright`) or on a line across
    // at least `longest` pixels long.
    bool onLine(int x, int y, bool upright, int longest) const
    {
        if (!crossed(x, y, upright))
            return false;
        const int level = at(x, y);
        const auto same = [&](int i) {
            const int px = upright ? x : i, py = upright ? i : y;
            return crossed(px, py, upright) && std::abs(at(px, py) - level) <= sameLevel;
        };
        const int start = upright ? y : x;
        const int count = upright ? height() : width();
        int first = start, last = start;
        while (first > 0 && last - first + 1 < longest && same(first - 1))
            --first;
        while (last < count - 1 && last - first + 1 < longest && same(last + 1))
            ++last;
        return last - first + 1 >= longest;
    }

private:
    static constexpr int sameLevel = 12;
    static constexpr int thickest = 3;

    int at(int x, int y) const { return m_grey.constScanLine(y)[x]; }

    // Whether some ridge across the line's direction covers (x, y): a run of up
    // to `thickest` pixels of one level through it, all differing in one
    // direction from both pixels beside the run.
    bool crossed(int x, int y, bool upright) const
    {
        const int count = upright ? width() : height();
        const int i = upright ? x : y;
        const auto level = [&](int k) { return upright ? at(k, y) : at(x, k); };
        for (int thick = 1; thick <= thickest; ++thick)
            for (int first = std::max(1, i - thick + 1); first <= i && first + thick < count; ++first) {
                int lo = 255, hi = 0;
                for (int k = first; k < first + thick; ++k) {
                    lo = std::min(lo, level(k));
                    hi = std::max(hi, level(k));
                }
                if (hi - lo > sameLevel)
                    continue;
                const int before = level(first - 1), after = level(first + thick);
                if (hi + m_contrast < std::min(before, after) || lo - m_contrast > std::max(before, after))
                    return true;
            }
        return false;
    }

    const QImage& m_grey;
    int m_contrast;
};

// The inside of the frame of `ridges` around `p`: the nearest upright lines at
// least `longestColumn` long on its row, and lines across at least `longestRow`
// long on its column. A null rectangle when a side is missing or `p` lies on a
// frame. With `nested`, the image's sides stand for the missing sides of one
// direction: a frame inside a frame may share its top and bottom, or its left
// and right, with the outer one.
QRect insideOf(
    const QImage& grey, const Ridges& ridges, QPoint p, int longestRow, int longestColumn, bool nested = false)
{
    int left = p.x(), right = p.x(), top = p.y(), bottom = p.y();
    while (left >= 0 && !ridges.onLine(left, p.y(), true, longestColumn))
        --left;
    while (right < grey.width() && !ridges.onLine(right, p.y(), true, longestColumn))
        ++right;
    while (top >= 0 && !ridges.onLine(p.x(), top, false, longestRow))
        --top;
    while (bottom < grey.height() && !ridges.onLine(p.x(), bottom, false, longestRow))
        ++bottom;
    if (left == p.x() || top == p.y())
        return {};
    const bool sides = left >= 0 && right < grey.width();
    const bool ends = top >= 0 && bottom < grey.height();
    if (!(sides && ends) && !(nested && (sides || ends)))
        return {};
    QRect inside(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
    // A soft frame is a ridge with a shoulder of lighter pixels on its inner
    // side: the inside starts where the face's own level does.
    constexpr int shoulder = 2;
    constexpr int faceContrast = 8;
    const int face = backgroundLevel(grey.copy(inside));
    const auto offFace = [&](int x, int y) { return std::abs(int(grey.constScanLine(y)[x]) - face) > faceContrast; };
    for (int k = 0; k < shoulder && inside.width() > 2 && offFace(inside.left(), p.y()); ++k)
        inside.setLeft(inside.left() + 1);
    for (int k = 0; k < shoulder && inside.width() > 2 && offFace(inside.right(), p.y()); ++k)
        inside.setRight(inside.right() - 1);
    for (int k = 0; k < shoulder && inside.height() > 2 && offFace(p.x(), inside.top()); ++k)
        inside.setTop(inside.top() + 1);
    for (int k = 0; k < shoulder && inside.height() > 2 && offFace(p.x(), inside.bottom()); ++k)
        inside.setBottom(inside.bottom() - 1);
    return inside;
}

} // namespace

QRect frameAround(const QImage& image, QPoint point, QSize largest)
{
    // Frame lines are longer than any stroke of interface text.
    constexpr int longestRow = 28;
    constexpr int longestColumn = 22;
    // A frame inside a frame (the bevel of a button in its default ring) runs
    // along most of the outer one's inside.
    constexpr double nestedShare = 0.75;
    constexpr int nestedLeast = 10;
    const QRect area = QRect(point - QPoint(largest.width(), largest.height()), largest * 2).intersected(image.rect());
    if (!area.contains(point))
        return {};
    const QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    const QPoint p = point - area.topLeft();
    QRect inside = insideOf(grey, Ridges(grey, faintFrameContrast), p, longestRow, longestColumn);
    if (inside.isNull() || inside.width() > largest.width() || inside.height() > largest.height())
        return {};
    for (;;) {
        const QImage face = grey.copy(inside);
        const QRect inner = insideOf(face, Ridges(face, faintFrameContrast), p - inside.topLeft(),
            std::max(nestedLeast, int(nestedShare * inside.width())),
            std::max(nestedLeast, int(nestedShare * inside.height())), true);
        if (inner.isNull() || inner.size() == inside.size())
            break;
        inside = inner.translated(inside.topLeft());
    }
    return inside.translated(area.topLeft());
}

QRect adjoiningFrame(const QImage& image, const QRect& inside, int step)
{
    // A field may run across a whole dialog; pixels by which the insides of
    // frames that share a line, or their tops and bottoms, may differ.
    constexpr QSize widest(1000, 64);
    constexpr int shared = 3;
    const int side = step < 0 ? inside.left() : inside.right();
    for (int gap = 2; gap <= 2 + shared; ++gap) {
        const QRect other = frameAround(image, QPoint(side + step * gap, inside.center().y()), widest);
        if (other.isNull())
            continue;
        const bool aligned
            = std::abs(other.top() - inside.top()) <= shared && std::abs(other.bottom() - inside.bottom()) <= shared;
        return aligned && other != inside ? other : QRect();
    }
    return {};
}

QRect plainFaceAround(const QImage& image, QPoint point, QSize largest)
{
    constexpr int sample = 8;
    const QRect area = QRect(point - QPoint(largest.width(), largest.height()), largest * 2).intersected(image.rect());
    if (!area.contains(point))
        return {};
    const QImage rgb = image.copy(area).convertToFormat(QImage::Format_RGB32);
    const QPoint p = point - area.topLeft();
    // The commonest colour near the point: the face, whatever glyph was hit.
    QHash<QRgb, int> counts;
    QRgb face = rgb.pixel(p);
    int most = 0;
    for (int y = std::max(0, p.y() - sample); y <= std::min(rgb.height() - 1, p.y() + sample); ++y)
        for (int x = std::max(0, p.x() - sample); x <= std::min(rgb.width() - 1, p.x() + sample); ++x) {
            const int count = ++counts[rgb.pixel(x, y)];
            if (count > most) {
                most = count;
                face = rgb.pixel(x, y);
            }
        }
    const auto same = [&](int x, int y) { return sameFaceColour(rgb.pixel(x, y), face); };
    const int width = rgb.width(), height = rgb.height();
    std::vector<uchar> seen(size_t(width) * size_t(height), 0);
    std::vector<QPoint> stack;
    for (int y = std::max(0, p.y() - sample); y <= std::min(height - 1, p.y() + sample); ++y)
        for (int x = std::max(0, p.x() - sample); x <= std::min(width - 1, p.x() + sample); ++x)
            if (same(x, y)) {
                seen[size_t(y) * size_t(width) + size_t(x)] = 1;
                stack.push_back({ x, y });
            }
    int left = p.x(), right = p.x(), top = p.y(), bottom = p.y();
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        // The face reaches the area's side: it is larger than any control.
        if (q.x() == 0 || q.y() == 0 || q.x() == width - 1 || q.y() == height - 1)
            return {};
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
        for (const QPoint d : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint n = q + d;
            uchar& mark = seen[size_t(n.y()) * size_t(width) + size_t(n.x())];
            if (!mark && same(n.x(), n.y())) {
                mark = 1;
                stack.push_back(n);
            }
        }
    }
    // Smaller than a glyph's stroke or a check box: no control's face.
    constexpr QSize smallest(24, 14);
    const QRect inside(QPoint(left, top), QPoint(right, bottom));
    if (inside.width() > largest.width() || inside.height() > largest.height() || inside.width() < smallest.width()
        || inside.height() < smallest.height())
        return {};
    return inside.translated(area.topLeft());
}

} // namespace zova::vision

namespace zova::vision {

bool isBlankFace(const QImage& image, const QRect& face)
{
    constexpr int contrast = 32;
    constexpr int rim = 2;
    const QRect inside = face.adjusted(rim, rim, -rim, -rim).intersected(image.rect());
    if (inside.isEmpty())
        return true;
    const QImage grey = image.copy(inside).convertToFormat(QImage::Format_Grayscale8);
    const int level = backgroundLevel(grey);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            if (std::abs(int(row[x]) - level) > contrast)
                return false;
    }
    return true;
}

bool rowHoldsText(const QImage& grey, int y)
{
    constexpr int contrast = 32;
    std::array<int, 256> histogram {};
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x)
        ++histogram[row[x]];
    const int level = int(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    for (int x = 0; x < grey.width(); ++x)
        if (std::abs(int(row[x]) - level) > contrast)
            return true;
    return false;
}

int textBands(const QImage& image, const QRect& area)
{
    constexpr int lowestBand = 6;
    QImage grey = image.copy(area.intersected(image.rect())).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return 0;
    eraseFrames(grey, backgroundLevel(grey));
    int bands = 0;
    for (int y = 0; y < grey.height();) {
        int end = y;
        while (end < grey.height() && rowHoldsText(grey, end))
            ++end;
        bands += end - y >= lowestBand ? 1 : 0;
        y = std::max(end, y + 1);
    }
    return bands;
}

} // namespace zova::vision

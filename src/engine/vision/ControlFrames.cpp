#include "engine/vision/ControlFrames.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zova::vision {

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
    for (int y = 0; y < height; ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < width; ++x)
            if (at(frame, x, y))
                row[x] = uchar(background);
    }
    return lines;
}

QRect frameAround(const QImage& image, QPoint point, QSize largest)
{
    const QRect area = QRect(point - QPoint(largest.width(), largest.height()), largest * 2).intersected(image.rect());
    if (!area.contains(point))
        return {};
    QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    const FrameLines frames = eraseFrames(grey, backgroundLevel(grey));
    const int width = area.width();
    const auto upright = [&](int x, int y) { return frames.upright[size_t(y) * size_t(width) + size_t(x)] != 0; };
    const auto across = [&](int x, int y) { return frames.across[size_t(y) * size_t(width) + size_t(x)] != 0; };
    const QPoint p = point - area.topLeft();
    int left = p.x(), right = p.x(), top = p.y(), bottom = p.y();
    while (left >= 0 && !upright(left, p.y()))
        --left;
    while (right < area.width() && !upright(right, p.y()))
        ++right;
    while (top >= 0 && !across(p.x(), top))
        --top;
    while (bottom < area.height() && !across(p.x(), bottom))
        ++bottom;
    // A side missing, or the point on a frame itself.
    if (left < 0 || top < 0 || right >= area.width() || bottom >= area.height() || left == p.x() || top == p.y())
        return {};
    const QRect inside(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
    if (inside.width() > largest.width() || inside.height() > largest.height())
        return {};
    return inside.translated(area.topLeft());
}

QRect plainFaceAround(const QImage& image, QPoint point, QSize largest)
{
    // Colours differing by no more than this (summed over red, green and blue)
    // are one face: gradients and anti-aliasing stay within it.
    constexpr int sameColour = 24;
    constexpr int sample = 3;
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
    const auto same = [&](int x, int y) {
        const QRgb c = rgb.pixel(x, y);
        return std::abs(qRed(c) - qRed(face)) + std::abs(qGreen(c) - qGreen(face)) + std::abs(qBlue(c) - qBlue(face))
            <= sameColour;
    };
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

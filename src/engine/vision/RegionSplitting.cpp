#include "engine/vision/RegionSplitting.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zova::vision {

namespace {

// A region at least this tall, and of this many pixels once enlarged, is read in
// two parts at once; a smaller one costs too little to share.
constexpr int splitHeight = 160;
constexpr double splitPixels = 100000;
// A band lower than that is read in two parts side by side from this width on,
// once enlarged.
constexpr int splitWidth = 1400;
// The least space between two words, in text heights: more than any between two
// letters of a word.
constexpr double wordSpace = 0.35;
// A row free of text: no more pixels than the thin frames of panes crossing it
// differ from its level by more than this.
constexpr int inkContrast = 16;
constexpr int blankRowInk = 3;

} // namespace

std::optional<int> blankLineNearMiddle(const QImage& image, const QRect& area, Qt::Orientation across)
{
    const QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    // The pixels of each row (or column) that differ from its most frequent level.
    const auto inkOfLines = [&](bool rows) {
        const int length = rows ? grey.width() : grey.height();
        std::vector<int> ink(size_t(rows ? grey.height() : grey.width()), 0);
        for (int i = 0; i < int(ink.size()); ++i) {
            const auto level = [&](int j) { return int(rows ? grey.constScanLine(i)[j] : grey.constScanLine(j)[i]); };
            std::array<int, 256> histogram {};
            for (int j = 0; j < length; ++j)
                ++histogram[size_t(level(j))];
            const int most = int(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
            for (int j = 0; j < length; ++j)
                ink[size_t(i)] += std::abs(level(j) - most) > inkContrast ? 1 : 0;
        }
        return ink;
    };
    const auto blankOf = [](const std::vector<int>& ink) {
        std::vector<bool> blank(ink.size(), false);
        for (size_t i = 0; i < ink.size(); ++i)
            blank[i] = ink[i] <= blankRowInk;
        return blank;
    };
    const bool rows = across == Qt::Horizontal;
    const std::vector<int> ink = inkOfLines(rows);
    const std::vector<bool> blank = blankOf(ink);
    const int count = int(blank.size());
    const int crossed = int(std::count(blank.begin(), blank.end(), false));
    if (crossed == 0)
        return std::nullopt;
    // Where as much ink lies before as after: about as much for each reading to do.
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += blank[size_t(i)] ? 0 : ink[size_t(i)];
    int middle = 0;
    for (qint64 seen = 0; middle < count && 2 * seen < total; ++middle)
        seen += blank[size_t(middle)] ? 0 : ink[size_t(middle)];
    // A column that parts words lies amid a run of blank columns at least this long.
    int space = 1;
    if (!rows) {
        const std::vector<bool> blankRows = blankOf(inkOfLines(true));
        space = int(std::ceil(wordSpace * double(std::count(blankRows.begin(), blankRows.end(), false))));
    }
    std::vector<bool> parting(size_t(count), false);
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && blank[size_t(end)])
            ++end;
        if (end - i >= space)
            parting[size_t((i + end) / 2)] = true;
        i = std::max(end, i + 1);
    }
    const auto parts
        = [&](int i) { return i >= 0 && i < count && (rows ? bool(blank[size_t(i)]) : bool(parting[size_t(i)])); };
    const int start = rows ? area.top() : area.left();
    for (int offset = 0; offset <= crossed / 6; ++offset) {
        if (parts(middle - offset))
            return start + middle - offset;
        if (parts(middle + offset))
            return start + middle + offset;
    }
    return std::nullopt;
}

std::optional<RegionSplit> splitRegion(const QImage& image, const QRect& region, int scale, Layout layout)
{
    const QRect area = region.intersected(image.rect());
    if (layout != Layout::Sparse || area.isEmpty())
        return std::nullopt;
    const bool tall = area.height() >= splitHeight;
    std::optional<int> split;
    if (tall && double(area.width()) * area.height() * scale * scale >= splitPixels)
        split = blankLineNearMiddle(image, area, Qt::Horizontal);
    else if (!tall && area.width() * scale >= splitWidth)
        split = blankLineNearMiddle(image, area, Qt::Vertical);
    if (!split)
        return std::nullopt;
    return RegionSplit { QRect(area.topLeft(), tall ? QPoint(area.right(), *split) : QPoint(*split, area.bottom())),
        QRect(tall ? QPoint(area.left(), *split) : QPoint(*split, area.top()), area.bottomRight()), tall };
}

QList<Word> joinPartWords(QList<Word> first, const QList<Word>& second, bool atRow)
{
    QHash<int, QRectF> firstLines, secondLines;
    int lines = 0;
    for (const Word& w : first) {
        firstLines[w.line] = firstLines.value(w.line, w.box).united(w.box);
        lines = std::max(lines, w.line);
    }
    for (const Word& w : second)
        secondLines[w.line] = secondLines.value(w.line, w.box).united(w.box);
    QHash<int, int> renumbered;
    for (auto it = secondLines.cbegin(); it != secondLines.cend(); ++it) {
        int joined = 0;
        double shared = 0;
        for (auto f = firstLines.cbegin(); !atRow && f != firstLines.cend(); ++f) {
            const double rows = std::min(it->bottom(), f->bottom()) - std::max(it->top(), f->top());
            if (rows > shared && 2 * rows > std::min(it->height(), f->height())) {
                shared = rows;
                joined = f.key();
            }
        }
        renumbered[it.key()] = joined ? joined : lines + it.key();
    }
    for (Word w : second) {
        w.line = renumbered.value(w.line);
        first.append(w);
    }
    return first;
}

} // namespace zova::vision

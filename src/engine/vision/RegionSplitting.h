#pragma once

#include "engine/vision/RegionWords.h"
#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <optional>

namespace zova::vision {

// A region read as two parts at once, on two recognisers. The parts share the
// row (or column) where they meet, one that no text crosses, so every line lies
// whole in one of them, or each word of it does.
struct RegionSplit {
    QRect first, second;
    // Parted at a row (first above second), else at a column (first left of second).
    bool atRow = true;
};

// Where to part `region` (pixels of `image`, clipped to it) for a reading at
// `scale`, or no value when it is worth reading whole: a sparse region at least
// 160 pixels tall and of 100,000 pixels once enlarged is parted at a row, a
// lower one 1,400 pixels wide once enlarged at a column between two words;
// a smaller one costs too little to share. The part holds as much ink as the
// other, give or take a sixth of the rows (or columns) that text crosses.
std::optional<RegionSplit> splitRegion(const QImage& image, const QRect& region, int scale, Layout layout);

// The row (or column) of `area` where to part it for two readings, in image
// pixels: one that no text crosses, nearest the line with as much ink before it
// as after it, within a sixth of the rows (or columns) that text crosses. A
// column parts words only amid a space between them: the middle of a run of
// blank columns at least 0.35 of the rows text crosses long.
std::optional<int> blankLineNearMiddle(const QImage& image, const QRect& area, Qt::Orientation across);

// The words of both parts as one reading: the second part's lines follow the
// first's; in a split at a column, a line of the second part goes on the line of
// the first that shares most of its rows, when that is more than half the lower
// one's height.
QList<Word> joinPartWords(QList<Word> first, const QList<Word>& second, bool atRow);

} // namespace zova::vision

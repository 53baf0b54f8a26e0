/*
 * Checks how a region is split in two and how its parts' readings are joined. blankLineNearMiddle
 * finds a row with no ink near the middle of the ink. splitRegion uses it to cut an image into two
 * parts that meet at one row. joinPartWords then renumbers the second part's lines against the
 * first's, with atRow telling whether the parts are stacked or side by side.
 */
#include "engine/vision/RegionSplitting.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

Word word(double x, double y, const char* text, int line)
{
    // Every word is 0.1 by 0.05 of the image with confidence 90, so only position and line number
    // vary.
    return { QRectF(x, y, 0.1, 0.05), QString::fromUtf8(text), 90, line, false };
}

struct JoinCase {
    const char* name;
    QList<Word> first, second;
    bool atRow;
    QList<int> lines; // of the joined words, in order
};

class JoinPartWordsTest : public ::testing::TestWithParam<JoinCase> { };

// Only the line numbers of the joined list are compared, in the order joinPartWords returns them.
TEST_P(JoinPartWordsTest, NumbersTheSecondPartsLinesAfterTheFirsts)
{
    const JoinCase& c = GetParam();
    QList<int> lines;
    for (const Word& w : joinPartWords(c.first, c.second, c.atRow))
        lines << w.line;
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Parts, JoinPartWordsTest,
    ::testing::Values(JoinCase { "rowsFollow", { word(0.1, 0.1, "a", 1), word(0.1, 0.2, "b", 2) },
                          { word(0.1, 0.6, "c", 1) }, true, { 1, 2, 3 } },
        // Beside each other, the second part's line goes on the first part's line it shares rows with.
        JoinCase { "columnsShareLines", { word(0.1, 0.1, "a", 1), word(0.1, 0.2, "b", 2) },
            { word(0.6, 0.21, "d", 1), word(0.6, 0.5, "e", 2) }, false, { 1, 2, 2, 4 } },
        JoinCase { "emptyFirst", {}, { word(0.6, 0.2, "x", 1) }, false, { 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Black bars across the rows given, on white.
QImage bars(QSize size, const QList<QPair<int, int>>& rows)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const auto& [top, bottom] : rows)
        p.fillRect(QRect(QPoint(10, top), QPoint(size.width() - 10, bottom)), Qt::black);
    return image;
}

TEST(BlankLineNearMiddle, PartsWhereNoTextCrossesNearTheMiddleOfTheInk)
{
    // The blank rows between the bars run from 61 to 119, so any row returned must fall strictly
    // inside that gap.
    const QImage two = bars({ 200, 200 }, { { 20, 60 }, { 120, 160 } });
    const std::optional<int> row = blankLineNearMiddle(two, two.rect(), Qt::Horizontal);
    ASSERT_TRUE(row);
    EXPECT_GT(*row, 60);
    EXPECT_LT(*row, 120);
    // Ink on every row: no row parts it.
    const QImage full = bars({ 200, 200 }, { { 0, 199 } });
    EXPECT_FALSE(blankLineNearMiddle(full, full.rect(), Qt::Horizontal));
    // The blank rows lie far from the middle of the ink.
    const QImage lopsided = bars({ 200, 200 }, { { 0, 180 } });
    EXPECT_FALSE(blankLineNearMiddle(lopsided, lopsided.rect(), Qt::Horizontal));
}

TEST(SplitRegion, SharesOnlyRegionsWorthTheirCost)
{
    const QImage tall = bars({ 400, 300 }, { { 20, 60 }, { 200, 240 } });
    const std::optional<RegionSplit> split = splitRegion(tall, tall.rect(), 2, Layout::Sparse);
    ASSERT_TRUE(split);
    EXPECT_TRUE(split->atRow);
    EXPECT_EQ(split->first.top(), 0);
    EXPECT_EQ(split->second.bottom(), 299);
    // The two parts share their dividing row: first ends where second begins.
    EXPECT_EQ(split->first.bottom(), split->second.top());
    // The same image is not split when laid out as a single line. It is not split either when the
    // region reaches only the first bar, which spans rows 20 to 60.
    EXPECT_FALSE(splitRegion(tall, tall.rect(), 2, Layout::Line));
    EXPECT_FALSE(splitRegion(tall, QRect(0, 0, 100, 100), 2, Layout::Sparse));
}

} // namespace
} // namespace zova::vision

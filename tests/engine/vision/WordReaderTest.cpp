#include "engine/vision/WordReader.h"
#include "engine/vision/RegionSplitting.h"
#include "platform/ocr/RecognitionPool.h"

#include <QFont>
#include <QImage>
#include <QMap>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// Texts drawn in DejaVu Sans of `pixelSize`, dark on a light image of `size`,
// each from its baseline's origin.
QImage imageWithTexts(QSize size, int pixelSize, const QList<QPair<QPoint, QString>>& texts)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 245, 247));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    for (const auto& [origin, text] : texts)
        p.drawText(origin, text);
    return image;
}

// The texts of the lines of `words`, in the order of their numbers.
QStringList linesOf(const QList<Word>& words)
{
    QMap<int, QStringList> wordsOfLine;
    for (const Word& w : words)
        wordsOfLine[w.line] << w.text.trimmed();
    QStringList lines;
    for (const QStringList& line : std::as_const(wordsOfLine))
        lines << line.join(QLatin1Char(' '));
    return lines;
}

TEST(WordReader, ReadsATallRegionOrAWideBandInPartsWithEveryLineOnceAndWhole)
{
    // Lines of running text, one of them across the region's middle row.
    QStringList texts;
    QList<QPair<QPoint, QString>> lines;
    for (int i = 0; i < 16; ++i) {
        texts << QStringLiteral("Row %1 of the report lists the totals").arg(i + 1);
        // Row 8 has its ink on about the rows 205 to 219.
        lines.append({ QPoint(20, 48 + 24 * i), texts.last() });
    }
    const QImage page = imageWithTexts({ 800, 420 }, 15, lines);
    ocr::RecognitionPool pool;
    const WordReader reader(&pool);
    ASSERT_TRUE(splitRegion(page, page.rect(), 1, Layout::Sparse));
    const auto pageWords = reader.read(page, page.rect(), 1, Contrast::Global, Layout::Sparse);
    ASSERT_TRUE(pageWords);
    EXPECT_EQ(linesOf(*pageWords).join(QLatin1Char('\n')).toStdString(), texts.join(QLatin1Char('\n')).toStdString());

    // One long line in a band, parted between two of its words, not inside one.
    const QString text = QStringLiteral("Paragraph line 20 with a few more words to read across the page");
    const QImage band = imageWithTexts({ 900, 26 }, 15, { { QPoint(20, 18), text } });
    ASSERT_TRUE(splitRegion(band, band.rect(), 2, Layout::Sparse));
    const auto bandWords = reader.read(band, band.rect(), 2, Contrast::Global, Layout::Sparse);
    ASSERT_TRUE(bandWords);
    EXPECT_EQ(linesOf(*bandWords).join(QLatin1Char('\n')).toStdString(), text.toStdString());
}

} // namespace
} // namespace zova::vision

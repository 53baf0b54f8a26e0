#include "engine/vision/RegionWords.h"

#include "engine/vision/ScreenImages.h"

#include "WordArt.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

TEST(RegionWords, ReadsSmallScreenTextInEitherThemeAndTellsWhereFramesPartWords)
{
    for (const bool dark : { false, true }) {
        const QImage image = dark
            ? test::keysAndCaption(QColor(43, 43, 43), QColor(20, 20, 20), QColor(230, 230, 230))
            : test::keysAndCaption(QColor(239, 239, 239), QColor(120, 120, 120), QColor(30, 30, 30));
        for (const auto contrast : { Contrast::Global, Contrast::Local }) {
            const auto words = readRegionWords(image, image.rect(), 3, contrast, Layout::Sparse);
            ASSERT_TRUE(words);
            QStringList texts;
            for (const Word& w : *words)
                texts << w.text.trimmed();
            ASSERT_EQ(texts, QStringList({ "sin", "cos", "Add", "note" })) << "dark " << dark;
            // Keys are parted by their frames: read on one line, the second word
            // says so. The caption's words are one line with nothing between them.
            const QList<Word>& w = *words;
            EXPECT_TRUE(w[1].line != w[0].line || w[1].afterFrame) << "dark " << dark;
            EXPECT_EQ(w[3].line, w[2].line);
            EXPECT_FALSE(w[3].afterFrame);
            // Boxes in fractions of the whole image, on the words' ink.
            const QRectF add = words->at(2).box;
            EXPECT_NEAR(add.left() * image.width(), 20, 2);
            EXPECT_NEAR(add.bottom() * image.height(), 90, 2);
        }
    }
}

// Lines of running text 24 pixels apart, as in an editor.
QImage pageOfLines(int count)
{
    QList<QPair<QPoint, QString>> lines;
    for (int i = 0; i < count; ++i)
        lines.append({ { 20, 40 + 24 * i }, QStringLiteral("Paragraph line %1 with a few words").arg(i + 1) });
    return test::imageWithTexts({ 480, 40 + 24 * count }, 15, lines, Qt::white, Qt::black);
}

TEST(RegionWords, LeavesOutTheRemainsOfLinesCutByTheTopOrBottomSide)
{
    // Line n has its ink on about the rows 4 + 24 * n to 20 + 24 * n.
    const QImage image = pageOfLines(6);
    struct Row {
        const char* what;
        QRect region;
        std::optional<CutRemains> leaveOut;
        bool remainsRead; // whether words come back outside the whole lines
    };
    // The region shows the lowest 7 rows of line 2 and the top 7 of line 5.
    const QRect cutting(QPoint(0, 62), QPoint(479, 130));
    const CutRemains remains { 100, 9 };
    const Row rows[] = {
        { "read as they are", cutting, std::nullopt, true },
        { "left out", cutting, remains, false },
        { "kept where the row to keep lies", cutting, CutRemains { 64, 9 }, true },
        { "kept when taller than the lowest text", cutting, CutRemains { 100, 4 }, true },
    };
    for (const Row& r : rows) {
        const auto words = readRegionWords(image, r.region, 2, Contrast::Global, Layout::Sparse, r.leaveOut);
        ASSERT_TRUE(words) << r.what;
        QStringList whole;
        bool outside = false;
        for (const Word& w : *words) {
            const double middle = w.box.center().y() * image.height();
            if (middle > 77 && middle < 125)
                whole << w.text.trimmed();
            else
                outside = true;
        }
        // Lines 3 and 4 read alike either way.
        EXPECT_EQ(whole.join(QLatin1Char(' ')),
            QStringLiteral("Paragraph line 3 with a few words Paragraph line 4 with a few words"))
            << r.what;
        EXPECT_EQ(outside, r.remainsRead) << r.what;
    }
}

// An icon glued before a tab's caption is read as letters of it ("Obisplay"):
// the caption is read again without it, and the word's box keeps the icon.
TEST(RegionWords, ReadsACaptionWithoutTheIconGluedBeforeIt)
{
    for (const auto& [art, caption] :
        { std::pair { &test::displayWithIcon, "Display" }, std::pair { &test::openWithTouchingIcon, "Open" } }) {
        QRect ink;
        const QImage image = test::imageOfArt(*art, ink, 12);
        for (const auto contrast : { Contrast::Global, Contrast::Local }) {
            const auto words = readRegionWords(image, image.rect(), 2, contrast, Layout::Sparse);
            ASSERT_TRUE(words);
            ASSERT_EQ(words->size(), 1) << caption;
            EXPECT_EQ(words->front().text.trimmed().toStdString(), caption);
            EXPECT_NEAR(words->front().box.left() * image.width(), ink.left(), 1) << caption;
        }
    }
}

} // namespace
} // namespace zova::vision

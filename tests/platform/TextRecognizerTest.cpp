/*
 * Checks TextRecognizer on words drawn in black DejaVu Sans onto white images, so the expected
 * text and ink boxes are known in advance. recognize takes a colour screen image and a region and
 * returns lines whose boxes are fractions of the whole image. recognizeWords takes an already grey
 * page and returns words with pixel boxes, confidences and line numbers. It also takes a layout, a
 * stop flag and a Deadline. The deadline cases use test::CountingClock, whose looks count shows
 * how often the engine read the clock.
 */
#include "platform/ocr/TextRecognizer.h"

#include "platform/CountingClock.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace zova::ocr {
namespace {

// origin is the baseline point handed to QPainter::drawText, not the top-left corner of the text.
struct Word {
    QPoint origin;
    QString text;
    int pixelSize = 48;
};

// Each word gets its own font because pixel sizes may differ; the white fill makes every non-text
// pixel background.
QImage screenWithWords(const QList<Word>& words, QSize size = { 1280, 720 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (const Word& w : words) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(w.pixelSize);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(w.origin, w.text);
    }
    return image;
}

// The word's ink in fractions of the image.
QRectF inkBox(const Word& w, QSize size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(w.pixelSize);
    // tightBoundingRect is relative to the baseline origin, so translating it by origin gives the
    // ink in image pixels; dividing by the size turns, for example, x 800 of 1280 into 0.625.
    const QRect r = QFontMetrics(font).tightBoundingRect(w.text).translated(w.origin);
    return QRectF(double(r.x()) / size.width(), double(r.y()) / size.height(), double(r.width()) / size.width(),
        double(r.height()) / size.height());
}

bool near(const QRectF& a, const QRectF& b, double slack)
{
    // Every edge must be within slack; at 0.01 on a 1280×720 image that is under 12.8 pixels
    // across and 7.2 down.
    return std::abs(a.left() - b.left()) < slack && std::abs(a.top() - b.top()) < slack
        && std::abs(a.right() - b.right()) < slack && std::abs(a.bottom() - b.bottom()) < slack;
}

TEST(TextRecognizer, ReadsLinesWithBoxesInFractionsOfTheWholeImage)
{
    const QSize size(1280, 720);
    const Word settings { { 100, 150 }, QStringLiteral("Settings") };
    const Word export_ { { 800, 500 }, QStringLiteral("Export") };
    const QImage image = screenWithWords({ settings, export_ }, size);

    // Only the region's lines come back, placed in the whole image.
    const auto lines = TextRecognizer::recognize(image, QRect(600, 350, 680, 370));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->front().text.trimmed(), QStringLiteral("Export"));
    EXPECT_TRUE(near(lines->front().box, inkBox(export_, size), 0.01)) << lines->front().box.x();

    const auto all = TextRecognizer::recognize(image, image.rect());
    ASSERT_TRUE(all);
    QStringList texts;
    for (const TextLine& l : *all)
        texts << l.text.trimmed();
    // Settings lies above Export, so lines come back top to bottom.
    EXPECT_EQ(texts, QStringList({ "Settings", "Export" }));
}

TEST(TextRecognizer, LeavesOutLinesBelowTheMinimumHeight)
{
    const QImage image
        = screenWithWords({ { { 100, 200 }, QStringLiteral("Large"), 48 }, { { 100, 400 }, "small words", 14 } });
    const auto all = TextRecognizer::recognize(image, image.rect());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2);
    // With boxes in fractions of the image, 0.03 of 720 rows is 21.6 pixels, which falls between
    // the 14-pixel and 48-pixel words.
    const auto large = TextRecognizer::recognize(image, image.rect(), 0.03);
    ASSERT_TRUE(large);
    ASSERT_EQ(large->size(), 1);
    EXPECT_EQ(large->front().text.trimmed(), QStringLiteral("Large"));
}

TEST(TextRecognizer, EmptyRegionGivesNoValue)
{
    const QImage image = screenWithWords({});
    // A region wholly outside the 1280×720 image and a null image give no value, while a blank
    // page gives an empty list.
    EXPECT_FALSE(TextRecognizer::recognize(image, QRect(2000, 2000, 10, 10)));
    EXPECT_FALSE(TextRecognizer::recognize(QImage(), QRect(0, 0, 10, 10)));
    const auto blank = TextRecognizer::recognize(image, image.rect());
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->isEmpty());
}

// A grey page as the recogniser is handed it.
QImage greyPage(const QList<Word>& words, QSize size)
{
    // recognizeWords refuses RGB32 pages, as the RefusesPagesItCannotRead test shows, so every
    // page is converted to Grayscale8 first.
    return screenWithWords(words, size).convertToFormat(QImage::Format_Grayscale8);
}

TEST(TextRecognizer, GivesUpAReadingOnceItsDeadlinePasses)
{
    const QStringList texts = { "Open", "Save", "Print", "Close", "Undo", "Redo", "Copy", "Paste" };
    QList<Word> written;
    for (qsizetype i = 0; i < texts.size(); ++i)
        written.append({ { 20 + int(i % 4) * 110, 50 + int(i / 4) * 60 }, texts[i], 28 });
    const QImage page = greyPage(written, { 480, 150 });
    const auto read = [&](std::optional<Deadline> deadline) {
        return TextRecognizer::recognizeWords(
            page, TextRecognizer::screenDpi, TextRecognizer::Layout::Sparse, nullptr, deadline);
    };

    // Passed before the reading starts: the engine never runs.
    EXPECT_FALSE(read(test::CountingClock::passingAfter(0)));
    // A deadline already passed costs one look at the clock and nothing more.
    EXPECT_EQ(test::CountingClock::looks, 1);
    // Passing at the first word: the engine stops there and nothing is read.
    EXPECT_FALSE(read(test::CountingClock::passingAfter(1)));
    EXPECT_LE(test::CountingClock::looks, 3);
    // Never passing: every word is read, the engine having asked between them.
    const auto words = read(test::CountingClock::passingAfter(1000));
    ASSERT_TRUE(words);
    QStringList got;
    for (const RecognizedWord& w : *words)
        got << w.text.trimmed();
    EXPECT_EQ(got, texts);
    // More looks than words shows that the engine checked the deadline between words as well as at
    // the start.
    EXPECT_GT(test::CountingClock::looks, texts.size());
    // A real deadline far off changes nothing.
    const auto unhurried = read(Deadline::in(std::chrono::minutes(5)));
    ASSERT_TRUE(unhurried);
    EXPECT_EQ(unhurried->size(), texts.size());
    // Called off, a reading ends as one past its time, however far off that is.
    std::atomic_bool calledOff = true;
    Deadline never = Deadline::never();
    // The same Deadline is used twice; only the flag it points to changes between the two
    // readings.
    never.calledOff = &calledOff;
    EXPECT_FALSE(read(never));
    calledOff = false;
    const auto notCalledOff = read(never);
    ASSERT_TRUE(notCalledOff);
    EXPECT_EQ(notCalledOff->size(), texts.size());
}

TEST(TextRecognizer, ReadsWordsOfAPageWithPixelBoxesConfidencesAndLines)
{
    const Word open { { 40, 60 }, QStringLiteral("Open"), 32 };
    const Word file { { 150, 60 }, QStringLiteral("file"), 32 };
    const Word quit { { 40, 160 }, QStringLiteral("Quit"), 32 };
    const QImage page = greyPage({ open, file, quit }, { 400, 220 });
    const auto words = TextRecognizer::recognizeWords(page, TextRecognizer::screenDpi);
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 3);
    const QStringList expected = { "Open", "file", "Quit" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*words)[i].text.trimmed(), expected[i]);
        EXPECT_GT((*words)[i].confidence, 50);
    }
    // Open and file share the baseline y 60 and Quit sits at y 160, so only the first two share a
    // line number.
    EXPECT_EQ((*words)[0].line, (*words)[1].line);
    EXPECT_NE((*words)[1].line, (*words)[2].line);
    // Boxes in the page's pixels, on the word's ink.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    const QRect ink = QFontMetrics(font).tightBoundingRect(quit.text).translated(quit.origin);
    const QRect box = (*words)[2].box;
    // Unlike recognize, these boxes are in the page's pixels, each edge within 3 pixels of the
    // drawn ink.
    EXPECT_NEAR(box.left(), ink.left(), 3);
    EXPECT_NEAR(box.top(), ink.top(), 3);
    EXPECT_NEAR(box.right(), ink.right(), 3);
    EXPECT_NEAR(box.bottom(), ink.bottom(), 3);
}

TEST(TextRecognizer, ReadsOneLineWhereTheLayoutSaysSo)
{
    const QImage page = greyPage({ { { 10, 40 }, QStringLiteral("Save as"), 28 } }, { 160, 56 });
    // Line layout reads the whole 160×56 page as one line, which still splits into two words.
    const auto words = TextRecognizer::recognizeWords(page, TextRecognizer::screenDpi, TextRecognizer::Layout::Line);
    ASSERT_TRUE(words);
    QStringList texts;
    for (const RecognizedWord& w : *words)
        texts << w.text.trimmed();
    EXPECT_EQ(texts, QStringList({ "Save", "as" }));
}

TEST(TextRecognizer, RefusesPagesItCannotRead)
{
    const QImage colour = screenWithWords({ { { 10, 40 }, QStringLiteral("Save") } }, { 200, 60 });
    EXPECT_FALSE(TextRecognizer::recognizeWords(colour, TextRecognizer::screenDpi));
    EXPECT_FALSE(TextRecognizer::recognizeWords(QImage(), TextRecognizer::screenDpi));
    // A stop flag that is already set makes the reading fail even on an acceptable grey page.
    const std::atomic_bool stopped = true;
    EXPECT_FALSE(TextRecognizer::recognizeWords(colour.convertToFormat(QImage::Format_Grayscale8),
        TextRecognizer::screenDpi, TextRecognizer::Layout::Sparse, &stopped));
}

TEST(TextRecognizer, WorkerThreadsEachReadWithTheirOwnEngine)
{
    const QImage image = screenWithWords({ { { 100, 150 }, QStringLiteral("Settings") } });
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    QList<int> runs(6);
    std::iota(runs.begin(), runs.end(), 0);
    // Six readings on three threads make threads run more than one reading each, and every reading
    // must still give Settings.
    const QList<QString> texts = QtConcurrent::blockingMapped(&pool, runs, [&](int) {
        const auto lines = TextRecognizer::recognize(image, image.rect());
        return lines && lines->size() == 1 ? lines->front().text.trimmed() : QString();
    });
    for (const QString& t : texts)
        EXPECT_EQ(t, QStringLiteral("Settings"));
}

} // namespace
} // namespace zova::ocr

#include "engine/VisionService.h"
#include "engine/vision/ScreenImages.h"
#include "platform/ocr/RecognitionPool.h"

#include "support/TestSupport.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace zova {
namespace {

const QChar openQuote(0x2018);
const QChar closeQuote(0x2019);
const QChar ellipsis(0x2026);

QString quoted(const QString& text) { return QStringLiteral("Click ") + openQuote + text + closeQuote; }

// Large words on a 1920 x 1080 screen.
QImage screenWithWords(const QList<QPair<QPoint, QString>>& words)
{
    return test::imageWithTexts({ 1920, 1080 }, 48, words);
}

TEST(RecognizeStepLabel, ReadsTheWordAtTheClick)
{
    const QImage screen = screenWithWords({ { { 200, 200 }, QStringLiteral("Settings") },
        { { 1200, 700 }, QStringLiteral("Export") }, { { 1250, 820 }, QStringLiteral("Cancel") } });
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 1270, 685 }, screen), quoted("Export"));
    EXPECT_EQ(vision.recognizeStepLabel({ 1300, 805 }, screen), quoted("Cancel"));
    // Near, not on, a word.
    EXPECT_EQ(vision.recognizeStepLabel({ 300, 260 }, screen), quoted("Settings"));
    EXPECT_EQ(vision.recognizeStepLabel({ 700, 500 }, screen), std::nullopt);
}

TEST(RecognizeStepLabel, ReadsALongLineWhole)
{
    // The line runs far beyond the part of the screen around the click.
    const QString text = QStringLiteral("Open the quarterly report for the northern region today");
    const QImage screen = screenWithWords({ { { 40, 500 }, text } });
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(48);
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    ASSERT_GT(advance, 1200);
    // Near the line's end, far from its centre: only the whole line holds the click.
    const std::optional<QString> label = VisionService().recognizeStepLabel({ 40 + 0.95 * advance, 485 }, screen);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->toStdString(), quoted(text.left(37) + ellipsis).toStdString());
}

TEST(RecognizeStepLabel, ReadsTheClickedLineOfADenseBlock)
{
    // Lines 58 px apart, each far wider than the area just around the click.
    const QStringList texts
        = { QStringLiteral("Alpha report for the month of May"), QStringLiteral("Beta invoices waiting for review"),
              QStringLiteral("Gamma notes from the last meeting"), QStringLiteral("Delta plans for the coming year") };
    QList<QPair<QPoint, QString>> words;
    for (int i = 0; i < texts.size(); ++i)
        words.append({ QPoint(300, 400 + 58 * i), texts[i] });
    const QImage screen = screenWithWords(words);
    const VisionService vision;
    for (int i = 0; i < texts.size(); ++i) {
        // Left part, middle and far end of each line, on its letters.
        for (const int x : { 340, 700, 1050 }) {
            const std::optional<QString> label = vision.recognizeStepLabel({ double(x), 385.0 + 58 * i }, screen);
            ASSERT_TRUE(label) << "line " << i << " at x " << x;
            EXPECT_EQ(label->toStdString(), quoted(texts[i]).toStdString()) << "line " << i << " at x " << x;
        }
    }
}

struct BesideCase {
    const char* name;
    QPointF click;
    std::optional<QString> label;
};

class ClickBesideWordsTest : public ::testing::TestWithParam<BesideCase> { };

// A column of short words 60 px apart, a long line beside it and a word far off.
TEST_P(ClickBesideWordsTest, NamesTheNearestWord)
{
    static const QImage screen = screenWithWords({ { { 40, 200 }, QStringLiteral("Home") },
        { { 40, 260 }, QStringLiteral("Files") }, { { 40, 320 }, QStringLiteral("Share") },
        { { 480, 620 }, QStringLiteral("Print the whole document now") }, { { 1500, 900 }, QStringLiteral("Help") } });
    const BesideCase& c = GetParam();
    const std::optional<QString> label = VisionService().recognizeStepLabel(c.click, screen);
    ASSERT_EQ(label.has_value(), c.label.has_value()) << (label ? label->toStdString() : "no label");
    if (label) {
        EXPECT_EQ(label->toStdString(), quoted(*c.label).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickBesideWordsTest,
    ::testing::Values(BesideCase { "rightOfWord", { 215, 245 }, QStringLiteral("Files") },
        BesideCase { "onBaseline", { 90, 260 }, QStringLiteral("Files") },
        BesideCase { "leftOfWordAtImageEdge", { 10, 305 }, QStringLiteral("Share") },
        BesideCase { "belowTheColumn", { 90, 345 }, QStringLiteral("Share") },
        BesideCase { "aboveALongLine", { 900, 570 }, QStringLiteral("Print the whole document now") },
        BesideCase { "farFromAll", { 1000, 330 }, std::nullopt },
        BesideCase { "besideAFarWord", { 1680, 885 }, QStringLiteral("Help") }),
    [](const auto& info) { return std::string(info.param.name); });

// Small interface text on a window: a sidebar of items 38 px apart beside a page
// of long lines 24 px apart.
QImage windowWithPage(QSize size)
{
    QList<QPair<QPoint, QString>> texts;
    for (int i = 0; i < 24; ++i)
        texts.append({ QPoint(24, 90 + 38 * i), QStringLiteral("Sidebar item %1").arg(i + 1) });
    for (int i = 0; i < 40; ++i)
        texts.append({ QPoint(320, 90 + 24 * i),
            QStringLiteral("Paragraph line %1 with a few more words to read across the page").arg(i + 1) });
    return test::imageWithTexts(size, 15, texts);
}

TEST(RecognizeStepLabel, NamesNothingBesideTheEndsOfLinesWhoseCentresAreFar)
{
    // The region around a click beside the page shows only the ends of its lines,
    // which read alone would lie near the click.
    const QImage window = windowWithPage({ 1280, 760 });
    const VisionService vision;
    for (const QPointF click : { QPointF(850, 354), QPointF(1000, 546) })
        EXPECT_EQ(
            vision.recognizeStepLabel(click, window).value_or(QStringLiteral("no label")).toStdString(), "no label");
    // Between the sidebar and the page the nearest whole line is the sidebar's,
    // read whole where the region cuts it.
    EXPECT_EQ(vision.recognizeStepLabel({ 260, 614 }, window).value_or(QStringLiteral("no label")).toStdString(),
        quoted("Sidebar item 15").toStdString());
}

TEST(RecognizeStepLabel, HandsTheResultToTheGuiThreadWhileTheReceiverLives)
{
    const QImage screen = screenWithWords({ { { 200, 200 }, QStringLiteral("Settings") } });
    QThread* const gui = QThread::currentThread();
    ocr::RecognitionPool pool;
    const VisionService vision(pool);
    QObject receiver;
    std::optional<QString> got;
    bool called = false;
    vision.recognizeStepLabel({ 300, 185 }, screen, &receiver, [&](std::optional<QString> label) {
        EXPECT_EQ(QThread::currentThread(), gui);
        got = std::move(label);
        called = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return called; }, 20000));
    EXPECT_EQ(got, quoted("Settings"));

    // A receiver that is gone before the answer arrives hears nothing.
    auto gone = std::make_unique<QObject>();
    bool lateCall = false;
    vision.recognizeStepLabel({ 300, 185 }, screen, gone.get(), [&](std::optional<QString>) { lateCall = true; });
    gone.reset();
    pool.waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lateCall);
}

TEST(RecognizeStepLabel, ALabelNotReadWithinItsTimeArrivesAsNoneOnce)
{
    const QImage screen = screenWithWords({ { { 200, 200 }, QStringLiteral("Settings") } });
    ocr::RecognitionPool pool;
    const VisionService vision(pool, std::chrono::milliseconds(0));
    QObject receiver;
    int calls = 0;
    std::optional<QString> got = QStringLiteral("not called");
    vision.recognizeStepLabel({ 300, 185 }, screen, &receiver, [&](std::optional<QString> label) {
        got = std::move(label);
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "answered before the event loop ran";
    ASSERT_TRUE(test::waitUntil([&] { return calls > 0; }, 20000));
    pool.waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, std::nullopt);
}

} // namespace
} // namespace zova

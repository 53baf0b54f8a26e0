/*
 * Tests readByCutoff, which runs a reading on a RecognitionPool with an optional Deadline and
 * reports its result to a callback that is tied to a receiver QObject. HeldReading holds a reading
 * on a semaphore, so that a test decides whether the reading ends before or after its cutoff; it
 * also records whether the Deadline had passed by the time it was let go. Answers counts the
 * callbacks and checks that they run on the thread that made the callback. The tests expect these
 * rules: no answer before the event loop runs, exactly one answer to a receiver that stays, none
 * to one that has been destroyed, nullopt when the cutoff wins, and the reading's Deadline marked
 * passed once it is cut off or its receiver goes.
 */
#include "engine/CutoffReading.h"
#include "platform/ocr/RecognitionPool.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace zova {
namespace {

using std::chrono::milliseconds;

// A reading that blocks until the test lets it go, then tells whether it had
// been called off by then and answers `label`.
struct HeldReading {
    QSemaphore letGo;
    std::atomic_bool started = false;
    std::atomic_bool calledOffWhenLetGo = false;
    std::atomic_bool ended = false;
    QString label = QStringLiteral("Click \u2018Late\u2019");

    std::function<std::optional<QString>(const ocr::Deadline&)> read()
    {
        return [this](const ocr::Deadline& endBy) -> std::optional<QString> {
            started = true;
            // This blocks the pool thread until the test releases it, so each test must release
            // before waitForDone, or that call never returns.
            letGo.acquire();
            // This is read only after release, so it tells whether readByCutoff marked the
            // deadline passed while the reading was held.
            calledOffWhenLetGo = endBy.passed();
            ended = true;
            return label;
        };
    }
};

// What the receiver heard.
struct Answers {
    int count = 0;
    std::optional<QString> label;
    bool onGuiThread = true;

    std::function<void(std::optional<QString>)> done()
    {
        // The thread is captured on the thread calling done(), which here runs the event loop, so
        // each answer can check where it landed.
        QThread* const gui = QThread::currentThread();
        return [this, gui](std::optional<QString> got) {
            ++count;
            label = std::move(got);
            // The flag turns false for good once any answer arrives on another thread.
            onGuiThread = onGuiThread && QThread::currentThread() == gui;
        };
    }
};

// Spins the event loop for a while, so that a cutoff or a late answer that
// should not come has every chance to.
void spinFor(int ms)
{
    QElapsedTimer t;
    t.start();
    // The predicate turns true only after ms have elapsed, and the limit passed to waitUntil lies
    // 1000 ms beyond that.
    test::waitUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

TEST(CutoffReading, AnAnswerBeforeTheCutoffArrivesOnceAndEndsTheCutoff)
{
    ocr::RecognitionPool pool(1);
    QObject receiver;
    Answers answers;
    readByCutoff(
        pool, ocr::Deadline::in(milliseconds(300)), &receiver,
        [](const ocr::Deadline& endBy) -> std::optional<QString> {
            // A reading that starts after its 300 ms answers nullopt, so either label is a valid
            // single answer.
            return endBy.passed() ? std::nullopt : std::optional(QStringLiteral("Click \u2018Save\u2019"));
        },
        answers.done());
    // This is checked straight after the call: answers must come through the event loop, never
    // synchronously.
    EXPECT_EQ(answers.count, 0) << "answered before the event loop ran";
    ASSERT_TRUE(test::waitUntil([&] { return answers.count > 0; }, 20000));
    // Under load the reading may have started past its time: then the cutoff answered.
    if (answers.label) {
        EXPECT_EQ(answers.label, QStringLiteral("Click \u2018Save\u2019"));
    }
    EXPECT_TRUE(answers.onGuiThread);
    // The wait runs 300 ms past the deadline, so a second answer from the cutoff would be counted.
    spinFor(600);
    EXPECT_EQ(answers.count, 1);
}

TEST(CutoffReading, AReadingThatOutlastsItsTimeGivesNoLabelOnceAndItsLateLabelIsDropped)
{
    ocr::RecognitionPool pool(1);
    QObject receiver;
    HeldReading reading;
    Answers answers;
    readByCutoff(pool, ocr::Deadline::in(milliseconds(50)), &receiver, reading.read(), answers.done());
    ASSERT_TRUE(test::waitUntil([&] { return answers.count > 0; }, 20000));
    EXPECT_EQ(answers.label, std::nullopt);
    EXPECT_TRUE(answers.onGuiThread);
    // The reading is still blocked on letGo here, so the nullopt answer came from the cutoff
    // alone.
    EXPECT_FALSE(reading.ended) << "the cutoff waited for the reading";

    reading.letGo.release();
    // Once released, the reading returns its label; the later checks expect that late label to be
    // dropped, with count still 1.
    pool.waitForDone();
    EXPECT_TRUE(reading.calledOffWhenLetGo) << "the reading was not told to stop";
    spinFor(100);
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.label, std::nullopt);
}

TEST(CutoffReading, AReceiverGoneBeforeTheCutoffHearsNothingAndStopsTheReading)
{
    ocr::RecognitionPool pool(1);
    HeldReading reading;
    Answers answers;
    auto receiver = std::make_unique<QObject>();
    readByCutoff(pool, ocr::Deadline::in(milliseconds(50)), receiver.get(), reading.read(), answers.done());
    // The test waits until the reading is running, so the receiver is destroyed mid-reading and
    // not before the reading starts.
    ASSERT_TRUE(test::waitUntil([&] { return bool(reading.started); }, 20000));
    receiver.reset();
    reading.letGo.release();
    pool.waitForDone();
    EXPECT_TRUE(reading.calledOffWhenLetGo);
    spinFor(200);
    EXPECT_EQ(answers.count, 0);

    // Without a time limit too.
    HeldReading unlimited;
    receiver = std::make_unique<QObject>();
    // With no deadline at all, destroying the receiver must still mark the reading's Deadline
    // passed.
    readByCutoff(pool, std::nullopt, receiver.get(), unlimited.read(), answers.done());
    ASSERT_TRUE(test::waitUntil([&] { return bool(unlimited.started); }, 20000));
    receiver.reset();
    unlimited.letGo.release();
    pool.waitForDone();
    EXPECT_TRUE(unlimited.calledOffWhenLetGo);
    spinFor(50);
    EXPECT_EQ(answers.count, 0);
}

TEST(CutoffReading, AReadingStillQueuedAtItsCutoffNeverStarts)
{
    ocr::RecognitionPool pool(1);
    QSemaphore letGo;
    // This occupies the pool's only thread, so the next reading stays queued past its 0 ms
    // deadline.
    pool.start([&letGo] { letGo.acquire(); });
    QObject receiver;
    Answers answers;
    bool read = false;
    readByCutoff(
        pool, ocr::Deadline::in(milliseconds(0)), &receiver,
        [&read](const ocr::Deadline&) -> std::optional<QString> {
            read = true;
            return QStringLiteral("Click \u2018Queued\u2019");
        },
        answers.done());
    EXPECT_EQ(answers.count, 0) << "answered before the event loop ran";
    ASSERT_TRUE(test::waitUntil([&] { return answers.count > 0; }, 20000));
    EXPECT_EQ(answers.label, std::nullopt);
    letGo.release();
    pool.waitForDone();
    // The queued reading must be skipped after its cutoff, not run once the blocker leaves.
    EXPECT_FALSE(read);
    spinFor(50);
    EXPECT_EQ(answers.count, 1);
}

// The receiver may go in its own answer: nothing is touched after.
TEST(CutoffReading, AReceiverMayGoWhileItHearsTheAnswer)
{
    ocr::RecognitionPool pool(1);
    // With false, the reading is released first and answers within its 60 s; with true, the 0 ms
    // cutoff answers while the reading is still held.
    for (const bool cutOff : { false, true }) {
        SCOPED_TRACE(cutOff ? "cut off" : "answered");
        HeldReading reading;
        auto* receiver = new QObject;
        int heard = 0;
        readByCutoff(pool, ocr::Deadline::in(milliseconds(cutOff ? 0 : 60000)), receiver, reading.read(),
            [&heard, receiver](std::optional<QString>) {
                ++heard;
                // The receiver is deleted inside its own answer; the test expects nothing to touch
                // it afterwards and no second answer.
                delete receiver;
            });
        if (!cutOff)
            reading.letGo.release();
        ASSERT_TRUE(test::waitUntil([&] { return heard > 0; }, 20000));
        // The reading is released only after the cutoff has answered, so its late label ends after
        // the receiver is gone.
        if (cutOff)
            reading.letGo.release();
        pool.waitForDone();
        spinFor(50);
        EXPECT_EQ(heard, 1);
    }
}

// Readings that end before, at and after their time, receivers that go before
// the event loop runs and while answers arrive: each receiver hears its own
// answer at most once, never after it is gone, and exactly once if it stays.
TEST(CutoffReading, ManyReadingsRacingTheirCutoffsEachAnswerOnce)
{
    // Two threads running 40 readings let queued and running readings race their cutoffs.
    ocr::RecognitionPool pool(2);
    constexpr int count = 40;
    std::vector<std::unique_ptr<QObject>> receivers(count);
    std::vector<int> heard(count, 0);
    std::vector<std::optional<QString>> labels(count);
    for (int i = 0; i < count; ++i) {
        receivers[i] = std::make_unique<QObject>();
        // Deadlines cycle through 0, 3, 6, 9 and 12 ms by i % 5; for example, i = 7 gets 6 ms.
        readByCutoff(
            pool, ocr::Deadline::in(milliseconds(i % 5 * 3)), receivers[i].get(),
            [i](const ocr::Deadline& endBy) -> std::optional<QString> {
                // Each reading sleeps up to i % 7 * 2 ms; even i stop early once their deadline
                // passes, while odd i ignore it. For example, i = 9 sleeps 4 ms against a 12 ms
                // deadline.
                for (int ms = 0; ms < i % 7 * 2 && !(i % 2 == 0 && endBy.passed()); ++ms)
                    QThread::msleep(1);
                return QString::number(i);
            },
            [&heard, &labels, i](std::optional<QString> label) {
                ++heard[i];
                labels[i] = std::move(label);
            });
        // For i % 3 == 0 the receiver goes before the event loop ever runs, so it must hear
        // nothing.
        if (i % 3 == 0)
            receivers[i].reset();
    }
    spinFor(5);
    std::vector<int> heardWhenGone(count, 0);
    // For i % 3 == 1 the receiver goes after about 5 ms of event loop, and whatever it heard by
    // then is all it may ever hear.
    for (int i = 1; i < count; i += 3) {
        receivers[i].reset();
        heardWhenGone[i] = heard[i];
    }
    // Only live receivers, those with i % 3 == 2, are awaited; receivers that are gone may never
    // answer.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (int i = 0; i < count; ++i)
                if (receivers[i] && heard[i] == 0)
                    return false;
            return true;
        },
        20000));
    pool.waitForDone();
    spinFor(50);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0) {
            EXPECT_EQ(heard[i], 0);
        } else if (i % 3 == 1) {
            EXPECT_EQ(heard[i], heardWhenGone[i]);
        } else {
            EXPECT_EQ(heard[i], 1);
        }
        // A label may be nullopt when the cutoff won, but any label given must be the reading's
        // own number.
        if (labels[i]) {
            EXPECT_EQ(labels[i], QString::number(i));
        }
    }
}

} // namespace
} // namespace zova

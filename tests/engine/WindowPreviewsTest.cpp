/*
 * Checks that WindowPreviews takes window and screen thumbnails, or an application icon when no
 * thumbnail can be had, off the GUI thread and hands each answer to its callback later on the GUI
 * thread. Each previews object is built from a factory that makes its back ends; the tests pass
 * the FakeBackends factory or a grabber of their own that records what it was asked. Requests name
 * a receiver QObject and a callback, and the tests wait for the answers with test::waitUntil, then
 * check their order and content and what happens on cancellation, on a destroyed receiver and on a
 * destroyed previews object.
 */
#include "support/FakeBackends.h"
#include "support/TestSupport.h"

#include "engine/WindowPreviews.h"

#include <QThread>

#include <atomic>
#include <mutex>

#include <gtest/gtest.h>

using namespace zova;

namespace {

// The frame's size decides whether a thumbnail can be taken, and the owning application decides
// whether an icon may be read.
DesktopWindow window(WindowID id, QSizeF size, bool withApplication = true)
{
    DesktopWindow w;
    w.windowID = id;
    w.frame = QRectF(QPointF(10, 10), size);
    if (withApplication)
        w.owningApplication = RunningApplication { QStringLiteral("App"), QStringLiteral("app"), 100 };
    return w;
}

// The test reads pixel (0, 0) of a returned icon to tell which of these squares came back.
QImage square(QColor colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// What a callback saw, reduced to comparable values: the thumbnail's size rather than its pixels,
// and the icon's colour.
struct Answer {
    WindowID window;
    std::optional<QSize> thumbnail;
    std::optional<QColor> icon;
    bool onGuiThread;
};

// Previews taken on the worker with the fake session's back ends: what each
// answer holds, that it comes on the GUI thread, in the order asked.
TEST(WindowPreviews, ThumbnailElseIconOnTheGuiThreadInOrder)
{
    FakeBackends fakes;
    fakes.setIcon(2, square(Qt::blue));
    fakes.setIcon(3, square(Qt::red));
    // Atomic because the factory writes it on the worker while the test reads it on its own
    // thread.
    std::atomic<QThread*> madeOn = nullptr;
    // Wraps the fakes' factory only to record which thread calls it.
    WindowPreviews previews([&madeOn, make = fakes.previews()] {
        madeOn = QThread::currentThread();
        return make();
    });
    QObject receiver;
    QList<Answer> answers;
    // Window 1 gives 1200 x 800 scaled by 240 / 1200, so 240 x 160. Window 3 has an icon set but
    // no application, so it must come back without one.
    const struct {
        DesktopWindow window;
        std::optional<QSize> thumbnail;
        std::optional<QColor> icon;
    } rows[] = {
        { window(1, { 1200, 800 }), QSize(240, 160), std::nullopt }, // scaled to 240 on its longer side
        { window(2, { 100, 50 }), QSize(100, 50), std::nullopt }, // never enlarged; an icon is not read
        { window(2, { 0, 50 }), std::nullopt, QColor(Qt::blue) }, // no area: no thumbnail, the icon
        { window(3, { 0, 0 }, false), std::nullopt, std::nullopt }, // no application: no icon
        { window(4, { 0, 0 }), std::nullopt, std::nullopt }, // neither
    };
    for (const auto& row : rows) {
        // The callback appends to answers without a lock because it is expected to run on the GUI
        // thread.
        previews.request(row.window, 240, 48, &receiver, [&answers, id = row.window.windowID](const auto& preview) {
            answers.append({ id, preview.thumbnail ? std::optional(preview.thumbnail->size()) : std::nullopt,
                preview.icon ? std::optional(preview.icon->pixelColor(0, 0)) : std::nullopt,
                QThread::currentThread() == qApp->thread() });
        });
    }
    // Answers go through the event loop, which has not run yet, so none can have arrived.
    EXPECT_TRUE(answers.isEmpty()) << "answered later, never inside the request";
    ASSERT_TRUE(test::waitUntil([&] { return answers.size() == int(std::size(rows)); }));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        EXPECT_EQ(answers[i].window, rows[i].window.windowID) << i << ": in the order asked";
        EXPECT_EQ(answers[i].thumbnail, rows[i].thumbnail) << i;
        EXPECT_EQ(answers[i].icon, rows[i].icon) << i;
        EXPECT_TRUE(answers[i].onGuiThread) << i;
    }
    EXPECT_EQ(previews.pendingCount(), 0);
    EXPECT_NE(madeOn.load(), nullptr);
    EXPECT_NE(madeOn.load(), qApp->thread()) << "the back ends are made, and the captures taken, off the GUI thread";
    {
        // The fake counts icon reads on the worker, so the count is read under its mutex. The two
        // reads are rows 3 and 5; row 5's window has no icon set, so its answer is still empty.
        std::lock_guard lock(fakes.icons->mutex);
        EXPECT_EQ(fakes.icons->reads, 2)
            << "icons are read only for windows without a thumbnail but with an application";
    }
}

// A screen's thumbnail: composed without the windows the caller leaves out, scaled
// like a window's, never an icon; a screen without area is not captured.
TEST(WindowPreviews, ScreenThumbnailLeavesOutTheExcludedWindows)
{
    struct Asked {
        std::mutex mutex;
        QList<QList<WindowID>> excluded;
    };
    // Window captures always fail; each screen capture records the excluded windows and returns a
    // blue image of the screen's size.
    class Grabber final : public ScreenGrabber {
    public:
        explicit Grabber(std::shared_ptr<Asked> asked)
            : m_asked(std::move(asked))
        {
        }
        Expected<QImage, CaptureError> captureWindow(const DesktopWindow&) override
        {
            return unexpected(CaptureError::WindowNotCapturable);
        }
        Expected<QImage, CaptureError> captureDisplay(
            const DesktopScreen& display, const QList<WindowID>& excluded) override
        {
            std::lock_guard lock(m_asked->mutex);
            m_asked->excluded.append(excluded);
            QImage image(display.width, display.height, QImage::Format_RGB32);
            image.fill(Qt::blue);
            return image;
        }

    private:
        // Shared so the record outlives the grabber, which the previews object owns.
        std::shared_ptr<Asked> m_asked;
    };
    auto asked = std::make_shared<Asked>();
    WindowPreviews previews([asked] {
        // An empty icon source: a screen's answer never carries an icon.
        return PreviewBackends { std::make_unique<Grabber>(asked), std::unique_ptr<WindowIconSource>() };
    });
    const auto screen = [](int w, int h) {
        DesktopScreen d;
        d.width = w;
        d.height = h;
        d.frame = QRectF(0, 0, w, h);
        return d;
    };
    QObject receiver;
    QList<WindowPreviews::Preview> answers;
    const auto note = [&answers](const WindowPreviews::Preview& preview) { answers.append(preview); };
    previews.requestDisplay(screen(1920, 1080), { 5, 6 }, 240, &receiver, note);
    previews.requestDisplay(screen(0, 0), { 5 }, 240, &receiver, note);
    ASSERT_TRUE(test::waitUntil([&] { return answers.size() == 2; }));
    ASSERT_TRUE(answers[0].thumbnail.has_value());
    // 1920 x 1080 scaled by 240 / 1920 gives 240 x 135.
    EXPECT_EQ(answers[0].thumbnail->size(), QSize(240, 135));
    EXPECT_EQ(answers[0].thumbnail->pixelColor(120, 60), QColor(Qt::blue));
    EXPECT_FALSE(answers[0].icon.has_value());
    EXPECT_FALSE(answers[1].thumbnail.has_value());
    std::lock_guard lock(asked->mutex);
    // Only the first screen's list was recorded, since the 0 x 0 screen never reached
    // captureDisplay.
    EXPECT_EQ(asked->excluded, (QList<QList<WindowID>> { { 5, 6 } })) << "no capture of a screen without area";
}

TEST(WindowPreviews, CancelledOrReceiverGoneIsNotAnswered)
{
    FakeBackends fakes;
    WindowPreviews previews(fakes.previews());
    QObject kept;
    auto gone = std::make_unique<QObject>();
    QStringList answered;
    // Builds a callback that records the given name, so the answers show which requests were
    // heard.
    const auto note = [&answered](const QString& name) { return [&answered, name](const auto&) { answered << name; }; };
    const quint64 cancelled = previews.request(window(1, { 300, 200 }), 240, 48, &kept, note("cancelled"));
    previews.request(window(2, { 300, 200 }), 240, 48, gone.get(), note("receiver gone"));
    previews.request(window(3, { 300, 200 }), 240, 48, &kept, note("kept"));
    // Cancelling the same id twice, and an id never issued, must do nothing.
    previews.cancel(cancelled);
    previews.cancel(cancelled);
    previews.cancel(12345);
    gone.reset();
    ASSERT_TRUE(test::waitUntil([&] { return !answered.isEmpty(); }));
    // Not asserted: the next lines check both the answers and the count.
    test::waitUntil([&] { return previews.pendingCount() == 0; });
    EXPECT_EQ(answered, QStringList { "kept" });
    EXPECT_EQ(previews.pendingCount(), 0);
}

// Gone with requests under way and waiting: none is answered, nothing leaks or crashes.
TEST(WindowPreviews, GoesWithRequestsOutstanding)
{
    FakeBackends fakes;
    int answered = 0;
    QObject receiver;
    {
        WindowPreviews previews(fakes.previews());
        for (WindowID id = 1; id <= 20; ++id)
            previews.request(window(id, { 1920, 1080 }), 240, 48, &receiver, [&](const auto&) { ++answered; });
    }
    // Delivers any answer posted before the destruction; none may come.
    QCoreApplication::processEvents();
    EXPECT_EQ(answered, 0);
}

} // namespace

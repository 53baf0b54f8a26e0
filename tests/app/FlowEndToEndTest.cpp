// Drives the real application binary under Xvfb + openbox: New Guide, pick a
// window of a child process, three clicks in it, then Stop (or Cancel) on the
// control panel; checks the window manager's active window and the store.
#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/Step.h"
#include "support/SmallDisk.h"

// Xlib last: it defines None, Bool and the like.
#include "AppSession.h"

#include <X11/keysym.h>

#include <cmath>
#include <memory>

using namespace zova;

namespace {

// Used both as the child window's title, to find its X window and its picker card, and as the
// title the recorded guide must carry.
const QString targetTitle = QStringLiteral("Flow Target");

// Adds a target process beside the application, and lists both in processes().
class Session : public AppSession {
protected:
    QList<QProcess*> processes() override { return { &m_app, &m_target }; }

    void launch()
    {
        // The target program comes from ZOVA_FLOW_TARGET and gets the title as its only argument;
        // the wait for its client window runs before the application starts, so the picker can
        // already list it.
        m_target.start(qEnvironmentVariable("ZOVA_FLOW_TARGET"), { targetTitle });
        ASSERT_TRUE(m_target.waitForStarted(5000));
        ASSERT_TRUE(test::waitUntil([&] { return clientWindow(m_target.processId(), targetTitle) != 0; }, 15000));
        launchApp();
        ASSERT_FALSE(HasFatalFailure());
        snapshot("1-library");
    }

    // Counts only .png files directly in the screenshots folder, which is how each click is
    // checked to have produced its screenshot.
    int screenshotCount() const { return int(QDir(screenshotsDir()).entryList({ "*.png" }, QDir::Files).size()); }

    // New Guide, the test window's card, then clicks in the target.
    void recordClicks(int clicks)
    {
        // Each wait checks one stage in turn: a picker card for the target, the control panel, the
        // library iconified, and the target made the active window. Only then do the clicks start.
        clickWidget("newGuideButton");
        ASSERT_TRUE(waitForWidget({}, "zova::WindowCard", targetTitle)) << "no card for the test window";
        QTest::qWait(400);
        snapshot("2-picker");
        clickWidget({}, "zova::WindowCard", targetTitle);
        ASSERT_TRUE(waitForWidget("stopButton", "zova::CircleButton")) << "no control panel";
        ASSERT_TRUE(test::waitUntil([&] { return appIsIconic(); }, 5000)) << "the library did not step aside";
        const Window target = clientWindow(m_target.processId(), targetTitle);
        ASSERT_TRUE(test::waitUntil([&] { return activeWindow() == target; }, 5000)) << "target not brought forward";
        const QRect frame = frameOf(target);
        ASSERT_FALSE(frame.isEmpty());
        // Click spots are fractions of the target's frame, and there are three, so clicks must not
        // exceed 3. For a 800x600 frame at (100,50), the first click lands at (300,230).
        const QPointF spots[] = { { 0.25, 0.3 }, { 0.75, 0.3 }, { 0.5, 0.75 } };
        for (int i = 0; i < clicks; ++i) {
            click(
                QPoint(frame.x() + int(frame.width() * spots[i].x()), frame.y() + int(frame.height() * spots[i].y())));
            // Waiting for at least i+1 screenshots before the next click confirms every click
            // separately, rather than only the total at the end.
            const int expected = i + 1;
            ASSERT_TRUE(test::waitUntil([&] { return screenshotCount() >= expected; }, 10000))
                << "no screenshot for click " << expected;
        }
        QTest::qWait(300);
        snapshot("3-recording");
    }

    // Hides AppSession::snapshot and prefixes names with the run, so the stop run's "1-library"
    // becomes "recording-stop-1-library.png" and the cancel run does not overwrite it.
    void snapshot(const char* name) const
    {
        AppSession::snapshot(QStringLiteral("recording-%1-%2.png").arg(m_run, QString::fromLatin1(name)));
    }

    QProcess m_target;
    // The cancel test changes this before launch(), so all of its snapshots carry "cancel".
    QString m_run = QStringLiteral("stop");
};

TEST_F(Session, StopBringsTheLibraryBackWithTheGuideOpen)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    // Three clicks should become exactly three steps, ordered 0 to 2, each with its screenshot
    // file on disk.
    recordClicks(3);
    ASSERT_FALSE(HasFatalFailure());
    clickWidget("stopButton", "zova::CircleButton");
    EXPECT_TRUE(waitForWidget("guideEditor")) << "the guide was not opened";
    EXPECT_TRUE(test::waitUntil([&] { return activeWindow() == appWindow() && !appIsIconic(); }, 10000))
        << "the application is not in front";
    EXPECT_FALSE(widget("recordingHUD")) << "the control panel is still shown";
    EXPECT_FALSE(widget("recordingOutline")) << "the outline is still shown";
    QTest::qWait(300);
    snapshot("4-guide-open");
    quitApp();

    auto store = ModelContainer::open(storePath());
    ASSERT_TRUE(store.hasValue());
    const QList<Guide*> guides = store.value()->mainContext()->guides();
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides.first()->title(), targetTitle);
    const QList<Step*> steps = guides.first()->orderedSteps();
    ASSERT_EQ(steps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i]->order(), i);
        EXPECT_TRUE(QFile::exists(QDir(screenshotsDir()).filePath(steps[i]->screenshotFilename())))
            << "step " << i << " has no screenshot";
    }
}

TEST_F(Session, CancelLeavesNoGuideAndNoScreenshot)
{
    // Set before launch() so even the first snapshot carries the cancel prefix.
    m_run = QStringLiteral("cancel");
    launch();
    ASSERT_FALSE(HasFatalFailure());
    recordClicks(2);
    ASSERT_FALSE(HasFatalFailure());
    clickWidget("cancelButton", "zova::CircleButton");
    EXPECT_TRUE(test::waitUntil([&] { return activeWindow() == appWindow() && !appIsIconic(); }, 10000))
        << "the application is not in front";
    EXPECT_TRUE(waitForWidget("libraryRoot"));
    EXPECT_FALSE(widget("guideEditor"));
    // Polled rather than checked once, giving the application up to 5 s to remove the two
    // screenshots it had already written.
    EXPECT_TRUE(test::waitUntil([&] { return screenshotCount() == 0; }, 5000)) << "screenshots left behind";
    QTest::qWait(300);
    snapshot("4-cancelled");
    quitApp();

    auto store = ModelContainer::open(storePath());
    ASSERT_TRUE(store.hasValue());
    EXPECT_TRUE(store.value()->mainContext()->guides().isEmpty());
    EXPECT_EQ(screenshotCount(), 0);
}

// Windows that give no thumbnail (minimised) show their application's icon: GTK
// clients publish theirs as _NET_WM_ICON, an old Xt client keeps its in WM_HINTS.
class IconSession : public Session {
protected:
    // Also lists the three extra processes of the icon test alongside the application and target.
    QList<QProcess*> processes() override { return { &m_app, &m_target, &m_tile, &m_calculator, &m_clock }; }

    // A GTK window with this icon, minimised once shown.
    void startMinimised(QProcess& process, const QString& title, const QString& icon)
    {
        // The Python script from ZOVA_GTK_ICON_TARGET gets a title and an icon, which is either a
        // colour name (the tile) or a theme icon name (the calculator). Its stdout is read line by
        // line, in 100 ms waits, until it prints ICONIFIED; other lines are consumed and dropped.
        process.start(
            QStringLiteral("/usr/bin/python3"), { qEnvironmentVariable("ZOVA_GTK_ICON_TARGET"), title, icon });
        ASSERT_TRUE(process.waitForStarted(5000));
        ASSERT_TRUE(test::waitUntil(
            [&] {
                process.waitForReadyRead(100);
                return process.canReadLine() && process.readLine().trimmed() == "ICONIFIED";
            },
            15000))
            << qPrintable(title) << " was not minimised";
    }

    QProcess m_tile;
    QProcess m_calculator;
    QProcess m_clock;
};

TEST_F(IconSession, ThePickerShowsTheApplicationIconsOfMinimisedWindows)
{
    const QColor tileColour(0x2a, 0x9d, 0x8f);
    const QString tileTitle = QStringLiteral("Tile");
    startMinimised(m_tile, tileTitle, tileColour.name());
    ASSERT_FALSE(HasFatalFailure());
    startMinimised(m_calculator, QStringLiteral("Calculator"), QStringLiteral("accessories-calculator"));
    ASSERT_FALSE(HasFatalFailure());
    // xclock starts iconified as the Xt client; its card is looked up by the title "xclock".
    m_clock.start(QStringLiteral("xclock"), { "-iconic" });
    ASSERT_TRUE(m_clock.waitForStarted(5000)) << "xclock (x11-apps) is needed";
    launch();
    ASSERT_FALSE(HasFatalFailure());
    clickWidget("newGuideButton");
    for (const QString& title : { targetTitle, tileTitle, QStringLiteral("Calculator"), QStringLiteral("xclock") })
        ASSERT_TRUE(waitForWidget({}, "zova::WindowCard", title)) << "no card for " << qPrintable(title);

    // The tile icon, 56 across at most, in the card's preview: its colour and nothing larger.
    const auto tilePixels = [&] {
        // Counts pixels within 8 of the tile colour on each channel across the card's screen area,
        // or 0 while no card exists.
        const auto card = widget({}, "zova::WindowCard", tileTitle);
        if (!card)
            return 0;
        const QImage shown = screenPixels(card->rect);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                count += std::abs(c.red() - tileColour.red()) < 8 && std::abs(c.green() - tileColour.green()) < 8
                    && std::abs(c.blue() - tileColour.blue()) < 8;
            }
        return count;
    };
    // More than 40*40 = 1600 matching pixels means the icon is drawn. At most 56*56 = 3136 keeps
    // it within the icon's frame.
    EXPECT_TRUE(test::waitUntil([&] { return tilePixels() > 40 * 40; }, 10000))
        << "the minimised window's card does not show its icon: " << tilePixels() << " pixels of its colour";
    EXPECT_LE(tilePixels(), 56 * 56) << "larger than the icon's frame";
    QTest::qWait(400);
    AppSession::snapshot(QStringLiteral("recording-picker-icons.png"));
    // Escape closes the picker, and the wait confirms the tile's card is gone.
    key(XK_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !widget({}, "zova::WindowCard", tileTitle); }, 5000));
}

// The store and its screenshots on a small file system of their own, which
// fills up during a recording.
class FullDiskSession : public Session {
protected:
    void SetUp() override
    {
        Session::SetUp();
        // Does nothing more if the base setup skipped or failed. It skips when tmpfs cannot be
        // mounted, and otherwise mounts 32 MB over the data folder.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!test::SmallDisk::canMount())
            GTEST_SKIP() << "a small file system of its own needs root (mount -t tmpfs)";
        m_disk = std::make_unique<test::SmallDisk>(dataFolder(), QStringLiteral("32m"));
        ASSERT_TRUE(m_disk->mounted()) << m_disk->why().toStdString();
    }
    void TearDown() override
    {
        // Session's teardown runs first; the disk is released only afterwards.
        Session::TearDown();
        m_disk.reset();
    }
    // The mount point, so the store and its screenshots under it fill up with the disk.
    QString dataFolder() const { return m_home.filePath("data/ZOVA"); }
    // The filler file, which is deleted after quitting so that reopening the store has room.
    QString fillerPath() const { return dataFolder() + QStringLiteral("/filler"); }
    QString stepsLabel() const
    {
        // Empty when the steps label widget is absent, so waits on it simply keep polling.
        const auto label = widget("stepsLabel");
        return label ? label->text : QString();
    }

    std::unique_ptr<test::SmallDisk> m_disk;
};

TEST_F(FullDiskSession, StepsSavedBeforeTheDiskFilledAreKeptAndTheControlPanelSaysSo)
{
    launch();
    ASSERT_FALSE(HasFatalFailure());
    recordClicks(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(test::waitUntil([&] { return stepsLabel() == "1 step"; })) << stepsLabel().toStdString();
    // The disk is filled only after the control panel shows the first step as saved.
    ASSERT_TRUE(m_disk->fill());

    const Window target = clientWindow(m_target.processId(), targetTitle);
    const QRect frame = frameOf(target);
    // This second click cannot be stored. The label must report it, and the screenshot count must
    // stay at 1.
    click(frame.center());
    ASSERT_TRUE(test::waitUntil([&] { return stepsLabel() == "Step not saved"; }, 10000))
        << "the control panel says " << stepsLabel().toStdString();
    EXPECT_EQ(screenshotCount(), 1);
    clickWidget("stopButton", "zova::CircleButton");
    EXPECT_TRUE(waitForWidget("guideEditor")) << "the guide was not opened";
    EXPECT_EQ(settledWidgets("stepRow", 1).size(), 1) << "the editor does not show the one step";
    quitApp();

    // Freeing the filler's space comes before opening the store, whose error description is
    // printed if it still fails.
    ASSERT_TRUE(QFile::remove(fillerPath()));
    auto store = ModelContainer::open(storePath());
    ASSERT_TRUE(store.hasValue()) << store.error().description().toStdString();
    const QList<Guide*> guides = store.value()->mainContext()->guides();
    ASSERT_EQ(guides.size(), 1);
    const QList<Step*> steps = guides.first()->orderedSteps();
    ASSERT_EQ(steps.size(), 1);
    // Hidden files are listed too, so a leftover partial file from the failed save would make the
    // list longer than the one screenshot.
    EXPECT_EQ(QDir(screenshotsDir()).entryList(QDir::Files | QDir::Hidden),
        QStringList { steps.first()->screenshotFilename() })
        << "a half-written screenshot stayed";
    // The kept screenshot must also decode as an image, not just exist.
    EXPECT_FALSE(QImage(QDir(screenshotsDir()).filePath(steps.first()->screenshotFilename())).isNull());
}

} // namespace

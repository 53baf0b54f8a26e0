// The same cases against the fake back ends the other tests use and the X11 back
// ends under the test X server: a fake may promise nothing X11 does not do.
#include "WindowHelper.h"
#include "support/FakeBackends.h"
#include "support/TestSupport.h"

#include "platform/PlatformBackends.h"
#include "platform/x11/X11Backends.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

// Xlib after gtest; its None would clash with the typed tests' own.
#include "platform/x11/X11Display.h"

#include <X11/extensions/XTest.h>
#undef None

using namespace zova;

namespace {

// The fake session: windows are listed once added, presses are the test's own.
class FakeSession {
public:
    // The one display is 1920 by 1080 and primary, so the case that counts primary displays finds
    // exactly one, and the display capture has a size to match.
    FakeSession()
    {
        m_fakes.windows->content.displays = { DesktopScreen { 1, QRectF(0, 0, 1920, 1080), 1920, 1080, true } };
    }
    PlatformBackends backends() { return m_fakes.bundle(); }
    qint32 clientPID() const { return 4242; }
    // Identifiers count up from 0x100, so the first window is 0x101. Each window is prepended, so
    // the newest comes first in the list. The application list is replaced on each call with the
    // single entry whose PID, 4242, is what clientPID reports. That is how the owner check finds
    // the owner.
    WindowID create(QRect geometry, const QString& title, std::optional<QColor> icon = std::nullopt)
    {
        DesktopWindow w;
        w.windowID = ++m_lastID;
        w.title = title;
        w.frame = QRectF(geometry);
        w.isOnScreen = true;
        w.owningApplication = RunningApplication { QStringLiteral("ZovaHelper"), QStringLiteral("zova-helper"), 4242 };
        m_fakes.windows->content.windows.prepend(w);
        // The icon is a 64 by 64 image of one colour, so its centre pixel is that colour and it is
        // larger than the 48 the preview case asks for.
        if (icon) {
            QImage image(64, 64, QImage::Format_ARGB32);
            image.fill(*icon);
            m_fakes.setIcon(w.windowID, image);
        }
        m_fakes.windows->content.applications
            = { ApplicationInfo { 4242, QStringLiteral("ZovaHelper"), QStringLiteral("zova-helper"), true } };
        return w.windowID;
    }
    // Only the window entry goes; the application entry and any icon set for the identifier stay
    // behind.
    void destroy(WindowID id)
    {
        m_fakes.windows->content.windows.removeIf([id](const DesktopWindow& w) { return w.windowID == id; });
    }
    // The press is handed to the fake click taps directly, with no pointer movement in between.
    void press(QPoint at, unsigned button) { m_fakes.clickTaps.press(QPointF(at), button); }
    // An override-redirect pop-up of the client's, filled with `colour`.
    WindowID createPopup(QRect geometry, QColor colour)
    {
        DesktopWindow w;
        w.windowID = ++m_lastID;
        w.frame = QRectF(geometry);
        w.isOnScreen = true;
        // Layer 101 sets the pop-up apart from ordinary windows, which the listing case expects at
        // layer 0.
        w.windowLayer = 101;
        w.owningApplication = RunningApplication { QStringLiteral("ZovaHelper"), QStringLiteral("zova-helper"), 4242 };
        m_fakes.windows->content.windows.prepend(w);
        // The colour is registered with the fake screens under the new identifier, so a capture of
        // the pop-up comes back in that colour.
        m_fakes.screens->colours.insert(w.windowID, colour);
        return w.windowID;
    }
    // A left click on the pop-up that closes it as soon as the button is down.
    void pressAndClose(QPoint at, WindowID popup)
    {
        // Pressing before removing keeps the order the X11 session gives the server, so the press
        // still sees the pop-up.
        press(at, 1);
        destroy(popup);
    }

private:
    FakeBackends m_fakes;
    WindowID m_lastID = 0x100;
};

// The X11 session: windows of a helper process, presses through XTest.
class X11Session {
public:
    PlatformBackends backends() { return m_backends; }
    qint32 clientPID() const { return m_helper.pid(); }
    // The helper takes one space-separated command line with a grey 808080 fill. For example,
    // QRect(120, 140, 420, 260) titled Contract becomes "120 140 420 260 808080 title=Contract".
    // QColor::name() gives "#rrggbb", and mid(1) drops the '#'.
    WindowID create(QRect geometry, const QString& title, std::optional<QColor> icon = std::nullopt)
    {
        return m_helper.create(
            QStringLiteral("%1 %2 %3 %4 808080 title=%5%6")
                .arg(geometry.x())
                .arg(geometry.y())
                .arg(geometry.width())
                .arg(geometry.height())
                .arg(title, icon ? QStringLiteral(" icon=%1:32,64").arg(icon->name().mid(1)) : QString()));
    }
    void destroy(WindowID id) { m_helper.destroy(id); }
    void press(QPoint at, unsigned button)
    {
        // The XTest events go through a connection of the session's own, apart from the helper and
        // the back ends.
        Display* d = m_xtest.get();
        // Screen -1 moves the pointer on the screen it is already on, before the click. This is
        // needed because the tap reads the pointer's position when it hears the press.
        XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(d, button, True, CurrentTime);
        XTestFakeButtonEvent(d, button, False, CurrentTime);
        // XSync waits until the server has processed the motion and both button events, so they
        // are in before the test starts waiting.
        XSync(d, False);
    }
    WindowID createPopup(QRect geometry, QColor colour)
    {
        // The last two fields give the fill colour as hex digits and ask the helper for an
        // override-redirect window.
        return m_helper.create(QStringLiteral("%1 %2 %3 %4 %5 override")
                                   .arg(geometry.x())
                                   .arg(geometry.y())
                                   .arg(geometry.width())
                                   .arg(geometry.height())
                                   .arg(colour.name().mid(1)));
    }
    // The server takes the press, the unmap and the release in this order, as
    // from a menu that closes the moment its item is clicked.
    void pressAndClose(QPoint at, WindowID popup)
    {
        Display* d = m_xtest.get();
        XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        // The unmap goes out on the same connection between the two button events, so the server
        // sees it after the press and before the release.
        XUnmapWindow(d, popup);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XSync(d, False);
    }

private:
    // The members are initialised in the order declared: the helper process first, then the XTest
    // connection, then the back ends.
    WindowHelper m_helper { QStringLiteral(ZOVA_X11_HELPER) };
    x11::DisplayPtr m_xtest = x11::openDisplay();
    PlatformBackends m_backends = x11::makeBackends();
};

// Presses as the tap hands them on, from whatever thread it runs them on.
class Heard {
public:
    ClickTap::PressHandler handler()
    {
        return [this](const ClickTap::Press& press) {
            std::lock_guard lock(m_mutex);
            m_presses.push_back(press);
        };
    }
    // The whole vector is copied under the lock, so callers can look at the presses without
    // holding it while the tap keeps adding more.
    std::vector<ClickTap::Press> presses()
    {
        std::lock_guard lock(m_mutex);
        return m_presses;
    }
    // The count is taken from a full copy, which is enough for the few presses these cases make.
    size_t count() { return presses().size(); }

private:
    std::mutex m_mutex;
    std::vector<ClickTap::Press> m_presses;
};

// Each case runs once per session type. The session is declared before the back ends because the
// back ends are initialised from it.
template <typename Session> class BackendContract : public ::testing::Test {
protected:
    // The result is empty both when the snapshot fails and when the identifier is not in it. The
    // windows are searched one by one.
    std::optional<DesktopWindow> listed(WindowID id)
    {
        auto content = backends.windows->snapshot();
        if (!content)
            return std::nullopt;
        for (const auto& w : content->windows) {
            if (w.windowID == id)
                return w;
        }
        return std::nullopt;
    }
    // This is false for a window that is listed but unmapped, so a false result alone does not
    // show that the window is gone.
    bool onScreen(WindowID id)
    {
        const auto w = listed(id);
        return w && w->isOnScreen;
    }

    Session session;
    PlatformBackends backends = session.backends();
};

using Sessions = ::testing::Types<FakeSession, X11Session>;

class SessionNames {
public:
    // These names become part of each typed case's name, as Fake or X11.
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, FakeSession> ? "Fake" : "X11"; }
};

TYPED_TEST_SUITE(BackendContract, Sessions, SessionNames);

TYPED_TEST(BackendContract, EveryBackEndIsThere)
{
    const PlatformBackends& b = this->backends;
    EXPECT_TRUE(
        b.windows && b.screens && b.clickTaps && b.windowOperations && b.capabilities && b.compositing && b.previews);
}

TYPED_TEST(BackendContract, ListsANewWindowWithItsOwnerUntilItIsDestroyed)
{
    const WindowID id = this->session.create(QRect(120, 140, 420, 260), QStringLiteral("Contract"));
    // The window shows up asynchronously, so the case polls until it is listed and on screen
    // before reading its fields.
    ASSERT_TRUE(test::waitUntil([&] { return this->onScreen(id); }));
    const DesktopWindow w = *this->listed(id);
    EXPECT_EQ(w.title, QStringLiteral("Contract"));
    EXPECT_EQ(w.processID(), this->session.clientPID());
    EXPECT_EQ(w.frame.size(), QSizeF(420, 260));
    // An ordinary top-level window is expected at layer 0, unlike the pop-ups.
    EXPECT_EQ(w.windowLayer, 0);

    const auto content = this->backends.windows->snapshot();
    ASSERT_TRUE(content);
    ASSERT_FALSE(content->displays.isEmpty());
    EXPECT_EQ(std::count_if(content->displays.begin(), content->displays.end(),
                  [](const DesktopScreen& d) { return d.isPrimary; }),
        1);
    // The owner must be listed by the same PID the session reports, and as a visible regular
    // application.
    const bool ownerListed = std::any_of(content->applications.begin(), content->applications.end(),
        [&](const ApplicationInfo& app) { return app.processID == this->session.clientPID() && app.isVisibleRegular; });
    EXPECT_TRUE(ownerListed);

    this->session.destroy(id);
    EXPECT_TRUE(test::waitUntil([&] { return !this->listed(id); }));
}

TYPED_TEST(BackendContract, CapturesAWindowAndADisplayAtTheirSizes)
{
    const WindowID id = this->session.create(QRect(200, 200, 320, 180), QStringLiteral("Shot"));
    ASSERT_TRUE(test::waitUntil([&] { return this->onScreen(id); }));
    const auto window = this->backends.screens->captureWindow(*this->listed(id));
    ASSERT_TRUE(window);
    // The window capture must match the frame size given at creation, which is 320 by 180 here.
    EXPECT_EQ(window->size(), QSize(320, 180));

    const auto content = this->backends.windows->snapshot();
    ASSERT_TRUE(content && !content->displays.isEmpty());
    const DesktopScreen& display = content->displays.first();
    const auto screen = this->backends.screens->captureDisplay(display, { id });
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->size(), QSize(display.width, display.height));
}

TYPED_TEST(BackendContract, MinimisesRestoresAndActivatesThroughTheWindowManager)
{
    WindowOperations& ops = *this->backends.windowOperations;
    const WindowID id = this->session.create(QRect(300, 300, 300, 200), QStringLiteral("Managed"));
    ASSERT_TRUE(test::waitUntil([&] { return this->onScreen(id); }));

    ASSERT_TRUE(ops.minimizeWindow(id));
    // Minimising is checked as unmapped but still listed. Both checks are needed, since onScreen
    // alone cannot tell these apart.
    EXPECT_TRUE(test::waitUntil([&] { return !this->onScreen(id); })) << "a minimised window is unmapped";
    EXPECT_TRUE(this->listed(id)) << "and still listed";
    ASSERT_TRUE(ops.restoreWindow(id));
    EXPECT_TRUE(test::waitUntil([&] { return this->onScreen(id); }));

    ASSERT_TRUE(ops.minimizeWindow(id));
    ASSERT_TRUE(test::waitUntil([&] { return !this->onScreen(id); }));
    // Activating by process must bring back the minimised window, not only report success.
    EXPECT_TRUE(ops.activateProcess(this->session.clientPID())) << "the process's window comes back";
    EXPECT_TRUE(test::waitUntil([&] { return this->onScreen(id); }));
    EXPECT_TRUE(ops.activateWindow(id));

    this->session.destroy(id);
    ASSERT_TRUE(test::waitUntil([&] { return !this->listed(id); }));
    // Once the window is destroyed, each operation on it reports failure. So do identifier 0, PID
    // 0 and a PID that owns no window.
    EXPECT_FALSE(ops.activateWindow(id)) << "a destroyed window";
    EXPECT_FALSE(ops.restoreWindow(id));
    EXPECT_FALSE(ops.minimizeWindow(id));
    EXPECT_FALSE(ops.activateWindow(0));
    EXPECT_FALSE(ops.activateProcess(0));
    EXPECT_FALSE(ops.activateProcess(0x7ffffff0)) << "a process without windows";
}

TYPED_TEST(BackendContract, TapHearsLeftAndRightPressesWhereTheyHappenUntilStopped)
{
    std::unique_ptr<ClickTap> tap = this->backends.clickTaps();
    ASSERT_TRUE(tap);
    EXPECT_FALSE(tap->isEnabled()) << "not listening before start";
    Heard heard;
    // The second callback takes a quint32 and is ignored here.
    ASSERT_TRUE(tap->start(heard.handler(), [](quint32) {}));
    EXPECT_TRUE(tap->isEnabled());

    // The tap reads the pointer when it hears a press: the pointer rests until
    // then. The middle button's press is never handed on, so the next press
    // comes right after it.
    const struct {
        unsigned button;
        QPoint at;
        bool heard;
    } presses[] = { { 1, { 300, 400 }, true }, { 2, { 500, 500 }, false }, { 3, { 1000, 700 }, true },
        { 1, { 600, 600 }, true } };
    size_t expected = 0;
    for (const auto& p : presses) {
        this->session.press(p.at, p.button);
        if (!p.heard)
            continue;
        ++expected;
        // With presses[] as given, expected runs 1, 2, 3, and each wait stops once that many
        // presses have been heard. The last press heard is then the one just made.
        ASSERT_TRUE(test::waitUntil([&] { return heard.count() >= expected; })) << p.button;
        const ClickTap::Press got = heard.presses().back();
        EXPECT_EQ(got.button, p.button);
        EXPECT_EQ(QPointF(got.x, got.y), QPointF(p.at)) << p.button;
        EXPECT_TRUE(got.timestamp.isValid());
    }
    EXPECT_EQ(heard.count(), 3u) << "the middle button is not handed on";

    tap->stop();
    EXPECT_FALSE(tap->isEnabled());
    this->session.press(QPoint(700, 700), 1);
    // The predicate never holds, so this simply waits out the timeout to give any late press a
    // chance to arrive.
    test::waitUntil([] { return false; }, 150);
    EXPECT_EQ(heard.count(), 3u) << "nothing is heard once stopped";
}

TYPED_TEST(BackendContract, APressCarriesThePopUpsOpenAtItAsTheyLookedEvenWhenOneClosesAtOnce)
{
    const QColor yellow(0xe0, 0xc0, 0x20);
    const QRect geometry(700, 300, 160, 120);
    const WindowID popup = this->session.createPopup(geometry, yellow);
    ASSERT_TRUE(test::waitUntil([&] { return this->onScreen(popup); }));
    std::unique_ptr<ClickTap> tap = this->backends.clickTaps();
    ASSERT_TRUE(tap);
    Heard heard;
    ASSERT_TRUE(tap->start(heard.handler(), [](quint32) {}));

    // A press elsewhere while the pop-up is open: the tap hears in order, so it
    // has seen the pop-up by then.
    this->session.press(QPoint(100, 100), 1);
    ASSERT_TRUE(test::waitUntil([&] { return heard.count() == 1; }));
    // The lookup matches on window identifier alone. A press without the pop-up yields nothing.
    auto find = [&](const ClickTap::Press& press) -> std::optional<ClickTap::OpenPopup> {
        for (const auto& p : press.popups) {
            if (p.window == popup)
                return p;
        }
        return std::nullopt;
    };
    // The first press is outside the pop-up, so finding the pop-up shows that presses carry open
    // pop-ups whether or not they land on them.
    ASSERT_TRUE(find(heard.presses()[0])) << "an open pop-up comes with every press";

    // The centre of QRect(700, 300, 160, 120) is (779, 359), which is inside the pop-up.
    this->session.pressAndClose(geometry.center(), popup);
    ASSERT_TRUE(test::waitUntil([&] { return heard.count() == 2; }));
    const auto copy = find(heard.presses()[1]);
    ASSERT_TRUE(copy) << "the pop-up was open at the press";
    EXPECT_EQ(copy->frame, geometry);
    EXPECT_EQ(copy->processID, this->session.clientPID());
    ASSERT_EQ(copy->image.size(), geometry.size());
    // The point (80, 60) is the middle of the 160 by 120 image. It must still be yellow even
    // though the pop-up closed at the press.
    EXPECT_EQ(copy->image.pixelColor(80, 60), yellow) << "as it looked at the press";

    // The third press is made only once the pop-up is unmapped, so it must not come with the
    // pop-up.
    ASSERT_TRUE(test::waitUntil([&] { return !this->onScreen(popup); }));
    this->session.press(QPoint(120, 120), 1);
    ASSERT_TRUE(test::waitUntil([&] { return heard.count() == 3; }));
    EXPECT_FALSE(find(heard.presses()[2])) << "a closed pop-up no longer";
    tap->stop();
}

// The previews' back ends are made and used on a thread of their own.
TYPED_TEST(BackendContract, PreviewBackEndsCaptureAndReadIconsOffTheGuiThread)
{
    const QColor blue(0x20, 0x60, 0xC0);
    // (Whether a window without an icon of its own has one depends on the window
    // manager: openbox gives such windows its own.)
    const WindowID withIcon = this->session.create(QRect(500, 100, 300, 180), QStringLiteral("WithIcon"), blue);
    ASSERT_TRUE(test::waitUntil([&] { return this->onScreen(withIcon); }));
    const DesktopWindow listed = *this->listed(withIcon);

    std::optional<QImage> shot, icon, gone;
    // Every result is written to the captured optionals and read only after join. An ASSERT that
    // fails inside the lambda leaves the lambda early, with the failure recorded.
    std::thread([&] {
        PreviewBackends previews = this->backends.previews();
        ASSERT_TRUE(previews.screens && previews.icons);
        if (auto captured = previews.screens->captureWindow(listed))
            shot = *captured;
        icon = previews.icons->icon(withIcon, 48);
        // The identifier 0x7ffffff0 is one no window in the session has, so no icon is expected.
        gone = previews.icons->icon(0x7ffffff0, 48);
    }).join();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), QSize(300, 180));
    ASSERT_TRUE(icon) << "the window's icon";
    // The check is on the larger side only, so an icon need not be square.
    EXPECT_GE(std::max(icon->width(), icon->height()), 48) << "at least as large as asked where there is one";
    EXPECT_EQ(icon->pixelColor(icon->width() / 2, icon->height() / 2), blue);
    EXPECT_FALSE(gone) << "a window that is not there";
    this->session.destroy(withIcon);
}

TYPED_TEST(BackendContract, CapabilitiesAndCompositingOfThisSession)
{
    CapabilityProbe& probe = *this->backends.capabilities;
    // Passing true asks for a fresh probe. Passing false must then return the same answer, taken
    // from the cache.
    const SessionCapabilities fresh = probe.capabilities(true);
    EXPECT_TRUE(fresh.canCaptureScreen);
    EXPECT_TRUE(fresh.canListenToInput);
    EXPECT_EQ(probe.capabilities(false), fresh) << "the cached answer is the last probe's";
    // Xvfb with openbox has no compositing manager.
    EXPECT_FALSE(this->backends.compositing->compositingManagerRunning());
}

} // namespace

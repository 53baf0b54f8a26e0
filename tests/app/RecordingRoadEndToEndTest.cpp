// Drives the real application binary under Xvfb + openbox through recordings
// of other programs: a classic X client without _NET_WM_PID (xcalc), a window
// whose menu is clicked, a GTK 3 menu clicked quickly, and the entire screen on
// a coloured root background.
#include "model/Guide.h"
#include "model/ModelContainer.h"
#include "model/ModelContext.h"
#include "model/Step.h"

// Xlib last: it defines None, Bool and the like.
#include "AppSession.h"

#include <QStandardPaths>

using namespace zova;

namespace {

// True when every pixel within the radius of the point is one and the same dark
// colour: what the pointer pass painted over clicked controls.
bool darkDiscAt(const QImage& image, QPointF centre, int radius = 25)
{
    // Only pixels inside the circle and on the image are compared. Alpha is masked off. The first
    // pixel that differs ends the scan with false. A circle lying wholly off the image sees no
    // pixel, leaves colour empty and gives false.
    const QPoint c = centre.toPoint();
    std::optional<QRgb> colour;
    for (int y = c.y() - radius; y <= c.y() + radius; ++y) {
        for (int x = c.x() - radius; x <= c.x() + radius; ++x) {
            if ((x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) > radius * radius || !image.valid(x, y))
                continue;
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (colour && *colour != p)
                return false;
            colour = p;
        }
    }
    return colour && qGray(*colour) < 80;
}

// Returns the fraction of pixels whose RGB matches colour, ignoring alpha; 0.3 means three pixels
// in ten. The product of width and height is taken in qint64.
double shareOf(const QImage& image, QRgb colour)
{
    qint64 hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hits += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return double(hits) / double(qint64(image.width()) * image.height());
}

// Fixture that runs a target program in m_target next to the app. processes() lists both for the
// base class. Steps are checked by opening the store after the app has quit.
class Road : public AppSession {
protected:
    QList<QProcess*> processes() override { return { &m_app, &m_target }; }

    // A new PNG in the screenshots folder is taken as the sign that a click has become a step.
    int screenshotCount() const { return int(QDir(screenshotsDir()).entryList({ "*.png" }, QDir::Files).size()); }

    // The client window whose WM_CLASS instance is the given one, or 0.
    Window clientOfClass(const QString& instance) const
    {
        // Matching on the WM_CLASS instance, rather than _NET_WM_PID, also finds clients that set
        // no pid, such as xcalc.
        const auto clients = zova::x11::cardinals(d(), DefaultRootWindow(d()), "_NET_CLIENT_LIST", XA_WINDOW);
        for (unsigned long w : clients.value_or(QList<unsigned long> {})) {
            const auto cls = zova::x11::windowClass(d(), Window(w));
            if (cls && cls->first == instance)
                return Window(w);
        }
        return 0;
    }

    // New Guide, then the card with this title; waits for the control panel and
    // the target in front.
    void pickWindow(const QString& title, Window target)
    {
        clickWidget("newGuideButton");
        ASSERT_TRUE(waitForWidget({}, "zova::WindowCard", title)) << "no card for " << qPrintable(title);
        QTest::qWait(300);
        clickWidget({}, "zova::WindowCard", title);
        ASSERT_TRUE(waitForWidget("stopButton", "zova::CircleButton")) << "no control panel";
        // The target must be the active window before any click is sent to it.
        ASSERT_TRUE(zova::test::waitUntil([&] { return activeWindow() == target; }, 5000))
            << "target not brought forward";
        QTest::qWait(400); // the target's windows are in the click test's cache
    }

    void clickAndWaitForShot(QPoint p)
    {
        // The count is taken before the click, so existing screenshots cannot satisfy the wait; at
        // least one more must appear.
        const int expected = screenshotCount() + 1;
        click(p);
        ASSERT_TRUE(zova::test::waitUntil([&] { return screenshotCount() >= expected; }, 10000))
            << "no screenshot for the click at " << p.x() << "," << p.y();
    }

    // Stop, then the guide as stored; with `rowLabel`, once the editor lists a step so.
    QList<Step*> stopAndReadSteps(const QString& title, const QString& rowLabel = {})
    {
        QTest::qWait(300);
        clickWidget("stopButton", "zova::CircleButton");
        // ASSERT_* works only in void functions, so this method reports failures with EXPECT and
        // ADD_FAILURE and returns an empty list when it cannot go on.
        EXPECT_TRUE(waitForWidget("guideEditor")) << "the guide was not opened";
        if (!rowLabel.isEmpty()) {
            EXPECT_TRUE(zova::test::waitUntil([&] { return rowLabels().contains(rowLabel); }, 15000))
                << "no step named " << qPrintable(rowLabel) << " among " << qPrintable(rowLabels().join(", "));
        }
        // The app is quit first, so the store is opened only after the app has ended.
        quitApp();
        auto opened = ModelContainer::open(storePath());
        if (!opened.hasValue()) {
            ADD_FAILURE() << "store cannot be opened";
            return {};
        }
        // The container stays open in m_store for as long as the fixture lives, together with the
        // Step pointers read from it.
        m_store = std::move(opened.value());
        const QList<Guide*> guides = m_store->mainContext()->guides();
        if (guides.size() != 1) {
            ADD_FAILURE() << guides.size() << " guides";
            return {};
        }
        EXPECT_EQ(guides.first()->title(), title);
        return guides.first()->orderedSteps();
    }

    QImage shot(const Step* step) const { return QImage(QDir(screenshotsDir()).filePath(step->screenshotFilename())); }
    // Scales the click fractions to image pixels; for example, clickX 0.5 on a 260-pixel-wide shot
    // gives x 130.
    static QPointF hotspotPixel(const Step* step, const QImage& image)
    {
        return { step->clickX() * image.width(), step->clickY() * image.height() };
    }

    // Lines the target printed so far.
    QStringList targetLines()
    {
        // readAllStandardOutput drains what it returns, so output is kept in m_targetOutput and
        // split into non-empty lines each time.
        m_targetOutput += QString::fromUtf8(m_target.readAllStandardOutput());
        return m_targetOutput.split('\n', Qt::SkipEmptyParts);
    }
    // "KEY x y ..." → the numbers, waiting for the line.
    QList<int> targetLine(const QString& key)
    {
        // Each matching line replaces numbers, so the newest line for a key wins. For example,
        // "ITEM Share 120 300" with key "ITEM Share" gives {120, 300}. An empty list means no such
        // line came within 10 seconds.
        QList<int> numbers;
        zova::test::waitUntil(
            [&] {
                for (const QString& line : targetLines()) {
                    if (line.startsWith(key + ' ')) {
                        numbers.clear();
                        for (const QString& n : line.mid(key.size() + 1).split(' '))
                            numbers.append(n.toInt());
                    }
                }
                return !numbers.isEmpty();
            },
            10000);
        return numbers;
    }

    // The target's window frame and its reported menu rectangle. Step shots are checked against
    // their union.
    struct OpenMenu {
        QRect frame; // the target window's
        QRect menu;
    };
    // With the target started: records its window titled `title` and opens its
    // File menu with a click, the first step.
    void recordAndOpenMenu(const QString& title, OpenMenu* open)
    {
        Window target = 0;
        ASSERT_TRUE(
            zova::test::waitUntil([&] { return (target = clientWindow(m_target.processId(), title)) != 0; }, 15000))
            << "no window titled " << qPrintable(title);
        const QList<int> menuTitle = targetLine("TITLE");
        ASSERT_EQ(menuTitle.size(), 2);
        launchApp();
        ASSERT_FALSE(HasFatalFailure());
        pickWindow(title, target);
        ASSERT_FALSE(HasFatalFailure());
        open->frame = frameOf(target);

        // Clearing the output makes targetLine("MENU") match only a line printed after this click.
        m_targetOutput.clear();
        clickAndWaitForShot(QPoint(menuTitle[0], menuTitle[1]));
        ASSERT_FALSE(HasFatalFailure());
        const QList<int> m = targetLine("MENU");
        ASSERT_EQ(m.size(), 4) << "the menu did not open";
        open->menu = QRect(m[0], m[1], m[2], m[3]);
        // Requires the menu to reach below the window, so a shot of the window alone would cut it
        // off.
        ASSERT_GT(open->menu.bottom(), open->frame.bottom()) << "the menu hangs below the window";
    }

    QProcess m_target;
    QString m_targetOutput;
    std::unique_ptr<ModelContainer> m_store;
};

TEST_F(Road, ClassicClientWithoutPidIsRecordedWithClicksOnItsKeys)
{
    const QString xcalc = QStandardPaths::findExecutable(QStringLiteral("xcalc"));
    ASSERT_FALSE(xcalc.isEmpty()) << "xcalc (x11-apps) is not installed";
    // The calculator is placed at 300,150 with a 260x360 size.
    m_target.start(xcalc, { QStringLiteral("-geometry"), QStringLiteral("260x360+300+150") });
    ASSERT_TRUE(m_target.waitForStarted(5000));
    Window calculator = 0;
    ASSERT_TRUE(zova::test::waitUntil([&] { return (calculator = clientOfClass("xcalc")) != 0; }, 15000));
    // Confirms the case under test: the calculator has no _NET_WM_PID, so it can only be found by
    // class.
    ASSERT_FALSE(zova::x11::cardinal(d(), calculator, "_NET_WM_PID", XA_CARDINAL)) << "xcalc sets no pid";
    launchApp();
    ASSERT_FALSE(HasFatalFailure());

    pickWindow(QStringLiteral("Calculator"), calculator);
    ASSERT_FALSE(HasFatalFailure());
    const QRect frame = frameOf(calculator);
    ASSERT_FALSE(frame.isEmpty());
    // Keys in the lower part of the keypad.
    const QPointF keys[] = { { 0.3, 0.62 }, { 0.5, 0.75 }, { 0.7, 0.88 } };
    for (QPointF k : keys) {
        // Converts frame fractions to screen points; for example, 0.3 of a frame 260 wide at x 300
        // gives x 378.
        clickAndWaitForShot(QPoint(frame.x() + int(frame.width() * k.x()), frame.y() + int(frame.height() * k.y())));
        ASSERT_FALSE(HasFatalFailure());
    }

    const QList<Step*> steps = stopAndReadSteps(QStringLiteral("Calculator"));
    ASSERT_EQ(steps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QImage image = shot(steps[i]);
        ASSERT_FALSE(image.isNull()) << "step " << i;
        // A shot the size of the frame shows the calculator alone, not the whole screen.
        EXPECT_EQ(image.size(), frame.size()) << "step " << i << " shows the calculator alone";
        EXPECT_NEAR(steps[i]->clickX(), keys[i].x(), 0.01) << "step " << i;
        EXPECT_NEAR(steps[i]->clickY(), keys[i].y(), 0.01) << "step " << i;
        // No uniform dark disc may lie under the hotspot, so the clicked key shows as it looked.
        EXPECT_FALSE(darkDiscAt(image, hotspotPixel(steps[i], image))) << "step " << i;
    }
}

TEST_F(Road, ClickOnAnOpenMenuMakesAStepThatShowsTheMenu)
{
    const QString title = QStringLiteral("Menu Target");
    m_target.start(qEnvironmentVariable("ZOVA_FLOW_TARGET"), { title, QStringLiteral("--menu") });
    ASSERT_TRUE(m_target.waitForStarted(5000));
    OpenMenu open;
    recordAndOpenMenu(title, &open);
    ASSERT_FALSE(HasFatalFailure());
    const QRect frame = open.frame, menu = open.menu;
    const QList<int> share = targetLine("ITEM Share");
    const QList<int> close = targetLine("ITEM Close");
    ASSERT_EQ(share.size(), 2);
    ASSERT_EQ(close.size(), 2);
    // The item lies below the window's bottom edge, so only a shot that includes the menu can show
    // it.
    ASSERT_GT(share[1], frame.bottom()) << "the clicked item lies outside the window";
    QTest::qWait(400);
    // A press of a tenth of a second and more, as a hand makes it.
    moveTo(QPoint(share[0], share[1]));
    // The button is held down for 150 ms between press and release.
    QThread::msleep(80);
    button(true);
    QThread::msleep(150);
    button(false);
    // Two screenshots are expected: one for the click that opened the menu and one for the item.
    ASSERT_TRUE(zova::test::waitUntil([&] { return screenshotCount() >= 2; }, 10000)) << "no step for the item";

    const QList<Step*> steps = stopAndReadSteps(title);
    ASSERT_EQ(steps.size(), 2);
    // Each step's shot must cover both the window and the menu.
    const QRect area = frame.united(menu);
    for (int i = 0; i < 2; ++i) {
        const QImage image = shot(steps[i]);
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(image.width(), area.width(), 2) << "step " << i << " shows the window and the open menu";
        EXPECT_NEAR(image.height(), area.height(), 2) << "step " << i;
        // The menu's own pixels below the window: the light rows of its last item.
        const QPoint closeInShot = QPoint(menu.right() - 12, close[1]) - area.topLeft();
        EXPECT_GT(qGray(image.pixel(closeInShot)), 180) << "step " << i << " has no menu where it was";
        EXPECT_FALSE(darkDiscAt(image, hotspotPixel(steps[i], image))) << "step " << i;
    }
    // The hotspot of the item click points at the item.
    const QImage itemShot = shot(steps[1]);
    // The hotspot is moved back to screen coordinates by adding the union's top-left corner, then
    // compared with where Share was.
    const QPointF at = hotspotPixel(steps[1], itemShot) + QPointF(area.topLeft());
    EXPECT_NEAR(at.x(), share[0], 2);
    EXPECT_NEAR(at.y(), share[1], 2);
}

TEST_F(Road, AQuickClickOnAGtkMenuItemMakesAStepThatShowsAndNamesTheOpenMenu)
{
    const QString title = QStringLiteral("GTK Menu Target");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps GTK off the accessibility bus and on the X11 backend.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
    m_target.setProcessEnvironment(env);
    m_target.start(QStringLiteral("/usr/bin/python3"), { qEnvironmentVariable("ZOVA_GTK_MENU_TARGET"), title });
    ASSERT_TRUE(m_target.waitForStarted(5000)) << "python3-gi and gir1.2-gtk-3.0 are needed";
    OpenMenu open;
    recordAndOpenMenu(title, &open);
    ASSERT_FALSE(HasFatalFailure());
    const QRect frame = open.frame, menu = open.menu;
    const QList<int> item = targetLine("ITEM Export PDF");
    ASSERT_EQ(item.size(), 2);
    ASSERT_GT(item[1], frame.bottom()) << "the clicked item lies outside the window";
    QTest::qWait(400); // the menu is in the click test's cache

    // Press and release at once: GTK activates the item on the release and
    // takes the menu down before anyone else could read it.
    moveTo(QPoint(item[0], item[1]));
    QThread::msleep(80);
    // The press and release are sent back to back with no pause, unlike the 150 ms press in the
    // other menu test.
    XTestFakeButtonEvent(d(), 1, True, CurrentTime);
    XTestFakeButtonEvent(d(), 1, False, CurrentTime);
    XSync(d(), False);
    // The target must report the activation, proving the item was really chosen before the step is
    // counted.
    ASSERT_TRUE(
        zova::test::waitUntil([&] { return targetLines().contains(QStringLiteral("ACTIVATED Export PDF")); }, 10000))
        << "the item was not chosen";
    ASSERT_TRUE(zova::test::waitUntil([&] { return screenshotCount() >= 2; }, 10000)) << "no step for the item";

    const QString label = QStringLiteral("Click \u2018Export PDF\u2019");
    // Passing the label makes stopAndReadSteps wait until the editor lists a step with this name
    // before the app quits.
    const QList<Step*> steps = stopAndReadSteps(title, label);
    ASSERT_EQ(steps.size(), 2);
    const QImage image = shot(steps[1]);
    const QRect area = frame.united(menu);
    EXPECT_NEAR(image.width(), area.width(), 2) << "the step shows the window and the open menu";
    EXPECT_NEAR(image.height(), area.height(), 2);
    // The menu's light face below the window, beside the last item's text.
    const QList<int> close = targetLine("ITEM Close");
    ASSERT_EQ(close.size(), 2);
    // A point 8 px inside the menu's right edge on Close's row, in the shot's coordinates.
    const QPoint closeInShot = QPoint(menu.right() - 8, close[1]) - area.topLeft();
    EXPECT_GT(qGray(image.pixel(closeInShot)), 180) << "no menu where it was";
    const QPointF at = hotspotPixel(steps[1], image) + QPointF(area.topLeft());
    EXPECT_NEAR(at.x(), item[0], 2);
    EXPECT_NEAR(at.y(), item[1], 2);
    // The item step's ocrLabel must equal the label, curly quotes included.
    EXPECT_EQ(steps[1]->ocrLabel(), label) << "the step names the item";
}

TEST_F(Road, EntireScreenStepsShowTheRootBackground)
{
    // Used both as the root's background pixel and, through shareOf, as the RGB value to count in
    // the shot.
    constexpr unsigned long rootColour = 0x3a7bd5;
    const Window root = DefaultRootWindow(d());
    // The destructor resets the root background whenever the test body exits, including early
    // returns from ASSERT.
    struct Restore {
        Display* d;
        Window root;
        ~Restore()
        {
            XSetWindowBackgroundPixmap(d, root, None);
            XClearWindow(d, root);
            XSync(d, False);
        }
    } restore { d(), root };
    // The background is cleared to repaint and synced, so the server has applied it before the app
    // starts.
    XSetWindowBackground(d(), root, rootColour);
    XClearWindow(d(), root);
    XSync(d(), False);

    launchApp();
    ASSERT_FALSE(HasFatalFailure());
    clickWidget("newGuideButton");
    ASSERT_TRUE(waitForWidget("pickerTab", {}, "Entire Screen"));
    clickWidget("pickerTab", {}, "Entire Screen");
    ASSERT_TRUE(waitForWidget("displayCard"));
    QTest::qWait(300);
    clickWidget("displayCard");
    ASSERT_TRUE(waitForWidget("stopButton", "zova::CircleButton")) << "no control panel";
    // Waits until the app window is iconified before any click is sent.
    ASSERT_TRUE(zova::test::waitUntil([&] { return appIsIconic(); }, 5000));
    QTest::qWait(300);
    // The click lands within the 1920x1080 screen that the shot must match.
    clickAndWaitForShot(QPoint(1500, 800));
    ASSERT_FALSE(HasFatalFailure());

    const QList<Step*> steps = stopAndReadSteps(QStringLiteral("Entire Screen Guide"));
    ASSERT_EQ(steps.size(), 1);
    const QImage image = shot(steps[0]);
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    // More than 30% of the pixels must exactly match the root colour.
    EXPECT_GT(shareOf(image, rootColour), 0.3) << "the screen shows black where no window lies";
    EXPECT_FALSE(darkDiscAt(image, hotspotPixel(steps[0], image)));
}

} // namespace

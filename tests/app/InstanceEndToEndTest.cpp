// Starts the real application binary twice on one store under Xvfb + openbox.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// X11 last: its macros clash with Qt's names.
#include "platform/x11/X11Display.h"
#include "platform/x11/X11Properties.h"

#include <X11/Xatom.h>

#include <csignal>

using namespace zova;

namespace {

// Fixture that gives each test its own temporary home, with data, config, cache and runtime
// folders, and launches the application binary into it. Windows are found through the window
// manager's root properties. Every launched process is kept in m_apps so that TearDown can kill
// any that are still running.
class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without DISPLAY there is no X server to start the binary on, so the test is skipped
        // rather than failed.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the X session of scripts/xsession.sh";
        m_display = x11::openDisplay();
        ASSERT_TRUE(m_display);
        // The window manager publishes _NET_SUPPORTING_WM_CHECK on the root. Without a window
        // manager there is no _NET_CLIENT_LIST or _NET_ACTIVE_WINDOW for appWindow and
        // activeWindow to read.
        ASSERT_TRUE(x11::cardinal(d(), DefaultRootWindow(d()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW))
            << "needs a window manager";
        for (const char* sub : { "data", "config", "cache", "runtime" })
            QDir().mkpath(m_home.filePath(QString::fromLatin1(sub)));
        // The runtime folder is limited to its owner, the mode that XDG_RUNTIME_DIR is expected to
        // have.
        QFile::setPermissions(
            m_home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        // Any process the test left running, such as the first instance after a failed assertion,
        // is killed and reaped for up to 5 seconds so that it does not outlive the temporary home.
        for (auto& p : m_apps) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    Display* d() const { return m_display.get(); }
    // The lock file's first line, without its newline; the tests compare it with a process id.
    QByteArray lockOwner() const { return test::readFile(storePath() + ".lock").split('\n').value(0); }
    // The store lies under XDG_DATA_HOME, which launch points at the home's data folder.
    QString storePath() const { return m_home.filePath("data/ZOVA/ZOVA.store"); }

    // The binary on the home's store; `runtime` names its runtime folder in the home.
    // Its error output goes to the test's unless kept to be read.
    QProcess& launch(const QString& runtime = QStringLiteral("runtime"), bool keepErrors = false)
    {
        // The QProcess is owned through a unique_ptr, so the returned reference stays valid when
        // later launches grow m_apps.
        auto& app = *m_apps.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed so that a platform chosen for the test runner is not inherited by the binary.
        env.remove("QT_QPA_PLATFORM");
        // Each name becomes XDG_<NAME>_HOME; for example, "cache" gives
        // XDG_CACHE_HOME=<home>/cache. This keeps the binary's files inside the temporary home.
        for (const char* sub : { "data", "config", "cache" })
            env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(sub).toUpper()),
                m_home.filePath(QString::fromLatin1(sub)));
        // Launches given different runtime folders get different XDG_RUNTIME_DIR values while
        // sharing one store. The third test relies on this.
        env.insert("XDG_RUNTIME_DIR", m_home.filePath(runtime));
        app.setProcessEnvironment(env);
        // With keepErrors, stderr stays buffered for readAllStandardError; otherwise it is
        // forwarded to the test's own stderr.
        if (!keepErrors)
            app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // ZOVA_APP names the binary under test; if it is unset the program is empty and
        // waitForStarted fails.
        app.start(qEnvironmentVariable("ZOVA_APP"), {});
        EXPECT_TRUE(app.waitForStarted(5000));
        return app;
    }

    // Matches the _NET_WM_PID set on each client. A result of 0 means no listed client belongs to
    // the process yet, which callers poll on.
    Window appWindow(const QProcess& app) const
    {
        const auto clients = x11::cardinals(d(), DefaultRootWindow(d()), "_NET_CLIENT_LIST", XA_WINDOW);
        // A missing _NET_CLIENT_LIST reads as an empty list, so the search returns 0.
        for (unsigned long w : clients.value_or(QList<unsigned long>())) {
            const auto owner = x11::cardinal(d(), Window(w), "_NET_WM_PID", XA_CARDINAL);
            if (owner && qint64(*owner) == app.processId())
                return Window(w);
        }
        return 0;
    }
    Window activeWindow() const
    {
        const auto active = x11::cardinal(d(), DefaultRootWindow(d()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        // Returns 0 when the root has no _NET_ACTIVE_WINDOW.
        return active ? Window(*active) : 0;
    }

    QTemporaryDir m_home;
    x11::DisplayPtr m_display;
    std::vector<std::unique_ptr<QProcess>> m_apps;
};

} // namespace

TEST_F(InstanceTest, SecondLaunchBringsTheFirstToTheFrontAndEnds)
{
    QProcess& first = launch();
    ASSERT_TRUE(test::waitUntil([&] { return appWindow(first) != 0; }, 30000)) << "the main window did not appear";
    const Window firstWindow = appWindow(first);

    // A window from the test process covers the first instance and takes focus. This way the later
    // check proves that the first instance was raised, not merely left active.
    QWidget cover;
    cover.setWindowTitle(QStringLiteral("In front"));
    cover.resize(1400, 900);
    cover.show();
    cover.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return activeWindow() != 0 && activeWindow() != firstWindow; }, 10000));

    QProcess& second = launch();
    // The second instance must end by itself, with a normal exit and code 0.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return activeWindow() == firstWindow; }, 10000))
        << "the running instance did not come to the front";
    // Only the second process ended; the first keeps running.
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first one saves and ends on SIGTERM as it does on Quit.
    ::kill(pid_t(first.processId()), SIGTERM);
    // The first instance must end by itself with code 0 after the SIGTERM.
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(InstanceTest, LockOfAKilledInstanceIsTakenOver)
{
    QProcess& crashed = launch();
    ASSERT_TRUE(test::waitUntil([&] { return appWindow(crashed) != 0; }, 30000));
    ASSERT_TRUE(QFile::exists(storePath() + ".lock"));
    // kill() here sends SIGKILL, so the process gets no chance to remove its lock.
    crashed.kill(); // SIGKILL: the lock file stays behind
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(storePath() + ".lock"));

    QProcess& next = launch();
    ASSERT_TRUE(test::waitUntil([&] { return appWindow(next) != 0; }, 30000)) << "the next launch did not start";
    EXPECT_EQ(next.state(), QProcess::Running);
    // The lock now starts with the new process's id and a newline, so the stale owner was
    // replaced.
    EXPECT_TRUE(test::readFile(storePath() + ".lock").startsWith(QByteArray::number(next.processId()) + "\n"));
}

// A second launch that cannot reach the first (another session's runtime folder,
// so another socket) never opens the store the first one writes: it ends, says why,
// and leaves the first one and its lock alone.
TEST_F(InstanceTest, ASecondLaunchThatCannotReachTheFirstLeavesTheStoreToIt)
{
    QProcess& first = launch();
    ASSERT_TRUE(test::waitUntil([&] { return appWindow(first) != 0; }, 30000)) << "the main window did not appear";
    const QString elsewhere = QStringLiteral("other-session");
    ASSERT_TRUE(QDir(m_home.path()).mkdir(elsewhere));
    ASSERT_TRUE(QFile::setPermissions(
        m_home.filePath(elsewhere), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // This folder, created owner-only like the default one, gives the second launch a different
    // XDG_RUNTIME_DIR while data, config and cache still point at the same store. Its stderr is
    // kept so the message can be checked.
    QProcess& second = launch(elsewhere, true);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 1 means it stopped on purpose rather than crashing.
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(
        second.readAllStandardError().contains("Z.O.V.A is already running on this store and does not answer."));
    EXPECT_EQ(first.state(), QProcess::Running);
    // The lock still names the first process.
    EXPECT_EQ(lockOwner(), QByteArray::number(first.processId()));
}

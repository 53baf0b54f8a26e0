#include "FakeColorScheme.h"

#include "app/shell/ColorSchemeSource.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using namespace zova;

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

// The portal's values of "color-scheme".
enum Scheme : uint { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

} // namespace

// The settings portal of a desktop, as xdg-desktop-portal offers it: Read answers
// a variant holding a variant, SettingChanged announces a change. It answers on a
// thread of its own, since the source reads it with a blocking call.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    std::atomic<uint> scheme = NoPreference;

public slots:
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        if (ns != appearance || key != colorScheme) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
    }

signals:
    void SettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
};

namespace {

// What a contract test drives: the desktop's preference, and a source that reads it.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Sets the preference; a source already made hears of it in time.
    virtual void set(Scheme scheme) = 0;
    virtual std::unique_ptr<ColorSchemeSource> makeSource() = 0;
};

class FakeDesktop final : public Desktop {
public:
    void set(Scheme scheme) override
    {
        m_scheme = scheme;
        if (m_source)
            m_source->setDark(scheme == PreferDark);
    }
    std::unique_ptr<ColorSchemeSource> makeSource() override
    {
        auto source = std::make_unique<test::FakeColorScheme>(m_scheme == PreferDark);
        m_source = source.get();
        return source;
    }

private:
    Scheme m_scheme = NoPreference;
    QPointer<test::FakeColorScheme> m_source; // the last one made, while it lives
};

// The stand-in portal on a private bus, and PortalColorScheme on a connection of its own.
class PortalDesktop final : public Desktop {
public:
    PortalDesktop()
    {
        qRegisterMetaType<QDBusVariant>(); // by name, for the bus to relay the portal's signal
        m_server = m_bus.connect(QStringLiteral("portal"));
        EXPECT_TRUE(m_server.registerService(portalService));
        // Registered here, where the bus gives it the children that relay its
        // signals; they move to the portal's thread with it.
        EXPECT_TRUE(m_server.registerObject(
            portalPath, m_portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        m_portal->moveToThread(&m_thread);
        // It goes on its own thread, as the bus that calls it expects.
        QObject::connect(&m_thread, &QThread::finished, m_portal, &QObject::deleteLater);
        m_thread.start();
    }
    ~PortalDesktop() override
    {
        m_thread.quit();
        m_thread.wait();
    }
    void set(Scheme scheme) override
    {
        m_portal->scheme = scheme;
        announce(appearance, colorScheme, scheme);
    }
    std::unique_ptr<ColorSchemeSource> makeSource() override
    {
        QDBusConnection client = m_bus.connect(QStringLiteral("client%1").arg(++m_clients));
        auto source = std::make_unique<PortalColorScheme>(client);
        // A round trip to the bus after the source's subscription: the bus has it
        // before any change is announced.
        client.interface()->isServiceRegistered(portalService);
        return source;
    }
    // Emits SettingChanged from the portal's thread.
    void announce(const QString& ns, const QString& key, uint value)
    {
        QMetaObject::invokeMethod(
            m_portal, [this, ns, key, value] { emit m_portal->SettingChanged(ns, key, QDBusVariant(value)); },
            Qt::BlockingQueuedConnection);
    }

private:
    test::PrivateBus m_bus;
    QDBusConnection m_server { QString() };
    StandInPortal* m_portal = new StandInPortal;
    QThread m_thread;
    int m_clients = 0;
};

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Desktop>()> make;
};

class ColorSchemeContract : public ::testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<Desktop> m_desktop = GetParam().make();
};

TEST_P(ColorSchemeContract, ReadsThePreferenceAtStart)
{
    const struct {
        Scheme scheme;
        bool dark;
    } rows[] = { { NoPreference, false }, { PreferDark, true }, { PreferLight, false } };
    for (const auto& row : rows) {
        m_desktop->set(row.scheme);
        EXPECT_EQ(m_desktop->makeSource()->prefersDark(), row.dark) << int(row.scheme);
    }
}

// Changes arrive in order; one that leaves light light or dark dark notifies
// nobody. A step that changes nothing has nothing to wait for: the count of the
// next real change tells whether it notified.
TEST_P(ColorSchemeContract, FollowsChangesAndNotifiesOnlyRealOnes)
{
    m_desktop->set(PreferLight);
    const std::unique_ptr<ColorSchemeSource> source = m_desktop->makeSource();
    QSignalSpy changed(source.get(), &ColorSchemeSource::changed);
    const struct {
        Scheme scheme;
        bool dark;
        int notified; // so far
    } steps[] = {
        { PreferDark, true, 1 },
        { PreferDark, true, 1 },
        { NoPreference, false, 2 },
        { PreferLight, false, 2 },
        { PreferDark, true, 3 },
    };
    for (const auto& step : steps) {
        m_desktop->set(step.scheme);
        ASSERT_TRUE(test::waitUntil([&] { return source->prefersDark() == step.dark; })) << int(step.scheme);
        EXPECT_EQ(changed.count(), step.notified) << int(step.scheme);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ColorSchemeContract,
    ::testing::Values(Backend { "fake", [] { return std::make_unique<FakeDesktop>(); } },
        Backend { "portal", [] { return std::make_unique<PortalDesktop>(); } }),
    [](const auto& info) { return std::string(info.param.name); });

// Only the colour scheme of the appearance settings counts: other settings that
// would read as dark change nothing, so the announced light that follows is no
// change either, and the dark after it is the one change heard.
TEST(PortalColorScheme, OtherSettingsAreNotTheColourScheme)
{
    PortalDesktop desktop;
    desktop.set(PreferLight);
    const std::unique_ptr<ColorSchemeSource> source = desktop.makeSource();
    QSignalSpy changed(source.get(), &ColorSchemeSource::changed);
    desktop.announce(appearance, QStringLiteral("contrast"), PreferDark);
    desktop.announce(QStringLiteral("org.gnome.desktop.interface"), colorScheme, PreferDark);
    desktop.set(PreferLight);
    desktop.set(PreferDark);
    ASSERT_TRUE(test::waitUntil([&] { return source->prefersDark(); }));
    EXPECT_EQ(changed.count(), 1);
}

TEST(PortalColorScheme, WithoutAPortalOrABusTheDesktopIsLight)
{
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
    EXPECT_FALSE(PortalColorScheme(bus.connect(QStringLiteral("alone"))).prefersDark()) << "no portal on the bus";
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
    ASSERT_FALSE(none.isConnected());
    EXPECT_FALSE(PortalColorScheme(none).prefersDark()) << "no bus";
}

} // namespace

#include "ColorSchemeSourceTest.moc"

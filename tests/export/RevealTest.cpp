/*
 * Checks that revealInFileManager falls back to opening the file's parent folder through the
 * callback it is given. It does this at once when the connection is not connected, and later when
 * a private bus has no file manager to answer.
 */
#include "platform/desktop/FileManager.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

using namespace zova;

TEST(RevealTest, WithoutABusOpensTheParentFolder)
{
    QList<QUrl> opened;
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
    ASSERT_FALSE(none.isConnected());
    desktop::revealInFileManager("/tmp/out/guide.pdf", none, [&](const QUrl& u) { opened << u; });
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile("/tmp/out") });
}

TEST(RevealTest, WithoutAFileManagerOnTheBusOpensTheParentFolder)
{
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
    const QDBusConnection connection = bus.connect(QStringLiteral("private"));
    ASSERT_TRUE(connection.isConnected());
    QList<QUrl> opened;
    desktop::revealInFileManager("/tmp/out/index.html", connection, [&](const QUrl& u) { opened << u; });
    EXPECT_TRUE(opened.isEmpty()) << "the call returns before the bus answers";
    // The fallback comes only after the bus replies that nothing handles the call, so the test
    // waits up to 10 s for it.
    EXPECT_TRUE(test::waitUntil([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened.value(0), QUrl::fromLocalFile("/tmp/out"));
}

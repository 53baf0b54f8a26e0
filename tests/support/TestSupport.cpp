/*
 * Provides the helpers the tests share and the test program's main, which gives the process a
 * throwaway home before Qt or any test starts. testHome reads the folder that main creates, so it
 * is empty until main has run.
 */
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zova::test {

namespace {

QTemporaryDir* homeDir = nullptr;

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

} // namespace

QString testHome() { return homeDir ? homeDir->path() : QString(); }

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a zero timeout.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pngClaiming(QSize size)
{
    QImage tiny(8, 8, QImage::Format_RGB32);
    tiny.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "png");
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, five more bytes, CRC.
    putBigEndian(png, 16, quint32(size.width()));
    putBigEndian(png, 20, quint32(size.height()));
    // The CRC covers the chunk type and its 13 data bytes, which is 17 bytes from offset 12, and
    // it sits right after them at 29.
    putBigEndian(png, 29, crc32(png.mid(12, 17)));
    return png;
}

int modeOf(const QString& path)
{
    struct stat info { };
    // lstat reports on a link itself rather than its target; the mask keeps the permission bits
    // together with setuid, setgid and sticky.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace zova::test

int main(int argc, char** argv)
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zova-test-XXXXXX"));
    zova::test::homeDir = &home;
    const QString base = home.path();
    // These are set before QApplication exists, so nothing reads the user's real XDG folders
    // first.
    qputenv("XDG_DATA_HOME", (base + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + "/cache").toLocal8Bit());
    QDir().mkpath(base + "/runtime");
    // The runtime folder is made owner-only, as an XDG runtime folder is expected to be.
    QFile::setPermissions(base + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (base + "/runtime").toLocal8Bit());

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZOVA-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("ZOVA-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

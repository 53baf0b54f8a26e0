/*
 * Mounts a size-limited tmpfs over a folder while the object lives, and fills it on demand so
 * tests can make writes hit a full disk. fill and the destructor act only when the constructor has
 * set m_mounted.
 */
#include "support/SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace zova::test {

SmallDisk::SmallDisk(const QString& folder, const QString& size)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
            QStringLiteral("size=%1,mode=0700").arg(size), QStringLiteral("zova-small-disk"), folder });
    // A timeout, a crash or a nonzero exit counts as failure, and mount's stderr is kept as the
    // reason.
    if (!mount.waitForFinished(20000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
        m_why = QStringLiteral("a tmpfs cannot be mounted here: ")
            + QString::fromLocal8Bit(mount.readAllStandardError().trimmed());
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), m_folder });
}

bool SmallDisk::fill(qint64 room, const QString& name) const
{
    QFile filler(m_folder + QLatin1Char('/') + name);
    if (!m_mounted || !filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Shrinking chunks fill the disk to its last byte: a short write ends each pass, and the next,
    // smaller chunk takes what is left.
    for (const qint64 chunk : { qint64(1) << 20, qint64(4096), qint64(1) }) {
        const QByteArray bytes(chunk, 'f');
        while (filler.write(bytes) == chunk) { }
    }
    // Truncating frees room bytes again: a file that stopped at 262144 bytes with room 4096
    // shrinks to 258048.
    return room == 0 || filler.resize(std::max<qint64>(filler.size() - room, 0));
}

bool SmallDisk::canMount() { return ::geteuid() == 0; }

QString SmallDisk::fullText() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

} // namespace zova::test

/*
 * Manages a per-process folder of temporary files under the generic data location, and the
 * write-then-rename steps built on it. Each process works in run-<pid>. clearStale removes the
 * folders of processes that no longer run and anything else at the root, and removeOwn removes
 * this process's folder. replaceFile stages bytes into a new file there, using O_EXCL and fsync.
 * moveIntoPlace then renames that file over the destination, or, across file systems, copies it to
 * a hidden file beside the destination and renames that. Failures are returned in the system's
 * strerror text.
 */
#include "model/TemporaryFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zova {

namespace {

constexpr QFileDevice::Permissions ownerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QLatin1String runPrefix("run-");

// Must run right after the failing call, before anything else can change errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Signal 0 only checks that the process exists; EPERM means it exists under another user, so it
// counts as running. A pid of 0 or less is never running, which keeps kill from addressing a
// process group.
bool processRuns(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

Expected<void, QString> writeAll(int fd, const QByteArray& bytes, bool sync)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop resumes at done until all are
        // written, and retries when a signal interrupts it.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 is treated as failure, so the loop cannot spin forever.
        if (n <= 0)
            return unexpected(systemError());
        done += n;
    }
    // fsync only when asked, so the bytes reach the disk before a rename publishes them.
    if (sync && ::fsync(fd) != 0)
        return unexpected(systemError());
    return {};
}

// 0, or the errno of the failed rename.
int renameOver(const QString& from, const QString& to)
{
    // On one file system rename replaces an existing destination in a single step; EXDEV means the
    // two paths are on different file systems.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

Expected<void, QString> resultOf(int error)
{
    if (error != 0)
        return unexpected(QString::fromLocal8Bit(std::strerror(error)));
    return {};
}

} // namespace

QString TemporaryFiles::root()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZOVA/tmp");
}

QString TemporaryFiles::directory()
{
    // A name such as run-4242, so concurrent instances never share a folder and clearStale can
    // tell whose folder it is.
    const QString folder = root() + QLatin1Char('/') + runPrefix + QString::number(QCoreApplication::applicationPid());
    // An empty result means there is no folder; newPath and stage pass that on.
    if (!QDir().mkpath(folder))
        return {};
    QFile::setPermissions(root(), ownerOnlyFolder);
    QFile::setPermissions(folder, ownerOnlyFolder);
    return folder;
}

QString TemporaryFiles::newPath(const QString& suffix)
{
    const QString folder = directory();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
}

void TemporaryFiles::clearStale()
{
    const QDir dir(root());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        bool isNumber = false;
        // Names not of the form run-<number> get pid 0 with isNumber false and are removed.
        // run-4242 is kept while process 4242 runs; run-abc is removed.
        const qint64 pid = name.startsWith(runPrefix) ? name.mid(runPrefix.size()).toLongLong(&isNumber) : 0;
        if (isNumber && (pid == QCoreApplication::applicationPid() || processRuns(pid)))
            continue;
        // A link to a folder is removed as a link, so removeRecursively never follows it out of
        // the root.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void TemporaryFiles::removeOwn()
{
    const QString folder = root() + QLatin1Char('/') + runPrefix + QString::number(QCoreApplication::applicationPid());
    const QFileInfo entry(folder);
    if (entry.isDir() && !entry.isSymLink())
        QDir(folder).removeRecursively();
}

Expected<void, QString> TemporaryFiles::writeNewFile(
    const QString& path, const QByteArray& bytes, bool sync, Access access)
{
    // With O_CREAT and O_EXCL the open fails on any existing file or link at the path instead of
    // opening it; the mode is 0600 or 0644 before the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
        access == Access::OwnerOnly ? 0600 : 0644);
    if (fd < 0)
        return unexpected(systemError());
    auto written = writeAll(fd, bytes, sync);
    // A close can report a deferred write error; it replaces success but not an earlier error.
    if (::close(fd) != 0 && written)
        written = unexpected(systemError());
    if (!written)
        QFile::remove(path);
    return written;
}

Expected<QString, QString> TemporaryFiles::stage(const QByteArray& bytes, bool sync, Access access)
{
    // Staged in this process's folder, so a file left behind by a crash is later removed by
    // clearStale.
    const QString temporary = newPath(QStringLiteral(".part"));
    if (temporary.isEmpty())
        return unexpected(QStringLiteral("no private folder for temporary files"));
    if (auto written = writeNewFile(temporary, bytes, sync, access); !written)
        return unexpected(written.error());
    return temporary;
}

Expected<void, QString> TemporaryFiles::replaceFile(const QString& path, const QByteArray& bytes, Access access)
{
    const auto temporary = stage(bytes, true, access);
    if (!temporary)
        return unexpected(temporary.error());
    return moveIntoPlace(*temporary, path);
}

Expected<void, QString> TemporaryFiles::copyFile(const QString& source, const QString& path)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return unexpected(in.errorString());
    // The whole source is read into memory before anything is written.
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return unexpected(in.errorString());
    return replaceFile(path, bytes);
}

Expected<void, QString> TemporaryFiles::moveIntoPlace(const QString& temporary, const QString& path)
{
    // Any result but EXDEV is final. After a successful rename the remove finds nothing; after a
    // failure it deletes the temporary file and the errno is returned.
    const int error = renameOver(temporary, path);
    if (error != EXDEV) {
        QFile::remove(temporary);
        return resultOf(error);
    }
    // Another file system: copy beside the destination, then rename there.
    const QFileInfo target(path);
    // Hidden and uniquely suffixed: /out/video.mp4 gives something like
    // /out/.video.mp4.1a2b3c4d.part. It lies on the destination's file system, so the final rename
    // is a single step.
    const QString beside = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
    auto copied = writeCopy(temporary, beside);
    QFile::remove(temporary);
    if (!copied)
        return copied;
    const int besideError = renameOver(beside, path);
    // A failed rename removes the copy, so the destination keeps its earlier file and nothing is
    // left beside it.
    if (besideError != 0)
        QFile::remove(beside);
    return resultOf(besideError);
}

Expected<void, QString> TemporaryFiles::writeCopy(const QString& source, const QString& destination)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return unexpected(systemError());
    struct stat info { };
    // The copy takes the source's permission bits (0600 from an owner-only staged file), or 0644
    // when they can't be read.
    const mode_t mode = ::fstat(in, &info) == 0 ? (info.st_mode & 0777) : 0644;
    const int out = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        const QString reason = systemError();
        ::close(in);
        return unexpected(reason);
    }
    // Every failure is told in the system's words: a full disk says so.
    QString failure;
    // A 1 MiB buffer, left uninitialised because each read fills the part that is used.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = systemError();
            break;
        }
        if (n == 0)
            break;
        // fromRawData wraps the buffer without copying it; the file is synced once at the end, not
        // after each block.
        if (auto written = writeAll(out, QByteArray::fromRawData(block.constData(), qsizetype(n)), false); !written) {
            failure = written.error();
            break;
        }
    }
    if (failure.isEmpty() && ::fsync(out) != 0)
        failure = systemError();
    // A close error is recorded only when nothing failed before it, so the first failure is the
    // one reported.
    if (::close(out) != 0 && failure.isEmpty())
        failure = systemError();
    ::close(in);
    if (!failure.isEmpty()) {
        // A failed copy leaves no partial file at the destination name.
        QFile::remove(destination);
        return unexpected(failure);
    }
    return {};
}

} // namespace zova

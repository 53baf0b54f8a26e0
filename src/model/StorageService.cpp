/*
 * Keeps step screenshots as PNG files in one folder, each named from a fresh QUuid, with the
 * folder, its parent and the files set to owner-only. saveScreenshot encodes with an injectable
 * encoder or Qt's PNG writer and writes through TemporaryFiles, staging the bytes and renaming
 * them into place. loadScreenshot and deleteScreenshot go through pathFor, which refuses any name
 * that is not a bare file name. removeUnreferenced deletes files that match the saved-name
 * pattern, that no step names, and that were written before a given time.
 */
#include "model/StorageService.h"

#include "model/ImageReading.h"
#include "model/Record.h"
#include "model/TemporaryFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>

Q_LOGGING_CATEGORY(lcStorage, "zova.storage")

namespace zova {

namespace {

// Files get read and write for the owner alone; folders also get the owner's search bit, so their
// entries can be reached.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnly | QFileDevice::ExeOwner;

// Qt's PNG writer into memory; a failed write gives no bytes rather than a partial buffer.
std::optional<QByteArray> qtPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace

QString describe(const StorageError& error)
{
    switch (error.kind) {
    case StorageError::Kind::EncodingFailed: return QStringLiteral("The screenshot could not be saved as a PNG file.");
    case StorageError::Kind::WriteFailed: return QStringLiteral("The screenshot could not be written: ") + error.reason;
    }
    return {};
}

// /a/b/store.json gives /a/b/screenshots.
QString StorageService::folderBeside(const QString& storePath)
{
    return QFileInfo(storePath).absolutePath() + QStringLiteral("/screenshots");
}

StorageService::StorageService(QString directory)
    : m_directory(std::move(directory))
{
    QDir().mkpath(m_directory); // a failure shows up as a failed save
    QFile::setPermissions(QFileInfo(m_directory).absolutePath(), ownerOnlyFolder);
    QFile::setPermissions(m_directory, ownerOnlyFolder);
}

void StorageService::tightenPermissions() const
{
    QFile::setPermissions(QFileInfo(m_directory).absolutePath(), ownerOnlyFolder);
    QFile::setPermissions(m_directory, ownerOnlyFolder);
    // All nine permission bits. A file is left alone only when exactly owner read and write are
    // set, so 0644 or 0700 becomes 0600.
    constexpr QFileDevice::Permissions modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A folder of a step's screenshot each: only the files whose mode differs are changed.
    for (const QFileInfo& entry : QDir(m_directory).entryInfoList(QDir::Files | QDir::Hidden)) {
        // Links are skipped, so the mode of a target outside the folder is never changed.
        if (!entry.isSymLink() && (entry.permissions() & modeBits) != ownerOnly)
            QFile::setPermissions(entry.absoluteFilePath(), ownerOnly);
    }
}

void StorageService::removeUnreferenced(const QSet<QString>& referenced, const QDateTime& writtenBefore) const
{
    // A new screenshot's name, or that name with the suffix of a write that never finished.
    static const QRegularExpression own(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.png(\\.[A-Za-z0-9]{6})?$"));
    // System is included so that broken links and special files with a matching name are listed
    // too.
    for (const QFileInfo& entry : QDir(m_directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        // A file is kept when a step names it, when its name is not of the saved form, or when it
        // was modified at or after writtenBefore, so a screenshot saved during the scan survives.
        if (referenced.contains(name) || !own.match(name).hasMatch() || !(entry.lastModified() < writtenBefore))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            qCInfo(lcStorage) << "Removed the screenshot no step names:" << name;
    }
}

bool StorageService::isBareFileName(const QString& filename)
{
    // Refuses the folder itself, its parent, paths through either separator, and an embedded NUL.
    if (filename.isEmpty() || filename == QLatin1String(".") || filename == QLatin1String(".."))
        return false;
    return !filename.contains(QLatin1Char('/')) && !filename.contains(QLatin1Char('\\'))
        && !filename.contains(QChar(0));
}

std::optional<QString> StorageService::pathFor(const QString& filename) const
{
    if (!isBareFileName(filename))
        return std::nullopt;
    return m_directory + QLatin1Char('/') + filename;
}

Expected<QString, StorageError> StorageService::saveScreenshot(const QImage& image) const
{
    // A null image and a failed encoding both return a default-constructed StorageError.
    if (image.isNull())
        return unexpected(StorageError {});
    // The encoder is loaded once per save, so a later change of encoder affects only later saves.
    const Encoder encoder = m_encoder.load();
    const std::optional<QByteArray> png = encoder ? encoder(image) : qtPng(image);
    if (!png)
        return unexpected(StorageError {});
    // A fresh name for each save, so an existing screenshot is never overwritten.
    const QString name = uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    // Not QSaveFile: on a full disk it can commit an empty file, and says "Unknown error".
    if (auto written
        = TemporaryFiles::replaceFile(m_directory + QLatin1Char('/') + name, *png, TemporaryFiles::Access::OwnerOnly);
        !written)
        return unexpected(StorageError { StorageError::Kind::WriteFailed, written.error() });
    return name;
}

QImage StorageService::loadScreenshot(const QString& filename) const
{
    const auto path = pathFor(filename);
    if (!path)
        return {};
    auto image = readImageFile(*path, false);
    return image ? std::move(image).value() : QImage();
}

void StorageService::deleteScreenshot(const QString& filename) const
{
    // A name that is not bare deletes nothing; a failed removal is not reported.
    if (const auto path = pathFor(filename))
        QFile::remove(*path);
}

} // namespace zova

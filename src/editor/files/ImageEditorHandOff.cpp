/*
 * Hands a step's screenshot to the system's default image editor. It writes a PNG copy into a
 * folder that only the owner can access, then opens the copy through an opener that callers may
 * replace. Each copy written is recorded under its step's id in a shared hash, so removeCopiesOf
 * can delete those copies later. The static removeEveryCopy separately sweeps a folder for files
 * named like copies that were written before a given time.
 */
#include "editor/files/ImageEditorHandOff.h"

#include "model/ImageReading.h"
#include "model/Record.h"
#include "model/TemporaryFiles.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zova {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnly | QFileDevice::ExeOwner;

// The screenshot as PNG bytes: the file itself when it is a PNG, else re-encoded.
// No value when it is no readable image; an empty array when encoding failed.
std::optional<QByteArray> pngBytes(const QString& path)
{
    // The whole file is read once, and both the format check and the decoding work on those bytes
    // in memory.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return std::nullopt;
    // A PNG is passed through byte for byte, with no re-encoding.
    if (reader.format() == "png")
        return bytes;
    const auto image = readImage(reader);
    if (!image)
        return std::nullopt;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    // An empty array marks a failed encoding, which open reports with a message, unlike the
    // no-value case.
    if (!image.value().save(&out, "png"))
        return QByteArray();
    return png;
}

// The folder, made when missing and the user's alone either way.
bool makePrivateFolder(const QString& folder)
{
    // mkpath also succeeds when the folder exists; the owner-only permissions are set again either
    // way.
    return QDir().mkpath(folder) && QFile::setPermissions(folder, ownerOnlyFolder);
}

} // namespace

QString ImageEditorHandOff::defaultFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Used when the platform reports no pictures location.
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    return pictures + QStringLiteral("/Z.O.V.A");
}

ImageEditorHandOff::ImageEditorHandOff()
    : ImageEditorHandOff(QString(), Opener())
{
}

ImageEditorHandOff::ImageEditorHandOff(QString folder, Opener open)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
    , m_copies(std::make_shared<QHash<QUuid, QStringList>>())
{
}

std::optional<ImageEditorHandOff::Result> ImageEditorHandOff::open(
    const QUuid& stepId, const QString& screenshotPath) const
{
    const std::optional<QByteArray> png = pngBytes(screenshotPath);
    // An unreadable screenshot yields no result at all, while the failures after this point return
    // a Result carrying a message.
    if (!png)
        return std::nullopt;
    if (png->isEmpty())
        return Result { {}, QStringLiteral("Failed to prepare image for the image editor.") };

    // A fresh uuid per call gives each copy a new name, and the name fits the pattern that
    // removeEveryCopy matches.
    const QString path = m_folder + QStringLiteral("/ZOVA_") + uuidText(QUuid::createUuid()) + QStringLiteral(".png");
    const QString writeFailed = QStringLiteral("Failed to write temporary image: ");
    if (!makePrivateFolder(m_folder))
        return Result { {}, writeFailed + QStringLiteral("the folder %1 could not be made.").arg(m_folder) };
    if (auto written = TemporaryFiles::replaceFile(path, *png, TemporaryFiles::Access::OwnerOnly); !written)
        return Result { {}, writeFailed + written.error() };
    (*m_copies)[stepId].append(path);
    if (!m_open(QUrl::fromLocalFile(path)))
        return Result { path,
            QStringLiteral("Could not open the image editor: ")
                + QStringLiteral("no application opened %1.").arg(QFileInfo(path).fileName()) };
    return Result { path, std::nullopt };
}

void ImageEditorHandOff::removeCopiesOf(const QSet<QUuid>& stepIds) const
{
    // take() drops each id's entry, so a second call for the same ids removes nothing.
    for (const QUuid& id : stepIds)
        for (const QString& path : m_copies->take(id))
            QFile::remove(path);
}

void ImageEditorHandOff::removeEveryCopy(const QString& folder, const QDateTime& writtenBefore)
{
    const QFileInfo info(folder);
    // Only a real directory is swept; a symbolic link to one is left alone.
    if (!info.isDir() || info.isSymLink())
        return;
    QFile::setPermissions(folder, ownerOnlyFolder);
    static const QRegularExpression copy(
        QStringLiteral("^ZOVA_[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.png$"));
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Only files named like copies and older than the cutoff are deleted; every other file in
        // the folder stays.
        if (copy.match(entry.fileName()).hasMatch() && entry.lastModified() < writtenBefore)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace zova

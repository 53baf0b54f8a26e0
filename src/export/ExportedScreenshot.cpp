/*
 * Turns a stored screenshot file into bytes fit to leave the application.
 * `exportedScreenshotBytes` passes the file's bytes through unchanged unless a blur mark hides
 * some area, and otherwise returns a redacted PNG. `printedScreenshotBytes` starts from those
 * bytes, so redaction always comes before print conversion, and re-encodes them as an opaque JPEG.
 * The size helpers read only image headers. `marksPictureBytes` renders the marks alone as a
 * transparent PNG.
 */
#include "export/ExportedScreenshot.h"

#include "annotation/AnnotationPainter.h"
#include "annotation/Redaction.h"
#include "model/ImageReading.h"
#include "platform/png/PngEncoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace zova {

namespace {

// High enough that small UI text keeps its edges.
constexpr int printedJpegQuality = 95;
// Picture pixels to a CSS px of a marks picture.
constexpr int marksPictureScale = 2;

} // namespace

std::optional<QByteArray> exportedScreenshotBytes(const QString& path, const QList<StepAnnotation>& marks)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An error after opening gives no value rather than possibly partial bytes.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const bool anyBlur = std::any_of(
        marks.cbegin(), marks.cend(), [](const StepAnnotation& a) { return a.kind == StepAnnotation::Kind::Blur; });
    // Without any blur mark the file is never decoded.
    if (!anyBlur)
        return bytes;

    QBuffer in(&bytes);
    QImageReader reader(&in);
    // Decoding ignores orientation metadata, so redaction works on the pixels as the file stores
    // them.
    reader.setAutoTransform(false);
    const auto read = readImage(reader);
    if (!read)
        return std::nullopt; // never hand out the bytes unredacted
    const QImage& image = read.value();
    // Blur marks that cover no area of this image keep the file's own bytes and format.
    if (annotation::redactedAreas(image.size(), marks).isEmpty())
        return bytes;
    const QImage hidden = annotation::redacted(image, marks);
    if (hidden.isNull())
        return std::nullopt;
    return png::encodeScreenshot(hidden);
}

std::optional<QByteArray> printedScreenshotBytes(const QString& path, const QList<StepAnnotation>& marks)
{
    std::optional<QByteArray> bytes = exportedScreenshotBytes(path, marks);
    if (!bytes)
        return std::nullopt;
    QBuffer in(&*bytes);
    QImageReader reader(&in);
    reader.setAutoTransform(false);
    auto read = readImage(reader);
    if (!read)
        return std::nullopt;
    QImage image = std::move(read).value();
    if (image.hasAlphaChannel()) {
        // JPEG has no alpha: flatten onto the white the page shows behind the image.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    } else {
        // Opaque images are converted too, so the JPEG writer always gets RGB32.
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(printedJpegQuality);
    if (!writer.write(image))
        return std::nullopt;
    return out;
}

QSize imageSizeOf(const QByteArray& bytes)
{
    QByteArray data = bytes; // shared, not copied
    QBuffer in(&data);
    QImageReader reader(&in);
    reader.setAutoTransform(false);
    return reader.size();
}

QSize imageFileSize(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.size();
}

std::optional<QByteArray> marksPictureBytes(const QList<StepAnnotation>& marks, QSize screenshotSize, double shownWidth)
{
    // A non-empty size guarantees a nonzero width for the division below; the negated comparison
    // also rejects NaN widths.
    if (marks.isEmpty() || screenshotSize.isEmpty() || !(shownWidth > 0))
        return std::nullopt;
    // For example, a 1600×900 screenshot shown 800 px wide is drawn as 800×450 CSS px at
    // marksPictureScale.
    const QSizeF shown(shownWidth, shownWidth * screenshotSize.height() / screenshotSize.width());
    const QImage picture = annotation::marksPicture(marks, shown, marksPictureScale);
    if (picture.isNull())
        return std::nullopt;
    // Small work, often one of many at once: kept to the calling thread.
    return png::encode(picture, { .level = 6, .filter = png::RowFilter::None, .maxThreads = 1 });
}

} // namespace zova

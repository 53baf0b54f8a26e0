#pragma once

#include "model/StepAnnotation.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

namespace zova {

// The stored screenshot at `path` as it leaves the application: the file's own
// bytes when none of the marks hides anything in it, else a PNG of it redacted. No
// value when the file cannot be read or decoded. Any thread.
std::optional<QByteArray> exportedScreenshotBytes(const QString& path, const QList<StepAnnotation>& marks);

// The same screenshot as a JPEG fine enough that text stays crisp, for a printed page:
// the printer embeds JPEG data as it is instead of compressing every pixel again.
std::optional<QByteArray> printedScreenshotBytes(const QString& path, const QList<StepAnnotation>& marks);

// The size of the image in `bytes`, or of the image file at `path`, read from its
// header; invalid when it cannot be read.
QSize imageSizeOf(const QByteArray& bytes);
QSize imageFileSize(const QString& path);

// A step's marks as the editor draws them over its screenshot of `screenshotSize`
// pixels shown `shownWidth` CSS px wide, on a transparent PNG of twice that size,
// sharp on fine screens and on paper. No value without marks or a screenshot size.
std::optional<QByteArray> marksPictureBytes(
    const QList<StepAnnotation>& marks, QSize screenshotSize, double shownWidth);

} // namespace zova

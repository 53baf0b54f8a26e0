#pragma once

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace zova {

namespace ocr {
class RecognitionPool;
}

// The recording service's collaborators when none are given.

// True when the global point lies in one of this application's visible, not
// minimised windows that take mouse input.
bool pointOnOwnWindow(QPointF point);

// Reads the label at the click on `pool` within `timeLimit` (only from
// `visibleArea` when there is one), then has the local
// model tidy it on the GUI thread; `done` gets the final label and whether the
// model was available, or nothing, and only while `owner` exists.
void recognizeAndTidyLabel(ocr::RecognitionPool& pool, std::chrono::milliseconds timeLimit, QObject* owner,
    const QImage& image, QPointF clickPixel, const std::optional<QRegion>& visibleArea,
    std::function<void(std::optional<QString> label, bool modelAvailable)> done);

} // namespace zova

#pragma once

#include "engine/vision/LabelText.h"
#include "engine/vision/NearestTextBox.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRegion>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zova {

namespace ocr {
class RecognitionPool;
struct Deadline;
} // namespace ocr

// Image work on a step's screenshot: painting out a mirrored pointer dot, and
// reading the text at the click as the step's action label (the rules live in
// `engine/vision`). Holds nothing but the recognition pool it is given; make
// one where it is needed. Points are image pixels, origin top left, y down.
class VisionService {
public:
    // Largest distance (fractions of the image's width and height) between the
    // click and a text box for that text to name the step.
    static constexpr double proximityThreshold = vision::proximityThreshold;

    // Without a pool, labels are read on the calling thread alone and the
    // asynchronous reading gives no label.
    VisionService() = default;
    // Reads labels on `pool`, which outlives the service and the readings it
    // starts. With `labelTimeLimit`, a label is read within that time from the
    // call that asks for it: a reading still under way then is given up and
    // the click has no label.
    explicit VisionService(
        ocr::RecognitionPool& pool, std::optional<std::chrono::milliseconds> labelTimeLimit = std::nullopt)
        : m_pool(&pool)
        , m_labelTimeLimit(labelTimeLimit)
    {
    }

    // A copy with the bright grey dot under the click blended into its
    // surroundings, or `image` itself when there is none or anything fails.
    // Runs on the calling thread.
    QImage removeMirroringPointer(const QImage& image, QPointF clickPixel) const;

    // "Click ‘<text>’" for the text nearest the click, or no value. The text
    // boxes are what a person reads as one control: the caption inside a
    // button's or key's frame that holds the click, else the words of a line
    // grouped into phrases by the spaces between them.
    // Blocks while the recogniser runs: call it off the GUI thread.
    std::optional<QString> recognizeStepLabel(QPointF clickPixel, const QImage& image) const;

    // The same, reading only what `visibleArea` (image pixels) shows: the part
    // of the screenshot that the clicked window shows, so that no label is taken
    // from another window's text.
    std::optional<QString> recognizeStepLabel(
        QPointF clickPixel, const QImage& image, const QRegion& visibleArea) const;

    // The same on the recognition pool; call it on the GUI thread. `done` runs
    // later on the GUI thread, once, and only while `receiver` still exists.
    // Without `visibleArea` the whole image is read. The time limit counts from
    // this call, waiting for a free recogniser included, and is a hard cutoff:
    // a reading still under way then gives no label at once, and what it reads
    // later is dropped.
    void recognizeStepLabel(QPointF clickPixel, const QImage& image, QObject* receiver,
        std::function<void(std::optional<QString>)> done) const;
    void recognizeStepLabel(QPointF clickPixel, const QImage& image, const std::optional<QRegion>& visibleArea,
        QObject* receiver, std::function<void(std::optional<QString>)> done) const;

    // "Click ‘…’" around a text, as every label is formed (`vision::formatLabel`).
    static std::optional<QString> formatLabel(const QString& text) { return vision::formatLabel(text); }

private:
    // When a label asked for now must be read by.
    std::optional<ocr::Deadline> labelDeadline() const;
    std::optional<QString> readLabel(QPointF clickPixel, const QImage& image, const std::optional<QRegion>& visibleArea,
        const std::optional<ocr::Deadline>& deadline) const;

    ocr::RecognitionPool* m_pool = nullptr;
    std::optional<std::chrono::milliseconds> m_labelTimeLimit;
};

} // namespace zova

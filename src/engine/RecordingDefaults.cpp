#include "engine/RecordingDefaults.h"

#include "engine/LocalModelService.h"
#include "engine/VisionService.h"
#include "platform/DesktopSnapshot.h"

#include <QGuiApplication>
#include <QWindow>

namespace zova {

bool pointOnOwnWindow(QPointF point)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || (window->windowStates() & Qt::WindowMinimized)
            || (window->flags() & Qt::WindowTransparentForInput))
            continue;
        if (frameContains(QRectF(window->frameGeometry()), point))
            return true;
    }
    return false;
}

void recognizeAndTidyLabel(ocr::RecognitionPool& pool, std::chrono::milliseconds timeLimit, QObject* owner,
    const QImage& image, QPointF clickPixel, const std::optional<QRegion>& visibleArea,
    std::function<void(std::optional<QString> label, bool modelAvailable)> done)
{
    VisionService(pool, timeLimit)
        .recognizeStepLabel(clickPixel, image, visibleArea, owner, [owner, done](std::optional<QString> label) {
            if (!label) {
                done(std::nullopt, false);
                return;
            }
            auto* model = new LocalModelService(owner);
            model->refreshStatus();
            model->cleanAutoLabel(*label, [model, done](QString tidied) {
                const bool available = model->status() == LocalModelService::Status::Available;
                model->deleteLater();
                done(tidied, available);
            });
        });
}

} // namespace zova

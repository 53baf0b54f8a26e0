/*
 * Turns each saved screenshot of a recording into a stored step and later writes the label read
 * for it. Each change is saved at once. `addStep` undoes its own work on failure, including
 * deleting the screenshot file. `applyLabel` only touches a step it can still find undeleted.
 */
#include "engine/StepRecords.h"

#include "engine/EngineLog.h"
#include "model/Guide.h"
#include "model/ModelContext.h"
#include "model/Step.h"
#include "model/StorageService.h"

namespace zova {

StepRecords::StepRecords(ModelContext& context, const StorageService& storage)
    : m_context(context)
    , m_storage(storage)
{
}

Expected<QUuid, QString> StepRecords::addStep(Guide* guide, const QString& filename, QPointF hotspot)
{
    // After the guide's last step: an append recording must not reuse an order.
    auto* step = new Step(guide->nextStepOrder(), filename, hotspot.x(), hotspot.y());
    step->setGuide(guide);
    // The step is inserted only when attaching it to the guide has not already placed it in this
    // context. A failed insert detaches it before it is deleted, so the guide keeps no dangling
    // pointer.
    if (step->context() != &m_context && !m_context.insert(step)) {
        step->setGuide(nullptr);
        delete step;
        m_storage.deleteScreenshot(filename);
        return unexpected(QStringLiteral("The step could not be added to the guide."));
    }
    if (auto saved = m_context.save(); !saved) {
        // A failed save takes the new step back out of the context and deletes its file, so the
        // guide is left as it was before the call.
        m_context.remove(step);
        m_storage.deleteScreenshot(filename);
        return unexpected(saved.error().description());
    }
    qCInfo(lcRecording, "Step captured: order=%ld", long(step->order()));
    return step->id();
}

void StepRecords::applyLabel(const QString& label, const QUuid& stepID, bool modelAvailable)
{
    Step* step = m_context.step(stepID);
    if (!step || step->isDeleted())
        return;
    step->setOcrLabel(label);
    if (modelAvailable) {
        if (Guide* guide = step->guide())
            guide->setAiGenerated(true);
    }
    if (auto saved = m_context.save(); !saved)
        qCWarning(lcRecording, "Save of a step label failed: %s", qPrintable(saved.error().description()));
}

} // namespace zova

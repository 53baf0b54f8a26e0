#pragma once

#include "base/Expected.h"

#include <QPointF>
#include <QString>
#include <QUuid>

namespace zova {

class Guide;
class ModelContext;
class StorageService;

// Writes a recording's steps into the store: a new step for each saved
// screenshot, and its label once it is read. GUI thread only.
class StepRecords final {
public:
    StepRecords(ModelContext& context, const StorageService& storage);

    // Adds the screenshot `filename` with its hotspot as the guide's next step
    // and saves; the new step's id, or the text of the failure, in which case
    // nothing of it stays, its file neither.
    Expected<QUuid, QString> addStep(Guide* guide, const QString& filename, QPointF hotspot);
    // Writes a step's label, marking its guide as the model's work when the
    // model was available; nothing when the step has gone meanwhile.
    void applyLabel(const QString& label, const QUuid& stepID, bool modelAvailable);

private:
    ModelContext& m_context;
    const StorageService& m_storage;
};

} // namespace zova

/*
 * Maps each error kind to the panel's text, adding or ignoring the stored message.
 */
#include "export/VideoExportError.h"

namespace zova {

QString VideoExportError::description() const
{
    switch (kind) {
    case Kind::WriterCreationFailed: return QStringLiteral("Could not start the video writer: ") + message;
    case Kind::NoUsableSteps: return QStringLiteral("Nothing to render \u2014 no steps with screenshots.");
    case Kind::Media: return message;
    case Kind::Stopped: return QStringLiteral("The video export was stopped.");
    }
    // Reached only for a value outside the enum; shows the message.
    return message;
}

} // namespace zova

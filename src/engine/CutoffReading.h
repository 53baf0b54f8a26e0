#pragma once

#include "platform/ocr/TextRecognizer.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace zova {

namespace ocr {
class RecognitionPool;
}

// Runs `read` on `pool` and hands its answer to `done` on the GUI thread, once,
// and only while `receiver` (which lives on the GUI thread) still exists; call
// it on the GUI thread. `done` never runs before the caller returns to the
// event loop.
//
// With a `deadline`, the answer arrives by that time at the latest: a reading
// still under way then gives `done` no value at once, is told to stop, and its
// late answer is dropped. `read` is given the deadline to end by (no time at
// all without one); it is also called off once the receiver is gone or the
// answer has been given. The reading never touches `receiver` or `done`.
void readByCutoff(ocr::RecognitionPool& pool, std::optional<ocr::Deadline> deadline, QObject* receiver,
    std::function<std::optional<QString>(const ocr::Deadline& endBy)> read,
    std::function<void(std::optional<QString>)> done);

} // namespace zova

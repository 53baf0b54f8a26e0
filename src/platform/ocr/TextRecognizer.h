#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

namespace zova::ocr {

// One recognised line of text.
struct TextLine {
    // Bounding box in fractions of the whole image, origin top left, y down.
    QRectF box;
    // The recogniser's best reading, as it gave it (may end in a line break).
    QString text;
};

// One word as the engine read it from a page.
struct RecognizedWord {
    // Bounding box in pixels of the page, origin top left, y down.
    QRect box;
    QString text;
    // The engine's confidence in the reading, 0 to 100.
    double confidence = 0;
    // Words of one text line share the number, counted from 1 in reading order.
    int line = 0;
};

// When a reading must end: a time on the steady clock, told by `now` (the
// clock itself but in tests), or earlier once `calledOff` is set.
struct Deadline {
    using Clock = std::chrono::steady_clock;
    Clock::time_point at;
    Clock::time_point (*now)() = &Clock::now;
    // Set from outside when the reading is no longer wanted; it outlives the
    // reading. None: only the time ends it.
    const std::atomic_bool* calledOff = nullptr;

    // A deadline `limit` from now.
    static Deadline in(std::chrono::milliseconds limit) { return { Clock::now() + limit }; }
    // No time at all: only `calledOff` ends the reading.
    static Deadline never() { return { Clock::time_point::max() }; }
    bool passed() const { return (calledOff && calledOff->load(std::memory_order_relaxed)) || now() >= at; }
};

// Reads text with Tesseract (English). Each calling thread gets its own engine,
// made on first use and kept for the thread's life, with the engine's internal
// threading switched off. Never call it on the GUI thread: the first call on a
// thread costs the engine's start-up.
class TextRecognizer {
public:
    // How words lie on a page: scattered like the labels of an interface, or on
    // one line, like the caption that fills a button.
    enum class Layout { Sparse, Line };

    // Recognises the lines inside `region` (pixels of `image`; clipped to the
    // image) and returns them in the engine's reading order, their boxes
    // relative to the whole image. Lines lower than `minLineHeight` (a fraction of
    // the image's height) are left out. No value when the engine cannot start
    // or the region is empty.
    static std::optional<QList<TextLine>> recognize(
        const QImage& image, const QRect& region, double minLineHeight = 0.0);

    // Recognises the words of `page`, an 8-bit grey image taken at `dpi` dots per
    // inch, as `layout` says they lie, in reading order. No value when the engine
    // cannot start, the page is not 8-bit grey or empty, or `stop` is set or
    // `deadline` passes before the reading ends. The engine looks at both only
    // before each text line, once it has laid out the page: a line under way
    // (some 40 ms for one 1700 pixels wide) runs to its end.
    static std::optional<QList<RecognizedWord>> recognizeWords(const QImage& page, int dpi,
        Layout layout = Layout::Sparse, const std::atomic_bool* stop = nullptr,
        std::optional<Deadline> deadline = std::nullopt);

    // The resolution screenshots are taken at.
    static constexpr int screenDpi = 96;

    // Whether an engine can be started at all on this machine.
    static bool isAvailable();
};

} // namespace zova::ocr

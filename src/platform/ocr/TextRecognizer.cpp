#include "platform/ocr/TextRecognizer.h"

#include "platform/ocr/OcrLog.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zova::ocr {

namespace {

struct EngineDeleter {
    void operator()(tesseract::TessBaseAPI* api) const
    {
        api->End();
        delete api;
    }
};
using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

Engine startEngine()
{
    // Parallel regions inside the engine would only compete with the other
    // workers of the pool: keep every region of this thread on one thread.
    omp_set_dynamic(0);
    omp_set_num_threads(1);
    omp_set_max_active_levels(0);

    // Leptonica reports boxes it clips on stderr; they are no fault of ours.
    setMsgSeverity(L_SEVERITY_NONE);

    Engine api(new tesseract::TessBaseAPI);
    if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
        qCWarning(lcOcr) << "Tesseract could not start with the English model";
        return nullptr;
    }
    api->SetVariable("user_defined_dpi", std::to_string(TextRecognizer::screenDpi).c_str());
    api->SetVariable("debug_file", "/dev/null");
    // Screens hold scattered labels rather than running text.
    api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    return api;
}

// The calling thread's engine, started on first use; null when it cannot start.
tesseract::TessBaseAPI* threadEngine()
{
    thread_local Engine engine;
    thread_local bool tried = false;
    if (!tried) {
        tried = true;
        engine = startEngine();
    }
    return engine.get();
}

// What ends a reading early: a flag set from outside, or a deadline.
struct Watch {
    const std::atomic_bool* stop = nullptr;
    std::optional<Deadline> deadline;

    bool any() const { return stop || deadline; }
    bool ended() const { return (stop && *stop) || (deadline && deadline->passed()); }
};

// Runs this thread's engine over `grey`, ending early once `watch` says so (the
// engine asks before each text line): the engine holding the results, which the
// caller clears, or null.
tesseract::TessBaseAPI* recognizeGrey(const QImage& grey, int dpi, const Watch& watch = {})
{
    tesseract::TessBaseAPI* api = threadEngine();
    if (!api || grey.isNull() || watch.ended())
        return nullptr;
    api->SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api->SetSourceResolution(dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = [](void* watch, int) { return static_cast<const Watch*>(watch)->ended(); };
    monitor.cancel_this = const_cast<Watch*>(&watch);
    if (api->Recognize(watch.any() ? &monitor : nullptr) != 0 || watch.ended()) {
        api->Clear();
        if (!watch.ended())
            qCWarning(lcOcr) << "Tesseract failed to recognise a region of" << grey.size();
        return nullptr;
    }
    return api;
}

} // namespace

std::optional<QList<RecognizedWord>> TextRecognizer::recognizeWords(
    const QImage& page, int dpi, Layout layout, const std::atomic_bool* stop, std::optional<Deadline> deadline)
{
    if (page.isNull() || page.format() != QImage::Format_Grayscale8)
        return std::nullopt;
    tesseract::TessBaseAPI* engine = threadEngine();
    if (!engine)
        return std::nullopt;
    engine->SetPageSegMode(layout == Layout::Line ? tesseract::PSM_SINGLE_LINE : tesseract::PSM_SPARSE_TEXT);
    tesseract::TessBaseAPI* api = recognizeGrey(page, dpi, Watch { stop, deadline });
    engine->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    if (!api)
        return std::nullopt;
    QList<RecognizedWord> words;
    int line = 0;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    if (it) {
        do {
            if (it->Empty(tesseract::RIL_WORD))
                continue;
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
                ++line;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
                continue;
            std::unique_ptr<char, TextDeleter> utf8(it->GetUTF8Text(tesseract::RIL_WORD));
            if (!utf8)
                continue;
            words.append({ QRect(left, top, right - left, bottom - top), QString::fromUtf8(utf8.get()),
                it->Confidence(tesseract::RIL_WORD), line });
        } while (it->Next(tesseract::RIL_WORD));
    }
    api->Clear();
    return words;
}

bool TextRecognizer::isAvailable() { return threadEngine() != nullptr; }

std::optional<QList<TextLine>> TextRecognizer::recognize(const QImage& image, const QRect& region, double minLineHeight)
{
    const QRect area = region.intersected(image.rect());
    if (area.isEmpty())
        return std::nullopt;
    if (!threadEngine())
        return std::nullopt;
    // The engine works on grey levels; converting only the region keeps the copy small.
    tesseract::TessBaseAPI* api
        = recognizeGrey(image.copy(area).convertToFormat(QImage::Format_Grayscale8), TextRecognizer::screenDpi);
    if (!api)
        return std::nullopt;

    QList<TextLine> lines;
    const double width = image.width();
    const double height = image.height();
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    if (it) {
        do {
            if (it->Empty(tesseract::RIL_TEXTLINE))
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                continue;
            std::unique_ptr<char, TextDeleter> utf8(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!utf8)
                continue;
            const QRectF box(
                (area.x() + left) / width, (area.y() + top) / height, (right - left) / width, (bottom - top) / height);
            if (box.height() < minLineHeight)
                continue;
            lines.append({ box, QString::fromUtf8(utf8.get()) });
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api->Clear();
    return lines;
}

} // namespace zova::ocr

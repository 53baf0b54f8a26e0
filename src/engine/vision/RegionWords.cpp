#include "engine/vision/RegionWords.h"

#include "engine/vision/ControlFrames.h"
#include "engine/vision/WordInk.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zova::vision {

namespace {

// The margin of background added around a region, in the image's pixels.
constexpr int textMargin = 6;
// A word read with less confidence than this may hold an icon's reading; a
// reading of its text alone with at least this much is kept.
constexpr double unsureReading = 70;
constexpr double sureReading = 90;

// The part `part` of `grey` with `margin` pixels of its background around it:
// the recogniser needs a margin of background around text.
QImage pageOf(const QImage& grey, const QRect& part, int margin)
{
    QImage page(part.size() + QSize(2 * margin, 2 * margin), QImage::Format_Grayscale8);
    page.fill(backgroundLevel(grey));
    QPainter(&page).drawImage(QPoint(margin, margin), grey, part);
    return page;
}

// The text of `rest` (pixels of `grey`, a region prepared at `scale`) read as
// one line: its words joined, with the least confidence among them.
std::optional<Word> rereadWord(const QImage& grey, const QRect& rest, int scale, const std::atomic_bool* stop,
    std::optional<ocr::Deadline> deadline)
{
    if (rest.isEmpty())
        return std::nullopt;
    const QImage page = pageOf(grey, rest, textMargin * scale);
    const std::optional<QList<ocr::RecognizedWord>> read = ocr::TextRecognizer::recognizeWords(
        page, ocr::TextRecognizer::screenDpi * scale, Layout::Line, stop, deadline);
    if (!read || read->isEmpty())
        return std::nullopt;
    Word word;
    word.confidence = 100;
    for (const ocr::RecognizedWord& w : *read) {
        word.text += (word.text.isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
        word.confidence = std::min(word.confidence, w.confidence);
    }
    return word.text.trimmed().isEmpty() ? std::nullopt : std::optional(word);
}

} // namespace

std::optional<QList<Word>> readRegionWords(const QImage& image, const QRect& region, int scale, Contrast contrast,
    Layout layout, std::optional<CutRemains> leaveOut, const std::atomic_bool* stop,
    std::optional<ocr::Deadline> deadline)
{
    const QRect area = region.intersected(image.rect());
    if (area.isEmpty() || scale < 1)
        return std::nullopt;
    // Preparing a large region takes a while: none once the reading is over.
    if ((stop && *stop) || (deadline && deadline->passed()))
        return std::nullopt;
    ScreenText text = prepareScreenText(image, area, scale, contrast);
    if (text.grey.isNull())
        return std::nullopt;
    if (leaveOut) {
        const int keep = (leaveOut->keepRow - area.top()) * scale;
        const int fewer = int(std::ceil(leaveOut->lowerThan * scale));
        const auto leaveOutAt = [&](bool fromTop) {
            const int rows = paintCutLine(text.grey, fromTop, keep, fewer);
            if (rows == 0 || !leaveOut->leftOut)
                return;
            const double top = fromTop ? area.top() : area.top() + double(text.grey.height() - rows) / scale;
            leaveOut->leftOut->append(QRectF(double(area.left()) / image.width(), top / image.height(),
                double(area.width()) / image.width(), double(rows) / scale / image.height()));
        };
        // A side on the image's edge cuts nothing.
        if (leaveOut->top && area.top() > 0)
            leaveOutAt(true);
        if (leaveOut->bottom && area.bottom() < image.height() - 1)
            leaveOutAt(false);
    }
    // A caption fills its face to the frame, and a region's side may run close
    // to a word: the page has a margin all round.
    const int margin = textMargin * scale;
    const QImage page = pageOf(text.grey, text.grey.rect(), margin);
    const std::optional<QList<ocr::RecognizedWord>> read
        = ocr::TextRecognizer::recognizeWords(page, ocr::TextRecognizer::screenDpi * scale, layout, stop, deadline);
    if (!read)
        return std::nullopt;

    // Whether a frame stands between the columns [left, right) over most of the
    // rows [top, bottom) (region pixels). Words are searched from their middles:
    // the recogniser's box of a word beside a frame may reach over it.
    const auto frameBetween = [&](int left, int right, int top, int bottom) {
        top = std::max(top, 0);
        bottom = std::min(bottom, area.height());
        for (int x = std::max(left, 0); x < std::min(right, area.width()); ++x) {
            int rows = 0;
            for (int y = top; y < bottom; ++y)
                rows += text.frames[size_t(y) * size_t(area.width()) + size_t(x)];
            if (bottom > top && 2 * rows >= bottom - top)
                return true;
        }
        return false;
    };
    QList<Word> words;
    const double width = image.width();
    const double height = image.height();
    QRect previous; // the last word on the line, region pixels
    int previousLine = -1;
    for (const ocr::RecognizedWord& word : *read) {
        if (word.line != previousLine)
            previous = QRect();
        previousLine = word.line;
        const int left = std::max(0, word.box.left() - margin);
        const int right = std::max(left, word.box.left() + word.box.width() - margin);
        const int top = std::max(0, word.box.top() - margin);
        const int bottom = std::max(top, word.box.top() + word.box.height() - margin);
        const QRectF box((area.x() + double(left) / scale) / width, (area.y() + double(top) / scale) / height,
            (right - left) / (scale * width), (bottom - top) / (scale * height));
        const QRect pixels(QPoint(left / scale, top / scale), QPoint((right - 1) / scale, (bottom - 1) / scale));
        const bool afterFrame = !previous.isNull()
            && frameBetween(previous.center().x(), pixels.center().x(), std::max(previous.top(), pixels.top()),
                std::min(previous.bottom(), pixels.bottom()) + 1);
        previous = pixels;
        Word read { box, word.text, word.confidence, word.line, afterFrame };
        measureInk(image,
            QRect(QPoint(area.x() + left / scale, area.y() + top / scale),
                QPoint(area.x() + (right - 1) / scale, area.y() + (bottom - 1) / scale)),
            read);
        // An icon glued before the text is read as letters of it ("Obisplay"),
        // unsurely: the text alone is read again, and its reading kept where sure. The
        // word's box keeps the icon, which a click names the caption by.
        if (read.leadingIcon > 0) {
            const QRect rest
                = QRect(left + read.leadingIcon * scale, top, right - left - read.leadingIcon * scale, bottom - top)
                      .intersected(text.grey.rect());
            if (std::optional<Word> again
                = read.confidence < unsureReading ? rereadWord(text.grey, rest, scale, stop, deadline) : std::nullopt;
                again && again->confidence >= sureReading) {
                read.text = again->text;
                read.confidence = again->confidence;
            }
        }
        words.append(read);
    }
    return words;
}

} // namespace zova::vision

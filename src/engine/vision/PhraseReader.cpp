/*
 * Reads a region's words and groups them into phrases, choosing scale and contrast on the way: a
 * first reading at the largest scale the area allows, a second by local contrast when reading by
 * level is garbled, and a last one less enlarged when the text's median height shows too much
 * enlargement. The contrast kept goes back through the reference.
 */
#include "engine/vision/PhraseReader.h"

#include "engine/VisionLog.h"
#include "engine/vision/PhraseGrouping.h"
#include "engine/vision/WordReader.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zova::vision {

namespace {

// Enlarged regions cost the square of the scale: an area of at most this many
// pixels after enlarging keeps a reading well within a click's time.
constexpr double enlargedPixels = 300000;

} // namespace

bool isGarbled(const QList<Word>& words)
{
    return std::none_of(words.begin(), words.end(),
        [](const Word& w) { return w.confidence >= leastWordConfidence && w.text.trimmed().size() > 1; });
}

int fittingScale(const QList<Word>& words, int imageHeight, int scale)
{
    std::vector<double> heights;
    for (const Word& w : words)
        if (w.confidence >= leastWordConfidence)
            heights.push_back(w.box.height() * imageHeight);
    if (scale <= 1 || heights.empty())
        return scale;
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    // A median height of 18 pixels read at scale 3 gives 36 / 18 = 2, so the region is read again
    // at twice its size.
    return std::clamp(int(std::lround(readingHeight / heights[heights.size() / 2])), 1, scale);
}

std::optional<QList<TextBox>> readPhrases(const WordReader& reader, const QImage& image, const QRect& region,
    Contrast& contrast, Layout layout, int largestScale, std::optional<CutRemains> leaveOut,
    const std::atomic_bool* stop)
{
    QElapsedTimer took;
    took.start();
    const double area = double(region.width()) * region.height();
    int scale = std::clamp(largestScale, 1, maxScale);
    // The area grows with the square of the scale: a 400×300 region of 120,000 pixels gives
    // 480,000 at scale 2, over the limit, so it is read at scale 1.
    while (scale > 1 && area * scale * scale > enlargedPixels)
        --scale;
    const auto read = [&](int atScale) {
        // The list is cleared before each read, so entries from an earlier read at another scale
        // or contrast do not pile up.
        if (leaveOut && leaveOut->leftOut)
            leaveOut->leftOut->clear();
        return reader.read(image, region, atScale, contrast, layout, leaveOut, stop);
    };
    std::optional<QList<Word>> words = read(scale);
    if (!words)
        return std::nullopt;
    // By level, a region holding faces of both shades (a dark dialog's light
    // fields) hides the text on one of them, or garbles it.
    if (contrast == Contrast::Global && isGarbled(*words)) {
        contrast = Contrast::Local;
        std::optional<QList<Word>> local = read(scale);
        if (!local)
            return std::nullopt;
        // The local reading is kept when it is not garbled, or when the reading by level found no
        // word at all; otherwise the level reading and its contrast stay.
        if (words->isEmpty() || !isGarbled(*local))
            words = std::move(local);
        else
            contrast = Contrast::Global;
    }
    if (const int fitting = fittingScale(*words, image.height(), scale); fitting < scale) {
        words = read(fitting);
        if (!words)
            return std::nullopt;
    }
    if (lcVision().isDebugEnabled()) {
        qCDebug(lcVision) << "Read" << words->size() << "words in" << region << "at scale" << scale << "in"
                          << took.elapsed() << "ms";
        for (const Word& w : *words)
            qCDebug(lcVision) << "  word" << w.line << w.text << w.confidence << "ink" << w.inkCover << w.ink.name()
                              << QRectF(w.box.x() * image.width(), w.box.y() * image.height(),
                                     w.box.width() * image.width(), w.box.height() * image.height());
    }
    return groupPhrases(*words, image.size());
}

} // namespace zova::vision

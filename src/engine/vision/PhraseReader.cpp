#include "engine/vision/PhraseReader.h"

#include "engine/VisionLog.h"
#include "engine/vision/PhraseGrouping.h"
#include "engine/vision/WordReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zova::vision {

namespace {

// Enlarged regions cost the square of the scale: an area of at most this many
// pixels after enlarging keeps a reading well within a click's time.
constexpr double enlargedPixels = 300000;

} // namespace

std::optional<QList<TextBox>> readPhrases(const WordReader& reader, const QImage& image, const QRect& region,
    Contrast& contrast, Layout layout, int largestScale, std::optional<CutRemains> leaveOut,
    const std::atomic_bool* stop)
{
    const double area = double(region.width()) * region.height();
    int scale = std::clamp(largestScale, 1, maxScale);
    while (scale > 1 && area * scale * scale > enlargedPixels)
        --scale;
    const auto read = [&](int atScale) {
        if (leaveOut && leaveOut->leftOut)
            leaveOut->leftOut->clear();
        return reader.read(image, region, atScale, contrast, layout, leaveOut, stop);
    };
    std::optional<QList<Word>> words = read(scale);
    if (!words)
        return std::nullopt;
    if (words->isEmpty() && contrast == Contrast::Global) {
        contrast = Contrast::Local;
        words = read(scale);
        if (!words)
            return std::nullopt;
    }
    if (scale > 1 && !words->isEmpty()) {
        std::vector<double> heights;
        for (const Word& w : *words)
            heights.push_back(w.box.height() * image.height());
        std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
        const int fitting = std::clamp(int(std::lround(readingHeight / heights[heights.size() / 2])), 1, scale);
        if (fitting < scale) {
            words = read(fitting);
            if (!words)
                return std::nullopt;
        }
    }
    if (lcVision().isDebugEnabled()) {
        qCDebug(lcVision) << "Read" << words->size() << "words in" << region << "at scale" << scale;
        for (const Word& w : *words)
            qCDebug(lcVision) << "  word" << w.line << w.text << w.confidence << "ink" << w.inkCover << w.ink.name()
                              << QRectF(w.box.x() * image.width(), w.box.y() * image.height(),
                                     w.box.width() * image.width(), w.box.height() * image.height());
    }
    return groupPhrases(*words, image.size());
}

} // namespace zova::vision

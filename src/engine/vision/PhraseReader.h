#pragma once

#include "engine/vision/RegionWords.h"
#include "engine/vision/TextBox.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <atomic>
#include <optional>

namespace zova::vision {

class WordReader;

// Regions are enlarged at most this many times.
constexpr int maxScale = 3;
// The recogniser reads words best at about this height in pixels; enlarged far
// beyond it, large text is misread.
constexpr double readingHeight = 36;

// Whether a reading holds no word of two characters or more read with at
// least `leastWordConfidence`: what a region of faces of both shades, or of
// icons, gives when read by level.
bool isGarbled(const QList<Word>& words);

// The scale to read again at text read at `scale` (in an image `imageHeight`
// high), so that its median height comes near `readingHeight`: large text is
// misread when enlarged too much. Only words read with at least
// `leastWordConfidence` tell the text's height; the boxes of garbled readings
// of icons and frames do not. `scale` itself when none does.
int fittingScale(const QList<Word>& words, int imageHeight, int scale);

// The phrases (`groupPhrases`) inside `region`, read as large as the time allows:
// enlarged at most `largestScale` times and to at most 300,000 pixels, and read
// again less enlarged where `fittingScale` says. Text is told by `contrast`,
// which becomes local when a reading by level is garbled (`isGarbled`) and the
// reading by local contrast is not, or finds no word at all: faces of buttons
// that stand out from a window can hide every word from a reading by level. `leaveOut` as for `readRegionWords`.
std::optional<QList<TextBox>> readPhrases(const WordReader& reader, const QImage& image, const QRect& region,
    Contrast& contrast, Layout layout = Layout::Sparse, int largestScale = maxScale,
    std::optional<CutRemains> leaveOut = std::nullopt, const std::atomic_bool* stop = nullptr);

} // namespace zova::vision

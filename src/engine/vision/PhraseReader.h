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

// The phrases (`groupPhrases`) inside `region`, read as large as the time allows:
// enlarged at most `largestScale` times and to at most 300,000 pixels, and read
// again less enlarged where the words' median height shows large text. Text is
// told by `contrast`, which becomes local when a reading by level finds no word
// at all: faces of buttons that stand out from a window can hide every word from
// a reading by level. `leaveOut` as for `readRegionWords`.
std::optional<QList<TextBox>> readPhrases(const WordReader& reader, const QImage& image, const QRect& region,
    Contrast& contrast, Layout layout = Layout::Sparse, int largestScale = maxScale,
    std::optional<CutRemains> leaveOut = std::nullopt, const std::atomic_bool* stop = nullptr);

} // namespace zova::vision

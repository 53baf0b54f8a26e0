#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace zova::vision {

// How text is told from its background: by the level of the whole region (dark
// regions are turned over), or by each pixel's difference from its
// surroundings, which reads light text on a dark face in a light window too.
enum class Contrast { Global, Local };

// A region of a screenshot prepared for the recogniser.
struct ScreenText {
    // 8-bit grey, dark text on white, enlarged.
    QImage grey;
    // The upright frames and separators painted out, one byte a pixel of the
    // region before enlarging.
    std::vector<uchar> frames;
};

// The region `area` of `image` as the recogniser reads screen text best: grey,
// dark text on a light background as `contrast` tells them apart, without the
// thin frames of controls, at full contrast, and enlarged `scale` times so that
// small interface fonts reach the sizes the recogniser reads well.
ScreenText prepareScreenText(const QImage& image, const QRect& area, int scale, Contrast contrast);

// Paints the rows from the top side of a prepared region (`fromTop`) or from its
// bottom to the first row without text in the region's background level, when
// they are fewer than `fewerThan`, do not reach `keepRow` and a row without text
// ends them: what shows of a line that the region's side cuts through is
// garbled, yet costs the recogniser as much as a whole line. The rows painted.
int paintCutLine(QImage& grey, bool fromTop, int keepRow, int fewerThan);

} // namespace zova::vision

#include "engine/vision/ScreenText.h"

#include "engine/vision/ControlFrames.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace zova::vision {

namespace {

// Stretches the levels so that the darkest ink is black and the background white.
void stretchContrast(QImage& grey, int background)
{
    std::array<int, 256> histogram {};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    // The level below which the darkest 1/500 of the pixels lie.
    const qint64 few = qint64(grey.width()) * grey.height() / 500;
    int dark = 0;
    for (qint64 seen = 0; dark < background && seen + histogram[size_t(dark)] <= few; ++dark)
        seen += histogram[size_t(dark)];
    if (background - dark < 16)
        return;
    std::array<uchar, 256> map {};
    for (int level = 0; level < 256; ++level)
        map[size_t(level)] = uchar(std::clamp((level - dark) * 255 / (background - dark), 0, 255));
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = map[row[x]];
    }
}

// The level most pixels around each pixel have, the median of the square of
// 2 * `radius` + 1 pixels (clipped to the image): the local background.
std::vector<uchar> localBackground(const QImage& grey, int radius)
{
    const int width = grey.width();
    const int height = grey.height();
    const uchar* bits = grey.constBits();
    const qsizetype stride = grey.bytesPerLine();
    std::vector<uchar> median(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const int top = std::max(0, y - radius);
        const int bottom = std::min(height - 1, y + radius);
        std::array<int, 256> histogram {};
        int count = 0;
        // The median so far, and how many pixels of the square lie below it: the
        // square moves one column at a time, so the median moves little.
        int level = 0;
        int below = 0;
        const auto addColumn = [&](int x, int delta) {
            for (int row = top; row <= bottom; ++row) {
                const uchar v = bits[row * stride + x];
                histogram[v] += delta;
                if (v < level)
                    below += delta;
            }
            count += delta * (bottom - top + 1);
        };
        for (int x = 0; x <= std::min(width - 1, radius); ++x)
            addColumn(x, 1);
        for (int x = 0; x < width; ++x) {
            if (x > 0) {
                if (x + radius < width)
                    addColumn(x + radius, 1);
                if (x - radius - 1 >= 0)
                    addColumn(x - radius - 1, -1);
            }
            // The lowest level at or below which half the square lies.
            while (2 * (below + histogram[size_t(level)]) < count)
                below += histogram[size_t(level++)];
            while (level > 0 && 2 * below >= count)
                below -= histogram[size_t(--level)];
            median[size_t(y) * size_t(width) + size_t(x)] = uchar(level);
        }
    }
    return median;
}

// Dark where a pixel differs from its surroundings, whichever way, white where it
// does not: text in any colour on any face comes out dark on white. Differences
// below `floor`, the shading of faces and gradients, count as none.
void toLocalContrast(QImage& grey)
{
    constexpr int radius = 7;
    constexpr int floor = 48;
    const std::vector<uchar> background = localBackground(grey, radius);
    int strongest = floor + 32;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            strongest
                = std::max(strongest, std::abs(int(row[x]) - background[size_t(y) * size_t(grey.width()) + size_t(x)]));
    }
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            const int difference = std::abs(int(row[x]) - background[size_t(y) * size_t(grey.width()) + size_t(x)]);
            row[x] = uchar(255 - std::clamp((difference - floor) * 255 / (strongest - floor), 0, 255));
        }
    }
}

// Whether more of the thin strokes that stand out strongly from `background`
// are lighter than it than darker: light text, on a dark pane or on a face of a
// middle shade such as a highlighted row. A stroke has the background on both
// sides of it, across or along the row; the light edges of raised frames stand
// out less, and the insides of faces are no strokes.
bool inkIsLighter(const QImage& grey, int background)
{
    constexpr int contrast = 72;
    constexpr int sameAsBackground = 32;
    constexpr int widest = 3;
    const auto plain = [&](int level) { return std::abs(level - background) <= sameAsBackground; };
    const auto backgroundNear = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= widest; ++k) {
            const int px = x + k * dx, py = y + k * dy;
            if (px < 0 || py < 0 || px >= grey.width() || py >= grey.height())
                return false;
            if (plain(grey.constScanLine(py)[px]))
                return true;
        }
        return false;
    };
    qint64 lighter = 0, darker = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            const int level = row[x];
            if (std::abs(level - background) <= contrast)
                continue;
            const bool stroke = (backgroundNear(x, y, -1, 0) && backgroundNear(x, y, 1, 0))
                || (backgroundNear(x, y, 0, -1) && backgroundNear(x, y, 0, 1));
            if (!stroke)
                continue;
            lighter += level > background ? 1 : 0;
            darker += level < background ? 1 : 0;
        }
    }
    return lighter > darker || (lighter == darker && background < 128);
}

} // namespace

ScreenText prepareScreenText(const QImage& image, const QRect& area, int scale, Contrast contrast)
{
    QImage grey = image.copy(area).convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    std::vector<uchar> frames;
    if (contrast == Contrast::Local) {
        toLocalContrast(grey);
        frames = eraseFrames(grey, 255).upright;
    } else {
        int background = backgroundLevel(grey);
        if (inkIsLighter(grey, background)) {
            grey.invertPixels();
            background = 255 - background;
        }
        frames = eraseFrames(grey, background).upright;
        stretchContrast(grey, background);
    }
    if (scale > 1)
        grey = grey.scaled(grey.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return { grey, std::move(frames) };
}

int paintCutLine(QImage& grey, bool fromTop, int keepRow, int fewerThan)
{
    const int height = grey.height();
    int rows = 0;
    while (rows < height && rows < fewerThan && rowHoldsText(grey, fromTop ? rows : height - 1 - rows))
        ++rows;
    const int first = fromTop ? 0 : height - rows;
    if (rows == 0 || rows >= fewerThan || (keepRow >= first && keepRow < first + rows))
        return 0;
    const int background = backgroundLevel(grey);
    for (int y = first; y < first + rows; ++y)
        std::memset(grey.scanLine(y), background, size_t(grey.width()));
    return rows;
}

} // namespace zova::vision

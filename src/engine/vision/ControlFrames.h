#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace zova::vision {

// The most frequent grey level of an 8-bit grey image: the background of a
// piece of interface.
int backgroundLevel(const QImage& grey);

// Masks (one byte a pixel, row by row) of the thin lines `eraseFrames` painted out.
struct FrameLines {
    std::vector<uchar> upright, across;
};

// Paints the frames of buttons, fields and panes, and separators, in the
// background's level: thin lines of one level that stand out from the
// background for longer than any stroke of interface text (strokes of large
// text are long too, but thick). The recogniser reads such lines as letters.
// `grey` is 8-bit grey.
FrameLines eraseFrames(QImage& grey, int background);

// The inside of the frame around `point` (pixels of `image`): thin lines on all
// four sides, as around a button or a key, with an inside no larger than
// `largest`. A null rectangle when there is none, or when the point lies on a
// frame itself.
QRect frameAround(const QImage& image, QPoint point, QSize largest);

// The face of one plain colour around `point` (pixels of `image`): the bounds of
// the pixels of the colour around the point that join it, going round the
// glyphs on it, when they stay inside a rectangle no larger than `largest`,
// as a coloured button, a key, a field or a highlighted row does, and no
// smaller than a check box. A null rectangle when they reach farther, as a
// window's background does, or the face is smaller.
QRect plainFaceAround(const QImage& image, QPoint point, QSize largest);

} // namespace zova::vision

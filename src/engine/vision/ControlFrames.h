#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace zova::vision {

// How far two colours lie apart: their red, green and blue differences summed.
int colourDifference(QRgb a, QRgb b);

// Whether two colours are one face's: gradients and anti-aliasing stay within
// this difference.
bool sameFaceColour(QRgb a, QRgb b);

// The most frequent grey level of an 8-bit grey image: the background of a
// piece of interface.
int backgroundLevel(const QImage& grey);

// Whether row `y` of an 8-bit grey image holds text: a pixel that differs
// strongly from the row's most frequent level. Rows of a plain face, whatever
// its shade, hold none.
bool rowHoldsText(const QImage& grey, int y);

// A control's frame differs from the pixels on both sides of it by more than this.
constexpr int faintFrameContrast = 16;

// Masks (one byte a pixel, row by row) of the thin lines `eraseFrames` painted out.
struct FrameLines {
    std::vector<uchar> upright, across;
};

// Paints the frames of buttons, fields and panes, and separators, in the
// background's level: thin lines of one level that stand out from the
// background for longer than any stroke of interface text (strokes of large
// text are long too, but thick), and dotted lines, as focus rectangles are
// drawn. The recogniser reads such lines as letters. The masks hold the solid
// lines. `grey` is 8-bit grey.
FrameLines eraseFrames(QImage& grey, int background);

// The inside of the frame around `point` (pixels of `image`): thin lines on all
// four sides, as around a button or a key, with an inside no larger than
// `largest`. A null rectangle when there is none, or when the point lies on a
// frame itself.
QRect frameAround(const QImage& image, QPoint point, QSize largest);

// The inside of the frame that shares the left (`step` -1) or the right (+1)
// side of the frame whose inside is `inside` (pixels of `image`), with the same
// top and bottom, as cells of a row do; a null rectangle when there is none.
QRect adjoiningFrame(const QImage& image, const QRect& inside, int step);

// The face of one plain colour around `point` (pixels of `image`): the bounds of
// the pixels of the colour around the point that join it, going round the
// glyphs on it, when they stay inside a rectangle no larger than `largest`,
// as a coloured button, a key, a field or a highlighted row does, and no
// smaller than a check box. A null rectangle when they reach farther, as a
// window's background does, or the face is smaller.
QRect plainFaceAround(const QImage& image, QPoint point, QSize largest);

// Whether the inside of `face` (pixels of `image`), within a rim of its
// frame, shows nothing on its level: an empty field. Nothing there to read.
bool isBlankFace(const QImage& image, const QRect& face);

// The lines of text in `area` of `image`: bands of rows holding ink, at least
// as high as small text, parted by rows without any. Frames do not count.
int textBands(const QImage& image, const QRect& area);

} // namespace zova::vision

#pragma once

#include "engine/vision/TextBox.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

namespace zova::vision {

class WordReader;

// The largest inside of a frame that is one control, a button or a key (a
// calculator's keys may span two rows).
constexpr QSize largestFace(320, 100);

// The label of a click inside the frame or the plain face of a control (a
// coloured button, a field, a highlighted row), an empty text when the
// control is named by no text, or no value when the face does not settle it.
// A button or key is named by the caption read inside its face as one line:
// the face is the control the click named, whatever lies outside. A field (an
// entry or a combo box) is named as `fieldLabel` says, else by what it shows.
std::optional<QString> labelOfFace(const WordReader& reader, const QImage& image, QPointF clickPixel);

// Drops the one mark ending each phrase whose box runs to the right side of
// `face` (image pixels; phrases in fractions of an image of `imageSize`): text
// stands clear of its frame, so a mark read there ("Extensions." for a tab's
// rounded corner) is the frame's remains.
void clearFrameRemains(QList<TextBox>& phrases, const QRect& face, QSize imageSize);

// The phrase of a button's face that names a click at `clickPixel` (phrases in
// fractions of an image of `imageSize`): the nearest, yet a flat glyph of no
// word character after a caption on its row, lower than half of it, is the
// drop-down arrowhead of a menu button, which the caption names. No value when
// there is no phrase.
std::optional<qsizetype> phraseNamingButton(const QList<TextBox>& phrases, QPointF clickPixel, QSize imageSize);

} // namespace zova::vision

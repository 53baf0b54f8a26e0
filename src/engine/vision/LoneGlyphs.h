#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QSize>

namespace zova::vision {

// Text lies within this many of a glyph's heights beside it on its line for
// the glyph to stand among text.
constexpr double loneReach = 2.5;

// Clears the text of every phrase of one letter (or one read twice, "oO") that stands alone on
// its line (no text beside it within `loneReach` of its heights), keeping its
// box: outside a key's or a button's face such a reading is an icon, a
// window's close "x" or maximise "o", and a click on it names nothing.
// Digits and marks are left as they are.
void clearLoneLetters(QList<TextBox>& phrases, QSize imageSize);

} // namespace zova::vision

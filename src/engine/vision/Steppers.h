#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace zova::vision {

// Whether a click at `click` inside the face `face` (image pixels) of a framed
// control lies on a stepper of a spin field: one of the two icon buttons, such
// as "−" and "+", set side by side at the field's right end. A person names
// such a button by no text, not by the field's caption. Either the face is one
// such button, a cell no wider than it is high that shares its frame lines
// with its twin and the field on its left, or it is the whole field, whose
// steppers' frames are too faint to part them, and the click lies on the
// last two glyphs at its right end, set apart by about the field's height
// from each other and from the field's text. A combo box's one arrow is no
// stepper.
bool onStepper(const QImage& image, const QRect& face, QPoint click);

} // namespace zova::vision

#pragma once

#include "engine/vision/TextBox.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace zova::vision {

// Whether a text carries a reading: a letter or a digit.
bool holdsWordCharacter(const QString& text);

// Whether the face of a frame (image pixels) holding `phrases` (read inside it)
// is a field, an entry or a combo box, rather than a button or a key: it holds
// no text, or text set against its left side (a glyph alone in its right
// quarter is its arrow or icon), and it is wide and one line high; text ending
// in a colon is a caption beside a control, no field's value, and icons across
// it, neither at its start nor in its right quarter, are a toolbar's. A person names
// such a field by its caption, not by what was typed into it.
bool isFieldFace(const QRect& face, const QList<TextBox>& phrases, QSize imageSize);

// Whether a click at `clickPixel` on the field `face` (image pixels; phrases
// in fractions of an image of `imageSize`) lies on an icon at the field's
// right end that is no drop-down's arrowhead: an entry's clear or browse icon,
// a button of its own named by no text.
bool onFieldIcon(const QRect& face, const QList<TextBox>& phrases, QPointF clickPixel, QSize imageSize);

// The box (image pixels) of the value a framed face too short for a field's
// shape shows when it may still be one, an option menu or a narrow combo box:
// one value set against its left side with room on its right for the
// indicator such a control draws there; no value otherwise. Keys and buttons
// centre their captions.
std::optional<QRectF> narrowFieldValue(const QRect& face, const QList<TextBox>& phrases, QSize imageSize);

// The caption of the field `face` (image pixels) among `phrases` read around
// it (fractions of an image of `imageSize`): the nearest phrase on its left
// whose middle lies within the field's rows, else the nearest one just above
// it that starts by its left side. Phrases that overlap the field, and those
// `insideControl` says lie inside the frame of another control, are no caption.
std::optional<TextBox> fieldCaption(const QRect& face, const QList<TextBox>& phrases, QSize imageSize,
    const std::function<bool(const TextBox&)>& insideControl = {});

// The area around `face` (image pixels) where its caption may lie, clipped to `image`.
QRect captionArea(const QRect& face, const QRect& image);

// The part of `captionArea` where a caption beside `face` may lie, clipped to
// `image`: the face's rows, a little higher and lower, and the reach on its left.
QRect captionAreaBeside(const QRect& face, const QRect& image);

// A form's caption may stand this far to the left of the check box it names,
// in pixels: across the caption column of a dialog.
constexpr int formCaptionReach = 480;

// The row left of `mark` (image pixels) where the caption of a check box in a
// form lies, clipped to `image`: from `formCaptionReach` left of it to its
// left side, a little higher and lower than the mark.
QRect rowBeforeMark(const QRect& mark, const QRect& image);

// The caption of the check box `mark` (image pixels) set in a form, among
// `phrases` read in its row (fractions of an image of `imageSize`): the
// nearest phrase on its left whose middle lies within the mark's rows, when it
// ends in a colon ("Open URL:"), as a form's caption does. Other text on the
// left names some other control, or nothing.
std::optional<TextBox> captionBeforeMark(const QRect& mark, const QList<TextBox>& phrases, QSize imageSize);

} // namespace zova::vision

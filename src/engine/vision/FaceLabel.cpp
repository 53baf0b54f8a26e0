#include "engine/vision/FaceLabel.h"

#include "engine/VisionLog.h"
#include "engine/vision/ControlFrames.h"
#include "engine/vision/FieldCaptions.h"
#include "engine/vision/FieldLabel.h"
#include "engine/vision/MenuShortcuts.h"
#include "engine/vision/NearestTextBox.h"
#include "engine/vision/PhraseGrouping.h"
#include "engine/vision/PhraseReader.h"
#include "engine/vision/SideTask.h"
#include "engine/vision/Steppers.h"
#include "engine/vision/WordReader.h"

#include <algorithm>
#include <cmath>

namespace zova::vision {

namespace {

// A face's caption is read as one line enlarged twice (a lone operator, "=",
// is misread enlarged more) and as scattered words enlarged three times.
constexpr int lineScale = 2;

// How sure a face's reading is of what names a click at `clickPixel`: a phrase
// (or an icon) that holds the click beats one that lies beside it, and then
// the recogniser's confidence in it counts; -1 when nothing does.
double namingConfidence(const QList<TextBox>& phrases, QPointF clickPixel, QSize imageSize)
{
    constexpr double holding = 100;
    const std::optional<qsizetype> best = nearestTextBox(phrases, clickPixel, imageSize, unlimitedReach);
    if (!best)
        return -1;
    const QPointF click(clickPixel.x() / imageSize.width(), clickPixel.y() / imageSize.height());
    const bool holds = boxContains(phrases[*best].box, click);
    return (holds ? holding : 0) + phrases[menuItemOf(phrases, *best)].confidence;
}

} // namespace

void clearFrameRemains(QList<TextBox>& phrases, const QRect& face, QSize imageSize)
{
    // Pixels within which a phrase's box reaches the face's side.
    constexpr double touching = 1.0;
    for (TextBox& phrase : phrases) {
        const QString text = phrase.text.trimmed();
        if (text.size() < 2 || text.back().isLetterOrNumber() || !text[text.size() - 2].isLetterOrNumber()
            || phrase.box.right() * imageSize.width() < face.left() + face.width() - touching)
            continue;
        phrase.text = text.chopped(1);
    }
}

std::optional<qsizetype> phraseNamingButton(const QList<TextBox>& phrases, QPointF clickPixel, QSize imageSize)
{
    constexpr double flat = 0.6;
    const std::optional<qsizetype> best = nearestTextBox(phrases, clickPixel, imageSize, unlimitedReach);
    if (!best || holdsWordCharacter(phrases[*best].text))
        return best;
    const QRectF glyph = phrases[*best].box;
    std::optional<qsizetype> caption;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QRectF& box = phrases[i].box;
        if (!holdsWordCharacter(phrases[i].text) || box.right() > glyph.left() || glyph.height() >= flat * box.height()
            || glyph.center().y() < box.top() || glyph.center().y() > box.bottom())
            continue;
        if (!caption || box.right() > phrases[*caption].box.right())
            caption = i;
    }
    return caption ? caption : best;
}

std::optional<QString> labelOfFace(const WordReader& reader, const QImage& image, QPointF clickPixel)
{
    // A face holding lines above one another is a pane or a menu, not one
    // control: inside such a frame, a plain face may still be.
    const auto oneControl = [&](const QRect& face) { return !face.isNull() && textBands(image, face) <= 1; };
    // As wide as a field, as high as a key.
    const QSize largest(largestField.width(), largestFace.height());
    QRect face = frameAround(image, clickPixel.toPoint(), largest);
    const bool framed = oneControl(face);
    if (!framed)
        face = plainFaceAround(image, clickPixel.toPoint(), largest);
    if (!framed && !oneControl(face))
        return std::nullopt;
    // A spin field's stepper is an icon-only button.
    if (framed && onStepper(image, face, clickPixel.toPoint()))
        return QString();
    // A caption fills its face as one line, yet a row's item and shortcut, far
    // apart, read better as scattered words: both are read at once, and the
    // surer reading counts. A face wider than a button's names the click only
    // as a field, which shows one value: its line is read alone.
    // An empty face costs a reading nothing.
    std::optional<QList<TextBox>> phrases = QList<TextBox>();
    if (!isBlankFace(image, face)) {
        std::optional<QList<TextBox>> scattered;
        SideTask readScattered(reader.pool(), [&](const std::atomic_bool& stop) {
            if (face.width() > largestFace.width())
                return;
            Contrast level = Contrast::Global;
            scattered = readPhrases(reader, image, face, level, Layout::Sparse, maxScale, std::nullopt, &stop);
        });
        Contrast contrast = Contrast::Global;
        phrases = readPhrases(reader, image, face, contrast, Layout::Line, lineScale);
        readScattered.finish();
        if (!phrases
            || (scattered
                && namingConfidence(*scattered, clickPixel, image.size())
                    > namingConfidence(*phrases, clickPixel, image.size())))
            phrases = scattered;
        if (!phrases)
            return std::nullopt;
    }
    qCDebug(lcVision) << "Read the face" << face;
    clearFrameRemains(*phrases, face, image.size());
    const bool field = isFieldFace(face, *phrases, image.size());
    // Only a field is wider than a button.
    if (!field && face.width() > largestFace.width())
        return std::nullopt;
    if (field) {
        if (onFieldIcon(face, *phrases, clickPixel, image.size()))
            return QString();
        if (std::optional<QString> label = fieldLabel(reader, image, face, framed, *phrases))
            return label;
    }
    // A framed face too short for a field that shows a value with an indicator
    // drawn on its right (an option menu) is one when a caption ending in a
    // colon stands beside it, as beside no button.
    if (!field && framed) {
        if (const std::optional<QRectF> value = narrowFieldValue(face, *phrases, image.size())) {
            const int from = int(std::ceil(value->right())) + 2;
            const QRect indicator(from, face.top(), face.left() + face.width() - from, face.height());
            if (!isBlankFace(image, indicator))
                if (std::optional<QString> label = fieldLabel(reader, image, face, false, *phrases))
                    return label;
        }
    }
    if (phrases->isEmpty())
        return std::nullopt;
    // A framed face that shows nothing but an icon is an icon-only button.
    if (std::all_of(phrases->begin(), phrases->end(), [](const TextBox& p) { return p.text.isEmpty(); }))
        return framed ? std::optional(QString()) : std::nullopt;
    // The face is the control clicked: its text names it however far the click
    // lies from that text's middle.
    const std::optional<qsizetype> best = phraseNamingButton(*phrases, clickPixel, image.size());
    // A plain face is told from the window by its colour alone: an unsure
    // reading of it leaves the label to the readings around the click.
    if (!best || (!framed && (*phrases)[*best].confidence < leastGlyphConfidence))
        return std::nullopt;
    return labelOfChosenBox(*phrases, *best);
}

} // namespace zova::vision

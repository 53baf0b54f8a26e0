/*
 * Checks two helpers on phrases read from a control's face, with boxes as fractions of a 1000 x
 * 100 image. clearFrameRemains must drop a trailing full stop only when the phrase's right side
 * reaches the face's side at x = 448. An ellipsis, a plain letter, a lone mark and a stop 8 pixels
 * clear stay. phraseNamingButton must give the index of the phrase that names the clicked button,
 * or none when nothing was read.
 */
#include "engine/vision/FaceLabel.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

const QSize imageSize(1000, 100);
// A tab's face, its right side at x = 448.
const QRect face(362, 8, 86, 23);

struct RemainsCase {
    const char* name;
    const char* text;
    // The right side of the phrase's box, in pixels.
    double right;
    const char* kept;
};

class FrameRemainsTest : public ::testing::TestWithParam<RemainsCase> { };

TEST_P(FrameRemainsTest, DropsAMarkReadOnTheFacesSide)
{
    const RemainsCase& c = GetParam();
    // The box starts at x 368 and y 8 pixels and is 16 high; its width puts the right side at
    // c.right, so 448 gives a width of 0.08.
    QList<TextBox> phrases = { { QRectF(0.368, 0.08, c.right / 1000 - 0.368, 0.16), QString::fromUtf8(c.text) } };
    clearFrameRemains(phrases, face, imageSize);
    EXPECT_EQ(phrases.front().text.toStdString(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Phrases, FrameRemainsTest,
    ::testing::Values(RemainsCase { "markOnTheSideDropped", "Extensions.", 448, "Extensions" },
        RemainsCase { "markClearOfTheSideKept", "Done.", 440, "Done." },
        RemainsCase { "ellipsisOnTheSideKept", "Open...", 448, "Open..." },
        RemainsCase { "letterOnTheSideKept", "Extensions", 448, "Extensions" },
        RemainsCase { "loneMarkKept", ".", 448, "." }),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    QList<TextBox> phrases;
    double clickX; // pixels, at y = 20
    std::optional<qsizetype> naming;
};

// A phrase from `left` to `right` pixels, `height` high around y = 20.
TextBox glyphs(double left, double right, const char* text, double height = 12)
{
    // Centred on y = 20: a 12-pixel phrase spans 14 to 26, stored as 0.14 to 0.26.
    return { QRectF(left / 1000, (20 - height / 2) / 100, (right - left) / 1000, height / 100),
        QString::fromUtf8(text) };
}

class ButtonPhraseTest : public ::testing::TestWithParam<ButtonCase> { };

TEST_P(ButtonPhraseTest, NamesAClickOnAMenuButtonsArrowByItsCaption)
{
    const ButtonCase& c = GetParam();
    EXPECT_EQ(phraseNamingButton(c.phrases, QPointF(c.clickX, 20), imageSize), c.naming);
}

// A glyph 6 pixels high beside a caption lends its click to the caption (index 0), while one as
// high as text is its own phrase (index 1).
INSTANTIATE_TEST_SUITE_P(Faces, ButtonPhraseTest,
    ::testing::Values(ButtonCase { "flatArrowAfterCaption", { glyphs(22, 54, "Open"), glyphs(61, 72, "¥", 6) }, 66, 0 },
        ButtonCase { "clickOnCaption", { glyphs(22, 54, "Open"), glyphs(61, 72, "¥", 6) }, 40, 0 },
        ButtonCase { "iconAsHighAsTextAfterIt", { glyphs(22, 54, "Search"), glyphs(62, 78, "®", 16) }, 70, 1 },
        ButtonCase { "flatGlyphBeforeCaption", { glyphs(10, 20, "¥", 6), glyphs(26, 60, "Open") }, 15, 0 },
        ButtonCase { "loneOperatorKey", { glyphs(30, 40, "+", 6) }, 35, 0 },
        ButtonCase { "nothingRead", {}, 35, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

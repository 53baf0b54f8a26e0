/*
 * Checks clearLoneLetters, which empties the text of a letter phrase standing alone on its line
 * but leaves every box in the list. A single letter or a narrow "oO" is cleared. A letter with
 * text close beside it on the same line keeps its text, and so do a two-letter word in a wider
 * box, a digit and an operator.
 */
#include "engine/vision/LoneGlyphs.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

const QSize imageSize(1000, 100);

// A phrase 10 pixels high at `x`, `width` wide (pixels of a 1000 x 100 image).
TextBox phrase(double x, double width, const char* text, double y = 40)
{
    // A height of 0.1 is 10 pixels of 100, and the shared default y puts phrases on one line
    // unless a case moves them.
    return { QRectF(x / 1000, y / 100, width / 1000, 0.1), QString::fromUtf8(text) };
}

struct LoneCase {
    const char* name;
    QList<TextBox> phrases;
    QStringList texts; // after clearing
};

class LoneLettersTest : public ::testing::TestWithParam<LoneCase> { };

TEST_P(LoneLettersTest, ClearsLettersStandingAloneOnTheirLine)
{
    QList<TextBox> phrases = GetParam().phrases;
    clearLoneLetters(phrases, imageSize);
    QStringList texts;
    for (const TextBox& p : phrases)
        texts << p.text;
    EXPECT_EQ(texts, GetParam().texts);
    EXPECT_EQ(phrases.size(), GetParam().phrases.size()) << "boxes stay";
}

// The letter ends at x 508. "Close" starting at 520, 12 pixels away, lets it keep its text.
// "Close" starting at 536, 28 pixels away, does not.
INSTANTIATE_TEST_SUITE_P(Phrases, LoneLettersTest,
    ::testing::Values(LoneCase { "closeIcon", { phrase(500, 8, "x") }, { "" } },
        LoneCase { "maximiseReadTwice", { phrase(500, 8, "oO") }, { "" } },
        LoneCase { "letterBesideText", { phrase(500, 8, "x"), phrase(520, 40, "Close") }, { "x", "Close" } },
        LoneCase { "textOnAnotherLine", { phrase(500, 8, "x"), phrase(500, 40, "Close", 70) }, { "", "Close" } },
        LoneCase { "textFarOnTheLine", { phrase(500, 8, "x"), phrase(536, 40, "Close") }, { "", "Close" } },
        LoneCase { "twoLetterWordKept", { phrase(500, 18, "OK") }, { "OK" } },
        LoneCase { "digitKept", { phrase(500, 8, "7") }, { "7" } },
        LoneCase { "operatorKept", { phrase(500, 8, "+") }, { "+" } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

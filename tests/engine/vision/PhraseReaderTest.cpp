/*
 * Checks two judgements made on recognised words. isGarbled decides whether a reading holds no
 * usable text. fittingScale picks the enlargement at which to read text again. Each is driven by
 * parameterised cases built from the word helper, which gives every word the same box apart from
 * its height.
 */
#include "engine/vision/PhraseReader.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// A word `height` pixels high in an image 100 pixels high.
Word word(const char* text, double confidence, double height = 12)
{
    return { QRectF(0.1, 0.1, 0.2, height / 100), QString::fromUtf8(text), confidence, 1, false };
}

struct GarbledCase {
    const char* name;
    QList<Word> words;
    bool garbled;
};

class GarbledReadingTest : public ::testing::TestWithParam<GarbledCase> { };

// The cases show that nothing read counts as garbled. Low-confidence words count as garbled too,
// and so do sure words that are lone glyphs. One sure word of letters is enough to make the
// reading text.
TEST_P(GarbledReadingTest, TellsAGarbledReadingFromText) { EXPECT_EQ(isGarbled(GetParam().words), GetParam().garbled); }

INSTANTIATE_TEST_SUITE_P(Readings, GarbledReadingTest,
    ::testing::Values(GarbledCase { "nothingRead", {}, true },
        GarbledCase { "unsureWordsOnly", { word("Resaneaiiih", 0), word("e>@", 30) }, true },
        GarbledCase { "sureGlyphsOnly", { word("=", 95), word("4", 90) }, true },
        GarbledCase { "oneSureWord", { word("Yath", 0), word("Replace", 91) }, false }),
    [](const auto& info) { return std::string(info.param.name); });

struct FittingCase {
    const char* name;
    QList<Word> words;
    int scale;
};

class FittingScaleTest : public ::testing::TestWithParam<FittingCase> { };

// Read at scale 3 in an image 100 pixels high, text is read again so that its
// median height comes near 36 pixels.
TEST_P(FittingScaleTest, ReadsLargeTextLessEnlarged)
{
    // The expected scales match 36 divided by the word's height in pixels: 12 gives 3, 18 gives 2
    // and 30 gives 1. Words of confidence 0 are ignored, and with none left the scale stays at 3.
    EXPECT_EQ(fittingScale(GetParam().words, 100, 3), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Readings, FittingScaleTest,
    ::testing::Values(FittingCase { "interfaceText", { word("Open", 95, 12), word("Save", 95, 12) }, 3 },
        FittingCase { "largeTitle", { word("Title", 95, 30) }, 1 },
        FittingCase { "mediumText", { word("Heading", 95, 18) }, 2 },
        FittingCase { "tallGarbageDoesNotCount", { word("Open", 95, 12), word("Resaneaiiih", 0, 30) }, 3 },
        FittingCase { "nothingSure", { word("Resaneaiiih", 0, 30) }, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

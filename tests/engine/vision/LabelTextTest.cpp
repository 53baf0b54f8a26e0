/*
 * Checks that formatLabel turns read text into a click label and that characterCount counts what a
 * reader sees as characters. The expected labels show several rules. The text is trimmed, its line
 * breaks become a space, and it is wrapped as "Click " plus the text in curly single quotes. Blank
 * or empty text gives no label. Text past 40 characters keeps 37 and an ellipsis, and a letter
 * with a combining accent, or a flag made of two regional indicators, counts as one character.
 */
#include "engine/vision/LabelText.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// Builds an expected label: "Click " and then the text between U+2018 and U+2019, the curly single
// quotes.
QString quoted(const QString& text) { return QStringLiteral("Click ") + QChar(0x2018) + text + QChar(0x2019); }

const QChar ellipsis(0x2026);

struct FormatCase {
    const char* name;
    QString text;
    std::optional<QString> label;
};

class FormatLabelTest : public ::testing::TestWithParam<FormatCase> { };

TEST_P(FormatLabelTest, FormsTheClickLabel)
{
    const FormatCase& c = GetParam();
    const std::optional<QString> label = formatLabel(c.text);
    ASSERT_EQ(label.has_value(), c.label.has_value());
    if (label) {
        EXPECT_EQ(label->toStdU32String(), c.label->toStdU32String());
    }
}

// 41 characters, one more than the 40 a label keeps whole.
const QString fortyOne = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDE");
// "é" written as e and a combining acute accent: one character, two code units.
const QString eAcute = QStringLiteral("e\u0301");

INSTANTIATE_TEST_SUITE_P(Texts, FormatLabelTest,
    ::testing::Values(FormatCase { "plainWord", QStringLiteral("Save"), quoted("Save") },
        FormatCase { "trimmed", QStringLiteral(" \t Save\n"), quoted("Save") },
        FormatCase { "twoLinesJoined", QStringLiteral("Save\nAll"), quoted("Save All") },
        FormatCase { "blank", QStringLiteral(" \n\t "), std::nullopt }, FormatCase { "empty", QString(), std::nullopt },
        FormatCase { "fortyKept", fortyOne.left(40), quoted(fortyOne.left(40)) },
        FormatCase { "fortyOneCut", fortyOne, quoted(fortyOne.left(37) + ellipsis) },
        FormatCase { "fiftyCut", QString(50, QLatin1Char('x')), quoted(QString(37, QLatin1Char('x')) + ellipsis) },
        FormatCase { "fortyCombinedKept", eAcute.repeated(40), quoted(eAcute.repeated(40)) },
        FormatCase { "fortyOneCombinedCut", eAcute.repeated(41), quoted(eAcute.repeated(37) + ellipsis) },
        FormatCase { "flagsCutWhole", QStringLiteral("\U0001F1E9\U0001F1EA").repeated(45),
            quoted(QStringLiteral("\U0001F1E9\U0001F1EA").repeated(37) + ellipsis) }),
    [](const auto& info) { return std::string(info.param.name); });

// 37 x's, the ellipsis, the 6 code units of "Click " and the 2 quotes make 46 code units.
TEST(FormatLabel, FiftyCharactersGiveALabelOfFortySix)
{
    const std::optional<QString> label = formatLabel(QString(50, QLatin1Char('x')));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), 46);
}

TEST(CharacterCount, CountsUserPerceivedCharacters)
{
    EXPECT_EQ(characterCount(QStringLiteral("Save")), 4);
    // Five code units, but three characters.
    EXPECT_EQ(characterCount(QStringLiteral("e\u0301te\u0301")), 3);
    EXPECT_EQ(characterCount(QString()), 0);
}

} // namespace
} // namespace zova::vision

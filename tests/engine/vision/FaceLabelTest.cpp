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

} // namespace
} // namespace zova::vision

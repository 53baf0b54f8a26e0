#include "engine/vision/NearestTextBox.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

QString quoted(const QString& text) { return QStringLiteral("Click ") + QChar(0x2018) + text + QChar(0x2019); }

TextBox box(double x, double y, double w, double h, const char* text)
{
    return { QRectF(x, y, w, h), QString::fromUtf8(text) };
}

struct PickCase {
    const char* name;
    QList<TextBox> lines;
    QPointF click; // pixels of a 1000 x 500 image
    std::optional<QString> label;
};

class NearestTextBoxTest : public ::testing::TestWithParam<PickCase> { };

TEST_P(NearestTextBoxTest, NamesTheStepAfterTheRightBox)
{
    const PickCase& c = GetParam();
    const std::optional<QString> label = labelOfNearestBox(c.lines, c.click, QSize(1000, 500));
    ASSERT_EQ(label.has_value(), c.label.has_value()) << (label ? label->toStdString() : "no label");
    if (label) {
        EXPECT_EQ(label->toStdString(), quoted(*c.label).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, NearestTextBoxTest,
    ::testing::Values(PickCase { "noLines", {}, { 500, 250 }, std::nullopt },
        PickCase { "clickInsideBox", { box(0.1, 0.1, 0.1, 0.05, "Far"), box(0.4, 0.4, 0.2, 0.1, "Inside") },
            { 500, 220 }, QStringLiteral("Inside") },
        // A box that holds the click beats a nearer centre.
        PickCase { "insideBeatsNearerCentre",
            { box(0.49, 0.49, 0.02, 0.02, "Tiny"), box(0.0, 0.48, 0.495, 0.04, "Wide") }, { 490, 240 },
            QStringLiteral("Wide") },
        PickCase { "overlappingTakesFirst", { box(0.4, 0.4, 0.3, 0.2, "First"), box(0.45, 0.45, 0.1, 0.1, "Second") },
            { 500, 250 }, QStringLiteral("First") },
        PickCase { "nearestCentre", { box(0.58, 0.5, 0.1, 0.1, "Farther"), box(0.52, 0.5, 0.1, 0.1, "Nearer") },
            { 500, 275 }, QStringLiteral("Nearer") },
        PickCase { "equalDistanceTakesEarlier",
            { box(0.5625, 0.5, 0.125, 0.125, "Right"), box(0.3125, 0.5, 0.125, 0.125, "Left") }, { 500, 281.25 },
            QStringLiteral("Right") },
        // Centre (0.6, 0.55), click (0.451, 0.55): 0.149 away.
        PickCase { "justWithinThreshold", { box(0.55, 0.5, 0.1, 0.1, "Near") }, { 451, 275 }, QStringLiteral("Near") },
        PickCase { "atThreshold", { box(0.55, 0.5, 0.1, 0.1, "Edge") }, { 450, 275 }, std::nullopt },
        PickCase { "fifthAway", { box(0.65, 0.5, 0.1, 0.1, "Away") }, { 500, 275 }, std::nullopt },
        // Distances are measured in fractions of each side: 0.1 of the height is 50 px.
        PickCase { "verticalFractions", { box(0.45, 0.7, 0.1, 0.1, "Below") }, { 500, 325 }, QStringLiteral("Below") },
        // Box right and bottom edges are outside the box: the centre distance applies.
        PickCase { "rightEdgeIsOutside", { box(0.3, 0.45, 0.2, 0.1, "Edge"), box(0.5, 0.45, 0.05, 0.1, "Next") },
            { 500, 250 }, QStringLiteral("Next") },
        PickCase {
            "lineBreaksJoined", { box(0.4, 0.4, 0.2, 0.2, "Save\nAll\n") }, { 500, 250 }, QStringLiteral("Save All") },
        PickCase { "blankNearestGivesNone", { box(0.4, 0.4, 0.2, 0.2, "  \n"), box(0.45, 0.6, 0.1, 0.05, "Other") },
            { 500, 250 }, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NearestTextBox, ClickRowsCountFromTheTop)
{
    // A line near the top of the image; clicks near the top find it, the mirrored
    // position near the bottom does not.
    const QList<TextBox> lines = { box(0.4, 0.05, 0.2, 0.05, "Top") };
    EXPECT_EQ(labelOfNearestBox(lines, { 500, 40 }, { 1000, 500 }), quoted("Top"));
    EXPECT_EQ(labelOfNearestBox(lines, { 500, 460 }, { 1000, 500 }), std::nullopt);
}

TEST(NearestTextBox, AReachOfItsOwnNamesFartherBoxes)
{
    // Inside a control's face its text names the click wherever it lies.
    const QList<TextBox> lines = { box(0.1, 0.4, 0.1, 0.1, "Paste") };
    EXPECT_EQ(nearestTextBox(lines, { 500, 225 }, { 1000, 500 }), std::nullopt);
    EXPECT_EQ(nearestTextBox(lines, { 500, 225 }, { 1000, 500 }, unlimitedReach), 0);
    EXPECT_EQ(nearestTextBox(lines, { 1000, 0 }, { 1000, 500 }, unlimitedReach), 0) << "the farthest corner";
}

TEST(NearestTextBox, EmptyImageGivesNone)
{
    const QList<TextBox> lines = { box(0, 0, 1, 1, "All") };
    EXPECT_EQ(labelOfNearestBox(lines, { 0, 0 }, { 0, 10 }), std::nullopt);
}

} // namespace
} // namespace zova::vision

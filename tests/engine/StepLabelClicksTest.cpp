#include "engine/VisionService.h"
#include "engine/vision/LabelText.h"

#include <QImage>

#include <gtest/gtest.h>

namespace zova {
namespace {

// Clicks on screenshots of the second labelled set that each show one way a
// reading goes wrong on real applications.
struct RealClick {
    const char* name;
    const char* image;
    QPointF point;
    const char* text; // empty: no label
};

class RealClickTest : public ::testing::TestWithParam<RealClick> { };

TEST_P(RealClickTest, NamesTheClickedControl)
{
    const QImage image(QStringLiteral(ZOVA_SECOND_LABEL_SET_DIR "/") + QString::fromUtf8(GetParam().image));
    ASSERT_FALSE(image.isNull());
    const std::optional<QString> label = VisionService().recognizeStepLabel(GetParam().point, image);
    EXPECT_EQ(label.value_or(QStringLiteral("no label")).toStdString(),
        vision::formatLabel(QString::fromUtf8(GetParam().text)).value_or(QStringLiteral("no label")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Clicks, RealClickTest,
    ::testing::Values(
        // The light field of a dark dialog, read by level with the caption above
        // it, turns the caption into noise.
        RealClick { "captionOverALightFieldOfADarkDialog", "nedit-replace-dark.png", { 190, 99 }, "Replace With" },
        // An arrow icon glued to a caption, and a drop-down's arrow after one.
        RealClick { "arrowIconBeforeACaption", "gnome-calculator-light.png", { 45, 27 }, "Undo" },
        RealClick { "dropDownArrowAfterACaption", "gnome-calculator-light.png", { 128, 27 }, "Basic" },
        // Check boxes that the recogniser reads as nothing at all.
        RealClick { "faintCheckBoxOfADarkDialog", "nedit-replace-dark.png", { 16, 129 }, "Regular Expression" },
        RealClick { "checkBoxOfAPlainDialog", "lxappearance-light.png", { 253, 240 }, "Check Button" },
        // A toolbar of coloured icons read by level gives noise that seems large text.
        RealClick { "toolbarIconsReadAsNoise", "lxappearance-light.png", { 257, 130 }, "" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova

/*
 * Checks the helpers that decide whether a control's face is a field and which text names it, with
 * phrase boxes as fractions of a 1000 x 200 image and faces in pixels. isFieldFace tells fields
 * from buttons, toolbars, menu rows and tall panes. onFieldIcon tells a click on an entry's icon
 * from one on a value or a drop-down arrow, and narrowFieldValue finds a left-set value in a
 * narrow face. fieldCaption and captionBeforeMark pick the caption beside or above a field or left
 * of a check box, and captionAreaBeside gives the area searched beside a face.
 */
#include "engine/vision/FieldCaptions.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

const QSize imageSize(1000, 200);

// A phrase at a box given in pixels of a 1000 x 200 image.
TextBox phrase(double x, double y, double w, double h, const char* text)
{
    // Divides by the image's width and height, so phrase(200, 100, ...) lands at (0.2, 0.5).
    return { QRectF(x / 1000, y / 200, w / 1000, h / 200), QString::fromUtf8(text) };
}

// A phrase that ended in a colon, as a form's caption does ("Open URL:").
TextBox caption(double x, double y, double w, double h, const char* text)
{
    TextBox p = phrase(x, y, w, h, text);
    // endsCaption marks a phrase that ended in a colon; the captionBeforeMark cases expect only
    // such phrases to name a check box.
    p.endsCaption = true;
    return p;
}

struct FaceCase {
    const char* name;
    QRect face;
    QList<TextBox> phrases;
    bool field;
};

class FieldFaceTest : public ::testing::TestWithParam<FaceCase> { };

TEST_P(FieldFaceTest, TellsFieldsFromButtons)
{
    EXPECT_EQ(isFieldFace(GetParam().face, GetParam().phrases, imageSize), GetParam().field);
}

// On the face (200, 100, 200, 30), text from x 206 sits on the left and reads as a field. "Export"
// at 270 to 330 is centred in 200 to 400 and reads as a button's caption. A face 40 wide or 61
// high is no field.
INSTANTIATE_TEST_SUITE_P(Faces, FieldFaceTest,
    ::testing::Values(FaceCase { "emptyField", QRect(200, 100, 200, 30), {}, true },
        FaceCase { "typedTextOnTheLeft", QRect(200, 100, 200, 30), { phrase(206, 108, 40, 14, "mara.k") }, true },
        FaceCase { "comboChoiceAndArrow", QRect(200, 100, 200, 30),
            { phrase(206, 108, 40, 14, "Family"), phrase(380, 110, 8, 8, "v") }, true },
        FaceCase { "iconNoiseOnly", QRect(200, 100, 200, 30), { phrase(380, 108, 8, 8, "") }, true },
        FaceCase { "paddedEntryWithClearIcon", QRect(200, 100, 480, 48), { phrase(638, 114, 28, 20, "O") }, true },
        FaceCase { "searchIconFirst", QRect(200, 100, 200, 30),
            { phrase(204, 108, 14, 14, ""), phrase(226, 108, 40, 14, "query") }, true },
        FaceCase { "toolbarOfIcons", QRect(0, 100, 800, 26),
            { phrase(18, 105, 90, 17, "Ono"), phrase(206, 105, 13, 15, ""), phrase(235, 103, 39, 22, "") }, false },
        FaceCase { "centredCaption", QRect(200, 100, 200, 30), { phrase(270, 108, 60, 14, "Export") }, false },
        FaceCase { "textAcrossTheFace", QRect(200, 100, 200, 30),
            { phrase(206, 108, 80, 14, "Sans Regular"), phrase(370, 108, 20, 14, "12") }, false },
        FaceCase { "squareKey", QRect(200, 100, 40, 30), {}, false },
        FaceCase { "captionEndingInAColon", QRect(200, 100, 300, 30), { caption(206, 108, 160, 14, "Parallel search") },
            false },
        FaceCase { "menuItemAndShortcut", QRect(200, 100, 220, 23),
            { phrase(205, 105, 22, 12, "Exit"), phrase(338, 105, 42, 12, "Ctrl+Q") }, false },
        FaceCase { "severalLinesHigh", QRect(200, 100, 266, 61), {}, false }),
    [](const auto& info) { return std::string(info.param.name); });

// An arrowhead drawn at a box given in pixels, a drop-down's.
TextBox arrowhead(double x, double y, double w, double h)
{
    TextBox p = phrase(x, y, w, h, "");
    // Only the arrow flag tells this box from the icon boxes, which the cases expect to count as
    // an icon.
    p.arrow = true;
    return p;
}

struct IconCase {
    const char* name;
    QList<TextBox> phrases;
    QPointF click;
    bool icon;
};

class FieldIconTest : public ::testing::TestWithParam<IconCase> { };

// A field 480 pixels wide, as an entry with a clear icon at its right end shows.
TEST_P(FieldIconTest, TellsAnEntrysIconButtonFromAComboArrow)
{
    // The field spans x 200 to 680, so an icon from 640 to 668 lies 12 pixels short of its right
    // end.
    EXPECT_EQ(onFieldIcon(QRect(200, 100, 480, 40), GetParam().phrases, GetParam().click, imageSize), GetParam().icon);
}

// An icon box at the right end counts whatever text was read in it. A number there, an icon at the
// left end, or a click elsewhere in the field must not count.
INSTANTIATE_TEST_SUITE_P(Faces, FieldIconTest,
    ::testing::Values(IconCase { "clearIconClicked", { phrase(640, 110, 28, 20, "") }, QPointF(650, 120), true },
        IconCase { "iconReadAsMarksClicked", { phrase(640, 110, 28, 20, "®") }, QPointF(650, 120), true },
        IconCase { "iconReadAsALetterClicked", { phrase(640, 110, 28, 20, "x") }, QPointF(650, 120), true },
        IconCase { "comboArrowClicked", { arrowhead(650, 116, 12, 8) }, QPointF(655, 120), false },
        IconCase { "valueClicked", { phrase(206, 110, 120, 16, "projects"), phrase(640, 110, 28, 20, "") },
            QPointF(250, 118), false },
        IconCase { "beyondTheIcon", { phrase(640, 110, 28, 20, "") }, QPointF(600, 120), false },
        IconCase { "numberAtTheEnd", { phrase(640, 110, 20, 16, "12") }, QPointF(650, 118), false },
        IconCase { "searchIconAtTheStart", { phrase(204, 110, 16, 16, "") }, QPointF(210, 118), false }),
    [](const auto& info) { return std::string(info.param.name); });

struct NarrowCase {
    const char* name;
    QRect face;
    QList<TextBox> phrases;
    bool value;
};

class NarrowFieldTest : public ::testing::TestWithParam<NarrowCase> { };

TEST_P(NarrowFieldTest, TakesALeftSetValueWithRoomForAnIndicator)
{
    const std::optional<QRectF> value = narrowFieldValue(GetParam().face, GetParam().phrases, imageSize);
    EXPECT_EQ(value.has_value(), GetParam().value);
    if (value && GetParam().value) {
        // The expected rect is the value phrase's box turned back into pixels, so narrowFieldValue
        // is checked to return pixel coordinates.
        EXPECT_EQ(*value, inPixels(GetParam().phrases.front().box, imageSize));
    }
}

// In the 57-wide face from 200 to 257, "10" ends at 223 and leaves 34 pixels for an indicator;
// "Cancel" ends at 250 and leaves 7, too little.
INSTANTIATE_TEST_SUITE_P(Faces, NarrowFieldTest,
    ::testing::Values(NarrowCase { "optionMenuValue", QRect(200, 100, 57, 25),
                          { phrase(207, 106, 16, 11, "10"), phrase(237, 110, 14, 4, "—") }, true },
        NarrowCase { "centredCaption", QRect(200, 100, 57, 25), { phrase(218, 106, 20, 11, "OK") }, false },
        NarrowCase { "noRoomOnTheRight", QRect(200, 100, 57, 25), { phrase(204, 106, 46, 11, "Cancel") }, false },
        NarrowCase { "twoWordsApart", QRect(200, 100, 60, 25),
            { phrase(204, 106, 12, 11, "A"), phrase(230, 106, 12, 11, "B") }, false },
        NarrowCase { "wideEnoughForAField", QRect(200, 100, 200, 25), { phrase(207, 106, 16, 11, "10") }, false },
        NarrowCase { "nothingShown", QRect(200, 100, 57, 25), {}, false },
        NarrowCase { "twoLinesHigh", QRect(200, 100, 120, 50), { phrase(207, 106, 16, 11, "10") }, false }),
    [](const auto& info) { return std::string(info.param.name); });

struct CaptionCase {
    const char* name;
    QList<TextBox> phrases;
    std::optional<QString> caption;
};

class FieldCaptionTest : public ::testing::TestWithParam<CaptionCase> { };

// The field (200, 100, 200, 30); the phrase "Left" lies inside another control.
TEST_P(FieldCaptionTest, IsTheCaptionBesideElseAboveTheField)
{
    // Stands for the check that a phrase lies inside another control; here it singles out the
    // phrase "Left".
    const auto insideControl = [](const TextBox& p) { return p.text == QStringLiteral("Left"); };
    const std::optional<TextBox> caption
        = fieldCaption(QRect(200, 100, 200, 30), GetParam().phrases, imageSize, insideControl);
    // Compares only the found caption's text, or none.
    EXPECT_EQ(caption ? std::optional(caption->text) : std::nullopt, GetParam().caption);
}

// A caption beside the field is on its row and ends left of x 200. "Name" ends 20 pixels short,
// nearer than "Group" at 130 short. "String to Find" ends at y 84, 16 above the field, while
// "Title" ends 56 above, too far.
INSTANTIATE_TEST_SUITE_P(Phrases, FieldCaptionTest,
    ::testing::Values(CaptionCase { "beside", { phrase(120, 108, 60, 14, "Name") }, QStringLiteral("Name") },
        CaptionCase { "nearestBesideWins", { phrase(20, 108, 50, 14, "Group"), phrase(120, 108, 60, 14, "Name") },
            QStringLiteral("Name") },
        CaptionCase {
            "aboveWhenNoneBeside", { phrase(200, 70, 100, 14, "String to Find") }, QStringLiteral("String to Find") },
        CaptionCase { "besideBeatsAbove", { phrase(200, 70, 100, 14, "Options"), phrase(120, 108, 60, 14, "Name") },
            QStringLiteral("Name") },
        CaptionCase { "tooFarAbove", { phrase(200, 30, 100, 14, "Title") }, std::nullopt },
        CaptionCase { "tooFarBeside", { phrase(0, 108, 10, 14, "A") }, std::nullopt },
        CaptionCase { "otherRowBeside", { phrase(120, 150, 60, 14, "Email") }, std::nullopt },
        CaptionCase { "insideAnotherControl", { phrase(120, 108, 40, 14, "Left") }, std::nullopt },
        CaptionCase { "typedTextIsNoCaption", { phrase(206, 108, 40, 14, "Mara") }, std::nullopt },
        CaptionCase { "noiseIsNoCaption", { phrase(170, 108, 8, 8, "") }, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

class MarkCaptionTest : public ::testing::TestWithParam<CaptionCase> { };

// The check box (500, 100, 13, 13) of a form, its caption in a column on the left.
TEST_P(MarkCaptionTest, IsTheNearestCaptionOnTheLeftEndingInAColon)
{
    const std::optional<TextBox> found = captionBeforeMark(QRect(500, 100, 13, 13), GetParam().phrases, imageSize);
    EXPECT_EQ(found ? std::optional(found->text) : std::nullopt, GetParam().caption);
}

// Only the phrase nearest the mark on its left counts, so a nearer plain phrase hides a colon
// caption farther off.
INSTANTIATE_TEST_SUITE_P(Phrases, MarkCaptionTest,
    ::testing::Values(
        CaptionCase { "colonCaptionFarLeft", { caption(20, 100, 80, 14, "Open URL") }, QStringLiteral("Open URL") },
        CaptionCase { "nearestCaptionWins", { caption(20, 100, 80, 14, "Behavior"), caption(300, 100, 60, 14, "Zoom") },
            QStringLiteral("Zoom") },
        CaptionCase { "plainTextNamesNothing", { phrase(20, 100, 80, 14, "Dark mode") }, std::nullopt },
        CaptionCase { "nearerPlainTextHidesTheCaption",
            { caption(20, 100, 80, 14, "Open URL"), phrase(300, 100, 60, 14, "Default") }, std::nullopt },
        CaptionCase { "otherRowNamesNothing", { caption(20, 130, 80, 14, "Auto-refresh") }, std::nullopt },
        CaptionCase { "captionOnTheRightIsNotThisOnes", { caption(520, 100, 60, 14, "Show") }, std::nullopt },
        CaptionCase { "noiseIsNoCaption", { phrase(470, 100, 8, 8, "") }, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionAreaBeside, IsTheRowOfTheFaceAndTheReachOnItsLeft)
{
    const QRect image(0, 0, 1000, 200);
    // The area keeps the face's right side and reaches 120 pixels further left and 10 above and
    // below: x 280 to 599, y 90 to 129.
    EXPECT_EQ(captionAreaBeside(QRect(400, 100, 200, 20), image), QRect(280, 90, 320, 40));
    // Clipped to the image.
    EXPECT_EQ(captionAreaBeside(QRect(50, 0, 200, 20), image), QRect(0, 0, 250, 30));
}

} // namespace
} // namespace zova::vision

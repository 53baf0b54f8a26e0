#include "engine/vision/Steppers.h"

#include "engine/vision/ControlFrames.h"
#include "engine/vision/FieldLabel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

// A field 421 x 32 at (198, 263) on a window 640 x 320, framed, showing "50"
// on its left; what it shows at its right end varies.
enum class End {
    // "−" and "+" in cells 34 wide parted from the text and each other by lines.
    SteppersParted,
    // The same, their lines too faint to tell (a dark theme's).
    SteppersFaint,
    // One arrow in a cell parted by a line, as a combo box's.
    ArrowCell,
    // One arrow glyph, as a combo box's.
    ArrowGlyph,
    // Keys of a row sharing their frame lines, as a calculator's, with no field.
    Keys,
};

struct Fixture {
    QImage image { 640, 320, QImage::Format_RGB32 };
    QRect field { 198, 263, 421, 32 };
};

Fixture draw(End end, bool dark)
{
    Fixture f;
    const QColor window = dark ? QColor(36, 36, 36) : QColor(246, 245, 244);
    const QColor face = dark ? QColor(45, 45, 45) : Qt::white;
    const QColor frame = dark ? QColor(12, 12, 12) : QColor(205, 199, 194);
    const QColor ink = dark ? QColor(219, 219, 217) : QColor(46, 52, 54);
    const QColor divider = end == End::SteppersFaint ? face.darker(112) : frame;
    f.image.fill(window);
    QPainter p(&f.image);
    const QRect outer = f.field.adjusted(-1, -1, 1, 1);
    p.fillRect(f.field, face);
    p.setPen(frame);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const auto cellLine = [&](int x) {
        p.setPen(divider);
        p.drawLine(x, f.field.top(), x, f.field.bottom());
    };
    const int mid = f.field.center().y();
    p.setPen(ink);
    if (end == End::Keys) {
        for (int x = f.field.left() + 34; x < f.field.right(); x += 35)
            cellLine(x);
        p.end();
        return f;
    }
    p.drawText(QRect(f.field.left() + 8, f.field.top(), 40, f.field.height()), Qt::AlignVCenter, QStringLiteral("50"));
    const auto minus = [&](int centre) { p.fillRect(QRect(centre - 7, mid - 1, 14, 2), ink); };
    const auto plus = [&](int centre) {
        p.fillRect(QRect(centre - 7, mid - 1, 14, 2), ink);
        p.fillRect(QRect(centre - 1, mid - 7, 2, 14), ink);
    };
    const auto arrow = [&](int centre) {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({ QPoint(centre - 5, mid - 2), QPoint(centre + 5, mid - 2), QPoint(centre, mid + 3) }));
    };
    switch (end) {
    case End::SteppersParted:
    case End::SteppersFaint:
        cellLine(f.field.right() - 69);
        cellLine(f.field.right() - 34);
        minus(f.field.right() - 51);
        plus(f.field.right() - 16);
        break;
    case End::ArrowCell:
        cellLine(f.field.right() - 34);
        arrow(f.field.right() - 16);
        break;
    case End::ArrowGlyph: arrow(f.field.right() - 16); break;
    case End::Keys: break;
    }
    p.end();
    return f;
}

struct StepperCase {
    const char* name;
    End end;
    bool dark;
    // Pixels left of the field's right side.
    int fromRight;
    bool stepper;
};

class StepperTest : public ::testing::TestWithParam<StepperCase> { };

TEST_P(StepperTest, TellsASpinFieldsSteppersFromOtherControls)
{
    const StepperCase& c = GetParam();
    const Fixture f = draw(c.end, c.dark);
    const QPoint click(f.field.right() - c.fromRight, f.field.center().y() + 4);
    // The face of the control clicked, as the label reader finds it.
    const QRect face = frameAround(f.image, click, largestField);
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(onStepper(f.image, face, click), c.stepper);
}

INSTANTIATE_TEST_SUITE_P(Ends, StepperTest,
    ::testing::Values(StepperCase { "partedMinus", End::SteppersParted, false, 51, true },
        StepperCase { "partedPlus", End::SteppersParted, false, 16, true },
        StepperCase { "partedPlusDark", End::SteppersParted, true, 16, true },
        StepperCase { "faintMinus", End::SteppersFaint, true, 51, true },
        StepperCase { "faintPlus", End::SteppersFaint, true, 16, true },
        StepperCase { "textOfAFaintSpinField", End::SteppersFaint, true, 380, false },
        StepperCase { "textOfAPartedSpinField", End::SteppersParted, false, 380, false },
        StepperCase { "comboArrowCell", End::ArrowCell, false, 16, false },
        StepperCase { "comboArrowGlyph", End::ArrowGlyph, true, 16, false },
        StepperCase { "keyInARow", End::Keys, false, 16, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

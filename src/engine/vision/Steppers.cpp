#include "engine/vision/Steppers.h"

#include "engine/vision/ControlFrames.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zova::vision {

namespace {

// A stepper is no wider than this many times its height.
constexpr double stepperShape = 1.5;
// A field is at least this many times as wide as it is high.
constexpr double fieldShape = 3.0;

bool isCell(const QRect& face) { return face.width() <= stepperShape * face.height(); }

bool isStepperCell(const QImage& image, const QRect& face)
{
    if (!isCell(face))
        return false;
    // Cells in a run with the face: its twin lies on one side of it.
    int cells = 1;
    const QRect right = adjoiningFrame(image, face, 1);
    if (!right.isNull() && isCell(right))
        ++cells;
    QRect left = adjoiningFrame(image, face, -1);
    if (!left.isNull() && isCell(left)) {
        ++cells;
        left = adjoiningFrame(image, left, -1);
    }
    return cells == 2 && !left.isNull() && left.width() >= fieldShape * left.height();
}

// Runs of columns of `face` holding ink: pixels that differ strongly from the
// face's level, a rim along its frame left out.
std::vector<std::pair<int, int>> inkRuns(const QImage& image, const QRect& face)
{
    constexpr int contrast = 32;
    constexpr int rim = 3;
    const QRect inside = face.adjusted(rim, rim, -rim, -rim).intersected(image.rect());
    std::vector<std::pair<int, int>> runs;
    if (inside.isEmpty())
        return runs;
    const QImage grey = image.copy(inside).convertToFormat(QImage::Format_Grayscale8);
    const int level = backgroundLevel(grey);
    for (int x = 0; x < grey.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < grey.height() && !ink; ++y)
            ink = std::abs(int(grey.constScanLine(y)[x]) - level) > contrast;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == inside.left() + x - 1)
            runs.back().second = inside.left() + x;
        else
            runs.push_back({ inside.left() + x, inside.left() + x });
    }
    return runs;
}

bool onFaintSteppers(const QImage& image, const QRect& face, QPoint click)
{
    if (face.width() < fieldShape * face.height())
        return false;
    const std::vector<std::pair<int, int>> runs = inkRuns(image, face);
    if (runs.size() < 2)
        return false;
    const double height = face.height();
    const auto& [firstLeft, firstRight] = runs[runs.size() - 2];
    const auto& [lastLeft, lastRight] = runs.back();
    const double first = (firstLeft + firstRight) / 2.0, last = (lastLeft + lastRight) / 2.0;
    // Two glyphs no wider than a stepper's inside, a stepper's width apart, the
    // last one in the field's last stepper.
    const bool glyphs = firstRight - firstLeft < 0.75 * height && lastRight - lastLeft < 0.75 * height;
    const bool paired = last - first >= 0.6 * height && last - first <= 1.6 * height;
    const bool atEnd = face.right() - last <= 1.0 * height;
    // The field's text, if any, ends well before the first stepper.
    const bool apart = runs.size() == 2 || firstLeft - runs[runs.size() - 3].second >= 0.6 * height;
    return glyphs && paired && atEnd && apart && click.x() >= first - 0.6 * height;
}

} // namespace

bool onStepper(const QImage& image, const QRect& face, QPoint click)
{
    if (face.isEmpty() || !face.contains(click))
        return false;
    return isStepperCell(image, face) || onFaintSteppers(image, face, click);
}

} // namespace zova::vision

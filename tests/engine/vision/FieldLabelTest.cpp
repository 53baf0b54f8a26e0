#include "engine/vision/FieldLabel.h"

#include "engine/vision/WordReader.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

struct AboveCase {
    const char* name;
    QColor face;
    std::optional<QString> label;
};

class TextAboveAFieldTest : public ::testing::TestWithParam<AboveCase> { };

// A framed face (200 x 30) with text just above it on a light grey window: the
// caption of a field whose face stands out from the window, yet a row above a
// row when the face has the window's own colour, as a menu's rows do.
TEST_P(TextAboveAFieldTest, IsACaptionOnlyAboveAFaceOfItsOwnShade)
{
    const QColor window(239, 239, 239);
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(window);
    const QRect face(20, 60, 200, 30);
    QPainter p(&image);
    p.fillRect(face, GetParam().face);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(face.adjusted(-1, -1, 0, 0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(22, 46, QStringLiteral("Device name"));
    p.end();
    const WordReader reader(nullptr);
    EXPECT_EQ(fieldLabel(reader, image, face, true, {}), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Faces, TextAboveAFieldTest,
    ::testing::Values(AboveCase { "whiteEntry", QColor(255, 255, 255),
                          QStringLiteral("Click ") + QChar(0x2018) + QStringLiteral("Device name") + QChar(0x2019) },
        AboveCase { "rowOfTheWindowsShade", QColor(239, 239, 239), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

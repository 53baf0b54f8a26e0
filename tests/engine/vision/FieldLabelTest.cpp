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

struct CellCase {
    const char* name;
    // Whether a second cell of text shares the field's right side.
    bool rowOfCells;
    std::optional<QString> label;
};

class TextAboveACellTest : public ::testing::TestWithParam<CellCase> { };

// A framed face (100 x 22) of its own shade showing "Size" on its left, with
// text just above it: a field's caption, unless the face is a cell of a row
// of text cells sharing their sides, as a list's column headers are.
TEST_P(TextAboveACellTest, IsNoCaptionOfACellInARow)
{
    QImage image(320, 100, QImage::Format_RGB32);
    image.fill(QColor(239, 239, 239));
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < (GetParam().rowOfCells ? 2 : 1); ++i) {
        const QRect cell(20 + 100 * i, 50, 101, 24);
        p.fillRect(cell, Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    p.setPen(QColor(30, 30, 30));
    p.drawText(24, 40, QStringLiteral("docs"));
    p.drawText(24, 67, QStringLiteral("Size"));
    p.end();
    const QRect face(21, 51, 99, 22);
    const QList<TextBox> inside
        = { { QRectF(24.0 / 320, 57.0 / 100, 26.0 / 320, 10.0 / 100), QStringLiteral("Size") } };
    const WordReader reader(nullptr);
    EXPECT_EQ(fieldLabel(reader, image, face, true, inside), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Faces, TextAboveACellTest,
    ::testing::Values(CellCase { "loneField", false,
                          QStringLiteral("Click ") + QChar(0x2018) + QStringLiteral("docs") + QChar(0x2019) },
        CellCase { "cellOfARow", true, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

struct RowCase {
    const char* name;
    QPoint at;
    const char* text;
    std::optional<QString> label;
};

class PlainRowTest : public ::testing::TestWithParam<RowCase> { };

// A plain face (180 x 22, no frame) with text set on its left, as a
// highlighted row shows: only a caption beside it that ends in a colon names
// it, never plain text beside it nor any text above it.
TEST_P(PlainRowTest, TakesOnlyACaptionBesideItEndingInAColon)
{
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(QColor(239, 239, 239));
    const QRect face(90, 60, 180, 22);
    QPainter p(&image);
    p.fillRect(face, QColor(255, 255, 255));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(94, 76, QStringLiteral("mara"));
    p.drawText(GetParam().at, QString::fromUtf8(GetParam().text));
    p.end();
    const QList<TextBox> inside
        = { { QRectF(94.0 / 300, 66.0 / 120, 32.0 / 300, 12.0 / 120), QStringLiteral("mara") } };
    const WordReader reader(nullptr);
    EXPECT_EQ(fieldLabel(reader, image, face, false, inside), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlainRowTest,
    ::testing::Values(RowCase { "captionEndingInAColonBeside", QPoint(20, 76),
                          "Name:", QStringLiteral("Click ") + QChar(0x2018) + QStringLiteral("Name") + QChar(0x2019) },
        RowCase { "plainTextBeside", QPoint(20, 76), "Name", std::nullopt },
        RowCase { "captionAbove", QPoint(92, 50), "Name:", std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova::vision

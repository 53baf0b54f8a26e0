#include "engine/vision/WholeLineReading.h"

#include "engine/vision/PhraseReader.h"
#include "engine/vision/WordReader.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace zova::vision {
namespace {

// A caption on the window, a field of typed text on its right, and the area
// its caption was read in, which cuts the caption on its left.
struct CaptionBesideField {
    QImage image { 480, 60, QImage::Format_RGB32 };
    QRect field { 250, 16, 200, 26 };
    QRect area { 150, 10, 300, 40 };

    explicit CaptionBesideField(const QString& caption)
    {
        image.fill(QColor(239, 239, 239));
        QPainter p(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(QColor(30, 30, 30));
        p.drawText(
            QRect(10, field.top(), field.left() - 14, field.height()), Qt::AlignVCenter | Qt::AlignRight, caption);
        p.fillRect(field, Qt::white);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(field.adjusted(-1, -1, 0, 0));
        p.setPen(QColor(30, 30, 30));
        p.drawText(field.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("#ffff00"));
    }

    // The caption's phrase as the area shows it, read again whole no farther
    // than `within`, and the band read.
    std::pair<std::optional<TextBox>, QRect> readWhole(const QRect& within) const
    {
        const WordReader reader(nullptr);
        Contrast contrast = Contrast::Global;
        std::optional<QList<TextBox>> lines = readPhrases(reader, image, area, contrast);
        if (!lines)
            return {};
        const auto cut = std::find_if(lines->begin(), lines->end(),
            [&](const TextBox& l) { return l.box.right() * image.width() < field.left(); });
        if (cut == lines->end())
            return {};
        const QRectF box = cut->box;
        const QRect band = readWholeLine(reader, image, area, box, *lines, contrast, nullptr, within);
        const auto whole = std::find_if(
            lines->begin(), lines->end(), [&](const TextBox& l) { return l.box.center().x() < box.right(); });
        return { whole == lines->end() ? std::nullopt : std::optional(*whole), band };
    }
};

struct BoundCase {
    const char* name;
    const char* caption;
};

class WholeLineBoundTest : public ::testing::TestWithParam<BoundCase> { };

// Read whole no farther than the field's side, the caption comes back whole
// and the band leaves the field unread, though the caption ends by that side,
// which then cuts it as a side the band could widen past would.
TEST_P(WholeLineBoundTest, ReadsTheLineWholeWithinItsBound)
{
    const CaptionBesideField f { QString::fromUtf8(GetParam().caption) };
    const QRect leftOfField(0, 0, f.field.left() - 1, f.image.height());
    const auto [caption, band] = f.readWhole(leftOfField);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text.toStdString(), GetParam().caption);
    EXPECT_FALSE(band.isNull());
    EXPECT_LT(band.right(), f.field.left());
}

INSTANTIATE_TEST_SUITE_P(Captions, WholeLineBoundTest,
    ::testing::Values(
        BoundCase { "longCaption", "Default writing system" }, BoundCase { "shortCaption", "Annotation color" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WholeLineReading, WidensAcrossTheImageWithoutABound)
{
    const CaptionBesideField f { QStringLiteral("Default writing system") };
    const auto [caption, band] = f.readWhole({});
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, QStringLiteral("Default writing system"));
    EXPECT_GE(band.right(), f.field.right());
}

} // namespace
} // namespace zova::vision

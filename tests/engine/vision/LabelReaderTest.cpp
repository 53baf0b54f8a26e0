#include "engine/vision/LabelReader.h"

#include "engine/vision/LabelText.h"
#include "engine/vision/ScreenImages.h"
#include "platform/CountingClock.h"
#include "platform/ocr/RecognitionPool.h"

#include <gtest/gtest.h>

namespace zova::vision {
namespace {

using test::CountingClock;

// A dialog: a long option the area around a click cuts, so its line is read
// whole; an empty field named by the caption beside it; a button.
QImage dialog()
{
    QImage image = test::imageWithTexts({ 480, 200 }, 13,
        { { { 20, 40 }, QStringLiteral("Show hidden files and folders") }, { { 20, 100 }, QStringLiteral("Name:") } });
    QPainter p(&image);
    p.setPen(QColor(150, 150, 150));
    p.fillRect(QRect(80, 84, 200, 26), Qt::white);
    p.drawRect(QRect(80, 84, 200, 26).adjusted(0, 0, -1, -1));
    p.drawRect(QRect(360, 150, 90, 30));
    p.setPen(QColor(20, 20, 20));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    p.drawText(QRect(360, 150, 90, 30), Qt::AlignCenter, QStringLiteral("Apply"));
    return image;
}

// Wherever in its reading the deadline passes, a click gets its label or none,
// never what the readings done by then would name.
TEST(LabelReader, GivesNoLabelOnceItsDeadlinePassesNeverAnotherOne)
{
    const QImage image = dialog();
    const QList<QPair<QPointF, QString>> clicks = {
        { { 30, 36 }, QStringLiteral("Show hidden files and folders") },
        { { 200, 97 }, QStringLiteral("Name") },
        { { 420, 165 }, QStringLiteral("Apply") },
    };
    for (const auto& [click, text] : clicks) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QString> label = formatLabel(text);
        ASSERT_EQ(LabelReader(nullptr).read(click, image), label);
        // Never passing: the label, and the number of looks a whole reading takes.
        ASSERT_EQ(LabelReader(nullptr, CountingClock::passingAfter(1 << 20)).read(click, image), label);
        const int looks = CountingClock::looks;
        ASSERT_GT(looks, 1);
        for (int at = 0; at < looks; at += std::max(1, looks / 16)) {
            const std::optional<QString> cut = LabelReader(nullptr, CountingClock::passingAfter(at)).read(click, image);
            EXPECT_TRUE(!cut || cut == label)
                << "passing after " << at << " of " << looks << " looks: " << cut.value_or(QString()).toStdString();
            if (at == 0) {
                EXPECT_EQ(cut, std::nullopt);
            }
        }
    }
}

// A reading that shares its work with the pool gives up there too, and no side
// waits for the other.
TEST(LabelReader, GivesNoLabelOnThePoolPastItsDeadline)
{
    ocr::RecognitionPool pool;
    const QImage image = dialog();
    EXPECT_EQ(
        LabelReader(&pool, ocr::Deadline::in(std::chrono::milliseconds(0))).read({ 30, 36 }, image), std::nullopt);
    EXPECT_EQ(LabelReader(&pool, CountingClock::passingAfter(3)).read({ 30, 36 }, image), std::nullopt);
    EXPECT_EQ(LabelReader(&pool, ocr::Deadline::in(std::chrono::minutes(5))).read({ 30, 36 }, image),
        formatLabel(QStringLiteral("Show hidden files and folders")));
}

} // namespace
} // namespace zova::vision

/*
 * Tests the labelled-click sets and the visible-area handling built on them. The first test loads
 * every checked-in set and checks that each click lands inside the area its window shows.
 * Parameterised cases write a tiny set into a temporary folder to check load's messages exactly,
 * and a hand-built desk of three stacked windows checks how visibleArea subtracts the windows
 * above the clicked one. The last tests use a screen where a button caption sits beside another
 * window's blank face, to check that recognizeStepLabel limited to a region, and
 * showOnlyVisibleArea, keep that caption out.
 */
#include "engine/LabelSet.h"
#include "engine/NeighbourCaption.h"
#include "engine/VisibleArea.h"
#include "engine/VisionService.h"
#include "engine/vision/LabelText.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zova {
namespace {

TEST(LabelSets, EverySetLoadsAndEveryClickLandsWhereItsWindowShows)
{
    for (const char* folder : { ZOVA_LABEL_SET_DIR, ZOVA_SECOND_LABEL_SET_DIR, ZOVA_THIRD_LABEL_SET_DIR,
             ZOVA_FOURTH_LABEL_SET_DIR, ZOVA_HELDOUT_LABEL_SET_DIR }) {
        SCOPED_TRACE(folder);
        const labelset::Set set = labelset::load(QString::fromUtf8(folder));
        ASSERT_TRUE(set.error.isEmpty()) << set.error.toStdString();
        for (const labelset::Click& click : set.clicks) {
            const QImage& image = set.images.value(click.image);
            // Images of 1920 × 1080 are treated as screen captures and must list their windows;
            // other sizes count as window captures and are shown whole.
            if (image.size() == QSize(1920, 1080)) {
                EXPECT_TRUE(set.windows.contains(click.image))
                    << "screen capture without windows: " << click.image.toStdString();
            }
            // A click outside its visible area would land on a window covering the clicked one, or
            // outside its window.
            EXPECT_TRUE(set.visibleArea(click).contains(click.point.toPoint()))
                << click.image.toStdString() << " " << click.point.x() << "," << click.point.y();
        }
    }
    const labelset::Set heldOut = labelset::load(QStringLiteral(ZOVA_HELDOUT_LABEL_SET_DIR));
    // The held-out set needs at least 100 clicks, 20 of them with no label, and windows for at
    // least 4 images, since windows is keyed by image.
    EXPECT_GE(heldOut.clicks.size(), 100);
    const qsizetype noLabel = std::count_if(
        heldOut.clicks.begin(), heldOut.clicks.end(), [](const labelset::Click& c) { return c.text.isEmpty(); });
    EXPECT_GE(noLabel, 20) << "clicks whose right answer is no label";
    EXPECT_GE(heldOut.windows.size(), 4) << "screen captures";
}

// Writes a set into a folder of its own: one 200 × 100 image and the given files.
QString writeSet(const QTemporaryDir& dir, const QByteArray& clicks, const QByteArray& windows = {})
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image is saved as shot.png, so a click naming any other image fails with "cannot read".
    image.save(dir.filePath(QStringLiteral("shot.png")));
    test::writeFile(dir.filePath(QStringLiteral("clicks.tsv")), clicks);
    // An empty windows argument leaves windows.tsv absent, which load accepts as having no
    // windows.
    if (!windows.isEmpty())
        test::writeFile(dir.filePath(QStringLiteral("windows.tsv")), windows);
    return dir.path();
}

struct FileCase {
    const char* name;
    QByteArray clicks;
    QByteArray windows;
    QString error; // empty: loads
};

class LabelSetFileTest : public ::testing::TestWithParam<FileCase> { };

TEST_P(LabelSetFileTest, ReadsWhatIsWellFormedAndSaysWhatIsNot)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const labelset::Set set = labelset::load(writeSet(dir, c.clicks, c.windows));
    EXPECT_EQ(set.error.toStdString(), c.error.toStdString());
}

// Each expected error must equal load's message exactly, and an empty one means the set loads. In
// pointOutsideTheImage, x = 200 is one past the 200-pixel width. In windowWithoutArea, the width
// is 0. windowWithoutDecoration gives 4 numbers where 8 are needed.
INSTANTIATE_TEST_SUITE_P(Files, LabelSetFileTest,
    ::testing::Values(
        FileCase { "textAndNoLabel", "# a comment\nshot.png\t10\t20\tSave\nshot.png\t30\t40\t\n", {}, {} },
        FileCase { "missingTruthColumn", "shot.png\t10\t20\n", {}, QStringLiteral("bad line 1 in clicks.tsv") },
        FileCase { "pointNotANumber", "shot.png\tten\t20\tSave\n", {}, QStringLiteral("bad line 1 in clicks.tsv") },
        FileCase { "pointOutsideTheImage", "shot.png\t200\t20\tSave\n", {},
            QStringLiteral("line 1 of clicks.tsv lies outside its image") },
        FileCase { "missingImage", "other.png\t10\t20\tSave\n", {}, QStringLiteral("cannot read other.png") },
        FileCase { "windows", "shot.png\t10\t20\tSave\n", "shot.png\t0\t0\t50\t50\t1\t1\t20\t5\n", {} },
        FileCase { "windowWithoutArea", "shot.png\t10\t20\tSave\n", "shot.png\t0\t0\t0\t50\t0\t0\t0\t0\n",
            QStringLiteral("bad line 1 in windows.tsv") },
        FileCase { "windowWithoutDecoration", "shot.png\t10\t20\tSave\n", "shot.png\t0\t0\t50\t50\n",
            QStringLiteral("bad line 1 in windows.tsv") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelSets, AnEmptyTruthMeansNoLabel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const labelset::Set set = labelset::load(writeSet(dir, "shot.png\t30\t40\t\n"));
    ASSERT_EQ(set.clicks.size(), 1);
    // An empty truth formats to nullopt, the same no-label answer the recognizer gives.
    EXPECT_EQ(vision::formatLabel(set.clicks[0].text), std::nullopt);
}

struct AreaCase {
    const char* name;
    QPoint click;
    QRegion area;
};

class VisibleAreaTest : public ::testing::TestWithParam<AreaCase> { };

// Three windows on a 200 × 100 screen, topmost first: a dialog over an editor
// over a browser, each but the browser with a title bar of 10 and borders of 1.
labelset::Set desk()
{
    labelset::Set set;
    set.images.insert(QStringLiteral("desk.png"), QImage(200, 100, QImage::Format_RGB32));
    // The dialog's outer rect is (99, 30, 62, 51): its client grows by 1 on the left and right, 10
    // above and 1 below. The editor's outer rect is (39, 10, 102, 61).
    set.windows.insert(QStringLiteral("desk.png"),
        { { QRect(100, 40, 60, 40), QMargins(1, 10, 1, 1) }, { QRect(40, 20, 100, 50), QMargins(1, 10, 1, 1) },
            { QRect(0, 0, 80, 100), QMargins() } });
    return set;
}

TEST_P(VisibleAreaTest, IsTheClickedWindowLessWhatLiesAboveIt)
{
    const AreaCase& c = GetParam();
    const labelset::Set set = desk();
    EXPECT_EQ(set.visibleArea({ QStringLiteral("desk.png"), c.click, {} }), c.area);
}

// A click at (50, 30) is in the editor's client, which loses the dialog's outer rect. A click at
// (190, 10) is in no client, so the area is the whole image less every outer rect.
INSTANTIATE_TEST_SUITE_P(Clicks, VisibleAreaTest,
    ::testing::Values(AreaCase { "topmost", { 120, 60 }, QRegion(100, 40, 60, 40) },
        AreaCase { "coveredWithItsTitleBar", { 50, 30 }, QRegion(40, 20, 100, 50) - QRegion(99, 30, 62, 51) },
        AreaCase { "bottom", { 10, 10 }, QRegion(0, 0, 80, 100) - QRegion(39, 10, 102, 61) - QRegion(99, 30, 62, 51) },
        AreaCase { "desktop", { 190, 10 },
            QRegion(0, 0, 200, 100) - QRegion(0, 0, 80, 100) - QRegion(39, 10, 102, 61) - QRegion(99, 30, 62, 51) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelSets, AWindowCaptureShowsWhole)
{
    labelset::Set set;
    set.images.insert(QStringLiteral("window.png"), QImage(300, 200, QImage::Format_RGB32));
    // The image has no windows entry, so the whole image counts as visible.
    EXPECT_EQ(set.visibleArea({ QStringLiteral("window.png"), QPointF(5, 5), {} }), QRegion(0, 0, 300, 200));
}

// Two white windows side by side with no frame between them, the right one's
// blank face right beside the left one's button caption: the screen a click
// on that face sees.
QImage twoWindows()
{
    QImage screen = neighbourCaptionScreen();
    // The right half is painted white, so the two windows meet with no colour edge between them.
    QPainter(&screen).fillRect(QRect(400, 0, 400, 300), Qt::white);
    return screen;
}

TEST(VisibleArea, TextOfAnotherWindowIsNotRead)
{
    const QImage screen = twoWindows();
    const QPointF blank(430, 150);
    const QRegion clicked(400, 0, 400, 300);
    // The whole screen names the neighbour's caption: what the area is for.
    ASSERT_EQ(VisionService().recognizeStepLabel(blank, screen), vision::formatLabel(QStringLiteral("Export")));
    // Limited to the clicked window (400, 0, 400, 300), the caption drawn at x 300 to 390 lies
    // outside, so no label is read.
    EXPECT_EQ(VisionService().recognizeStepLabel(blank, screen, clicked), std::nullopt);
    // Inside the white window the caption is still read.
    EXPECT_EQ(VisionService().recognizeStepLabel({ 345, 150 }, screen, QRegion(0, 0, 400, 300)),
        vision::formatLabel(QStringLiteral("Export")));
}

TEST(VisibleArea, PaintsTheRestInTheColourAroundTheClick)
{
    const QImage screen = twoWindows();
    const QImage shown = showOnlyVisibleArea(screen, QRegion(400, 0, 400, 300), { 430, 150 });
    // The point (345, 150) lies in the caption box; it must take the colour found at the click.
    EXPECT_EQ(shown.pixel(345, 150), screen.pixel(430, 150)) << "the caption is painted over";
    EXPECT_EQ(shown.pixel(10, 10), screen.pixel(430, 150));
    EXPECT_EQ(shown.pixel(600, 150), screen.pixel(600, 150)) << "the visible area is kept";
    const QImage whole = showOnlyVisibleArea(screen, QRegion(screen.rect()), { 430, 150 });
    // When the region covers the whole image, the test expects the same pixel buffer back.
    EXPECT_EQ(whole.constBits(), screen.constBits()) << "nothing to hide: the image itself";
}

} // namespace
} // namespace zova

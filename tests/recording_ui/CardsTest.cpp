/*
 * Checks the window and screen cards of the recording UI against a FakeFeed that answers each
 * preview fetch either by hand or on a later turn of the event loop. Pure text helpers are checked
 * through a parameterised suite and a row table. The fetch tests put a card on screen with
 * setOnScreen(true), answer the recorded request by its ticket with feed.answer, and then read the
 * card's state, badge, background and the colour at the centre of its rendered preview. The
 * cancellation tests rely on FakeFeed refusing to answer a cancelled request or one whose receiver
 * is gone. The last test drives the card with synthetic mouse events.
 */
#include "FakeFeed.h"
#include "support/TestSupport.h"

#include "recording_ui/DisplayCard.h"
#include "recording_ui/WindowCard.h"
#include "style/Shapes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace zova;

namespace {

// One row of the suite; `name` becomes the test's name through the generator lambda below, so it
// must stay a valid gtest name (letters, digits, underscores). An empty `appLine` means no
// application line is expected.
struct TitleCase {
    const char* name;
    std::optional<QString> title;
    std::optional<QString> app;
    QString displayTitle;
    std::optional<QString> appLine;
};

class WindowTitle : public testing::TestWithParam<TitleCase> { };

TEST_P(WindowTitle, TitleAndApplicationLine)
{
    const TitleCase& c = GetParam();
    // The title and application go straight into FakeFeed's window() helper, where std::nullopt
    // leaves the field unset and an empty string sets it empty; the cases show both are treated as
    // "no title".
    const DesktopWindow w = window(1, c.title, c.app);
    EXPECT_EQ(WindowCard::displayTitle(w), c.displayTitle);
    EXPECT_EQ(WindowCard::applicationLine(w), c.appLine);
}

// Going by the rows, the application line appears only beside a non-empty title, and with neither
// a title nor an application name the card falls back to "Untitled".
INSTANTIATE_TEST_SUITE_P(Cards, WindowTitle,
    testing::Values(
        TitleCase { "TitleAndApp", QStringLiteral("Inbox"), QStringLiteral("Mail"), "Inbox", QStringLiteral("Mail") },
        TitleCase { "EmptyTitleUsesApp", QString(""), QStringLiteral("Notes"), "Notes", std::nullopt },
        TitleCase { "NoTitleUsesApp", std::nullopt, QStringLiteral("Notes"), "Notes", std::nullopt },
        TitleCase { "NoTitleNoApp", std::nullopt, std::nullopt, "Untitled", std::nullopt },
        TitleCase { "EmptyTitleEmptyApp", QString(""), QString(""), "Untitled", std::nullopt },
        TitleCase { "TitleWithoutApp", QStringLiteral("Report"), std::nullopt, "Report", std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayCard, NamesAndSizeLine)
{
    struct Row {
        DesktopScreen display;
        QString name;
        QString size;
    };
    // The sign between the numbers is U+00D7, the multiplication sign, not the letter x. A primary
    // screen is named "Main Display", and any other by its size.
    const Row rows[] = {
        { display(1, 1920, 1080, true), "Main Display", "1920 \u00d7 1080" },
        { display(2, 2560, 1440, false), "Display (2560 \u00d7 1440)", "2560 \u00d7 1440" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DisplayCard::displayName(row.display), row.name);
        EXPECT_EQ(DisplayCard::sizeLine(row.display), row.size);
    }
}

// A card shown in a top-level of its own, as the grid would place it.
struct CardHost {
    // Gives the card the width a grid column would, at the height it asks for that width, and
    // shows it, so grab() and previewRect() work on real geometry.
    explicit CardHost(TargetCard* card)
        : card(card)
    {
        card->resize(237, card->heightForWidth(237));
        card->show();
    }
    // The host owns the card; the cancellation test relies on this delete happening when the host
    // leaves its scope.
    ~CardHost() { delete card; }
    TargetCard* card;
};

QImage filled(QSize size, QColor colour)
{
    // Solid ARGB32 images, so pixel colours read back from a grab can be compared exactly.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The feed is answered by hand: each state follows from what the fetch returns,
// never from how fast it does.
TEST(WindowCard, FetchStatesAndWhatThePreviewShows)
{
    // Each row gives the feed's answer (thumbnail, icon, application) and what the card should
    // show afterwards; an empty `badge` means no badge is expected.
    const struct {
        const char* name;
        std::optional<QString> app;
        bool minimised;
        std::optional<QImage> thumbnail;
        std::optional<QImage> icon;
        WindowCard::State state;
        bool iconShown;
        QString badge;
    } rows[] = {
        { "a thumbnail", QStringLiteral("Mail"), false, filled({ 240, 150 }, Qt::green), std::nullopt,
            WindowCard::State::Shown, false, {} },
        { "no thumbnail: the application's icon", QStringLiteral("Mail"), false, std::nullopt,
            filled({ 48, 48 }, Qt::blue), WindowCard::State::Unavailable, true, "On another workspace" },
        { "no thumbnail, no icon: the window symbol", QStringLiteral("Mail"), false, std::nullopt, std::nullopt,
            WindowCard::State::Unavailable, false, "On another workspace" },
        { "no application: no icon is asked for", std::nullopt, false, std::nullopt, filled({ 48, 48 }, Qt::blue),
            WindowCard::State::Unavailable, false, "On another workspace" },
        { "minimised", QStringLiteral("Mail"), true, std::nullopt, filled({ 48, 48 }, Qt::blue),
            WindowCard::State::Unavailable, true, "Minimised" },
    };
    for (const auto& row : rows) {
        FakeFeed feed;
        feed.autoAnswer = false;
        // Captured by value, so the thumbnailer holds its own copy of the row's image.
        const std::optional<QImage> thumbnail = row.thumbnail;
        feed.thumbnailer = [thumbnail](const DesktopWindow&) { return thumbnail; };
        DesktopWindow w = window(7, QStringLiteral("Inbox"), row.app);
        // A minimised window is also marked off screen; the rows expect "Minimised" as the badge
        // then, and "On another workspace" otherwise.
        w.isMinimized = row.minimised;
        w.isOnScreen = !row.minimised;
        // The icon is keyed by window id 7, the id the card's window is built with; FakeFeed hands
        // it out only when there is no thumbnail and the window has an application.
        if (row.icon)
            feed.icons.insert(7, *row.icon);
        auto* card = new WindowCard(w, &feed);
        CardHost host(card);
        // The card starts in Fetching although no request exists yet.
        EXPECT_EQ(card->state(), WindowCard::State::Fetching) << row.name;
        EXPECT_TRUE(feed.previewRequests.isEmpty()) << row.name << ": nothing is fetched before the card is on screen";

        card->setOnScreen(true);
        ASSERT_EQ(feed.previewRequests.size(), 1) << row.name;
        // The request asks for previews at most 240 on a side, with icons of the card's own
        // iconSide.
        EXPECT_EQ(feed.previewRequests[0].maxDimension, 240) << row.name;
        EXPECT_EQ(feed.previewRequests[0].iconSize, WindowCard::iconSide) << row.name;
        EXPECT_EQ(card->state(), WindowCard::State::Fetching) << row.name << ": the answer comes later";
        EXPECT_FALSE(card->showsAnotherWorkspaceBadge()) << row.name;

        // Ticket 1 is the first request the feed recorded; answer returns true only if the handler
        // actually ran.
        ASSERT_TRUE(feed.answer(1)) << row.name;
        EXPECT_TRUE(card->didFinishThumbnailFetch()) << row.name;
        EXPECT_EQ(card->state(), row.state) << row.name;
        EXPECT_EQ(card->appIcon().has_value(), row.iconShown) << row.name;
        EXPECT_EQ(card->showsAnotherWorkspaceBadge(), !row.badge.isEmpty()) << row.name;
        if (!row.badge.isEmpty()) {
            EXPECT_EQ(card->unavailableBadgeText(), row.badge) << row.name;
        }
        // With a thumbnail the ground is the control background at alpha 0.5, otherwise the window
        // background at 0.55.
        EXPECT_EQ(card->previewBackground(),
            row.thumbnail ? Shapes::withAlpha(Shapes::controlBackground(), 0.5)
                          : Shapes::withAlpha(Shapes::windowBackground(), 0.55))
            << row.name;

        // The preview's centre: the thumbnail, the icon, or the symbol's ground.
        const QColor centre = card->grab().toImage().pixelColor(card->previewRect().center().toPoint());
        // An invalid QColor marks the symbol case, where only "not the icon's blue" is checked,
        // since the symbol's ground colour is not fixed here.
        const QColor expected = row.thumbnail ? QColor(Qt::green) : row.iconShown ? QColor(Qt::blue) : QColor();
        if (expected.isValid()) {
            EXPECT_EQ(centre, expected) << row.name;
        } else {
            EXPECT_NE(centre, QColor(Qt::blue)) << row.name;
        }
    }
}

// autoAnswer stays on here, so the answer arrives on a later turn of the event loop and waitUntil
// spins it until the fetch finishes. A 256×128 icon drawn 56 wide keeps its 2:1 aspect at 28 high;
// centred, pixels 27 to either side and 13 above and below are blue, while those 30 and 15 away
// are not.
TEST(WindowCard, TheIconFitsItsFrame)
{
    FakeFeed feed;
    feed.icons.insert(7, filled({ 256, 128 }, Qt::blue));
    auto* card = new WindowCard(window(7), &feed);
    CardHost host(card);
    card->setOnScreen(true);
    ASSERT_TRUE(test::waitUntil([&] { return card->didFinishThumbnailFetch(); }));
    const QImage picture = card->grab().toImage();
    const QPoint centre = card->previewRect().center().toPoint();
    const auto blue = [&](QPoint p) { return picture.pixelColor(p) == QColor(Qt::blue); };
    EXPECT_TRUE(blue(centre + QPoint(27, 0)) && blue(centre - QPoint(27, 0))) << "56 wide";
    EXPECT_FALSE(blue(centre + QPoint(30, 0)) || blue(centre - QPoint(30, 0)));
    EXPECT_TRUE(blue(centre + QPoint(0, 13)) && blue(centre - QPoint(0, 13))) << "28 high: the aspect is kept";
    EXPECT_FALSE(blue(centre + QPoint(0, 15)) || blue(centre - QPoint(0, 15)));
}

TEST(WindowCard, RefetchedWhenBackOnScreenKeepingWhatItShows)
{
    FakeFeed feed;
    feed.autoAnswer = false;
    bool give = true;
    // Captured by reference, so flipping `give` changes what the second answer returns.
    feed.thumbnailer = [&](const DesktopWindow&) -> std::optional<QImage> {
        return give ? std::optional<QImage>(filled({ 240, 150 }, Qt::green)) : std::nullopt;
    };
    auto* card = new WindowCard(window(3), &feed);
    CardHost host(card);
    card->setOnScreen(true);
    ASSERT_TRUE(feed.answer(1));
    EXPECT_EQ(card->state(), WindowCard::State::Shown);

    give = false;
    card->setOnScreen(false);
    // Going off screen after the answer leaves the first request answered, not cancelled.
    EXPECT_TRUE(feed.previewRequests[0].answered);
    card->setOnScreen(true);
    ASSERT_EQ(feed.previewRequests.size(), 2) << "a new fetch each time it comes on screen";
    // Between the new request and its answer the card still shows Shown, not Fetching.
    EXPECT_EQ(card->state(), WindowCard::State::Shown) << "the old state stays until the new one returns";
    ASSERT_TRUE(feed.answer(2));
    EXPECT_EQ(card->state(), WindowCard::State::Unavailable);
}

TEST(WindowCard, LeavingTheScreenCancelsTheFetchAndALateAnswerIsDropped)
{
    FakeFeed feed;
    feed.autoAnswer = false;
    feed.thumbnailer = [](const DesktopWindow&) { return std::optional<QImage>(filled({ 240, 150 }, Qt::green)); };
    // The card is created outside the block so it can outlive the request bookkeeping check; the
    // host deletes it when the block ends.
    auto* card = new WindowCard(window(4), &feed);
    {
        CardHost host(card);
        card->setOnScreen(true);
        card->setOnScreen(false);
        // Going off screen cancels the open request, so the feed refuses to answer it and the card
        // stays Fetching.
        EXPECT_TRUE(feed.previewRequests[0].cancelled);
        EXPECT_FALSE(feed.answer(1));
        EXPECT_EQ(card->state(), WindowCard::State::Fetching);

        // Back on screen, then gone before the answer: the answer reaches no card.
        card->setOnScreen(true);
        EXPECT_FALSE(feed.previewRequests[1].cancelled);
    }
    // The second request was still open when the host deleted the card, and the card cancelled it
    // on its way out; its QPointer receiver is also null now, so answering fails either way.
    EXPECT_TRUE(feed.previewRequests[1].cancelled) << "a card that goes cancels its fetch";
    EXPECT_FALSE(feed.answer(2));
}

// The screen card's preview: the screen's thumbnail once the fetch returns one,
// else (and while it runs) the screen symbol; fetched only on screen.
TEST(DisplayCard, ThumbnailFetchedOnScreen)
{
    const struct {
        const char* name;
        std::optional<QImage> thumbnail;
    } rows[] = {
        { "a thumbnail", filled({ 240, 135 }, Qt::green) },
        { "the screen cannot be captured", std::nullopt },
    };
    for (const auto& row : rows) {
        FakeFeed feed;
        feed.autoAnswer = false;
        // An init-capture copies the row's optional image into the lambda.
        feed.displayThumbnailer = [thumbnail = row.thumbnail](const DesktopScreen&) { return thumbnail; };
        // The second argument is the start callback, left empty here since no click is made.
        auto* card = new DisplayCard(display(4, 1920, 1080, true), {}, &feed);
        CardHost host(card);
        // Re-grabs on each call, so it reads the preview as it is drawn at that moment.
        const auto centre = [&] { return card->grab().toImage().pixelColor(card->previewRect().center().toPoint()); };
        // Read before any fetch, while the screen symbol shows; a failed capture should leave
        // exactly this colour.
        const QColor symbolGround = centre();
        EXPECT_TRUE(feed.previewRequests.isEmpty()) << row.name;

        card->setOnScreen(true);
        ASSERT_EQ(feed.previewRequests.size(), 1) << row.name;
        // A screen request carries the screen itself, which FakeFeed uses to choose
        // displayThumbnailer over thumbnailer.
        ASSERT_TRUE(feed.previewRequests[0].display.has_value()) << row.name;
        EXPECT_EQ(feed.previewRequests[0].display->displayID, 4u) << row.name;
        EXPECT_EQ(feed.previewRequests[0].maxDimension, 240) << row.name;
        EXPECT_FALSE(card->didFinishThumbnailFetch()) << row.name;

        ASSERT_TRUE(feed.answer(1)) << row.name;
        EXPECT_TRUE(card->didFinishThumbnailFetch()) << row.name;
        EXPECT_EQ(card->thumbnail().has_value(), row.thumbnail.has_value()) << row.name;
        EXPECT_EQ(centre(), row.thumbnail ? QColor(Qt::green) : symbolGround) << row.name;

        card->setOnScreen(false);
        card->setOnScreen(true);
        // Each return to the screen makes a new request, whatever the last one returned.
        EXPECT_EQ(feed.previewRequests.size(), 2) << row.name << ": fetched again when back on screen";
    }
}

TEST(TargetCard, ClickRouting)
{
    QList<quint32> started;
    // No feed is passed; the callback records the id of each screen a click starts.
    auto* card
        = new DisplayCard(display(9, 1920, 1080, true), [&](const DesktopScreen& d) { started.append(d.displayID); });
    CardHost host(card);
    QSignalSpy clicks(card, &TargetCard::clicked);

    // Even the transparent margin of the card takes the click and starts the screen.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(2, 2)); // the transparent margin
    EXPECT_EQ(started, QList<quint32> { 9 });
    // Only the earlier left click is counted by the `clicks` spy.
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1) << "a right click starts nothing";
    // A double click as the window system delivers it: press, release, double-click press, release.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(clicks.count(), 2) << "a double click fires once";

    // Released 20 pixels past the card's right edge, so the press does not complete a click.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(card->width() + 20, 60));
    EXPECT_EQ(clicks.count(), 2) << "a press dragged off the card is no click";
}

} // namespace

#include "engine/VisionService.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova {
namespace {

QString quoted(const QString& text) { return QStringLiteral("Click ") + QChar(0x2018) + text + QChar(0x2019); }

// Expects each click on `image` to be named by the caption beside it in `clicks`.
template <typename Point> void expectNames(const QImage& image, const QList<QPair<Point, QString>>& clicks)
{
    const VisionService vision;
    for (const auto& [click, caption] : clicks)
        EXPECT_EQ(vision.recognizeStepLabel(click, image).value_or(QStringLiteral("no label")).toStdString(),
            quoted(caption).toStdString())
            << "click at " << click.x() << ", " << click.y();
}

struct Theme {
    const char* name;
    QColor window, face, frame, text;
};

const Theme light { "light", QColor(239, 239, 239), QColor(250, 250, 250), QColor(160, 160, 160), QColor(30, 30, 30) };
const Theme dark { "dark", QColor(43, 43, 43), QColor(60, 60, 60), QColor(20, 20, 20), QColor(230, 230, 230) };

QFont interfaceFont(int pixelSize = 13)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

// An empty window of `size` in the theme's colour.
QImage windowImage(QSize size, const Theme& theme)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(theme.window);
    return image;
}

// A small window in interface sizes: a menu bar, a row of framed keys that touch
// frame to frame, a radio button with its caption, and a button on a coloured face.
struct Window {
    QImage image;
    QList<QPair<QPoint, QString>> controls; // a click on each, and its caption
};

Window window(const Theme& theme)
{
    Window w { QImage(480, 200, QImage::Format_RGB32), {} };
    w.image.fill(theme.window);
    QPainter p(&w.image);
    p.setFont(interfaceFont());
    const QFontMetrics metrics(p.font());

    int x = 8;
    for (const QString& item : { QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View") }) {
        p.setPen(theme.text);
        p.drawText(x, 16, item);
        w.controls.append({ QPoint(x + metrics.horizontalAdvance(item) / 2, 12), item });
        x += metrics.horizontalAdvance(item) + 20;
    }

    const QStringList keys = { QStringLiteral("sin"), QStringLiteral("cos"), QStringLiteral("tan"),
        QStringLiteral("log"), QStringLiteral("AC") };
    for (int i = 0; i < keys.size(); ++i) {
        const QRect key(10 + 44 * i, 40, 42, 26);
        p.fillRect(key, theme.face);
        p.setPen(theme.frame);
        p.drawRect(key.adjusted(0, 0, -1, -1));
        p.setPen(theme.text);
        p.drawText(key, Qt::AlignCenter, keys[i]);
        w.controls.append({ key.center(), keys[i] });
    }

    p.setPen(theme.text);
    p.setRenderHint(QPainter::Antialiasing);
    // A chosen radio button: a ring around a dot.
    p.drawEllipse(QRect(12, 101, 10, 10));
    p.setBrush(theme.text);
    p.drawEllipse(QRect(15, 104, 4, 4));
    p.setBrush(Qt::NoBrush);
    p.drawText(28, 111, QStringLiteral("Old version"));
    w.controls.append({ QPoint(60, 106), QStringLiteral("Old version") });

    const QRect banner(250, 90, 200, 30);
    p.fillRect(banner, QColor(180, 40, 60));
    p.setPen(Qt::white);
    p.drawText(banner, Qt::AlignCenter, QStringLiteral("Root Instance"));
    w.controls.append({ banner.center(), QStringLiteral("Root Instance") });
    return w;
}

class ControlLabelTest : public ::testing::TestWithParam<Theme> { };

TEST_P(ControlLabelTest, NamesEachControlByItsOwnCaption)
{
    const Window w = window(GetParam());
    expectNames(w.image, w.controls);
}

INSTANTIATE_TEST_SUITE_P(Themes, ControlLabelTest, ::testing::Values(light, dark),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlLabel, KeepsTheWordsOfOneCaptionTogether)
{
    // Words parted by single spaces are one phrase, in proportional and in
    // monospaced text; a click on any of them names the whole phrase.
    QImage image(480, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(interfaceFont());
    p.drawText(10, 30, QStringLiteral("Add note number 2"));
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(13);
    p.setFont(mono);
    p.drawText(10, 80, QStringLiteral("Coffee beans"));
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 100, 26 }, image), quoted(QStringLiteral("Add note number 2")));
    EXPECT_EQ(vision.recognizeStepLabel({ 30, 76 }, image), quoted(QStringLiteral("Coffee beans")));
}

// An open menu: items on the left, their shortcuts in a column on the right,
// and a row of check boxes with their captions.
QImage menuAndCheckBoxes(const Theme& theme)
{
    QImage image = windowImage({ 420, 200 }, theme);
    QPainter p(&image);
    p.setFont(interfaceFont());
    p.setPen(theme.text);
    const QStringList items = { QStringLiteral("Open..."), QStringLiteral("Save"), QStringLiteral("Close") };
    const QStringList keys = { QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+W") };
    for (int i = 0; i < 3; ++i) {
        p.drawText(30, 30 + 26 * i, items[i]);
        p.drawText(200, 30 + 26 * i, keys[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const QRect box(30 + 180 * i, 150, 13, 13);
        p.setPen(theme.frame);
        p.setBrush(theme.face);
        p.drawRect(box);
        p.setPen(theme.text);
        p.drawText(box.right() + 8, 161, i == 0 ? QStringLiteral("Gift wrap") : QStringLiteral("Express"));
    }
    return image;
}

class MenuAndCheckBoxTest : public ::testing::TestWithParam<Theme> { };

TEST_P(MenuAndCheckBoxTest, NamesTheItemOfAShortcutAndTheCaptionOfABox)
{
    expectNames(menuAndCheckBoxes(GetParam()),
        QList<QPair<QPointF, QString>> { { { 220, 26 }, QStringLiteral("Open...") },
            { { 215, 52 }, QStringLiteral("Save") }, { { 225, 78 }, QStringLiteral("Close") },
            { { 60, 52 }, QStringLiteral("Save") }, { { 36, 156 }, QStringLiteral("Gift wrap") },
            { { 216, 156 }, QStringLiteral("Express") } });
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuAndCheckBoxTest, ::testing::Values(light, dark),
    [](const auto& info) { return std::string(info.param.name); });

// Check boxes whose captions run on beyond the area read first around a click
// on the box, and a form whose captions stand in a column on the left, ending
// in a colon, far from the boxes they name.
QImage checkBoxForm(const Theme& theme)
{
    QImage image = windowImage({ 560, 220 }, theme);
    QPainter p(&image);
    p.setFont(interfaceFont());
    const auto box = [&](int x, int y) {
        p.setPen(theme.frame);
        p.setBrush(theme.face);
        p.drawRect(QRect(x, y, 13, 13));
        p.setPen(theme.text);
    };
    box(30, 20);
    p.drawText(51, 31, QStringLiteral("Include a command to bypass the trash"));
    box(30, 50);
    p.drawText(51, 61, QStringLiteral("Show hidden files in every folder list"));
    p.drawText(10, 131, QStringLiteral("Open URL:"));
    box(250, 120);
    p.drawText(10, 161, QStringLiteral("Keep recently closed:"));
    box(250, 150);
    // A ticked box, its check mark read as a letter alone.
    p.drawText(10, 191, QStringLiteral("Synchronize views:"));
    box(250, 180);
    p.setPen(QPen(theme.text, 2));
    p.drawPolyline(QPolygon({ QPoint(253, 186), QPoint(256, 190), QPoint(261, 183) }));
    return image;
}

TEST_P(MenuAndCheckBoxTest, NamesACheckBoxByItsLongCaptionOrItsFormCaption)
{
    expectNames(checkBoxForm(GetParam()),
        QList<QPair<QPointF, QString>> { { { 36, 26 }, QStringLiteral("Include a command to bypass the trash") },
            { { 36, 56 }, QStringLiteral("Show hidden files in every folder list") },
            { { 256, 126 }, QStringLiteral("Open URL") }, { { 256, 156 }, QStringLiteral("Keep recently closed") },
            { { 256, 186 }, QStringLiteral("Synchronize views") } });
}

// A wide menu whose shortcuts lie far right of their items, beyond the area
// read around a click on them, its left edge a line as tall as the menu.
TEST_P(MenuAndCheckBoxTest, NamesTheItemOfAShortcutFarRightOfIt)
{
    const Theme& theme = GetParam();
    QImage image = windowImage({ 900, 200 }, theme);
    QPainter p(&image);
    p.setPen(theme.frame);
    p.drawLine(12, 0, 12, 199);
    p.setFont(interfaceFont());
    p.setPen(theme.text);
    const QStringList items
        = { QStringLiteral("Copy"), QStringLiteral("Properties..."), QStringLiteral("Hide Widget Bin") };
    const QStringList keys = { QStringLiteral("Ctrl+C"), QStringLiteral("F1"), QStringLiteral("Alt+B") };
    for (int i = 0; i < 3; ++i) {
        p.drawText(16, 30 + 21 * i, items[i]);
        p.drawText(400, 30 + 21 * i, keys[i]);
    }
    p.end();
    QList<QPair<QPointF, QString>> clicks;
    for (int i = 0; i < 3; ++i)
        clicks.append({ { 410, 26.0 + 21 * i }, items[i] });
    expectNames(image, clicks);
}

// A dialog of fields: captions beside an empty entry, beside an entry with typed
// text and its cursor, beside a combo box showing its choice and arrow, and a
// caption above a wide entry; a highlighted menu row in its frame; a
// highlighted menu row below another item; a button of white text on an
// orange face.
struct Form {
    QImage image;
    QList<QPair<QPoint, QString>> clicks; // a click and what it names
};

Form form(const Theme& theme)
{
    Form f { QImage(420, 300, QImage::Format_RGB32), {} };
    f.image.fill(theme.window);
    QPainter p(&f.image);
    p.setFont(interfaceFont());
    const auto field = [&](const QRect& r) {
        p.fillRect(r, theme.face);
        p.setPen(theme.frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(theme.text);
    };
    const QStringList captions = { QStringLiteral("First name"), QStringLiteral("Last name"), QStringLiteral("Group") };
    for (int i = 0; i < 3; ++i) {
        const QRect box(110, 12 + 40 * i, 170, 30);
        p.setPen(theme.text);
        p.drawText(QRect(12, box.top(), 90, 30), Qt::AlignVCenter | Qt::AlignLeft, captions[i]);
        field(box);
        f.clicks.append({ QPoint(box.left() + 120, box.center().y()), captions[i] });
    }
    // Typed text with its cursor, and a combo box's choice with its arrow.
    p.drawText(QRect(118, 52, 100, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("mara.k"));
    p.drawLine(162, 60, 162, 74);
    p.drawText(QRect(118, 92, 100, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Family"));
    p.setBrush(theme.text);
    p.drawPolygon(QPolygon({ QPoint(258, 103), QPoint(268, 103), QPoint(263, 109) }));
    p.setBrush(Qt::NoBrush);

    p.drawText(12, 150, QStringLiteral("String to Find"));
    field(QRect(12, 158, 268, 30));
    f.clicks.append({ QPoint(200, 173), QStringLiteral("String to Find") });

    // A menu row under the pointer, framed, with its shortcut on the right.
    const QRect row(12, 210, 268, 26);
    field(row);
    p.drawText(row.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Exit"));
    p.drawText(row.adjusted(0, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Ctrl+Q"));
    f.clicks.append({ QPoint(row.right() - 30, row.center().y()), QStringLiteral("Exit") });

    // An open menu's items, the second under the pointer: white on blue, no frame.
    p.drawText(QRect(300, 12, 110, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Copy"));
    const QRect highlighted(296, 38, 118, 24);
    p.fillRect(highlighted, QColor(53, 132, 228));
    p.setPen(Qt::white);
    p.drawText(highlighted.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Paste"));
    f.clicks.append({ highlighted.center() + QPoint(30, 0), QStringLiteral("Paste") });

    // A suggested action: white on an orange face, with no frame around it.
    const QRect key(300, 200, 100, 34);
    p.fillRect(key, QColor(230, 97, 0));
    p.setPen(Qt::white);
    p.drawText(key, Qt::AlignCenter, QStringLiteral("Send"));
    f.clicks.append({ key.center() + QPoint(30, 0), QStringLiteral("Send") });
    return f;
}

class FormLabelTest : public ::testing::TestWithParam<Theme> { };

TEST_P(FormLabelTest, NamesFieldsByTheirCaptionsAndRowsByTheirItems)
{
    const Form f = form(GetParam());
    expectNames(f.image, f.clicks);
}

// Dark themes that frame their fields in a lighter grey than the window.
const Theme darkFramed { "darkFramed", dark.window, dark.face, QColor(96, 96, 96), dark.text };

INSTANTIATE_TEST_SUITE_P(Themes, FormLabelTest, ::testing::Values(light, darkFramed),
    [](const auto& info) { return std::string(info.param.name); });

// Fields as other toolkits draw them: a combo box of white text on a plain
// blue face with its caption's colon beside it, an entry wider than any
// button under its caption, linked combo boxes that share their frame lines,
// an entry under a caption under a group's line, an empty combo box of the
// window's shade framed barely darker than a dark window, and a menu's first two items between
// its frame and a separator, a highlighted menu row, and a long caption
// beside its field.
Form otherFields(const Theme& theme)
{
    Form f { QImage(640, 420, QImage::Format_RGB32), {} };
    f.image.fill(theme.window);
    QPainter p(&f.image);
    p.setFont(interfaceFont());
    const auto framed = [&](const QRect& r, const QColor& frame, const QColor& face) {
        p.fillRect(r, face);
        p.setPen(frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(theme.text);
    };

    p.setPen(theme.text);
    p.drawText(QRect(12, 12, 70, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Scheme:"));
    const QRect combo(90, 12, 150, 24);
    p.fillRect(combo, QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.drawText(combo.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Default"));
    f.clicks.append({ QPoint(combo.left() + 100, combo.center().y()), QStringLiteral("Scheme") });

    p.setPen(theme.text);
    p.drawText(12, 66, QStringLiteral("Replace With"));
    const QRect wide(12, 74, 600, 28);
    framed(wide, theme.frame, theme.face);
    f.clicks.append({ QPoint(400, wide.center().y()), QStringLiteral("Replace With") });

    const QStringList linked = { QStringLiteral("Left"), QStringLiteral("Middle"), QStringLiteral("Right") };
    for (int i = 0; i < 3; ++i) {
        const QRect part(12 + 139 * i, 120, 140, 30);
        framed(part, theme.frame, theme.face);
        p.drawText(part.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, linked[i]);
        f.clicks.append({ QPoint(part.left() + 100, part.center().y()), linked[i] });
    }

    p.setPen(theme.frame);
    p.drawLine(12, 170, 330, 170);
    p.setPen(theme.text);
    p.drawText(12, 190, QStringLiteral("Editor Command"));
    const QRect command(12, 196, 300, 24);
    framed(command, theme.frame, theme.face);
    f.clicks.append({ QPoint(200, command.center().y()), QStringLiteral("Editor Command") });

    p.drawText(QRect(12, 240, 80, 30), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Group"));
    const QRect empty(100, 240, 180, 30);
    framed(empty, theme.window.darker(200), theme.window);
    f.clicks.append({ QPoint(230, empty.center().y()), QStringLiteral("Group") });

    const QRect menu(350, 240, 250, 160);
    framed(menu, theme.frame, theme.face);
    p.drawText(QRect(380, 246, 150, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Open..."));
    p.drawText(QRect(380, 272, 150, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Recent Forms"));
    p.setPen(theme.frame);
    p.drawLine(menu.left() + 1, 300, menu.right() - 1, 300);
    p.setPen(theme.text);
    p.drawText(QRect(380, 306, 150, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Save"));
    f.clicks.append({ QPoint(440, 284), QStringLiteral("Recent Forms") });

    // A highlighted menu row of a middle shade: a document icon, white text, its shortcut.
    const QRect row(12, 320, 300, 24);
    p.fillRect(row, QColor(48, 140, 198));
    p.fillRect(QRect(20, 325, 9, 13), QColor(233, 229, 188));
    p.setPen(Qt::white);
    p.drawText(row.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("New..."));
    p.drawText(row.adjusted(0, 0, -12, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Ctrl+N"));
    f.clicks.append({ QPoint(60, row.center().y()), QStringLiteral("New...") });
    f.clicks.append({ QPoint(row.right() - 30, row.center().y()), QStringLiteral("New...") });

    // A caption longer than the reach beside its field that is read first.
    p.setPen(theme.text);
    const QString longCaption = QStringLiteral("Default writing system");
    p.drawText(QRect(12, 370, 200, 24), Qt::AlignVCenter | Qt::AlignLeft, longCaption);
    const QRect system(12 + QFontMetrics(p.font()).horizontalAdvance(longCaption) + 16, 370, 200, 24);
    framed(system, theme.frame, theme.face);
    f.clicks.append({ QPoint(system.left() + 150, system.center().y()), longCaption });
    return f;
}

// A calculator's "=" key spanning two rows: white on a plain blue face taller
// than a button, in a window and on a whole screen, where the operator is
// lower than the least height of a line of text.
TEST_P(ControlLabelTest, NamesATallKeyByItsOperator)
{
    for (const QSize size : { QSize(240, 240), QSize(1920, 1080) }) {
        QImage image = windowImage(size, GetParam());
        QPainter p(&image);
        const QRect key(150, 60, 63, 92);
        p.fillRect(key, QColor(53, 132, 228));
        p.setPen(QColor(28, 113, 216));
        p.drawRect(key.adjusted(0, 0, -1, -1));
        p.setFont(interfaceFont(15));
        p.setPen(Qt::white);
        p.drawText(key, Qt::AlignCenter, QStringLiteral("="));
        p.end();
        EXPECT_EQ(VisionService().recognizeStepLabel(key.center(), image), quoted(QStringLiteral("=")))
            << size.width() << "x" << size.height();
    }
}

// A blank spot names the text on its own line or just by it: the slack of a
// row names its item, while a click in an empty pane well below its title
// names nothing.
TEST_P(ControlLabelTest, NamesNothingOnABlankSpotBelowText)
{
    QImage image = windowImage({ 480, 400 }, GetParam());
    QPainter p(&image);
    p.setFont(interfaceFont());
    p.setPen(GetParam().text);
    p.drawText(12, 24, QStringLiteral("Next steps"));
    p.drawText(12, 360, QStringLiteral("Undo"));
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 60, 70 }, image), std::nullopt);
    EXPECT_EQ(vision.recognizeStepLabel({ 80, 356 }, image), quoted(QStringLiteral("Undo")));
}

// A click on an icon that no caption beside it names: the text within reach
// above it is another control's.
TEST_P(ControlLabelTest, NamesNothingOnAnIconAwayFromText)
{
    QImage image = windowImage({ 480, 400 }, GetParam());
    QPainter p(&image);
    p.setFont(interfaceFont());
    p.setPen(GetParam().text);
    p.drawText(180, 150, QStringLiteral("Settings"));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 160, 67));
    p.drawPolygon(QPolygon({ QPoint(190, 180), QPoint(220, 195), QPoint(190, 210) }));
    p.end();
    EXPECT_EQ(VisionService().recognizeStepLabel({ 200, 195 }, image), std::nullopt);
}

// A window's title bar: minimise, maximise and close drawn as icons beside a
// menu button, and the window's title. A click on an icon names nothing.
TEST_P(ControlLabelTest, NamesNothingOnATitleBarsIcons)
{
    QImage image = windowImage({ 480, 120 }, GetParam());
    QPainter p(&image);
    p.setFont(interfaceFont());
    p.setPen(GetParam().text);
    p.drawText(20, 30, QStringLiteral("Calculator"));
    QPen pen(GetParam().text, 2);
    p.setPen(pen);
    p.drawLine(360, 30, 368, 30);
    p.drawRect(QRect(400, 22, 8, 8));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawLine(440, 22, 448, 30);
    p.drawLine(448, 22, 440, 30);
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 444, 26 }, image), std::nullopt) << "close";
    EXPECT_EQ(vision.recognizeStepLabel({ 404, 26 }, image), std::nullopt) << "maximise";
}

class OtherFieldsTest : public ::testing::TestWithParam<Theme> { };

TEST_P(OtherFieldsTest, NamesFieldsOfOtherToolkitsByTheirCaptions)
{
    const Form f = otherFields(GetParam());
    expectNames(f.image, f.clicks);
}

// A dark dialog of bevelled light fields wider than any button, each under its
// caption, and a menu whose last row, between a separator and the menu's
// frame, shows an item under another: a row above a row is no caption.
TEST(ControlLabel, NamesBevelledFieldsOfADarkDialogAndRowsOfAMenu)
{
    QImage image(480, 260, QImage::Format_RGB32);
    image.fill(QColor(43, 43, 43));
    QPainter p(&image);
    p.setFont(interfaceFont());
    const QStringList captions = { QStringLiteral("String to Find:"), QStringLiteral("Replace With:") };
    for (int i = 0; i < 2; ++i) {
        const QRect field(8, 30 + 58 * i, 370, 26);
        p.setPen(QColor(200, 200, 200));
        p.drawText(10, field.top() - 8, captions[i]);
        p.fillRect(field, QColor(229, 229, 229));
        p.fillRect(QRect(field.left() - 2, field.top() - 2, field.width() + 2, 2), QColor(21, 21, 21));
        p.fillRect(QRect(field.left() - 2, field.top(), 2, field.height()), QColor(21, 21, 21));
        p.fillRect(QRect(field.left(), field.bottom() + 1, field.width() + 2, 2), QColor(74, 74, 74));
        p.fillRect(QRect(field.right() + 1, field.top() - 2, 2, field.height() + 2), QColor(74, 74, 74));
    }
    const QRect menu(8, 150, 200, 100);
    p.fillRect(menu, QColor(239, 239, 239));
    p.setPen(QColor(160, 160, 160));
    p.drawRect(menu.adjusted(0, 0, -1, -1));
    p.drawLine(menu.left(), 186, menu.right(), 186);
    p.drawLine(menu.left(), 218, menu.right(), 218);
    p.setPen(QColor(30, 30, 30));
    p.drawText(30, 180, QStringLiteral("Save Image..."));
    p.drawText(30, 206, QStringLiteral("Close"));
    p.drawText(30, 238, QStringLiteral("Quit"));
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 200, 43 }, image), quoted(QStringLiteral("String to Find")));
    EXPECT_EQ(vision.recognizeStepLabel({ 200, 101 }, image), quoted(QStringLiteral("Replace With")));
    EXPECT_EQ(vision.recognizeStepLabel({ 40, 234 }, image), quoted(QStringLiteral("Quit")));
}

// An open menu whose first items are disabled, grey on the menu's grey, above
// an enabled item in dark text: a click between the words of a disabled item
// names it, not the dark item below it.
TEST(ControlLabel, NamesADisabledMenuItemByItsGreyText)
{
    QImage image(360, 150, QImage::Format_RGB32);
    image.fill(QColor(217, 217, 217));
    QPainter p(&image);
    p.setFont(interfaceFont(14));
    p.setPen(QColor(163, 163, 163));
    p.drawText(QRect(40, 10, 300, 22), Qt::AlignVCenter, QStringLiteral("Show Code Context"));
    p.drawText(QRect(40, 32, 300, 22), Qt::AlignVCenter, QStringLiteral("Show Line Numbers"));
    p.setPen(QColor(20, 20, 20));
    p.drawText(QRect(40, 54, 300, 22), Qt::AlignVCenter, QStringLiteral("Zoom Height"));
    p.drawText(QRect(40, 54, 290, 22), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Alt+2"));
    const QFontMetrics metrics(p.font());
    const int space
        = 40 + metrics.horizontalAdvance(QStringLiteral("Show Line")) + metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel(QPoint(space, 43), image), quoted(QStringLiteral("Show Line Numbers")));
    EXPECT_EQ(vision.recognizeStepLabel({ 90, 65 }, image), quoted(QStringLiteral("Zoom Height")));
}

// A spin field beside its caption, its "−" and "+" steppers at its right end,
// parted by lines (faint ones in the dark theme, as dark themes draw them):
// the steppers are icon-only buttons, the field is named by its caption.
TEST_P(ControlLabelTest, NamesNothingOnASpinFieldsSteppers)
{
    const Theme& theme = GetParam();
    QImage image = windowImage({ 480, 80 }, theme);
    QPainter p(&image);
    p.setFont(interfaceFont());
    const QRect field(130, 24, 300, 32);
    p.setPen(theme.text);
    p.drawText(QRect(12, field.top(), 110, field.height()), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Upload (kB/s):"));
    p.fillRect(field, theme.face);
    p.setPen(theme.frame);
    p.drawRect(field.adjusted(-1, -1, 0, 0));
    const QColor divider = std::string(theme.name) == dark.name ? theme.face.darker(112) : theme.frame;
    p.setPen(divider);
    p.drawLine(field.right() - 69, field.top(), field.right() - 69, field.bottom());
    p.drawLine(field.right() - 34, field.top(), field.right() - 34, field.bottom());
    p.setPen(theme.text);
    p.drawText(field.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("50"));
    const int mid = field.center().y();
    p.fillRect(QRect(field.right() - 58, mid - 1, 14, 2), theme.text);
    p.fillRect(QRect(field.right() - 23, mid - 1, 14, 2), theme.text);
    p.fillRect(QRect(field.right() - 17, mid - 7, 2, 14), theme.text);
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel(QPoint(field.right() - 51, mid), image), std::nullopt) << "minus";
    EXPECT_EQ(vision.recognizeStepLabel(QPoint(field.right() - 16, mid + 3), image), std::nullopt) << "plus";
    EXPECT_EQ(
        vision.recognizeStepLabel(QPoint(field.left() + 100, mid), image), quoted(QStringLiteral("Upload (kB/s)")))
        << "field";
}

// A boxed list of preference rows, a band of a shade of its own on the
// window: each control is named by the caption at its row's start, though
// the caption ends in no colon ("Group data as" ends in small letters that
// fill their box as an icon does). A row that starts with an icon, as a
// toolbar does, names nothing.
TEST_P(ControlLabelTest, NamesAListRowsControlByTheCaptionAtItsStart)
{
    const Theme& theme = GetParam();
    const bool isDark = std::string(theme.name) == dark.name;
    const QColor band = isDark ? QColor(58, 58, 58) : Qt::white;
    QImage image = windowImage({ 640, 170 }, theme);
    QPainter p(&image);
    p.setFont(interfaceFont());
    p.fillRect(QRect(40, 12, 561, 150), band);
    const QStringList captions
        = { QStringLiteral("Dark mode"), QStringLiteral("Show offsets column"), QStringLiteral("Group data as") };
    for (int i = 0; i < 3; ++i) {
        p.setPen(theme.text);
        p.drawText(QRect(45, 12 + 34 * i, 300, 34), Qt::AlignVCenter, captions[i]);
    }
    // A switch: a knob of the band's shade on a grey track.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isDark ? QColor(86, 86, 86) : QColor(219, 214, 210));
    p.drawRoundedRect(QRectF(372, 17, 48, 24), 12, 12);
    p.setPen(isDark ? QColor(30, 30, 30) : QColor(190, 186, 182));
    p.setBrush(band);
    p.drawEllipse(QRectF(373, 18, 22, 22));
    // A ticked check box and an expander's chevron.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(53, 132, 228));
    p.drawRoundedRect(QRectF(578, 55, 16, 16), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawPolyline(QPolygon({ QPoint(581, 63), QPoint(585, 67), QPoint(591, 59) }));
    p.setPen(QPen(theme.text, 2));
    p.drawPolyline(QPolygon({ QPoint(580, 100), QPoint(586, 94), QPoint(592, 100) }));
    // A row that starts with an icon, then its text, then a button's icon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 160, 67));
    p.drawPolygon(QPolygon({ QPoint(45, 125), QPoint(61, 133), QPoint(45, 141) }));
    p.drawPolygon(QPolygon({ QPoint(500, 125), QPoint(516, 133), QPoint(500, 141) }));
    p.setPen(theme.text);
    p.drawText(QRect(66, 116, 200, 34), Qt::AlignVCenter, QStringLiteral("Search"));
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 410, 29 }, image), quoted(captions[0])) << "switch";
    EXPECT_EQ(vision.recognizeStepLabel({ 586, 63 }, image), quoted(captions[1])) << "check box";
    EXPECT_EQ(vision.recognizeStepLabel({ 586, 97 }, image), quoted(captions[2])) << "expander";
    EXPECT_EQ(vision.recognizeStepLabel({ 505, 133 }, image), std::nullopt) << "icon";
}

// Option menus too narrow for a field's shape, raised in the window's shade
// (bright above and left, dark below and right): the value set on the left, a
// raised bar on the right. One beside a caption ending in a colon is named by
// that caption wherever it is clicked, though the lines of the pane around
// the caption (a list above, the pane's side and bottom) close around it as a
// frame would; one beside plain text is a button named by what it shows.
struct Bevel {
    const char* name;
    QColor window, light, shadow, text;
};

class OptionMenuTest : public ::testing::TestWithParam<Bevel> { };

TEST_P(OptionMenuTest, NamesANarrowOptionMenuByItsColonCaption)
{
    const Bevel& bevel = GetParam();
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(bevel.window);
    QPainter p(&image);
    p.setFont(interfaceFont());
    const auto raised = [&](const QRect& r) {
        p.setPen(bevel.light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bevel.shadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    p.setPen(bevel.shadow);
    p.drawLine(10, 8, 200, 8);
    p.drawLine(10, 8, 10, 56);
    p.drawLine(10, 56, 200, 56);
    const QStringList captions = { QStringLiteral("Size:"), QStringLiteral("Size") };
    for (int i = 0; i < 2; ++i) {
        const QRect menu(64, 20 + 50 * i, 57, 25);
        p.setPen(bevel.text);
        p.drawText(QRect(20, menu.top(), 40, 25), Qt::AlignVCenter | Qt::AlignLeft, captions[i]);
        p.drawText(menu.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("10"));
        raised(menu);
        raised(QRect(menu.right() - 21, menu.center().y() - 2, 14, 5));
    }
    p.end();
    const VisionService vision;
    EXPECT_EQ(vision.recognizeStepLabel({ 107, 32 }, image), quoted(QStringLiteral("Size"))) << "indicator";
    EXPECT_EQ(vision.recognizeStepLabel({ 78, 32 }, image), quoted(QStringLiteral("Size"))) << "value";
    EXPECT_EQ(vision.recognizeStepLabel({ 107, 82 }, image), quoted(QStringLiteral("10"))) << "beside plain text";
}

INSTANTIATE_TEST_SUITE_P(Themes, OptionMenuTest,
    ::testing::Values(Bevel { "light", QColor(217, 217, 217), Qt::white, QColor(120, 120, 120), Qt::black },
        Bevel { "dark", QColor(51, 51, 51), QColor(110, 110, 110), QColor(10, 10, 10), QColor(230, 230, 230) }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Themes, OtherFieldsTest, ::testing::Values(light, dark),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova

#include "engine/VisionService.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace zova {
namespace {

QString quoted(const QString& text) { return QStringLiteral("Click ") + QChar(0x2018) + text + QChar(0x2019); }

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
    const VisionService vision;
    for (const auto& [click, caption] : w.controls) {
        const std::optional<QString> label = vision.recognizeStepLabel(click, w.image);
        EXPECT_EQ(label.value_or(QStringLiteral("no label")).toStdString(), quoted(caption).toStdString())
            << "click at " << click.x() << ", " << click.y();
    }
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
    QImage image(420, 200, QImage::Format_RGB32);
    image.fill(theme.window);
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
    const QImage image = menuAndCheckBoxes(GetParam());
    const VisionService vision;
    const QList<QPair<QPointF, QString>> clicks
        = { { { 220, 26 }, QStringLiteral("Open...") }, { { 215, 52 }, QStringLiteral("Save") },
              { { 225, 78 }, QStringLiteral("Close") }, { { 60, 52 }, QStringLiteral("Save") },
              { { 36, 156 }, QStringLiteral("Gift wrap") }, { { 216, 156 }, QStringLiteral("Express") } };
    for (const auto& [click, caption] : clicks)
        EXPECT_EQ(vision.recognizeStepLabel(click, image).value_or(QStringLiteral("no label")).toStdString(),
            quoted(caption).toStdString())
            << "click at " << click.x() << ", " << click.y();
}

INSTANTIATE_TEST_SUITE_P(Themes, MenuAndCheckBoxTest, ::testing::Values(light, dark),
    [](const auto& info) { return std::string(info.param.name); });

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
    const VisionService vision;
    for (const auto& [click, caption] : f.clicks)
        EXPECT_EQ(vision.recognizeStepLabel(click, f.image).value_or(QStringLiteral("no label")).toStdString(),
            quoted(caption).toStdString())
            << "click at " << click.x() << ", " << click.y();
}

// Dark themes that frame their fields in a lighter grey than the window.
const Theme darkFramed { "darkFramed", dark.window, dark.face, QColor(96, 96, 96), dark.text };

INSTANTIATE_TEST_SUITE_P(Themes, FormLabelTest, ::testing::Values(light, darkFramed),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zova

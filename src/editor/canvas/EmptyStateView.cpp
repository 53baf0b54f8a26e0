/*
 * Shows what the canvas displays for a guide without steps, as one of two panels centred in a
 * column. refresh() shows the "not available" panel, with Check Again, when the permissions
 * service reports no input monitoring, and otherwise the "No steps yet" panel, with Quit & Reopen
 * and Add step. While the view is shown, showEvent starts a chain of pollThenWait calls that
 * re-read the service and schedule the next read through the Delay. The inputMonitoringChanged
 * connection is what swaps the panels. Each show and hide bumps m_showing, so a read still pending
 * from an earlier showing stops the chain instead of running on.
 */
#include "editor/canvas/EmptyStateView.h"

#include "editor/EditorController.h"
#include "engine/PermissionsService.h"
#include "style/After.h"
#include "style/PillButton.h"
#include "style/Shapes.h"
#include "style/Symbols.h"
#include "style/TextLine.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace zova {

namespace {

// A 76 px disc of a colour at 18 % with a symbol in it.
class Badge : public QWidget {
public:
    // The colour is a function called at every paint, so the badge picks up the current colour
    // rather than one fixed at construction.
    Badge(QString symbol, qreal symbolSize, std::function<QColor()> color, QWidget* parent)
        : QWidget(parent)
        , m_symbol(std::move(symbol))
        , m_symbolSize(symbolSize)
        , m_color(std::move(color))
    {
        setFixedSize(76, 76);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The disc takes the colour at 18 % alpha, while the symbol is painted at full colour on
        // top of it.
        painter.setBrush(Shapes::withAlpha(m_color(), 0.18));
        painter.drawEllipse(QRectF(rect()));
        Symbols::paint(painter, QRectF(rect()), m_symbol, m_symbolSize, m_color());
    }

private:
    QString m_symbol;
    qreal m_symbolSize;
    std::function<QColor()> m_color;
};

// Like the title bar's button helper but keeps the default focus policy, so these buttons can take
// focus.
PillButton* button(const QString& symbol, const QString& text, PillStyle::Variant variant, QWidget* parent)
{
    auto* b = new PillButton(text, parent);
    b->setSymbol(symbol);
    pill(b, variant, PillStyle::Size::Md);
    return b;
}

// Badge, title and message, centred, in a column of spacing 18.
QWidget* panel(const QString& name, QWidget* badge, const QString& title, const QString& message, int messageWidth,
    QWidget* buttons, QWidget* parent)
{
    // The badge and buttons are created without a parent and become children of the panel here.
    // The message's minimum and maximum width are both messageWidth, so it wraps at a fixed width
    // with 30 px margins on each side.
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    badge->setParent(panel);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* titleLine = new TextLine(title, Typography::bold(18), ZOVAColor::label, panel);
    titleLine->setObjectName(QStringLiteral("emptyStateTitle"));
    titleLine->setAlignment(Qt::AlignCenter);
    texts->addWidget(titleLine, 0, Qt::AlignHCenter);
    auto* messageLine = new TextLine(message, Typography::font(12.5), ZOVAColor::secondaryLabel, panel);
    messageLine->setObjectName(QStringLiteral("emptyStateMessage"));
    messageLine->setWrapping(Qt::AlignHCenter | Qt::AlignTop);
    messageLine->setContentsMargins(30, 0, 30, 0);
    messageLine->setMaximumWidth(messageWidth);
    messageLine->setMinimumWidth(messageWidth);
    texts->addWidget(messageLine, 0, Qt::AlignHCenter);
    column->addLayout(texts);
    buttons->setParent(panel);
    column->addWidget(buttons, 0, Qt::AlignHCenter);
    return panel;
}

} // namespace

EmptyStateView::EmptyStateView(
    EditorController* controller, PermissionsService* permissions, Delay delay, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_permissions(permissions)
    , m_delay(std::move(delay))
{
    setObjectName(QStringLiteral("editorEmptyState"));
    auto* centre = new QVBoxLayout(this);
    // Stretches above and below centre the panels vertically. Both panels sit in the same column,
    // and refresh() hides one of them.
    centre->addStretch(1);

    auto* check
        = button(QStringLiteral("lock.open.fill"), QStringLiteral("Check Again"), PillStyle::Variant::primary(), this);
    check->setObjectName(QStringLiteral("checkInputMonitoringButton"));
    // m_permissions is a guarded pointer and may be null, so the click does nothing without a
    // service.
    connect(check, &QAbstractButton::clicked, this, [this] {
        if (m_permissions)
            m_permissions->requestInputMonitoring();
    });
    // Amber, since this panel reports that input monitoring is not available.
    m_missingPanel = panel(QStringLiteral("inputMonitoringMissingPanel"),
        new Badge(QStringLiteral("hand.tap.fill"), 36, ZOVAColor::amber, nullptr),
        QStringLiteral("Input Monitoring is not available"),
        QStringLiteral("Z.O.V.A recorded a session but didn't receive any clicks. Click tracking needs an X11 session "
                       "with XInput 2.1 or later."),
        520, check, this);
    centre->addWidget(m_missingPanel, 0, Qt::AlignHCenter);

    // Created without a parent; panel() reparents it, together with its buttons.
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* reopen = button(
        QStringLiteral("arrow.clockwise"), QStringLiteral("Quit & Reopen"), PillStyle::Variant::primary(), buttons);
    reopen->setObjectName(QStringLiteral("quitAndReopenButton"));
    connect(reopen, &QAbstractButton::clicked, this, [this] {
        if (m_permissions)
            m_permissions->restartApp();
    });
    row->addWidget(reopen);
    auto* add = button(QStringLiteral("plus"), QStringLiteral("Add step"), PillStyle::Variant::glass(false), buttons);
    add->setObjectName(QStringLiteral("emptyStateAddStepButton"));
    // Only sets the controller's flag. The title bar's refreshMenu then opens the menu under its
    // own Add step button.
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (m_controller)
            m_controller->setAddStepMenu(true);
    });
    row->addWidget(add);
    m_noStepsPanel = panel(QStringLiteral("noStepsPanel"),
        new Badge(QStringLiteral("sparkles"), 32, ZOVAColor::accent, nullptr), QStringLiteral("No steps yet"),
        QStringLiteral("Input Monitoring is available, but this guide hasn't captured any clicks. Record a new session "
                       "or add a step manually."),
        560, buttons, this);
    centre->addWidget(m_noStepsPanel, 0, Qt::AlignHCenter);
    centre->addStretch(1);

    // Without a service there is no connection and no polling, and refresh() shows the "No steps
    // yet" panel.
    if (permissions)
        connect(permissions, &PermissionsService::inputMonitoringChanged, this, &EmptyStateView::refresh);
    refresh();
}

void EmptyStateView::refresh()
{
    // A missing service counts as listening.
    const bool listening = !m_permissions || m_permissions->inputMonitoring();
    m_missingPanel->setVisible(!listening);
    m_noStepsPanel->setVisible(listening);
}

// The token stops stale chains: a showing that gets token 1 and is then hidden moves m_showing to
// 2, so a pending call still carrying 1 returns without reading or scheduling.
void EmptyStateView::pollThenWait(quint64 showing)
{
    if (showing != m_showing || !m_permissions)
        return;
    // A synchronous re-read. The panels change only through the inputMonitoringChanged connection
    // to refresh().
    m_permissions->refreshSync();
    // The next call carries the same token, so it keeps going only while this showing lasts.
    after(m_delay, pollIntervalMs, this, [this, showing] { pollThenWait(showing); });
}

void EmptyStateView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_permissions)
        return;
    // Incrementing first gives this showing a new token, so any chain from an earlier showing dies
    // at its next call.
    m_polling = true;
    pollThenWait(++m_showing);
}

void EmptyStateView::hideEvent(QHideEvent* event)
{
    // Bumped before the base handler, so a poll already scheduled sees a stale token and stops.
    ++m_showing;
    m_polling = false;
    QWidget::hideEvent(event);
}

} // namespace zova

/*
 * Builds the fixed-width steps column: a header with a back button, an editable guide title and a
 * step count, then the StepListView, then a footer holding a red delete-selection capsule. The
 * widgets keep no guide data of their own. Each refresh method pulls from the controller, runs
 * once at the end of the constructor, and runs again on titleChanged, stepsChanged or
 * selectionChanged. Title keystrokes go to the controller as a draft through setTitleDraft and are
 * committed on Return or editingFinished. When focus leaves the field, the draft is resynced.
 */
#include "editor/list/StepsSidebar.h"

#include "editor/EditorController.h"
#include "editor/EditorTexts.h"
#include "editor/list/StepListView.h"
#include "model/Guide.h"
#include "style/CachedPaint.h"
#include "style/CircleButton.h"
#include "style/Shapes.h"
#include "style/Symbols.h"
#include "style/TextLine.h"
#include "style/Typography.h"
#include "style/ZOVAColor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace zova {

namespace {

// The red capsule "N selected · Delete".
class DeleteSelectionButton : public QAbstractButton {
public:
    // The button takes no focus, so clicking it leaves keyboard focus where it was.
    explicit DeleteSelectionButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("deleteSelectionButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(24);
    }

    // The width follows paintEvent's layout: 10 left, a 12 px trash symbol, a 6 px gap, the text,
    // and 10 right.
    QSize sizeHint() const override
    {
        const int text = QFontMetrics(Typography::semibold(11)).horizontalAdvance(this->text());
        return QSize(10 + 12 + 6 + text + 10, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        // The red fill is opaque while pressed and 85% otherwise.
        painter.fillPath(Shapes::capsule(r), Shapes::withAlpha(QColor(255, 59, 48), isDown() ? 1.0 : 0.85));
        Shapes::strokeInside(painter, r, r.height() / 2, Shapes::withAlpha(Qt::white, 0.25), 0.5);
        Symbols::paint(painter, QRectF(10, 0, 12, r.height()), QStringLiteral("trash"), 12, Qt::white);
        painter.setFont(Typography::semibold(11));
        painter.setPen(Qt::white);
        // The text rect drops 38 px: the 28 px before the text and the 10 px margin after it.
        painter.drawText(QRectF(10 + 12 + 6, 0, r.width() - 38, r.height()), Qt::AlignVCenter, text());
    }
};

} // namespace

StepsSidebar::StepsSidebar(EditorController* controller, ScreenshotCache* thumbnails, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("stepsSidebar"));
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // 32 px of empty space above the header.
    column->addSpacing(32);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 0, 14, 12);
    header->setSpacing(8);
    m_back = new CircleButton(CircleButton::onControl(QStringLiteral("chevron.left"), 24, 15), this);
    m_back->setObjectName(QStringLiteral("backToLibraryButton"));
    m_back->setToolTip(QStringLiteral("Back to Library"));
    m_back->setAccessibleName(QStringLiteral("Back to Library"));
    // Clicking it leaves the title field's focus alone; the close commits the title itself.
    m_back->setFocusPolicy(Qt::NoFocus);
    connect(m_back, &QAbstractButton::clicked, controller, &EditorController::close);
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(1);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("guideTitleField"));
    m_title->setFrame(false);
    m_title->setPlaceholderText(QStringLiteral("Untitled guide"));
    m_title->setFont(Typography::bold(14));
    m_title->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Only the fill is the field's own: its text follows the application's palette
    // when the appearance changes.
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(clear);
    titleBlock->addWidget(m_title);
    m_count = new TextLine({}, Typography::font(10.5), ZOVAColor::secondaryLabel, this);
    m_count->setObjectName(QStringLiteral("stepCountLabel"));
    titleBlock->addWidget(m_count);
    header->addLayout(titleBlock, 1);
    column->addLayout(header);

    m_list = new StepListView(controller, thumbnails, this);
    column->addWidget(m_list, 1);

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("selectionFooter"));
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(12, 0, 12, 8);
    footer->addStretch(1);
    m_delete = new DeleteSelectionButton(m_footer);
    // Deleting goes to the list's controller, which decides what happens to the selection.
    connect(m_delete, &QAbstractButton::clicked, &controller->list(), &StepListController::requestDeleteSelection);
    footer->addWidget(m_delete);
    footer->addStretch(1);
    column->addWidget(m_footer);

    connect(m_title, &QLineEdit::textEdited, controller, &EditorController::setTitleDraft);
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        m_controller->commitTitle();
        m_title->clearFocus();
    });
    // Every loss of focus commits; Return commits first and then lets go of the focus.
    connect(m_title, &QLineEdit::editingFinished, controller, &EditorController::commitTitle);
    connect(controller, &EditorController::titleChanged, this, &StepsSidebar::refreshTitle);
    connect(controller, &EditorController::stepsChanged, this, &StepsSidebar::refreshCount);
    connect(controller, &EditorController::stepsChanged, this, &StepsSidebar::refreshFooter);
    connect(controller, &EditorController::selectionChanged, this, &StepsSidebar::refreshFooter);
    // Only a focus change away from the title field matters: the draft is resynced as not typing
    // and the caret moves to the start so a long title shows its beginning.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old != m_title)
            return;
        m_controller->syncTitleDraft(false);
        m_title->setCursorPosition(0);
    });
    // Fills every part once from the controller's current state.
    refreshTitle();
    refreshCount();
    refreshFooter();
}

void StepsSidebar::refreshTitle()
{
    if (!m_controller)
        return;
    // The stored title shows unless the user is typing.
    const bool typing = m_title->hasFocus();
    // Passes whether the field has focus, so the controller knows if the draft is being typed.
    m_controller->syncTitleDraft(typing);
    // setText runs only when the text differs, so the caret is not reset while the shown text
    // already matches.
    if (m_title->text() != m_controller->state().titleDraft)
        m_title->setText(m_controller->state().titleDraft);
    // A name longer than the field shows its start; setText leaves the caret at its end.
    if (!typing)
        m_title->setCursorPosition(0);
}

void StepsSidebar::refreshCount()
{
    const Guide* guide = m_controller ? m_controller->guide() : nullptr;
    // With no controller or guide, the count shows zero steps.
    m_count->setText(editor_texts::stepCount(guide ? guide->steps().size() : 0));
}

void StepsSidebar::refreshFooter()
{
    const qsizetype selected = m_controller ? m_controller->selectedCount() : 0;
    // The footer is hidden while nothing is selected.
    m_footer->setVisible(selected > 0);
    m_delete->setText(editor_texts::selectionFooter(selected));
    // The text changed, so the size hint must be asked for again for the capsule to resize.
    m_delete->updateGeometry();
    m_delete->update();
}

void StepsSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The translucent column from its picture: blending it costs less than filling it.
    CachedPaint::paint(painter, QRectF(rect()), QStringLiteral("stepsSidebar"), [this](QPainter& p) {
        p.fillRect(rect(), Shapes::withAlpha(Shapes::controlBackground(), 0.6));
        // A half-pixel separator runs down the column's right edge.
        p.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), ZOVAColor::separator());
    });
}

} // namespace zova

/*
 * Builds the editor screen for one guide and keeps its transient windows in step with the
 * controller's state. The constructor fills in default hooks, makes the controller, lays the
 * sidebar, a one-pixel divider and the canvas over a mesh wallpaper, and wires the rewrite run
 * into the title bar's popovers. After that the view only reacts: sheetsChanged and alertsChanged
 * run refreshSheets and refreshAlerts. These open the export panel, the delete confirmation and
 * the failure boxes when the state asks for them and close them when it stops asking. Answers flow
 * back to the controller through QPointer guards.
 */
#include "editor/GuideEditorView.h"

#include "editor/EditorTexts.h"
#include "editor/canvas/CanvasColumn.h"
#include "editor/canvas/CanvasTitleBar.h"
#include "editor/canvas/TitleBarPopovers.h"
#include "editor/files/ImageFileDialog.h"
#include "editor/list/StepListView.h"
#include "editor/list/StepsSidebar.h"
#include "editor/rewrite/RewriteRun.h"
#include "export/panel/ExportPanel.h"
#include "style/MeshWallpaper.h"
#include "style/SheetTransition.h"
#include "style/ZOVAColor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zova {

namespace {

// The line between the two columns.
class ColumnDivider : public QWidget {
public:
    explicit ColumnDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At 30% opacity the separator colour stays faint against the wallpaper.
        painter.setOpacity(0.3);
        painter.fillRect(rect(), ZOVAColor::separator());
    }
};

// Text inputs keep Backspace and Delete for themselves.
bool editsText(const QWidget* widget)
{
    // A spin box counts too, since its digits are typed. With any other focus widget, the keys
    // delete the selected steps.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

GuideEditorView::GuideEditorView(
    Guide* guide, ModelContext* context, EditorController::Hooks hooks, Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , m_controller(nullptr)
    , m_dependencies(std::move(dependencies))
{
    // A caller that supplies no picker gets the standard image dialog, parented to this view.
    if (!hooks.chooseImageFile)
        hooks.chooseImageFile = [this] { return image_file::choose(this); };
    // File hooks the caller left empty fall back to the storage folder's screenshot files.
    if (m_dependencies.storage)
        hooks.files = hooks.files.orElse(ScreenshotFiles::of(*m_dependencies.storage));
    // The controller is made only after the hooks are complete, because it takes them by move.
    m_controller = new EditorController(guide, context, std::move(hooks), this);
    setObjectName(QStringLiteral("guideEditor"));
    setMinimumSize(1100, 720);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* wallpaper = new MeshWallpaper(MeshWallpaper::Variant::Aurora, this);
    outer->addWidget(wallpaper);
    auto* columns = new QHBoxLayout(wallpaper);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_sidebar = new StepsSidebar(m_controller, m_dependencies.thumbnails, wallpaper);
    columns->addWidget(m_sidebar);
    columns->addWidget(new ColumnDivider(wallpaper));
    m_canvas = new CanvasColumn(
        m_controller, m_dependencies.thumbnails, m_dependencies.permissions, m_dependencies.delay, wallpaper);
    if (m_dependencies.makeCropOverlay)
        m_canvas->setCropOverlayFactory(m_dependencies.makeCropOverlay);
    columns->addWidget(m_canvas, 1);

    // Without a factory, the local model rewriter is used. m_rewriter owns it, and RewriteRun
    // receives only the raw pointer.
    m_rewriter = m_dependencies.makeRewriter ? m_dependencies.makeRewriter() : makeLocalModelRewriter();
    m_rewrite = new RewriteRun(m_controller, context, m_rewriter.get(), this);
    m_popovers = new TitleBarPopovers(m_controller, m_rewrite, this);
    m_popovers->setRewriteButton(m_canvas->titleBar()->rewriteButton());
    m_popovers->setBackgroundButton(m_canvas->titleBar()->backgroundButton());
    // The canvas's "AI labeled" badge follows the same model.
    auto followModel
        = [this] { m_controller->setModelAvailable(m_rewrite->status() == RewriteRun::Status::Available); };
    connect(m_rewrite, &RewriteRun::statusChanged, this, followModel);
    // Called once directly so the badge is right before the first status change.
    followModel();

    for (const QKeySequence& key : { QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete) }) {
        auto* shortcut = new QShortcut(key, this);
        // With this context, the keys fire while focus is anywhere inside the editor, not only on
        // this widget.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &GuideEditorView::deleteKey);
    }
    connect(m_controller, &EditorController::sheetsChanged, this, &GuideEditorView::refreshSheets);
    connect(m_controller, &EditorController::alertsChanged, this, &GuideEditorView::refreshAlerts);
}

GuideEditorView::~GuideEditorView()
{
    // The panel's export run, the popovers and the alerts go before the controller they call.
    delete m_popovers;
    delete m_exportPanel;
    delete m_deleteAlert;
    delete m_fileErrorAlert;
    delete m_aiErrorAlert;
}

void GuideEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // This runs on every show, not only the first.
    m_controller->list().appear();
    // Keys reach the list from the start: not the title field, which the focus
    // chain would otherwise hand its focus to.
    if (!m_appeared)
        m_sidebar->list()->setFocus(Qt::OtherFocusReason);
    // Set after the check, so focus is forced onto the list only on the first show; later shows
    // leave focus where it was.
    m_appeared = true;
}

void GuideEditorView::deleteKey()
{
    // A sheet over the editor, or a field that edits text, has the key.
    if (m_exportPanel || editsText(QApplication::focusWidget()))
        return;
    m_controller->list().requestDeleteSelection();
}

void GuideEditorView::refreshSheets()
{
    const SheetState& sheets = m_controller->state().sheets;
    // Opens only on the rising edge: the state wants a panel and none exists yet. Repeated
    // sheetsChanged with the panel already open do nothing.
    if (sheets.exportPanel && !m_exportPanel) {
        Guide* guide = m_controller->guide();
        // The dismiss callback lives in the panel and may run after the controller is gone, so it
        // goes through a QPointer.
        QPointer<EditorController> controller(m_controller);
        auto dismiss = [controller] {
            if (controller)
                controller->dismissExportPanel();
        };
        // The default panel dereferences settings and storage, so both must be set when no factory
        // is given.
        m_exportPanel = m_dependencies.makeExportPanel
            ? m_dependencies.makeExportPanel(guide, dismiss, this)
            : new ExportPanel(guide, dismiss, *m_dependencies.settings, *m_dependencies.storage, this);
        // Covers the whole editor as a sheet, and is raised over the columns and given focus so
        // keys reach it.
        m_exportPanel->setGeometry(rect());
        m_exportPanel->show();
        m_exportPanel->raise();
        m_exportPanel->setFocus(Qt::OtherFocusReason);
        SheetTransition::enter(m_exportPanel);
    } else if (!sheets.exportPanel && m_exportPanel) {
        // The pointer is cleared right away, so a later request builds a new panel instead of
        // finding the leaving one. Focus returns to the step list.
        SheetTransition::leaveAndDelete(m_exportPanel);
        m_exportPanel = nullptr;
        m_sidebar->list()->setFocus(Qt::OtherFocusReason);
    }

    if (sheets.pendingDelete && !m_deleteAlert) {
        const qsizetype count = sheets.pendingDelete->size();
        // The title and message are chosen from the number of steps pending deletion.
        auto* alert = new ConfirmDialog(editor_texts::deleteAlertTitle(count), editor_texts::deleteAlertMessage(count),
            QStringLiteral("Delete"), ConfirmDialog::Default::Confirm, this);
        alert->setObjectName(QStringLiteral("deleteStepsAlert"));
        // Deleted on close, so m_deleteAlert, a QPointer, becomes null and the next pending
        // deletion opens a fresh alert.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->confirmButton()->setObjectName(QStringLiteral("confirmDeleteButton"));
        alert->cancelButton()->setObjectName(QStringLiteral("cancelDeleteButton"));
        QPointer<EditorController> controller(m_controller);
        // Every way of closing the dialog ends in finished. Accepted confirms; anything else,
        // including Escape, cancels.
        connect(alert, &QDialog::finished, this, [controller](int result) {
            if (!controller)
                return;
            if (result == QDialog::Accepted)
                controller->list().confirmDelete();
            else
                controller->list().cancelDelete();
        });
        m_deleteAlert = alert;
        // open() shows the dialog window-modal and returns at once; the answer arrives through
        // finished.
        alert->open();
    } else if (!sheets.pendingDelete && m_deleteAlert) {
        // The state dropped its pending deletion elsewhere; closing deletes the dialog through
        // WA_DeleteOnClose.
        m_deleteAlert->close();
    }
}

QMessageBox* GuideEditorView::openFailureAlert(const QString& title, const QString& text, std::function<void()> clear)
{
    // Makes a window-modal warning with a single OK in the reject role, so Enter, Escape and the
    // button all dismiss it the same way. On finished, `clear` runs to reset the controller's
    // alert.
    auto* alert = new QMessageBox(this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(title);
    alert->setText(title);
    alert->setInformativeText(text);
    QPushButton* ok = alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    alert->setDefaultButton(ok);
    alert->setEscapeButton(ok);
    connect(alert, &QMessageBox::finished, this, std::move(clear));
    alert->open();
    return alert;
}

void GuideEditorView::refreshAlerts()
{
    const AlertState& alerts = m_controller->state().alerts;
    // One guard serves the clear callbacks of both alerts.
    QPointer<EditorController> controller(m_controller);
    // Same rising-edge rule as the sheets: an alert opens only when the error appears and no box
    // is open yet.
    if (alerts.fileOpError && !m_fileErrorAlert) {
        m_fileErrorAlert = openFailureAlert(QStringLiteral("Something went wrong"), *alerts.fileOpError, [controller] {
            if (controller)
                controller->clearFileError();
        });
        m_fileErrorAlert->setObjectName(QStringLiteral("fileErrorAlert"));
    } else if (!alerts.fileOpError && m_fileErrorAlert) {
        // Closing deletes the box, which leaves the QPointer null for the next error.
        m_fileErrorAlert->close();
    }
    if (alerts.aiError && !m_aiErrorAlert) {
        m_aiErrorAlert = openFailureAlert(QStringLiteral("On-device AI"), *alerts.aiError, [controller] {
            if (controller)
                controller->clearAiError();
        });
        m_aiErrorAlert->setObjectName(QStringLiteral("aiErrorAlert"));
    } else if (!alerts.aiError && m_aiErrorAlert) {
        m_aiErrorAlert->close();
    }
}

} // namespace zova

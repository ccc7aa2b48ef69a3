/*
 * Runs a modal dialog in which an HTML fragment is edited in a web view. The text goes in through
 * m_html, is loaded at the first show, and is read back from the view when OK is pressed; m_html
 * changes only if the body differs from the one loaded. m_html must therefore be set before the
 * dialog is shown, as Edit does. Both OK and Cancel pass through done, which stores the window's
 * geometry.
 */
#include "gui/web/DlgHTMLEditor.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/pages/HtmlEditorText.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/QtText.h"
#include "gui/common/Resources.h"
#include "gui/common/TranslateWindow.h"
#include "gui/web/HTMLEditorFrame.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionHtmlEditor, id)));
}

}  // namespace

CDlgHTMLEditor::CDlgHTMLEditor(const CAppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_pFrame(new CHTMLEditorFrame(context, this))
{
    InitResources();
    setWindowTitle(WindowText(0));
    QIcon icon;
    icon.addPixmap(QIcon(QStringLiteral(":/icons/tidewright.svg")).pixmap(32, 32));
    icon.addPixmap(QIcon(QStringLiteral(":/icons/text-html.svg")).pixmap(16, 16));
    setWindowIcon(icon);
    setSizeGripEnabled(true);
    resize(640, 480);

    // The template's place-holder "Browser" names the editor.
    SetControlId(m_pFrame, kBrowserId);
    m_pFrame->setWindowTitle(WindowText(kBrowserId));
    auto* buttons = new QDialogButtonBox(this);
    buttons->setCenterButtons(true);
    m_pOk = buttons->addButton(WindowText(1), QDialogButtonBox::AcceptRole);
    SetControlId(m_pOk, 1);
    m_pCancel = buttons->addButton(WindowText(2), QDialogButtonBox::RejectRole);
    SetControlId(m_pCancel, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFrame, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgHTMLEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgHTMLEditor::reject);
    CHTMLEditorView* view = m_pFrame->View();
    // The view's focus widget is asked for when loading has finished, and the tab order and font
    // are applied again after each load.
    connect(view, &CHTMLEditorView::Loaded, this, [this] {
        // Tab leaves the editor for OK.
        setTabOrder(m_pFrame->View()->FocusWidget(), m_pOk);
        setTabOrder(m_pOk, m_pCancel);
        m_pFrame->ApplyHtmlFont();
        m_pFrame->View()->setFocus();
    });
    // After the engine's own signal has been handled: the message waits for the user.
    connect(view, &CHTMLEditorView::LoadFailed, this, &CDlgHTMLEditor::ShowEngineError, Qt::QueuedConnection);

    TranslateWindow(this, kLanguageSection, m_context.m_pLanguageTable);
    // Read after TranslateWindow, so the name matches the title as that call leaves it.
    view->setAccessibleName(m_pFrame->windowTitle());
}

// An accepted dialog returns text even if nothing was edited; only a dialog ended otherwise gives
// nullopt.
std::optional<std::string> CDlgHTMLEditor::Edit(const CAppContext& context, const std::string& html, QWidget* parent)
{
    CDlgHTMLEditor dialog(context, parent);
    dialog.m_html = html;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_html;
}

void CDlgHTMLEditor::showEvent(QShowEvent* event)
{
    // A window can get several show events, for instance when restored after being minimised.
    // Loading again would throw away the user's edits.
    if (!m_bOpened) {
        m_bOpened = true;
        LoadContent();
    }
    QDialog::showEvent(event);
}

void CDlgHTMLEditor::LoadContent()
{
    const QByteArray geometry = CLayoutSettings::HtmlEditorGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    // Relative pictures are found in the image folder through the document's base address, so
    // their sources stay as they are written.
    const std::string folder = m_context.m_pConfig ? m_context.m_pConfig->m_imageReplPath : std::string();
    QString base = Q(folder);
    // Relative addresses resolve against the part of the base up to its last slash. With
    // /data/pics/ a source a.png is found in pics; without the final slash it would be looked for
    // in /data.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_pFrame->View()->Load(Q(m_html), base.isEmpty() ? QUrl(QStringLiteral("file:///")) : QUrl::fromLocalFile(base));
    m_pFrame->View()->setFocus();
}

void CDlgHTMLEditor::ShowEngineError()
{
    if (m_context.m_pPrompts)
        m_context.m_pPrompts->Message(m_context.LangText(TextKey::kHtmlEditorError));
}

void CDlgHTMLEditor::accept()
{
    // A second OK that arrives while ReadBody is still waiting is dropped, so the body isn't
    // requested twice.
    if (m_bSaving)
        return;
    m_bSaving = true;
    // No value means the body could not be had within the time limit. The user is told, m_html
    // stays as it was, and the dialog still closes as accepted.
    const std::optional<QString> body = m_pFrame->View()->ReadBody(kSaveTimeoutMs);
    m_bSaving = false;
    // Unedited, the description stays byte for byte: the engine's own spelling of it is no edit.
    if (!body)
        ShowEngineError();
    else if (*body != m_pFrame->View()->LoadedBody())
        m_html = CHtmlEditorText::OneLine(body->toStdString());
    QDialog::accept();
}

void CDlgHTMLEditor::reject()
{
    // Not while OK waits for the engine: OK ends the dialog.
    if (!m_bSaving)
        QDialog::reject();
}

// QDialog's accept and reject both end here, so the size and position are kept after Cancel too.
void CDlgHTMLEditor::done(int result)
{
    CLayoutSettings::SetHtmlEditorGeometry(saveGeometry());
    QDialog::done(result);
}

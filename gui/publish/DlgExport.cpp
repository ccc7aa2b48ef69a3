/*
 * Lets the user pick a template or a built-in format and a target file, and writes the feed there.
 * The constructor fills the list and, row for row, m_choices, through which every handler looks up
 * the selected row with ChoiceAt. A choice made by the user goes to the configuration and changes
 * the extension of a target already entered. OnExport then runs the exporter that fits the row and
 * reports the result, leaving the dialog open.
 */
#include "gui/publish/DlgExport.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionExport, id)));
}

}  // namespace

// The feed is held by reference and must outlive the dialog. Members are initialised in the order
// the class declares them, so each group box has to stay declared before the controls that take it
// as parent.
CDlgExport::CDlgExport(IWorkspaceHost& host, const CFeedDocument& feed, QWidget* parent)
    : QDialog(parent), m_host(host), m_feed(feed), m_pTemplateGroup(new QGroupBox(WindowText(kTemplateGroupId), this)),
      m_pTemplates(new QComboBox(m_pTemplateGroup)), m_pTargetGroup(new QGroupBox(WindowText(kTargetGroupId), this)),
      m_pTarget(new QLineEdit(m_pTargetGroup)), m_pBrowse(new QPushButton(WindowText(kBrowseId), m_pTargetGroup)),
      m_pExport(new QPushButton(WindowText(kExportId), m_pTargetGroup))
{
    setWindowTitle(WindowText(0));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    setSizeGripEnabled(true);
    SetControlId(m_pTemplateGroup, kTemplateGroupId);
    SetControlId(m_pTemplates, kTemplateListId);
    SetControlId(m_pTargetGroup, kTargetGroupId);
    SetControlId(m_pTarget, kTargetId);
    SetControlId(m_pBrowse, kBrowseId);
    SetControlId(m_pExport, kExportId);
    m_pTarget->setMinimumWidth(320);

    auto* templateLayout = new QVBoxLayout(m_pTemplateGroup);
    templateLayout->addWidget(m_pTemplates);
    auto* targetLayout = new QGridLayout(m_pTargetGroup);
    targetLayout->addWidget(m_pTarget, 0, 0);
    targetLayout->addWidget(m_pBrowse, 0, 1);
    targetLayout->addWidget(m_pExport, 1, 1);
    targetLayout->setColumnStretch(0, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(WindowText(kOkId), QDialogButtonBox::AcceptRole);
    SetControlId(m_pOk, kOkId);
    m_pCancel = buttons->addButton(WindowText(kCancelId), QDialogButtonBox::RejectRole);
    SetControlId(m_pCancel, kCancelId);
    m_pOk->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTemplateGroup);
    layout->addWidget(m_pTargetGroup);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // activated reports the user's choices alone, so filling the list and setCurrentIndex below
    // don't write to the configuration. Code that moves the selection itself must also set
    // m_templateExtension, as this constructor does.
    connect(m_pTemplates, &QComboBox::activated, this, &CDlgExport::OnTemplateActivated);
    connect(m_pTemplates, &QComboBox::currentIndexChanged, this, &CDlgExport::UpdateExportButton);
    connect(m_pTarget, &QLineEdit::textChanged, this, &CDlgExport::UpdateExportButton);
    connect(m_pBrowse, &QPushButton::clicked, this, &CDlgExport::OnBrowse);
    connect(m_pExport, &QPushButton::clicked, this, &CDlgExport::OnExport);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const CAppContext& context = m_host.Context();
    m_templates = CTemplateExport::List(context.m_programFolder + "templates/");
    for (const CTemplateExport::TemplateFile& file : m_templates) {
        // The first item added becomes current and so calls UpdateExportButton before its choice
        // is stored; the bounds check in ChoiceAt covers that moment.
        m_pTemplates->addItem(Q(CTemplateExport::NameWithoutExtension(file.m_fileName)));
        // The choice points into m_templates, so that vector must not change once the list is
        // filled.
        m_choices.push_back({&file, std::nullopt, file.m_fileName, CTemplateExport::Extension(file.m_fileName)});
    }
    if (!m_templates.empty()) {
        m_pTemplates->insertSeparator(m_pTemplates->count());
        // An empty choice takes the separator's row and keeps both sequences in step: with two
        // templates, the separator is row 2 and the formats start at row 3.
        m_choices.emplace_back();
    }
    for (const CBuiltInExport::Info& info : CBuiltInExport::Formats()) {
        m_pTemplates->addItem(Q(context.LangText(info.m_nameKey)));
        m_choices.push_back({nullptr, info.m_format, std::string(info.m_configName), std::string(info.m_extension)});
    }
    // The template or format of the last export, this run or an earlier one; else the first.
    int chosen = 0;
    // Without a match row 0 stays chosen, which is the first built-in format when there are no
    // templates.
    for (int i = 0; i < m_pTemplates->count(); ++i) {
        if (const Choice* choice = ChoiceAt(i); choice && choice->m_configName == m_host.Config().m_exportTemplate)
            chosen = i;
    }
    m_pTemplates->setCurrentIndex(chosen);
    m_templateExtension = m_choices[static_cast<size_t>(chosen)].m_extension;
    // Called directly because setCurrentIndex sends no signal when the row is already current.
    UpdateExportButton();

    // Has to come before the accessible names are set, since they copy the group titles as they
    // stand then.
    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
    // The group boxes name the list and the target field.
    m_pTemplates->setAccessibleName(m_pTemplateGroup->title());
    m_pTarget->setAccessibleName(m_pTargetGroup->title());
}

void CDlgExport::Run(IWorkspaceHost& host, int feedIndex, QWidget* parent)
{
    const CFeedDocument* feed = host.Workspace().LiveFeed(feedIndex);
    if (!feed)
        return;
    CDlgExport dialog(host, *feed, parent);
    dialog.exec();
}

void CDlgExport::showEvent(QShowEvent* event)
{
    // A dialog can get further show events after the first; m_bShown limits the message below to
    // one.
    QDialog::showEvent(event);
    if (m_bShown)
        return;
    m_bShown = true;
    // Over the dialog, once it is on the screen.
    if (m_templates.empty()) {
        // The queued call runs from the event loop after this handler has returned. With the
        // dialog as its context, it is dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { m_host.Context().m_pPrompts->Message(m_host.Context().LangText(TextKey::kNoTemplates)); },
            Qt::QueuedConnection);
    }
}

// Gives null for -1 (no selection), for a row that has no choice yet and for the separator, known
// by its empty m_configName. Callers have to test the result before using it.
const CDlgExport::Choice* CDlgExport::ChoiceAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_choices.size())
        return nullptr;
    const Choice& choice = m_choices[static_cast<size_t>(index)];
    return choice.m_configName.empty() ? nullptr : &choice;
}

void CDlgExport::OnTemplateActivated(int index)
{
    const Choice* choice = ChoiceAt(index);
    if (!choice)
        return;
    // Kept as soon as it is chosen, even if no export follows.
    m_host.Config().m_exportTemplate = choice->m_configName;
    m_templateExtension = choice->m_extension;
    const std::string target = m_pTarget->text().toStdString();
    if (!target.empty())
        m_pTarget->setText(Q(CTemplateExport::SwitchExtension(target, m_templateExtension)));
    UpdateExportButton();
}

void CDlgExport::UpdateExportButton()
{
    // A target of blanks counts as empty here, in agreement with OnExport, which trims the text as
    // well.
    m_pExport->setEnabled(ChoiceAt(m_pTemplates->currentIndex()) && !m_pTarget->text().trimmed().isEmpty());
}

void CDlgExport::OnBrowse()
{
    if (!ChoiceAt(m_pTemplates->currentIndex()))
        return;
    const CAppContext& context = m_host.Context();
    const std::string chosen = context.m_pPrompts->ChooseSaveFile({{context.LangText(TextKey::kAllFiles), "*"}},
        m_host.Config().m_feedPath, CTemplateExport::ProposedName(m_feed.m_location.m_fileName, m_templateExtension));
    // An empty answer leaves the target as it was.
    if (!chosen.empty())
        m_pTarget->setText(Q(chosen));
}

void CDlgExport::OnExport()
{
    const Choice* chosen = ChoiceAt(m_pTemplates->currentIndex());
    const std::string target = m_pTarget->text().trimmed().toStdString();
    if (target.empty() || !chosen)
        return;
    const CAppContext& context = m_host.Context();
    std::string cause;
    // m_format decides the branch: a built-in format's row has a null m_template, which must not
    // be followed.
    const CTemplateExport::Result result = chosen->m_format
        ? CBuiltInExport::Export(m_feed, *chosen->m_format, target, &cause)
        : CTemplateExport::Export(m_feed, chosen->m_template->m_path, target, &cause);
    if (result != CTemplateExport::kExported) {
        // The result itself serves as the key of the message text, so the values of
        // CTemplateExport::Result must match language keys. A cause, if given, follows after a
        // blank line.
        context.m_pPrompts->Message(
            context.LangText(result) + (cause.empty() ? "" : "\n\n" + cause), IPrompts::Warning);
        return;
    }
    // Needed although OnTemplateActivated stores the choice too: a row preselected by the
    // constructor and exported untouched never passed through there.
    m_host.Config().m_exportTemplate = chosen->m_configName;
    context.m_pPrompts->Message(context.LangText(TextKey::kExported) + "\n\n" + target, IPrompts::Information);
}

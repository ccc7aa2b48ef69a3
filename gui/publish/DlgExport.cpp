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

    connect(m_pTemplates, &QComboBox::activated, this, &CDlgExport::OnTemplateActivated);
    connect(m_pTemplates, &QComboBox::currentIndexChanged, this, &CDlgExport::UpdateExportButton);
    connect(m_pTarget, &QLineEdit::textChanged, this, &CDlgExport::UpdateExportButton);
    connect(m_pBrowse, &QPushButton::clicked, this, &CDlgExport::OnBrowse);
    connect(m_pExport, &QPushButton::clicked, this, &CDlgExport::OnExport);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const CAppContext& context = m_host.Context();
    m_templates = CTemplateExport::List(context.m_programFolder + "templates/");
    for (const CTemplateExport::TemplateFile& file : m_templates)
        m_pTemplates->addItem(Q(CTemplateExport::NameWithoutExtension(file.m_fileName)));
    if (!m_templates.empty()) {
        // The template of the last export, this run or an earlier one.
        size_t chosen = 0;
        for (size_t i = 0; i < m_templates.size(); ++i) {
            if (m_templates[i].m_fileName == m_host.Config().m_exportTemplate)
                chosen = i;
        }
        m_pTemplates->setCurrentIndex(static_cast<int>(chosen));
        m_templateExtension = CTemplateExport::Extension(m_templates[chosen].m_fileName);
    } else {
        for (QWidget* control :
            {static_cast<QWidget*>(m_pTemplates), static_cast<QWidget*>(m_pTarget), static_cast<QWidget*>(m_pBrowse)})
            control->setEnabled(false);
    }
    UpdateExportButton();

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
    QDialog::showEvent(event);
    if (m_bShown)
        return;
    m_bShown = true;
    // Over the dialog, once it is on the screen.
    if (m_templates.empty()) {
        QMetaObject::invokeMethod(
            this, [this] { m_host.Context().m_pPrompts->Message(m_host.Context().LangText(TextKey::kNoTemplates)); },
            Qt::QueuedConnection);
    }
}

void CDlgExport::OnTemplateActivated(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_templates.size())
        return;
    const std::string& fileName = m_templates[static_cast<size_t>(index)].m_fileName;
    m_host.Config().m_exportTemplate = fileName;
    m_templateExtension = CTemplateExport::Extension(fileName);
    const std::string target = m_pTarget->text().toStdString();
    if (!target.empty())
        m_pTarget->setText(Q(CTemplateExport::SwitchExtension(target, m_templateExtension)));
    UpdateExportButton();
}

void CDlgExport::UpdateExportButton()
{
    const int index = m_pTemplates->currentIndex();
    m_pExport->setEnabled(
        index >= 0 && static_cast<size_t>(index) < m_templates.size() && !m_pTarget->text().trimmed().isEmpty());
}

void CDlgExport::OnBrowse()
{
    if (m_pTemplates->currentIndex() < 0)
        return;
    const CAppContext& context = m_host.Context();
    const std::string chosen = context.m_pPrompts->ChooseSaveFile({{context.LangText(TextKey::kAllFiles), "*"}},
        m_host.Config().m_feedPath, CTemplateExport::ProposedName(m_feed.m_location.m_fileName, m_templateExtension));
    if (!chosen.empty())
        m_pTarget->setText(Q(chosen));
}

void CDlgExport::OnExport()
{
    const int index = m_pTemplates->currentIndex();
    const std::string target = m_pTarget->text().trimmed().toStdString();
    if (target.empty() || index < 0 || static_cast<size_t>(index) >= m_templates.size())
        return;
    const CTemplateExport::TemplateFile& chosen = m_templates[static_cast<size_t>(index)];
    const CAppContext& context = m_host.Context();
    std::string cause;
    const CTemplateExport::Result result = CTemplateExport::Export(m_feed, chosen.m_path, target, &cause);
    if (result != CTemplateExport::kExported) {
        context.m_pPrompts->Message(
            context.LangText(result) + (cause.empty() ? "" : "\n\n" + cause), IPrompts::Warning);
        return;
    }
    m_host.Config().m_exportTemplate = chosen.m_fileName;
    context.m_pPrompts->Message(context.LangText(TextKey::kExported) + "\n\n" + target, IPrompts::Information);
}

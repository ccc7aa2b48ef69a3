/*
 * Collects the server, connection kind, login, key file and folder of an upload and shows the
 * names of its files. The constructor builds each row with MakeLabel, which ties a label to its
 * control and its help text. The selected kind steers the rest: each change runs OnKindChanged,
 * which shows that kind's usual port and opens the key file controls for SFTP alone. The owner
 * fills the page through SetKind and SetFileNames.
 */
#include "gui/publish/DlgFTPServerPage.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/publish/FTPConnection.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/HelpTips.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

// The kinds in the list's order, with the keys of their names.
constexpr int kKindNames[][2] = {
    {CFTPConnection::kFtpActive, 34005},
    {CFTPConnection::kFtpPassive, 34006},
    {CFTPConnection::kFtps, 34007},
    {CFTPConnection::kSftp, 34008},
};

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionFtpUploadServer, id)));
}

}  // namespace

// The context is kept by reference and must outlive the page, because MakeLabel, ShowTips and the
// file prompt read it.
CDlgFTPServerPage::CDlgFTPServerPage(const CAppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_pHelpTips(new CHelpTips(this)), m_pServer(new QLineEdit(this)),
      m_pKind(new QComboBox(this)), m_pPort(new CDigitEdit(this)), m_pUser(new QLineEdit(this)),
      m_pPassword(new QLineEdit(this)), m_pKeyFile(new QLineEdit(this)),
      m_pKeyFileBrowse(new QPushButton(WindowText(kKeyFileBrowseId), this)), m_pFolder(new QLineEdit(this)),
      m_pFiles(new QLineEdit(this))
{
    SetControlId(m_pServer, kServerId);
    SetControlId(m_pKind, kKindId);
    SetControlId(m_pPort, kPortId);
    SetControlId(m_pUser, kUserId);
    SetControlId(m_pPassword, kPasswordId);
    SetControlId(m_pKeyFile, kKeyFileId);
    SetControlId(m_pKeyFileBrowse, kKeyFileBrowseId);
    SetControlId(m_pFolder, kFolderId);
    SetControlId(m_pFiles, kFilesId);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pFiles->setReadOnly(true);
    m_pPort->setMaxLength(5);
    m_pPort->setMaximumWidth(m_pPort->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    // Each row carries its connection kind as item data, so Kind and SetKind don't depend on the
    // order of the rows.
    for (const auto& [kind, key] : kKindNames)
        m_pKind->addItem(Q(context.LangText(key)), kind);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(kServerLabelId, m_pServer, 35001), 0, 0);
    layout->addWidget(m_pServer, 0, 1, 1, 3);
    layout->addWidget(MakeLabel(kKindLabelId, m_pKind, 35006), 1, 0);
    layout->addWidget(m_pKind, 1, 1);
    layout->addWidget(MakeLabel(kPortLabelId, m_pPort, 35007), 1, 2);
    layout->addWidget(m_pPort, 1, 3);
    layout->addWidget(MakeLabel(kUserLabelId, m_pUser, 35002), 2, 0);
    layout->addWidget(m_pUser, 2, 1, 1, 3);
    layout->addWidget(MakeLabel(kPasswordLabelId, m_pPassword, 35003), 3, 0);
    layout->addWidget(m_pPassword, 3, 1, 1, 3);
    m_pKeyFileLabel = MakeLabel(kKeyFileLabelId, m_pKeyFile, 35008);
    layout->addWidget(m_pKeyFileLabel, 4, 0);
    layout->addWidget(m_pKeyFile, 4, 1);
    layout->addWidget(m_pKeyFileBrowse, 4, 2, 1, 2);
    layout->addWidget(MakeLabel(kFolderLabelId, m_pFolder, 35004), 5, 0);
    layout->addWidget(m_pFolder, 5, 1, 1, 3);
    layout->addWidget(MakeLabel(kFilesLabelId, m_pFiles, 35005), 6, 0);
    layout->addWidget(m_pFiles, 6, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    // The empty row 7 takes up spare height and keeps the rows above together.
    layout->setRowStretch(7, 1);

    // Connected only now because adding the first kind already changes the current index, and
    // OnKindChanged uses m_pKeyFileLabel, which didn't exist at that point.
    connect(m_pKind, &QComboBox::currentIndexChanged, this, &CDlgFTPServerPage::OnKindChanged);
    connect(m_pKeyFileBrowse, &QPushButton::clicked, this, &CDlgFTPServerPage::OnBrowseKeyFile);

    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
    m_pHelpTips->Apply(ShowTips(), context);
    // The first row became current before the connection was made, so its port and key file state
    // are set here.
    OnKindChanged();
}

// The buddy must not be null: with tool tips on, it gets the same tip as the label. The page owns
// the label; the caller just places it in the layout.
QLabel* CDlgFTPServerPage::MakeLabel(int id, QWidget* buddy, int helpKey)
{
    auto* label = PlainLabel(new QLabel(WindowText(id), this));
    SetControlId(label, id);
    label->setBuddy(buddy);
    m_pHelpTips->Add(label, helpKey);
    if (ShowTips())
        buddy->setToolTip(PlainTip(Q(m_context.LangText(helpKey))));
    return label;
}

bool CDlgFTPServerPage::ShowTips() const
{
    return m_context.m_pConfig && m_context.m_pConfig->m_showToolTips;
}

// Every name is followed by ";", the last one too: "a.xml" and "b.xml" give "a.xml;b.xml;". An
// empty list clears the field.
void CDlgFTPServerPage::SetFileNames(const QStringList& fileNames)
{
    QString text;
    for (const QString& name : fileNames)
        text += name + QLatin1Char(';');
    m_pFiles->setText(text);
    // Shows the start of a long list, as setText leaves the cursor at the end.
    m_pFiles->setCursorPosition(0);
}

// findData gives -1 for a kind the list lacks; the first row, active FTP, is then selected. A
// changed row runs OnKindChanged through the signal.
void CDlgFTPServerPage::SetKind(int kind)
{
    const int index = m_pKind->findData(kind);
    m_pKind->setCurrentIndex(index < 0 ? 0 : index);
}

int CDlgFTPServerPage::Kind() const
{
    return m_pKind->currentData().toInt();
}

// A fresh connection with nothing but its kind set tells the usual port. It appears as a
// placeholder, so a port already typed stays and hides it. A key file path also stays in its field
// while the controls are disabled for other kinds.
void CDlgFTPServerPage::OnKindChanged()
{
    CFTPConnection usual;
    usual.m_kind = Kind();
    m_pPort->setPlaceholderText(QString::number(usual.Port()));
    const bool sftp = usual.m_kind == CFTPConnection::kSftp;
    for (QWidget* control : {static_cast<QWidget*>(m_pKeyFileLabel), static_cast<QWidget*>(m_pKeyFile),
             static_cast<QWidget*>(m_pKeyFileBrowse)})
        control->setEnabled(sftp);
}

void CDlgFTPServerPage::OnBrowseKeyFile()
{
    const QString current = m_pKeyFile->text();
    // The prompt starts in the folder of the present key file, "/keys/" for "/keys/id", or in .ssh
    // under the home folder when the field is empty.
    const QString folder =
        current.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh/") : QFileInfo(current).absolutePath() + '/';
    const std::string chosen =
        m_context.m_pPrompts->ChooseOpenFile({{m_context.LangText(TextKey::kAllFiles), "*"}}, folder.toStdString());
    // An empty answer keeps the present path.
    if (!chosen.empty())
        m_pKeyFile->setText(Q(chosen));
}

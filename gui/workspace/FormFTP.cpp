/*
 * Edits the FTP defaults and the picture folder directly in the master configuration, with no
 * apply step. Fill carries the settings into the controls; the handlers carry user input back, and
 * ignore it until m_bInitialised is set. They listen to signals that Qt sends for user actions
 * alone, so filling the page by code stores nothing. A change of server, kind or port also drops
 * the stored fingerprint, and the kind and proxy mode decide which fields are enabled.
 */
#include "gui/workspace/FormFTP.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/publish/FTPConnection.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

CFormFTP::CFormFTP(IWorkspaceHost& host, QWidget* parent) : COptionsPage(host, kLanguageSection, parent)
{
    QGroupBox* images = MakeGroup(1031);
    m_pImageFolder = MakeEdit(kImageFolderId, &CMasterConfig::m_imageReplPath);
    m_pSearch = MakeButton(kSearchId);
    auto* imagesLayout = new QGridLayout(images);
    QLabel* imageLabel = MakeLabel(1027, m_pImageFolder);
    imageLabel->setWordWrap(true);
    imagesLayout->addWidget(imageLabel, 0, 0, 1, 2);
    imagesLayout->addWidget(m_pImageFolder, 1, 0);
    imagesLayout->addWidget(m_pSearch, 1, 1);
    imagesLayout->setColumnStretch(0, 1);

    QGroupBox* ftp = MakeGroup(1088);
    auto* grid = new QGridLayout(ftp);
    m_pServer = MakeEdit(kServerId, &CMasterConfig::m_ftpServer);
    m_pUser = MakeEdit(kUserId, &CMasterConfig::m_ftpUser);
    m_pPassword = MakeEdit(kPasswordId, &CMasterConfig::m_ftpPassword);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pFolder = MakeEdit(kFolderId, &CMasterConfig::m_ftpFolder);
    const struct {
        int labelId;
        QLineEdit* edit;
    } rows[] = {{1032, m_pServer}, {1028, m_pUser}, {1033, m_pPassword}, {1034, m_pFolder}};
    m_pKind = new QComboBox(this);
    SetControlId(m_pKind, kKindId);
    m_pServerPort = new CDigitEdit(this);
    SetControlId(m_pServerPort, kServerPortId);
    m_pServerPort->setMaxLength(5);
    m_pKeyFile = MakeEdit(kKeyFileId, &CMasterConfig::m_ftpKeyFile);
    m_pKeyFileBrowse = MakeButton(kKeyFileBrowseId);
    m_pKeyFileLabel = MakeLabel(kKeyFileLabelId, m_pKeyFile);
    // The running row lets the two extra lines slot in after server and password: server 0, kind
    // and port 1, user 2, password 3, key file 4, folder 5. The proxy modes then take 6 to 8 and
    // the proxy address 9.
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(MakeLabel(r.labelId, r.edit), row, 0);
        grid->addWidget(r.edit, row, 1, 1, 3);
        ++row;
        if (r.edit == m_pServer) {
            grid->addWidget(MakeLabel(kKindLabelId, m_pKind), row, 0);
            grid->addWidget(m_pKind, row, 1);
            grid->addWidget(MakeLabel(kServerPortLabelId, m_pServerPort), row, 2);
            grid->addWidget(m_pServerPort, row, 3);
            ++row;
        }
        if (r.edit == m_pPassword) {
            grid->addWidget(m_pKeyFileLabel, row, 0);
            grid->addWidget(m_pKeyFile, row, 1, 1, 2);
            grid->addWidget(m_pKeyFileBrowse, row, 3);
            ++row;
        }
    }
    // The button's index is the value stored in m_proxyType, so the order of kProxyModeIds must
    // match the stored numbers.
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = MakeRadioButton(kProxyModeIds[mode]);
        m_pProxyModes[mode] = button;
        grid->addWidget(button, row++, 0, 1, 4);
        // clicked, unlike toggled, is not sent by the setChecked call in Fill.
        connect(button, &QRadioButton::clicked, this, [this, mode] { OnProxyMode(mode); });
    }
    m_pProxy = MakeEdit(kProxyId, &CMasterConfig::m_proxy);
    m_pPort = new CDigitEdit(this);
    SetControlId(m_pPort, kPortId);
    m_pPort->setMaxLength(5);
    m_pProxyLabel = MakeLabel(kProxyLabelId, m_pProxy);
    m_pPortLabel = MakeLabel(kPortLabelId, m_pPort);
    grid->addWidget(m_pProxyLabel, row, 0);
    grid->addWidget(m_pProxy, row, 1);
    grid->addWidget(m_pPortLabel, row, 2);
    grid->addWidget(m_pPort, row, 3);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(images);
    layout->addWidget(ftp);
    layout->addStretch(1);

    // The folder shows "/" while it is empty; only an edit of the box stores it.
    connect(m_pFolder, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_bInitialised)
            Config().m_ftpFolder = text.toStdString();
    });
    connect(m_pPort, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_bInitialised)
            Config().m_proxyPort = ReadPort(text);
    });
    connect(m_pSearch, &QPushButton::clicked, this, &CFormFTP::OnSearch);
    // activated is sent for a user's choice, not when FillTexts rebuilds the list or Fill sets the
    // index; currentIndexChanged would overwrite the stored kind there.
    connect(m_pKind, &QComboBox::activated, this, &CFormFTP::OnKindChosen);
    connect(m_pServerPort, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_bInitialised)
            return;
        Config().m_ftpPort = ReadPort(text);
        ForgetFingerprint();
    });
    // A second handler on this box: the one from MakeEdit stores the text, this one drops the
    // fingerprint.
    connect(m_pServer, &QLineEdit::textEdited, this, &CFormFTP::ForgetFingerprint);
    connect(m_pKeyFileBrowse, &QPushButton::clicked, this, &CFormFTP::OnBrowseKeyFile);

    // Comes last because Fill and FillTexts use the controls made above; from the COptionsPage
    // constructor their overrides here could not be reached yet.
    FinishInitialUpdate();
}

// The member pointer tells the handler which setting to write, so one lambda serves several boxes.
// The folder is left out because the constructor connects its box itself.
QLineEdit* CFormFTP::MakeEdit(int id, std::string CMasterConfig::*setting)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    if (setting != &CMasterConfig::m_ftpFolder) {
        connect(edit, &QLineEdit::textEdited, this, [this, setting](const QString& text) {
            if (m_bInitialised)
                Config().*setting = text.toStdString();
        });
    }
    return edit;
}

// strtol stops at the first character that is no digit: "21a" gives 21, an empty text 0, and a
// negative number is raised to 0. Fill shows 0 as an empty box.
int CFormFTP::ReadPort(const QString& text)
{
    // The box holds at most five characters.
    return static_cast<int>(std::max(0L, std::strtol(text.toUtf8().constData(), nullptr, 10)));
}

void CFormFTP::Fill()
{
    const CMasterConfig& config = Config();
    m_pImageFolder->setText(Q(config.m_imageReplPath));
    m_pServer->setText(Q(config.m_ftpServer));
    m_pUser->setText(Q(config.m_ftpUser));
    m_pPassword->setText(Q(config.m_ftpPassword));
    m_pFolder->setText(config.m_ftpFolder.empty() ? QStringLiteral("/") : Q(config.m_ftpFolder));
    m_pProxy->setText(Q(config.m_proxy));
    m_pPort->setText(config.m_proxyPort > 0 ? QString::number(config.m_proxyPort) : QString());
    // A stored type outside 0 to 2, such as 7, is shown as mode 0; the setting itself stays as it
    // is until a mode is clicked.
    const int mode = config.m_proxyType >= 0 && config.m_proxyType <= 2 ? config.m_proxyType : 0;
    m_pProxyModes[mode]->setChecked(true);
    EnableProxyFields(mode == 2);
    m_pServerPort->setText(config.m_ftpPort > 0 ? QString::number(config.m_ftpPort) : QString());
    m_pKeyFile->setText(Q(config.m_ftpKeyFile));
    // findData gives -1 for a kind the list lacks; the first entry is then shown and the setting
    // is left alone. ShowKind takes the kind from the box, so hint and key file fields match what
    // is displayed.
    const int index = m_pKind->findData(config.m_ftpConnection);
    m_pKind->setCurrentIndex(index < 0 ? 0 : index);
    ShowKind(m_pKind->currentData().toInt());
}

// Each entry carries its kind as item data, so neither row order nor language matters to the
// stored value. Refilling leaves the first entry selected, so Fill has to run afterwards to show
// the stored kind again.
void CFormFTP::FillTexts()
{
    // The kinds in the order of the upload dialog, under the same texts.
    constexpr int kKinds[][2] = {
        {CFTPConnection::kFtpActive, 34005},
        {CFTPConnection::kFtpPassive, 34006},
        {CFTPConnection::kFtps, 34007},
        {CFTPConnection::kSftp, 34008},
    };
    m_pKind->clear();
    for (const auto& [kind, key] : kKinds)
        m_pKind->addItem(Text(key), kind);
}

// Choosing the kind already shown counts as well and drops the fingerprint. A port typed earlier
// is kept; just the hint changes.
void CFormFTP::OnKindChosen()
{
    if (!m_bInitialised)
        return;
    Config().m_ftpConnection = m_pKind->currentData().toInt();
    ForgetFingerprint();
    ShowKind(Config().m_ftpConnection);
}

void CFormFTP::ShowKind(int kind)
{
    // A temporary connection with nothing but the kind set supplies the usual port, so the numbers
    // needn't be repeated here. The hint is visible while the port box is empty.
    CFTPConnection usual;
    usual.m_kind = kind;
    m_pServerPort->setPlaceholderText(QString::number(usual.Port()));
    const bool sftp = kind == CFTPConnection::kSftp;
    for (QWidget* control : {static_cast<QWidget*>(m_pKeyFileLabel), static_cast<QWidget*>(m_pKeyFile),
             static_cast<QWidget*>(m_pKeyFileBrowse)})
        control->setEnabled(sftp);
}

void CFormFTP::ForgetFingerprint()
{
    if (m_bInitialised)
        Config().m_ftpFingerprint.clear();
}

// Starts the chooser at the current key file, or in the home directory's .ssh folder when the box
// is empty. An empty result changes nothing.
void CFormFTP::OnBrowseKeyFile()
{
    if (!m_bInitialised || !Context().m_pPrompts)
        return;
    const QString current = m_pKeyFile->text();
    const std::string folder =
        current.isEmpty() ? (QDir::homePath() + QStringLiteral("/.ssh/")).toStdString() : current.toStdString();
    const std::string chosen =
        Context().m_pPrompts->ChooseOpenFile({{Context().LangText(TextKey::kAllFiles), "*"}}, folder);
    if (chosen.empty())
        return;
    // setText doesn't send textEdited, so the setting has to be written here as well.
    m_pKeyFile->setText(Q(chosen));
    Config().m_ftpKeyFile = chosen;
}

void CFormFTP::OnProxyMode(int mode)
{
    if (!m_bInitialised)
        return;
    Config().m_proxyType = mode;
    EnableProxyFields(mode == 2);
}

// The fields are disabled, not cleared: an address typed under mode 2 is still there when the user
// comes back to it.
void CFormFTP::EnableProxyFields(bool enable)
{
    m_pProxy->setEnabled(enable);
    m_pPort->setEnabled(enable);
    m_pProxyLabel->setEnabled(enable);
    m_pPortLabel->setEnabled(enable);
}

void CFormFTP::OnSearch()
{
    if (!m_bInitialised || !Context().m_pPrompts)
        return;
    const std::string folder = Context().m_pPrompts->ChooseFolder(std::string(), Config().m_imageReplPath);
    if (folder.empty())
        return;
    // As with the key file, box and setting are both written. A missing "/" at the end is added by
    // CDlgOptions::done when the window closes.
    m_pImageFolder->setText(Q(folder));
    Config().m_imageReplPath = folder;
}

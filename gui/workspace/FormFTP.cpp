#include "workspace/FormFTP.h"

#include "app/AppContext.h"
#include "app/MasterConfig.h"
#include "app/Prompts.h"
#include "pages/DigitEdit.h"
#include "shell/QtText.h"
#include "shell/TranslateWindow.h"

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
    int row = kConnectionRow + 1;
    for (const auto& r : rows) {
        grid->addWidget(MakeLabel(r.labelId, r.edit), row, 0);
        grid->addWidget(r.edit, row, 1, 1, 3);
        ++row;
    }
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = MakeRadioButton(kProxyModeIds[mode]);
        m_pProxyModes[mode] = button;
        grid->addWidget(button, row++, 0, 1, 4);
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

    FinishInitialUpdate();
}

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
    const int mode = config.m_proxyType >= 0 && config.m_proxyType <= 2 ? config.m_proxyType : 0;
    m_pProxyModes[mode]->setChecked(true);
    EnableProxyFields(mode == 2);
}

void CFormFTP::OnProxyMode(int mode)
{
    if (!m_bInitialised)
        return;
    Config().m_proxyType = mode;
    EnableProxyFields(mode == 2);
}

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
    m_pImageFolder->setText(Q(folder));
    Config().m_imageReplPath = folder;
}

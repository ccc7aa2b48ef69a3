/*
 * Collects FTP connection data in a tabbed dialog and sends a list of files with it, one modal
 * transfer dialog per file. The constructor picks the feed's own data or the program-wide defaults
 * and Fill puts them into the fields; from then on Connection reads the fields afresh at each
 * call. Upload checks the whole list first, then sends in order, passing a fingerprint the user
 * accepted on to later files through m_accepted. Closing goes through reject, where StoreSettings
 * writes the fields back to the feed. A fingerprint is tied to server, kind and port, so changing
 * these can drop it.
 */
#include "gui/publish/DlgFTPUpload.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "core/publish/FTPTransfer.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/publish/DlgFTPProxyPage.h"
#include "gui/publish/DlgFTPServerPage.h"
#include "gui/publish/FTPTransferDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Id 0 stands for the window itself: the constructor takes the title from it.
QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionFtpUpload, id)));
}

// The server as typed, without the scheme a user may have put before it. The schemes of every
// kind are taken out wherever they stand, the longer ones first: "sftp://" holds "ftp://".
std::string ServerName(std::string text)
{
    for (const std::string scheme : {"sftp://", "ftps://", "ftp://", "http://"}) {
        for (size_t at = text.find(scheme); at != std::string::npos; at = text.find(scheme, at))
            text.erase(at, scheme.size());
    }
    return text;
}

// The port a connection with these values would use. A temporary CFTPConnection is asked, so that
// the rule stays in one place.
int UsualPort(int kind, int port)
{
    CFTPConnection connection;
    connection.m_kind = kind;
    connection.m_port = port;
    return connection.Port();
}

}  // namespace

// An empty fingerprint covers nothing, so m_accepted matches no server until the user has accepted
// one. Servers are compared as exact text, so both sides must have gone through ServerName. Ports
// are compared as UsualPort resolves them: two different entries still match when they lead to the
// same port.
bool CDlgFTPUpload::Trust::Covers(const std::string& server, int kind, int port) const
{
    return !m_fingerprint.empty() && m_server == server && m_kind == kind
        && UsualPort(m_kind, m_port) == UsualPort(kind, port);
}

// The two pages are created without a parent; addTab hands them to the tab widget, which belongs
// to this dialog and deletes them with it. m_pFeed may be null, which is all-feeds mode.
CDlgFTPUpload::CDlgFTPUpload(
    IWorkspaceHost& host, const QStringList& fileNames, const QStringList& folders, QWidget* parent)
    : QDialog(parent), m_host(host), m_fileNames(fileNames), m_folders(folders),
      m_pFeed(host.Workspace().LiveFeed(host.CurrentFeed())), m_pServerPage(new CDlgFTPServerPage(host.Context())),
      m_pProxyPage(new CDlgFTPProxyPage(host.Context())), m_pTabs(new QTabWidget(this)),
      m_pSaveSettings(new QCheckBox(WindowText(kSaveSettingsId), this))
{
    const CAppContext& context = m_host.Context();
    setWindowTitle(WindowText(0));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tidewright.svg")));
    setSizeGripEnabled(true);
    setMinimumWidth(420);

    SetControlId(m_pTabs, kTabsId);
    m_pTabs->addTab(m_pServerPage, Q(context.LangText(TextKey::kFtpServerTab)));
    m_pTabs->addTab(m_pProxyPage, Q(context.LangText(TextKey::kProxyTab)));
    SetControlId(m_pSaveSettings, kSaveSettingsId);

    auto* buttons = new QDialogButtonBox(this);
    // A click on an ActionRole button leaves the dialog open, so an upload can be repeated.
    // RejectRole makes the box emit rejected, which leads to reject and so to storing the
    // settings.
    m_pUpload = buttons->addButton(WindowText(kUploadId), QDialogButtonBox::ActionRole);
    SetControlId(m_pUpload, kUploadId);
    m_pClose = buttons->addButton(WindowText(kCloseId), QDialogButtonBox::RejectRole);
    SetControlId(m_pClose, kCloseId);
    m_pUpload->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(m_pSaveSettings);
    layout->addWidget(buttons);

    connect(m_pUpload, &QPushButton::clicked, this, &CDlgFTPUpload::Upload);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgFTPUpload::reject);

    // Takes either the feed's publishing data or the configuration. Both must have each field read
    // here under the same name, or this does not compile.
    auto settingsOf = [](const auto& source) {
        Settings settings;
        settings.m_server = source.m_ftpServer;
        settings.m_user = source.m_ftpUser;
        settings.m_password = source.m_ftpPassword;
        settings.m_folder = source.m_ftpFolder;
        settings.m_kind = source.m_ftpConnection;
        settings.m_port = source.m_ftpPort;
        settings.m_keyFile = source.m_ftpKeyFile;
        settings.m_fingerprint = source.m_ftpFingerprint;
        settings.m_proxyType = source.m_proxyType;
        settings.m_proxy = source.m_proxy;
        settings.m_proxyPort = source.m_proxyPort;
        return settings;
    };
    // The server name decides for all fields together: a feed with a server but no user shows an
    // empty user, not the default one.
    Fill(m_pFeed && !m_pFeed->m_publishing.m_ftpServer.empty() ? settingsOf(m_pFeed->m_publishing)
                                                               : settingsOf(m_host.Config()));
    m_pServerPage->SetFileNames(m_fileNames);
    m_pSaveSettings->setVisible(m_pFeed != nullptr);
    m_pSaveSettings->setEnabled(m_pFeed != nullptr);
    m_pSaveSettings->setChecked(m_pFeed && m_pFeed->m_publishing.m_saveProxy != 0);

    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
}

void CDlgFTPUpload::Run(IWorkspaceHost& host, const QStringList& fileNames, const QStringList& folders, QWidget* parent)
{
    CDlgFTPUpload dialog(host, fileNames, folders, parent);
    dialog.exec();
}

// A port of 0 or less shows as an empty box, which Connection reads back as 0, because toInt gives
// 0 for an empty text.
void CDlgFTPUpload::Fill(const Settings& settings)
{
    m_pServerPage->Server()->setText(Q(settings.m_server));
    m_pServerPage->SetKind(settings.m_kind);
    m_pServerPage->Port()->setText(settings.m_port > 0 ? QString::number(settings.m_port) : QString());
    m_pServerPage->User()->setText(Q(settings.m_user));
    m_pServerPage->Password()->setText(Q(settings.m_password));
    m_pServerPage->KeyFile()->setText(Q(settings.m_keyFile));
    m_pServerPage->Folder()->setText(settings.m_folder.empty() ? QStringLiteral("/") : Q(settings.m_folder));
    m_pProxyPage->Host()->setText(Q(settings.m_proxy));
    m_pProxyPage->Port()->setText(settings.m_proxyPort > 0 ? QString::number(settings.m_proxyPort) : QString());
    m_pProxyPage->SetProxyType(settings.m_proxyType);
    m_stored = {ServerName(settings.m_server), settings.m_kind, settings.m_port, settings.m_fingerprint};
}

CFTPConnection CDlgFTPUpload::Connection() const
{
    CFTPConnection connection;
    connection.m_kind = m_pServerPage->Kind();
    connection.m_server = ServerName(m_pServerPage->Server()->text().toStdString());
    connection.m_port = m_pServerPage->Port()->text().toInt();
    // Without a user name the connection keeps the user and password it was built with, and a
    // typed password is ignored.
    if (!m_pServerPage->User()->text().isEmpty()) {
        connection.m_user = m_pServerPage->User()->text().toStdString();
        connection.m_password = m_pServerPage->Password()->text().toStdString();
    }
    if (connection.m_kind == CFTPConnection::kSftp)
        connection.m_keyFile = m_pServerPage->KeyFile()->text().toStdString();
    // What was accepted in this dialog wins over what was stored, because the second is considered
    // only while the fingerprint is still empty. When neither covers the server now in the fields,
    // it stays empty.
    for (const Trust* trust : {&m_accepted, &m_stored}) {
        if (connection.m_fingerprint.empty()
            && trust->Covers(connection.m_server, connection.m_kind, connection.m_port))
            connection.m_fingerprint = trust->m_fingerprint;
    }

    const int proxyType = m_pProxyPage->ProxyType();
    // A negative type cannot be passed on as a choice, so the system's proxy setting takes its
    // place.
    connection.m_proxyType = proxyType < 0 ? CFTPConnection::kProxySystem : proxyType;
    connection.m_proxy = m_pProxyPage->Host()->text().toStdString();
    // Host and port travel as one text: "proxy" and "8080" become "proxy:8080".
    if (!m_pProxyPage->Port()->text().isEmpty())
        connection.m_proxy += ":" + m_pProxyPage->Port()->text().toStdString();
    return connection;
}

std::string CDlgFTPUpload::LocalPath(int index) const
{
    // QStringList::value gives an empty string for an index out of range. Nothing is put between
    // the two parts, so the folder has to bring its closing "/".
    return m_folders.value(index).toStdString() + m_fileNames.value(index).toStdString();
}

std::string CDlgFTPUpload::RemotePath(int index) const
{
    return CFTPTransfer::RemotePath(
        m_pServerPage->Folder()->text().toStdString(), m_fileNames.value(index).toStdString());
}

void CDlgFTPUpload::Upload()
{
    const CAppContext& context = m_host.Context();
    if (m_fileNames.isEmpty())
        return;
    if (Connection().m_server.empty()) {
        context.m_pPrompts->Message(context.LangText(TextKey::kNoFtpServer));
        return;
    }
    // Nothing is sent when any of it would be refused.
    for (int i = 0; i < m_fileNames.size(); ++i) {
        // This loop ends before the first transfer begins, so a refusal of the third file keeps
        // the first two from being sent as well.
        if (const std::optional<CFTPTransfer::Result> refusal = CFTPTransfer::Refusal(Connection(), RemotePath(i))) {
            context.m_pPrompts->Message(refusal->ErrorText(context));
            return;
        }
    }
    std::vector<uint64_t> sizes;
    uint64_t bytesAll = 0;
    for (int i = 0; i < m_fileNames.size(); ++i) {
        std::error_code error;
        // The overload with an error_code reports a failure instead of throwing. A file whose size
        // cannot be read counts as 0 bytes in the total but is still tried.
        const uintmax_t size = fs::file_size(LocalPath(i), error);
        sizes.push_back(error ? 0 : static_cast<uint64_t>(size));
        bytesAll += sizes.back();
    }
    bool allSent = true;
    // Counts the files already dealt with, sent or failed. With sizes 100 and 300, the first
    // transfer starts at 0 of 400 and the second at 100 of 400.
    uint64_t bytesBefore = 0;
    for (int i = 0; i < m_fileNames.size(); ++i) {
        // Built anew for each file, because a fingerprint accepted during the file before is in
        // m_accepted by now and is picked up here.
        const CFTPConnection connection = Connection();
        CFTPTransferDlg transfer(context, connection, LocalPath(i), RemotePath(i), this);
        transfer.SetBatch(i + 1, static_cast<int>(m_fileNames.size()), bytesBefore, bytesAll);
        bytesBefore += sizes[static_cast<size_t>(i)];
        // Any end other than Accepted counts as not sent, an abort included, so leaving the loop
        // early leads to the message about an incomplete upload.
        if (transfer.exec() == QDialog::Accepted)
            m_pClose->setText(Q(context.LangText(TextKey::kClose)));
        else
            allSent = false;
        // The files after it go to the same server.
        if (!transfer.AcceptedFingerprint().empty())
            m_accepted = {connection.m_server, connection.m_kind, connection.m_port, transfer.AcceptedFingerprint()};
        // Abbrechen stops the whole upload: the feeds, which go last, stay as they are on the
        // server rather than name a file that did not arrive.
        if (transfer.Outcome() == CFTPTransfer::Result::kAborted)
            break;
    }
    if (allSent)
        context.m_pPrompts->Message(context.LangText(TextKey::kUploadFinished), IPrompts::Information);
    else
        context.m_pPrompts->Message(context.LangText(TextKey::kUploadIncomplete), IPrompts::Warning);
}

void CDlgFTPUpload::reject()
{
    StoreSettings();
    QDialog::reject();
}

// The two parts are independent: an accepted fingerprint can reach the defaults without a feed or
// with the box cleared, while the other fields go into the feed and never into the defaults.
void CDlgFTPUpload::StoreSettings()
{
    // Trusting a certificate is about a server: the defaults keep it for theirs, in either mode.
    CMasterConfig& config = m_host.Config();
    if (m_accepted.Covers(ServerName(config.m_ftpServer), config.m_ftpConnection, config.m_ftpPort))
        config.m_ftpFingerprint = m_accepted.m_fingerprint;

    if (!m_pFeed)
        return;
    if (!m_pSaveSettings->isChecked()) {
        // Only the flag is cleared. Connection data the feed already has stays, and fills the
        // fields again next time if it names a server.
        m_pFeed->m_publishing.m_saveProxy = 0;
        return;
    }
    CFeedDocument& feed = *m_pFeed;
    feed.m_publishing.m_saveProxy = 1;
    // Stored as typed, scheme included, which is why ServerName is applied again wherever the name
    // is compared or used to connect.
    feed.m_publishing.m_ftpServer = m_pServerPage->Server()->text().toStdString();
    feed.m_publishing.m_ftpUser = m_pServerPage->User()->text().toStdString();
    feed.m_publishing.m_ftpPassword = m_pServerPage->Password()->text().toStdString();
    feed.m_publishing.m_ftpFolder = m_pServerPage->Folder()->text().toStdString();
    feed.m_publishing.m_ftpConnection = m_pServerPage->Kind();
    feed.m_publishing.m_ftpPort = m_pServerPage->Port()->text().toInt();
    feed.m_publishing.m_ftpKeyFile = m_pServerPage->KeyFile()->text().toStdString();
    // Connection picks the fingerprint that fits the fields as they stand now. After a change to a
    // server nobody has vouched for, the feed's old fingerprint is overwritten with an empty one.
    feed.m_publishing.m_ftpFingerprint = Connection().m_fingerprint;
    feed.m_publishing.m_proxy = m_pProxyPage->Host()->text().toStdString();
    feed.m_publishing.m_proxyPort = m_pProxyPage->Port()->text().toInt();
    // A negative type leaves the feed's former proxy type in place.
    if (m_pProxyPage->ProxyType() >= 0)
        feed.m_publishing.m_proxyType = m_pProxyPage->ProxyType();
}

#pragma once

#include "core/app/LanguageTexts.h"
#include "core/publish/FTPConnection.h"

#include <QDialog>
#include <QStringList>

#include <string>

class CDlgFTPProxyPage;
class CDlgFTPServerPage;
class CFeedDocument;
class IWorkspaceHost;
class QCheckBox;
class QPushButton;
class QTabWidget;

// Uploads a list of files, one transfer dialog after the other: the pictures and media files of
// a feed, then the feeds. The fields show a single feed's own connection data when it has its
// own server, else the program-wide defaults; "FTP Einstellungen speichern" keeps them in the
// feed.
//
// The dialog is in single-feed mode when the host's current feed is a live feed, else (the root
// was selected) in all-feeds mode, which stores nothing in a feed.
class CDlgFTPUpload : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFtpUpload;
    enum ControlId {
        kTabsId = 1019,
        kSaveSettingsId = 1086,
        kCloseId = 2,
        kUploadId = 1010,
    };

    // fileNames[i] is uploaded from folders[i], which ends in "/".
    CDlgFTPUpload(
        IWorkspaceHost& host, const QStringList& fileNames, const QStringList& folders, QWidget* parent = nullptr);

    static void Run(IWorkspaceHost& host, const QStringList& fileNames, const QStringList& folders, QWidget* parent);

    // The connection the fields describe. A scheme typed before the server ("ftp://") is left
    // out; the user and password only go along with a user name.
    CFTPConnection Connection() const;
    // Where file i lies: its folder and its name.
    std::string LocalPath(int index) const;
    // Where file i goes on the server: the target folder and the file name.
    std::string RemotePath(int index) const;
    // Sends every file through its own transfer dialog, in order, then says that the upload is
    // over and whether a file was not sent. A file that fails leaves the others to go; Abbrechen
    // in a transfer stops the upload with that file. Nothing is sent when the transfer would
    // refuse the connection or a remote path (CFTPTransfer::Refusal): that is said instead.
    void Upload();

    CDlgFTPServerPage* ServerPage() const { return m_pServerPage; }
    CDlgFTPProxyPage* ProxyPage() const { return m_pProxyPage; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QCheckBox* SaveSettings() const { return m_pSaveSettings; }
    QPushButton* UploadButton() const { return m_pUpload; }
    QPushButton* CloseButton() const { return m_pClose; }

    // "Abbrechen" or "Beenden", Escape and the close box: the settings are stored as the box says.
    void reject() override;

private:
    // The connection data of a feed or of the program-wide defaults.
    struct Settings {
        std::string m_server;
        std::string m_user;
        std::string m_password;
        std::string m_folder;
        int m_kind = CFTPConnection::kFtpActive;
        int m_port = 0;
        std::string m_keyFile;
        std::string m_fingerprint;
        int m_proxyType = CFTPConnection::kProxySystem;
        std::string m_proxy;
        int m_proxyPort = 0;
    };
    // A certificate or host key trusted for a server: it holds while the fields name that server.
    struct Trust {
        std::string m_server;
        int m_kind = 0;
        int m_port = 0;
        std::string m_fingerprint;

        bool Covers(const std::string& server, int kind, int port) const;
    };

    void Fill(const Settings& settings);
    void StoreSettings();

    IWorkspaceHost& m_host;
    const QStringList m_fileNames;
    const QStringList m_folders;
    CFeedDocument* m_pFeed;  // single-feed mode
    Trust m_stored;  // as the fields came
    Trust m_accepted;  // in this dialog
    CDlgFTPServerPage* m_pServerPage;
    CDlgFTPProxyPage* m_pProxyPage;
    QTabWidget* m_pTabs;
    QCheckBox* m_pSaveSettings;
    QPushButton* m_pUpload;
    QPushButton* m_pClose;
};

#pragma once

#include "core/app/LanguageTexts.h"

#include <QStringList>
#include <QWidget>

class CDigitEdit;
class CHelpTips;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct CAppContext;

// The "FTP Server" tab of the upload dialog: where to (server, kind of connection, port, target
// folder), as whom (user, password, SFTP key file) and what (the files, read-only).
class CDlgFTPServerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFtpUploadServer;
    enum ControlId {
        kServerLabelId = 1027,
        kServerId = 1011,
        kKindLabelId = 1140,
        kKindId = 1141,
        kPortLabelId = 1142,
        kPortId = 1143,
        kUserLabelId = 1028,
        kUserId = 1008,
        kPasswordLabelId = 1029,
        kPasswordId = 1009,
        kKeyFileLabelId = 1144,
        kKeyFileId = 1145,
        kKeyFileBrowseId = 1146,
        kFolderLabelId = 1030,
        kFolderId = 1006,
        kFilesLabelId = 1032,
        kFilesId = 1007,
    };

    CDlgFTPServerPage(const CAppContext& context, QWidget* parent = nullptr);

    // The files box: every name followed by ";", on one line.
    void SetFileNames(const QStringList& fileNames);
    // A CFTPConnection::Kind; the key file is offered for SFTP only.
    void SetKind(int kind);
    int Kind() const;

    QLineEdit* Server() const { return m_pServer; }
    QComboBox* KindList() const { return m_pKind; }
    CDigitEdit* Port() const { return m_pPort; }
    QLineEdit* User() const { return m_pUser; }
    QLineEdit* Password() const { return m_pPassword; }
    QLineEdit* KeyFile() const { return m_pKeyFile; }
    QPushButton* KeyFileBrowse() const { return m_pKeyFileBrowse; }
    QLineEdit* Folder() const { return m_pFolder; }
    QLineEdit* Files() const { return m_pFiles; }

private:
    // The ShowToolTips setting: the labels' titled help with the help cursor, and the boxes' tips.
    bool ShowTips() const;
    // A label for buddy; both get the help text of helpKey while ShowTips.
    QLabel* MakeLabel(int id, QWidget* buddy, int helpKey);
    void OnKindChanged();
    void OnBrowseKeyFile();

    const CAppContext& m_context;
    CHelpTips* m_pHelpTips;
    QLineEdit* m_pServer;
    QComboBox* m_pKind;
    CDigitEdit* m_pPort;
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
    QLineEdit* m_pKeyFile;
    QPushButton* m_pKeyFileBrowse;
    QLineEdit* m_pFolder;
    QLineEdit* m_pFiles;
    QLabel* m_pKeyFileLabel = nullptr;
};

#pragma once

#include "gui/workspace/OptionsPage.h"

class CDigitEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Options page "FTP": the folder whose pictures the upload sends along, and the defaults the
// upload dialog offers: server, kind of connection and port, user, password, SFTP key file,
// target folder and the proxy.
class CFormFTP : public COptionsPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionOptionsFtp;
    static constexpr int kImageFolderId = 1068;
    static constexpr int kSearchId = 1026;
    static constexpr int kServerId = 1011;
    static constexpr int kUserId = 1008;
    static constexpr int kPasswordId = 1009;
    static constexpr int kFolderId = 1006;
    static constexpr int kProxyModeIds[] = {1058, 1059, 1060};
    static constexpr int kProxyId = 1061;
    static constexpr int kPortId = 1062;
    static constexpr int kProxyLabelId = 1029;
    static constexpr int kPortLabelId = 1030;
    static constexpr int kKindLabelId = 1140;
    static constexpr int kKindId = 1141;
    static constexpr int kServerPortLabelId = 1142;
    static constexpr int kServerPortId = 1143;
    static constexpr int kKeyFileLabelId = 1144;
    static constexpr int kKeyFileId = 1145;
    static constexpr int kKeyFileBrowseId = 1146;

    explicit CFormFTP(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The port as typed, read as a decimal number: its leading digits; 0 without any.
    static int ReadPort(const QString& text);

protected:
    void Fill() override;
    void FillTexts() override;

private:
    void OnProxyMode(int mode);
    void EnableProxyFields(bool enable);
    void OnSearch();
    void OnKindChosen();
    void OnBrowseKeyFile();
    // The key file belongs to SFTP alone; the port's hint is the kind's usual port.
    void ShowKind(int kind);
    // A fingerprint trusted for one server, kind and port must not be offered to another.
    void ForgetFingerprint();
    QLineEdit* MakeEdit(int id, std::string CMasterConfig::*setting);

    QLineEdit* m_pImageFolder;
    QPushButton* m_pSearch;
    QLineEdit* m_pServer;
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
    QLineEdit* m_pFolder;
    QLineEdit* m_pProxy;
    CDigitEdit* m_pPort;
    QRadioButton* m_pProxyModes[3];
    QLabel* m_pProxyLabel;
    QLabel* m_pPortLabel;
    QComboBox* m_pKind;
    CDigitEdit* m_pServerPort;
    QLineEdit* m_pKeyFile;
    QPushButton* m_pKeyFileBrowse;
    QLabel* m_pKeyFileLabel;
};

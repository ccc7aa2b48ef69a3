#pragma once

#include "workspace/OptionsPage.h"

class CDigitEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Options page "FTP": the folder whose pictures the upload sends along, and the defaults the
// upload dialog offers: server, user, password, target folder and the proxy.
//
// The FTP group's grid keeps its first row for the choice of the connection kind (FTP, FTPS,
// SFTP) that comes with the publishing engine: kConnectionRow.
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
    static constexpr int kConnectionRow = 0;

    explicit CFormFTP(IWorkspaceHost& host, QWidget* parent = nullptr);

    // The port as typed, read as a decimal number: its leading digits; 0 without any.
    static int ReadPort(const QString& text);

protected:
    void Fill() override;

private:
    void OnProxyMode(int mode);
    void EnableProxyFields(bool enable);
    void OnSearch();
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
};

#pragma once

#include "core/app/LanguageTexts.h"

#include <QWidget>

class CDigitEdit;
class CHelpTips;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
struct CAppContext;

// The "Proxy Einstellungen" tab of the upload dialog: the system's proxy, none, or one given by
// host and port, whose boxes are open only for the last.
class CDlgFTPProxyPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionFtpUploadProxy;
    enum ControlId {
        kSystemId = 1058,
        kNoneId = 1059,
        kGivenId = 1060,
        kHostLabelId = 1027,
        kHostId = 1061,
        kPortLabelId = 1028,
        kPortId = 1062,
    };

    CDlgFTPProxyPage(const CAppContext& context, QWidget* parent = nullptr);

    // A CFTPConnection::ProxyType selects its radio; any other value selects none.
    void SetProxyType(int type);
    // The type of the selected radio; -1 when none is selected.
    int ProxyType() const;

    QRadioButton* Radio(int id) const;
    QLineEdit* Host() const { return m_pHost; }
    CDigitEdit* Port() const { return m_pPort; }

private:
    void EnableGiven(bool enable);

    CHelpTips* m_pHelpTips;
    QButtonGroup* m_pTypes;
    QLabel* m_pHostLabel;
    QLineEdit* m_pHost;
    QLabel* m_pPortLabel;
    CDigitEdit* m_pPort;
};

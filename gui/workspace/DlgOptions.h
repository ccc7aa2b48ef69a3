#pragma once

#include <QDialog>

class CViewSettingsLeft;
class CViewSettingsRight;
class IWorkspaceHost;

// The options window: the page list on the left, the page chosen on the right, one OK button.
// The pages change the settings as the user goes; nothing is taken back, and closing the window
// by its title bar keeps the changes as well.
class CDlgOptions : public QDialog {
    Q_OBJECT
public:
    explicit CDlgOptions(IWorkspaceHost& host, QWidget* parent = nullptr);

    CViewSettingsLeft* PageList() const { return m_pLeft; }
    CViewSettingsRight* Pages() const { return m_pRight; }
    // After a language switch: the pages, the page list and the scheme list in the new language.
    void ApplyLanguage();

signals:
    // The tool tips of every open page are to be switched on or off.
    void ToolTipsSwitched(bool show);

protected:
    void done(int result) override;

private:
    IWorkspaceHost& m_host;
    CViewSettingsLeft* m_pLeft;
    CViewSettingsRight* m_pRight;
};

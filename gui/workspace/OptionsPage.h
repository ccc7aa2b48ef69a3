#pragma once

#include "core/app/LanguageTexts.h"

#include <QString>
#include <QWidget>

class CMasterConfig;
class IWorkspaceHost;
class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct CAppContext;

// What the four pages of the options window share. A page edits the settings of the
// configuration directly: every change of a control is written the moment it happens. While the
// page fills its controls (m_bInitialised false) it writes nothing.
class COptionsPage : public QWidget {
    Q_OBJECT
public:
    COptionsPage(IWorkspaceHost& host, int section, QWidget* parent = nullptr);

    int Section() const { return m_section; }
    // After a language switch: the page translated with its section, its lists built from text
    // keys filled again and its controls showing the settings again.
    void ApplyLanguage();

    bool m_bInitialised = false;

protected:
    // The controls from the settings; called with m_bInitialised false.
    virtual void Fill() = 0;
    // The lists whose entries are language texts.
    virtual void FillTexts() {}
    // The end of a subclass's constructor: filled, translated, initialised.
    void FinishInitialUpdate();

    IWorkspaceHost& Host() const { return m_host; }
    CMasterConfig& Config() const;
    const CAppContext& Context() const;
    QString Text(int key) const;
    // The built-in German text of a control of this page.
    QString German(int id) const;

    QLabel* MakeLabel(int id, QWidget* buddy);
    QGroupBox* MakeGroup(int id);
    QCheckBox* MakeCheckBox(int id);
    QRadioButton* MakeRadioButton(int id);
    QPushButton* MakeButton(int id);

private:
    IWorkspaceHost& m_host;
    int m_section;
};

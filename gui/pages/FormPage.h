#pragma once

#include "core/feed/FeedEditor.h"

#include <QString>
#include <QWidget>

struct CAppContext;
class CFeedDocument;
class CHelpTips;
class CMasterConfig;
class IWorkspaceHost;
class QLabel;

// What every editing page shares: the current feed, the guard of the write-back, the change
// marking, the help tooltips and the page's language section.
//
// A page writes every user change straight into the document, through the feed's editor, which
// tells the views about it and keeps it for undo. While it fills its controls
// from the document it takes no edits (m_bAcceptEdits false), and before its construction has
// finished it takes none either (m_bInitialised false). Handlers connect to the signals only
// user action fires where Qt has them (textEdited, activated, clicked).
class CFormPage : public QWidget {
    Q_OBJECT
public:
    CFormPage(IWorkspaceHost& host, int section, QWidget* parent = nullptr);

    int Section() const { return m_section; }

    // Fills the controls from the current feed; writes nothing back.
    virtual void RefreshFromFeed() = 0;
    // Switches the help tooltips of the labels and buttons on or off.
    void ApplyHelpTips(bool show);
    // After a language switch: the page translated again (taking no edits meanwhile) and its
    // help tooltips set again in the new language.
    virtual void ApplyLanguage();

    bool m_bInitialised = false;
    bool m_bAcceptEdits = true;

protected:
    // Takes no edits for as long as it lives: the page is filling its controls.
    class CFilling {
    public:
        explicit CFilling(CFormPage& page) : m_page(page), m_accepted(page.m_bAcceptEdits)
        {
            page.m_bAcceptEdits = false;
        }
        ~CFilling() { m_page.m_bAcceptEdits = m_accepted; }
        CFilling(const CFilling&) = delete;
        CFilling& operator=(const CFilling&) = delete;

    private:
        CFormPage& m_page;
        bool m_accepted;
    };

    // The end of a subclass's constructor: translated with its section, help tooltips as the
    // ShowToolTips setting says, initialised.
    void FinishInitialUpdate();

    IWorkspaceHost& Host() const { return m_host; }
    const CAppContext& Context() const;
    CMasterConfig& Config() const;
    int CurrentFeedIndex() const;
    // The live feed whose pages are shown; null when there is none.
    CFeedDocument* CurrentFeed() const;
    // The guard of the write-back: initialised, taking edits, and a current feed.
    bool Accepting() const;
    // The editor of the current feed, which must be live (Accepting()).
    CFeedEditor Editor() const;

    // A language text of the program in the current language.
    QString Text(int key) const;
    // A label with the built-in text of its control id in this page's section; the buddy
    // gives the labelled control its accessible name and its mnemonic.
    QLabel* MakeLabel(int id, QWidget* buddy = nullptr);
    // The widget's help tooltip is the language text of key.
    void AddHelpTip(QWidget* widget, int key);
    CHelpTips& HelpTips() const { return *m_pHelpTips; }

private:
    IWorkspaceHost& m_host;
    int m_section;
    CHelpTips* m_pHelpTips;
};

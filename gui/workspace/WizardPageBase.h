#pragma once

#include "core/app/LanguageTexts.h"

#include <QString>
#include <QWizardPage>

class CFeedArticle;
class CFeedDocument;
class CXPropertySheet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
struct CAppContext;

// What the eight pages of the new-feed wizard share. Interior pages show the wizard title and
// their subtitle in the header; the exterior pages 1 and 5 show the watermark instead. A page
// holds its text, at most one edit box for one field, and on the article pages the counter.
class CWizardPageBase : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int kTextId = 1027;
    static constexpr int kCounterId = 1111;
    static constexpr int kNotAnAddressKey = 49070;

    // subtitleKey 0: an exterior page.
    CWizardPageBase(CXPropertySheet& sheet, int section, int subtitleKey);

    // What the page does each time it is shown, by Next as well as by Back.
    virtual void Activate() {}

protected:
    CXPropertySheet& Sheet() const { return m_sheet; }
    const CAppContext& Context() const;
    CFeedDocument& Feed() const;

    // The page's text of this id, word-wrapped, with its built-in German text.
    QLabel* AddText(int id);
    // A text of the language file's text section, word-wrapped as the page's own.
    QLabel* AddLanguageText(int key);
    // Where the page's controls go, top to bottom.
    QVBoxLayout* Layout() const { return m_pLayout; }
    // An edit box for the field the subtitle names, which also is its accessible name.
    QLineEdit* AddLineEdit(int id);
    QPlainTextEdit* AddTextEdit(int id);
    // A link that is not a web address (with its scheme, as readers need it) is taken only when
    // the user says so after a warning; an empty one is fine.
    bool ConfirmLink(QLineEdit* edit) const;
    // The counter of the article pages, below the edit box.
    void AddCounter();
    void ShowCounter();
    // The end of a page's constructor: translated with its section.
    void FinishPage();

private:
    QLabel* AddTextLabel(const QString& text);

    CXPropertySheet& m_sheet;
    int m_section;
    QVBoxLayout* m_pLayout;
    QLabel* m_pCounter = nullptr;
};

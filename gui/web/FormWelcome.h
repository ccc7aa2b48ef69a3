#pragma once

#include "core/app/LanguageTexts.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class CMasterConfig;
class QWebEngineView;
struct CAppContext;

// The page shown while the tree's root is selected: the program's welcome line, what it can
// do and where to find it on the web, generated from the template :/welcome/welcome.html in the
// current language. The page runs no script, has no context menu, and its links open in the
// user's web browser.
class CFormWelcome : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionWelcome;
    static constexpr const char* kTemplatePath = ":/welcome/welcome.html";

    explicit CFormWelcome(const CAppContext& context, QWidget* parent = nullptr);

    // Generates the page from the template and shows it; a template without its list markers
    // leaves the page as it was.
    void BuildWelcomePage();

    // The page for a template: the body font's style element, then the template with its markers
    // replaced. Empty when the template lacks a list's begin or end marker.
    static QString BuildPageHtml(const QByteArray& pageTemplate, const CAppContext& context);
    // The built-in template; empty when the resource is missing.
    static QByteArray LoadTemplate();

    // The browser that shows the page.
    QWebEngineView* Browser() const { return m_pBrowser; }

private:
    const CAppContext& m_context;
    QWebEngineView* m_pBrowser;
};

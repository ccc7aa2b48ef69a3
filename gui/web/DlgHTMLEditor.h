#pragma once

#include "core/app/LanguageTexts.h"

#include <QDialog>

#include <optional>
#include <string>

class CHTMLEditorFrame;
class QPushButton;
struct CAppContext;

// The HTML editor: a description edited as formatted text. The caller puts the description
// into m_html and runs the dialog; after OK m_html holds the edited HTML on one line.
//
// Opening puts the image folder before relative image sources (so the pictures show) and
// loads the description; OK reads the body back from the engine. When the engine can't load or
// give the document back, message 16024 says so, and OK leaves m_html as it went in, with the
// image folder put in.
class CDlgHTMLEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionHtmlEditor;
    static constexpr int kBrowserId = 104;
    // How long OK waits for the engine to hand the document back.
    static constexpr int kSaveTimeoutMs = 5000;

    explicit CDlgHTMLEditor(const CAppContext& context, QWidget* parent = nullptr);

    // Runs the editor on html, modal over parent: the edited HTML on OK, nothing on Cancel.
    static std::optional<std::string> Edit(const CAppContext& context, const std::string& html, QWidget* parent);

    CHTMLEditorFrame* Frame() const { return m_pFrame; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void accept() override;
    void reject() override;
    void done(int result) override;

    std::string m_html;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadContent();
    void ShowEngineError();

    const CAppContext& m_context;
    CHTMLEditorFrame* m_pFrame;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bOpened = false;
    bool m_bSaving = false;
};

#pragma once

#include <QString>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class CGuardedWebPage;
struct CAppContext;

// The editing surface of the HTML editor: a web page whose body is editable, driven by the
// engine's editing commands (document.execCommand) and queried for their state.
//
// Descriptions come from feeds of anyone's making, so the page is a guarded one: it runs no
// script of its own, goes nowhere, fetches nothing but pictures and keeps nothing it loads. The
// editor's own scripts run in a script world of their own that the page's content can't reach.
class CHTMLEditorView : public QWebEngineView {
    Q_OBJECT
public:
    // The toolbar commands, by command id.
    enum Command : int {
        kBold = 129,
        kItalic = 32860,
        kUnderline = 32861,
        kStrike = 32862,
        kAlignLeft = 32863,
        kAlignCenter = 32864,
        kAlignRight = 32783,
        kOrderList = 32786,
        kBulletList = 32788,
        kOutdent = 32865,
        kIndent = 32866,
        kSubscript = 32796,
        kSuperscript = 32872,
        kFont = 32870,
        kHyperlink = 32869,
        kImage = 32871,
        kColor = 32892,
    };

    // The picture chooser's filter name.
    static constexpr int kImageFilesKey = 49223;

    struct CommandInfo {
        int id;
        int textKey;  // the language text that is the tool tip and the button's accessible name
        const char* engineCommand;  // what runs; for the commands with a dialog, what it applies
        bool latched;  // the button shows pressed while the command is in effect
        bool separatorBefore;
        const char* icon;  // freedesktop name, also the bundled fallback's file name
    };
    // In toolbar order.
    static std::span<const CommandInfo> Commands();

    // A paragraph format: its name in the list and the engine's value for it.
    struct BlockFormat {
        int nameKey;  // the language text of its name
        const char* tag;
    };
    static std::span<const BlockFormat> BlockFormats();

    // What the engine reports at the selection. Empty until the document is loaded.
    struct State {
        std::vector<bool> enabled;  // per command, in the order of Commands()
        std::vector<bool> latched;
        QString blockFormat;  // the engine's value: "p", "h1"... or empty
        QString fontName;
        QString fontSize;  // "1" to "7", or empty
        bool blockFormatEnabled = false;
        bool fontNameEnabled = false;
        bool fontSizeEnabled = false;
    };

    explicit CHTMLEditorView(const CAppContext& context, QWidget* parent = nullptr);
    ~CHTMLEditorView() override;

    // Makes html the editable document; its relative addresses (pictures) are read from base.
    // Loaded or LoadFailed follows.
    void Load(const QString& html, const QUrl& base);
    // The body as the engine gave it right after loading: a body read later that equals it
    // was not edited.
    const QString& LoadedBody() const { return m_loadedBody; }
    bool IsLoaded() const { return m_load == kReady; }

    // The body's HTML as the engine serialises it. Nothing when the engine has no document or
    // doesn't answer within timeoutMs; meanwhile events are handled but no user input.
    std::optional<QString> ReadBody(int timeoutMs);

    // A toolbar command: the engine's own, or Font, Hyperlink, Image and Color with their dialogs.
    // A command the engine doesn't report as enabled is not run.
    void Execute(int id);
    void SetBlockFormat(const QString& tag);
    void SetFontName(const QString& name);
    // size 1 to 7.
    void SetFontSize(int size);
    void SetForeColour(const QString& colour);

    // The widget that takes the keyboard focus for the view: the engine's, once the document
    // is loaded. The view itself takes none, so the tab order goes through this one.
    QWidget* FocusWidget();

    // Asks the engine for the state at the selection; StateChanged follows.
    void RequestState();
    const State& LastState() const { return m_state; }

signals:
    void Loaded();
    // The document could not be loaded; the editor stays empty.
    void LoadFailed();
    void StateChanged(const CHTMLEditorView::State& state);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum LoadStage { kEmpty, kLoading, kReady, kFailed };

    void OnLoadFinished(bool ok);
    void Fail();
    // Runs an editor script in the editor's own world; the callback gets its result.
    void RunScript(const QString& script, const std::function<void(const QVariant&)>& callback = {});
    // Runs an engine command with a value when the engine reports it enabled.
    void RunCommand(const QString& command, const QString& value = {});
    void OnState(const QVariant& result);
    // A command's text in the interface language, which also names its dialog.
    QString CommandText(int id) const;
    void ChooseFont();
    void ChooseLink();
    void ChooseImage();
    void ChooseColour();

    const CAppContext& m_context;
    CGuardedWebPage* m_pPage;
    LoadStage m_load = kEmpty;
    QString m_pendingHtml;
    QString m_loadedBody;
    State m_state;
    bool m_stateAsked = false;
    bool m_stateAgain = false;
};

/*
 * Runs an HTML editor in a web page by sending it scripts that use contentEditable and
 * execCommand. Load shows an empty skeleton; once that has loaded, a script moves the description
 * in, the body is read back, and the view becomes ready. Commands are ignored before that. After a
 * command the view asks the page for its state, and the answer goes into m_state and out through
 * StateChanged. Script answers come asynchronously, so callbacks check m_load before they use
 * them, and ReadBody waits in an event loop of its own.
 */
#include "gui/web/HTMLEditorView.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "core/app/TextKeys.h"
#include "core/pages/HtmlEditorText.h"
#include "gui/common/LayoutSettings.h"
#include "gui/common/QtText.h"
#include "gui/web/GuardedWebPage.h"

#include <QChildEvent>
#include <QEventLoop>
#include <QFontDialog>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>
#include <memory>
#include <utility>

namespace {

// The order matters beyond the toolbar: RequestState sends the engine commands in this order and
// the flags come back by position, so flag 0 is bold's. The font, link, image and colour commands
// need a value, which Execute has the user choose first.
constexpr CHTMLEditorView::CommandInfo kCommands[] = {
    {CHTMLEditorView::kBold, 49200, "bold", true, false, "format-text-bold"},
    {CHTMLEditorView::kItalic, 49201, "italic", true, false, "format-text-italic"},
    {CHTMLEditorView::kUnderline, 49202, "underline", true, false, "format-text-underline"},
    {CHTMLEditorView::kStrike, 49203, "strikeThrough", true, false, "format-text-strikethrough"},
    {CHTMLEditorView::kAlignLeft, 49204, "justifyLeft", true, true, "format-justify-left"},
    {CHTMLEditorView::kAlignCenter, 49205, "justifyCenter", true, false, "format-justify-center"},
    {CHTMLEditorView::kAlignRight, 49206, "justifyRight", true, false, "format-justify-right"},
    {CHTMLEditorView::kOrderList, 49207, "insertOrderedList", true, true, "format-list-ordered"},
    {CHTMLEditorView::kBulletList, 49208, "insertUnorderedList", true, false, "format-list-unordered"},
    {CHTMLEditorView::kOutdent, 49209, "outdent", false, true, "format-indent-less"},
    {CHTMLEditorView::kIndent, 49210, "indent", false, false, "format-indent-more"},
    {CHTMLEditorView::kSubscript, 49211, "subscript", true, true, "format-text-subscript"},
    {CHTMLEditorView::kSuperscript, 49212, "superscript", true, false, "format-text-superscript"},
    {CHTMLEditorView::kFont, 49213, "fontName", false, true, "preferences-desktop-font"},
    {CHTMLEditorView::kHyperlink, 49214, "createLink", false, true, "insert-link"},
    {CHTMLEditorView::kImage, 49215, "insertImage", false, false, "insert-image"},
    {CHTMLEditorView::kColor, 49216, "foreColor", false, true, "format-text-color"},
};

// The frame's format list passes back a position in this table, so index 3 means h1. The tag is
// both the value sent with formatBlock and the text the engine's answer is compared with.
constexpr CHTMLEditorView::BlockFormat kBlockFormats[] = {
    {49230, "p"},
    {49231, "pre"},
    {49232, "address"},
    {49233, "h1"},
    {49234, "h2"},
    {49235, "h3"},
    {49236, "h4"},
    {49237, "h5"},
    {49238, "h6"},
    {49239, "dt"},
    {49240, "dd"},
    {49241, "blockquote"},
    {49242, "div"},
};

// The document the description goes into. Without a doctype, as descriptions are written for
// feed readers and old browsers.
const QString kSkeleton = QStringLiteral("<html><head></head><body></body></html>");

// Puts the description into the document and makes the body editable, the caret at its start.
// A whole document gives its head and body; a fragment is all body, so that a style element at
// its start stays part of the description. Parsed by DOMParser, whose scripts never run.
const QString kImportScript = QStringLiteral(R"((function (html) {
    var whole = /<body[\s>]/i.test(html);
    var parsed = new DOMParser().parseFromString(whole ? html : '<body>' + html, 'text/html');
    var move = function (from, to) {
        while (from.firstChild)
            to.appendChild(document.adoptNode(from.firstChild));
    };
    move(parsed.head, document.head);
    move(parsed.body, document.body);
    document.body.contentEditable = 'true';
    document.body.focus();
    var range = document.createRange();
    range.setStart(document.body, 0);
    range.collapse(true);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    return true;
})(%1[0]))");

// Takes a command and its value as a pair. Asking first makes a command that doesn't apply at the
// selection do nothing and return false.
const QString kCommandScript = QStringLiteral(R"((function (args) {
    var command = args[0];
    if (!document.queryCommandSupported(command) || !document.queryCommandEnabled(command))
        return false;
    return document.execCommand(command, false, args[1]);
})(%1))");

// Everything is asked in one script, so that all values describe the same selection. Both flag
// lists keep the order of the commands passed in.
const QString kStateScript = QStringLiteral(R"((function (commands) {
    var enabled = function (command) {
        return document.queryCommandSupported(command) && document.queryCommandEnabled(command);
    };
    return {
        enabled: commands.map(enabled),
        latched: commands.map(function (command) { return document.queryCommandState(command); }),
        blockFormat: document.queryCommandValue('formatBlock'),
        fontName: document.queryCommandValue('fontName'),
        fontSize: document.queryCommandValue('fontSize'),
        blockFormatEnabled: enabled('formatBlock'),
        fontNameEnabled: enabled('fontName'),
        fontSizeEnabled: enabled('fontSize')
    };
})(%1))");

// The font dialog's choice: name and size, and the four styles switched to match.
const QString kFontScript = QStringLiteral(R"((function (font) {
    if (!document.queryCommandEnabled('fontName'))
        return false;
    document.execCommand('fontName', false, font.name);
    document.execCommand('fontSize', false, font.size);
    [['bold', font.bold], ['italic', font.italic], ['underline', font.underline],
        ['strikeThrough', font.strike]].forEach(function (style) {
        if (document.queryCommandState(style[0]) !== style[1])
            document.execCommand(style[0]);
    });
    return true;
})(%1))");

// Null tells a missing body from an empty one, whose text is an empty string. ReadBody relies on
// the difference.
const QString kBodyScript = QStringLiteral("document.body ? document.body.innerHTML : null");

// Values reach the scripts as JSON, never spliced into the script text.
QString Json(const QJsonValue& value)
{
    // A JSON document holds an array or an object, so a single value is wrapped in an array and
    // the script takes element 0. The text a"b is sent as ["a\"b"].
    return QString::fromUtf8(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact));
}

QString JsonArray(const QJsonArray& values)
{
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

// The engine names a font family as CSS does, in quotes when it has a blank.
QString FamilyName(QString value)
{
    value = value.trimmed();
    // A lone quote is its own first and last character; the size check keeps it from counting as a
    // pair. With a pair around it, "Courier New" loses both quotes, while unequal ones stay.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

std::vector<bool> Flags(const QVariant& list)
{
    // A value that is no list gives no flags; OnState then fills up with false.
    std::vector<bool> flags;
    for (const QVariant& flag : list.toList())
        flags.push_back(flag.toBool());
    return flags;
}

}  // namespace

std::span<const CHTMLEditorView::CommandInfo> CHTMLEditorView::Commands()
{
    // The table is static, so the span stays valid however long a caller keeps it.
    return kCommands;
}

std::span<const CHTMLEditorView::BlockFormat> CHTMLEditorView::BlockFormats()
{
    return kBlockFormats;
}

CHTMLEditorView::CHTMLEditorView(const CAppContext& context, QWidget* parent)
    : QWebEngineView(parent), m_context(context), m_pPage(new CGuardedWebPage(CGuardedWebPage::kPictures, this))
{
    setPage(m_pPage);

    connect(m_pPage, &QWebEnginePage::loadFinished, this, &CHTMLEditorView::OnLoadFinished);
    connect(m_pPage, &QWebEnginePage::selectionChanged, this, &CHTMLEditorView::RequestState);
    connect(m_pPage, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // In the other states there is no document to lose, so the end of the engine's process
        // changes nothing.
        if (m_load == kLoading || m_load == kReady)
            Fail();
    });
}

CHTMLEditorView::~CHTMLEditorView()
{
    // Answers still on their way find nothing loaded: the page goes while the view still stands.
    m_load = kEmpty;
    // Left to the base class, the page would be deleted after this class's members are gone, and
    // its callbacks read those members.
    delete m_pPage;
}

// Starts a load and returns at once; Loaded or LoadFailed tells how it ended. The description
// waits in m_pendingHtml until the skeleton is there. The old state is cleared, so that nothing of
// the previous document shows in the font dialog.
void CHTMLEditorView::Load(const QString& html, const QUrl& base)
{
    m_pendingHtml = html;
    m_loadedBody.clear();
    m_load = kLoading;
    m_state = {};
    // The guarded page refuses main-frame loads unless told otherwise, and this lets a single one
    // through. It therefore goes right before setHtml.
    m_pPage->AllowNextLoad();
    m_pPage->setHtml(kSkeleton, base);
}

void CHTMLEditorView::OnLoadFinished(bool ok)
{
    // The signal comes from the page and may belong to a load that is no longer waited for.
    if (m_load != kLoading)
        return;
    if (!ok) {
        Fail();
        return;
    }
    // The pending text is handed over and cleared in one step, so a long description isn't kept
    // twice.
    RunScript(kImportScript.arg(Json(std::exchange(m_pendingHtml, QString()))), [this](const QVariant& result) {
        if (m_load != kLoading)
            return;
        if (!result.toBool()) {
            Fail();
            return;
        }
        // The body is read back because the engine writes HTML its own way: what comes out can
        // differ from what went in before the user has typed anything.
        RunScript(kBodyScript, [this](const QVariant& body) {
            if (m_load != kLoading)
                return;
            m_loadedBody = body.toString();
            // The state changes before the signal, so that slots of Loaded can already run
            // commands. RequestState, too, returns at once unless the view is ready.
            m_load = kReady;
            emit Loaded();
            RequestState();
        });
    });
}

void CHTMLEditorView::Fail()
{
    // A document lost later (the engine's process ended) shows when OK asks for it.
    const bool loading = m_load == kLoading;
    // Set before the signal, so that slots of LoadFailed find the view failed already.
    m_load = kFailed;
    m_state = {};
    if (loading)
        emit LoadFailed();
}

// Waits for the body and returns it, or nothing when the time is up, the load fails or the
// engine's process ends. One timer covers both waits: with 5000 ms and a load that takes 2000,
// 3000 are left for the body. An empty body is a result, not a failure.
std::optional<QString> CHTMLEditorView::ReadBody(int timeoutMs)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &CHTMLEditorView::LoadFailed, &loop, &QEventLoop::quit);
    connect(m_pPage, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    // A load still under way is waited for first. User input is held back meanwhile, so the text
    // can't be changed and no button pressed during the wait.
    if (m_load == kLoading) {
        connect(this, &CHTMLEditorView::Loaded, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Reached after a failed load or a timeout as well; without a ready document there is nothing
    // to ask.
    if (m_load != kReady)
        return std::nullopt;

    // The answer may come after the wait has given up: it then finds no loop and no result.
    auto body = std::make_shared<std::optional<QString>>();
    QPointer<QEventLoop> waiting(&loop);
    RunScript(kBodyScript, [body, waiting](const QVariant& result) {
        // A null from the script is no string, so it leaves the result unset.
        if (result.typeId() == QMetaType::QString)
            *body = result.toString();
        if (waiting)
            waiting->quit();
    });
    // The wait is skipped when the answer is already in. It is skipped as well when the timer has
    // run out, because a stopped timer could no longer end the loop.
    if (!*body && timeout.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The engine's process may have ended during the wait, which turns the state to failed.
    return m_load == kReady ? *body : std::nullopt;
}

void CHTMLEditorView::RunScript(const QString& script, const std::function<void(const QVariant&)>& callback)
{
    // The page has JavaScript switched off, but that setting governs the main world. Scripts in
    // the application world still run, so all of the editor's scripts have to go through here.
    m_pPage->runJavaScript(script, QWebEngineScript::ApplicationWorld, callback);
}

void CHTMLEditorView::RunCommand(const QString& command, const QString& value)
{
    if (m_load != kReady)
        return;
    // The state is asked for whatever the script returned: switching bold at the caret, for
    // instance, changes a button without changing the selection. Commands without a value pass an
    // empty one.
    RunScript(kCommandScript.arg(JsonArray({command, value})), [this](const QVariant&) { RequestState(); });
}

// Four commands ask the user for a value first; the table's loop would send them with an empty
// one. An id that isn't in the table does nothing.
void CHTMLEditorView::Execute(int id)
{
    switch (id) {
    case kFont:
        ChooseFont();
        return;
    case kHyperlink:
        ChooseLink();
        return;
    case kImage:
        ChooseImage();
        return;
    case kColor:
        ChooseColour();
        return;
    default:
        break;
    }
    for (const CommandInfo& info : kCommands) {
        if (info.id == id)
            RunCommand(QString::fromLatin1(info.engineCommand));
    }
}

void CHTMLEditorView::SetBlockFormat(const QString& tag)
{
    RunCommand(QStringLiteral("formatBlock"), tag);
}

void CHTMLEditorView::SetFontName(const QString& name)
{
    RunCommand(QStringLiteral("fontName"), name);
}

// The size is one of HTML's seven, 1 to 7, not a number of points.
void CHTMLEditorView::SetFontSize(int size)
{
    RunCommand(QStringLiteral("fontSize"), QString::number(size));
}

void CHTMLEditorView::SetForeColour(const QString& colour)
{
    RunCommand(QStringLiteral("foreColor"), colour);
}

QString CHTMLEditorView::CommandText(int id) const
{
    for (const CommandInfo& info : kCommands) {
        if (info.id == id)
            return Q(m_context.LangText(info.textKey));
    }
    return {};
}

// Opens the font dialog with the font last reported at the selection and applies the choice in one
// script. It works from m_state, so it doesn't have to wait for the engine.
void CHTMLEditorView::ChooseFont()
{
    if (m_load != kReady)
        return;
    const bool sized = !m_state.fontSize.isEmpty();
    QFont initial(m_state.fontName.isEmpty() ? font().family() : m_state.fontName);
    // Size 3 is HTML's normal size and stands in when the engine reports none, as it may for mixed
    // text.
    initial.setPointSizeF(CHtmlEditorText::PointsForFontSize(sized ? m_state.fontSize.toInt() : 3));
    auto latched = [this](int id) {
        // Looks up the command's position, which is also the flag's. Before the first report there
        // are no flags, so the second bound makes every style start as off.
        for (size_t i = 0; i < std::size(kCommands) && i < m_state.latched.size(); ++i) {
            if (kCommands[i].id == id)
                return static_cast<bool>(m_state.latched[i]);
        }
        return false;
    };
    initial.setBold(latched(kBold));
    initial.setItalic(latched(kItalic));
    initial.setUnderline(latched(kUnderline));
    initial.setStrikeOut(latched(kStrike));

    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, CommandText(kFont));
    // Before the check, so that the focus returns to the text after Cancel too. The other dialogs
    // below do the same.
    setFocus();
    if (!ok)
        return;
    QJsonObject font;
    font.insert(QStringLiteral("name"), Q(CHtmlEditorText::FamilyName(chosen.family().toStdString())));
    // The points become one of HTML's sizes again, so the exact number chosen is not kept.
    font.insert(QStringLiteral("size"), QString::number(CHtmlEditorText::FontSizeForPoints(chosen.pointSizeF())));
    font.insert(QStringLiteral("bold"), chosen.bold());
    font.insert(QStringLiteral("italic"), chosen.italic());
    font.insert(QStringLiteral("underline"), chosen.underline());
    font.insert(QStringLiteral("strike"), chosen.strikeOut());
    // The style commands are toggles, so the script runs one only where the current state differs
    // from the choice: text that is bold already is left alone when bold was chosen.
    RunScript(kFontScript.arg(QString::fromUtf8(QJsonDocument(font).toJson(QJsonDocument::Compact))),
        [this](const QVariant&) { RequestState(); });
}

void CHTMLEditorView::ChooseLink()
{
    if (m_load != kReady)
        return;
    bool ok = false;
    const QString address = QInputDialog::getText(
        this, CommandText(kHyperlink), QStringLiteral("URL:"), QLineEdit::Normal, QStringLiteral("http://"), &ok)
                                .trimmed();
    setFocus();
    // An empty address is treated like Cancel. Blanks around it are gone by now.
    if (ok && !address.isEmpty())
        RunCommand(QStringLiteral("createLink"), address);
}

void CHTMLEditorView::ChooseImage()
{
    // The prompts may be null, in which case nobody can be asked and nothing happens.
    if (m_load != kReady || !m_context.m_pPrompts)
        return;
    const std::vector<IPrompts::FileFilter> filters = {
        {m_context.LangText(kImageFilesKey), "*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.svg;*.webp"},
        {m_context.LangText(TextKey::kAllFiles), "*"},
    };
    // The configured image folder is offered as the place to start; without a configuration it is
    // empty.
    const std::string folder = m_context.m_pConfig ? m_context.m_pConfig->m_imageReplPath : std::string();
    const std::string file = m_context.m_pPrompts->ChooseOpenFile(
        filters, CLayoutSettings::StartFolder(CLayoutSettings::kImageFolder, folder));
    CLayoutSettings::RememberFolderOf(CLayoutSettings::kImageFolder, file);
    setFocus();
    // The path as it stands, like the sources the image folder was put before: an upload takes
    // the folder off again.
    if (!file.empty())
        RunCommand(QStringLiteral("insertImage"), Q(file));
}

void CHTMLEditorView::ChooseColour()
{
    if (m_load != kReady || !m_context.m_pPrompts)
        return;
    unsigned long colour = 0;
    const bool chosen = m_context.m_pPrompts->ChooseColour(colour);
    setFocus();
    // The colour is used only when one was chosen, so the initial 0 never reaches the document
    // after Cancel.
    if (chosen)
        SetForeColour(Q(CHtmlEditorText::ColourText(colour)));
}

QWidget* CHTMLEditorView::FocusWidget()
{
    // The engine's inner widget takes the keys as the view's focus proxy. While there is none, the
    // view itself is returned, so the result is never null.
    return focusProxy() ? focusProxy() : this;
}

// Asks the page which commands apply and what holds at the selection; the answer goes to OnState.
// It is called often, after commands, keys, clicks and selection changes, so requests are merged:
// three changes during one open question lead to one more question, not three.
void CHTMLEditorView::RequestState()
{
    if (m_load != kReady)
        return;
    // One question at a time; a change meanwhile asks again once the answer is in.
    if (m_stateAsked) {
        m_stateAgain = true;
        return;
    }
    m_stateAsked = true;
    QJsonArray commands;
    for (const CommandInfo& info : kCommands)
        commands.append(QString::fromLatin1(info.engineCommand));
    // The answer comes later and may find the view gone; the guarded pointer is null then.
    QPointer<CHTMLEditorView> self(this);
    RunScript(kStateScript.arg(JsonArray(commands)), [self](const QVariant& result) {
        if (self)
            self->OnState(result);
    });
}

void CHTMLEditorView::OnState(const QVariant& result)
{
    // Cleared before any return: if it stayed set, RequestState would only note further changes
    // and never ask again.
    m_stateAsked = false;
    if (m_load != kReady)
        return;
    const QVariantMap values = result.toMap();
    // A script that failed gives no map. The last known state then stays and no signal is sent.
    if (!values.isEmpty()) {
        State state;
        state.enabled = Flags(values.value(QStringLiteral("enabled")));
        state.latched = Flags(values.value(QStringLiteral("latched")));
        // Both lists get exactly one flag for each command, with false for missing ones, so that
        // positions can be used without gaps.
        state.enabled.resize(std::size(kCommands));
        state.latched.resize(std::size(kCommands));
        state.blockFormat = values.value(QStringLiteral("blockFormat")).toString();
        state.fontName = FamilyName(values.value(QStringLiteral("fontName")).toString());
        state.fontSize = values.value(QStringLiteral("fontSize")).toString();
        state.blockFormatEnabled = values.value(QStringLiteral("blockFormatEnabled")).toBool();
        state.fontNameEnabled = values.value(QStringLiteral("fontNameEnabled")).toBool();
        state.fontSizeEnabled = values.value(QStringLiteral("fontSizeEnabled")).toBool();
        // Stored before the signal, so that a slot which opens the font dialog finds the new
        // values.
        m_state = std::move(state);
        emit StateChanged(m_state);
    }
    // Takes the note of changes that came in meanwhile and clears it in one step, so that the
    // repeated question isn't repeated again without a new change.
    if (std::exchange(m_stateAgain, false))
        RequestState();
}

bool CHTMLEditorView::event(QEvent* event)
{
    // The engine's widget that takes the keys and clicks comes and goes with the page.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // The filter goes on each widget as it is added, so one the engine creates later is
        // watched as well. Children that are no widgets get no such input and are passed over.
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool CHTMLEditorView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Moving the caret by key or click can change the formatting at it without any text being
    // selected, so these events ask for the state too. The release is taken, not the press, to
    // give the engine time to act on the input.
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
        RequestState();
        break;
    default:
        break;
    }
    // The events are only watched here; whether one is held back stays the base class's decision,
    // so typing and clicking work as before.
    return QWebEngineView::eventFilter(watched, event);
}

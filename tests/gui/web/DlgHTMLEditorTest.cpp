/*
 * Runs the HTML editor dialog on a live web engine and checks the HTML it hands back. A test opens
 * the dialog on a description, works it through its toolbar, the keyboard or a script, then clicks
 * OK and compares m_html. The engine lives in a process of its own and answers later, so states
 * are polled with qWaitFor instead of being read once. Modal dialogs block the call that opens
 * them, so their answers are queued before that call.
 */
#include "gui/support/PageFixture.h"
#include "gui/support/RequestRecorder.h"

#include "core/app/LanguageTexts.h"
#include "core/pages/HtmlEditorText.h"
#include "gui/common/LayoutSettings.h"
#include "gui/web/DlgHTMLEditor.h"
#include "gui/web/HTMLEditorFrame.h"
#include "gui/web/HTMLEditorView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/types.h>

namespace {

// An upper limit in milliseconds for one wait. A wait ends as soon as its condition holds, so the
// size costs time just in a failing run.
constexpr int kWaitMs = 20000;

// A 1 x 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                       "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
    43);

// Runs a script in the editor's world and waits for its result.
QVariant Script(CHTMLEditorView& view, const QString& script)
{
    QVariant result;
    bool done = false;
    // runJavaScript returns at once and calls back from the event loop, which qWaitFor keeps
    // running. The application world shares the document with the page but not its script
    // variables, so test scripts and page scripts cannot disturb each other.
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // When the wait runs out the result is an invalid QVariant, which reads as an empty string, an
    // empty list or 0.
    return QTest::qWaitFor([&] { return done; }, kWaitMs) ? result : QVariant();
}

// A font family of the system that has a bold style.
QString BoldFamily()
{
    // The installed fonts differ between machines, so the family is looked up instead of named.
    // Without a "Bold" style anywhere the result is an empty string.
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (QFontDatabase::styles(family).contains(QStringLiteral("Bold")))
            return family;
    }
    return {};
}

// Selects the body's whole content by script and returns once the script has run. The toolbar
// learns of the new selection later, so a test that needs a button enabled has to wait for it.
void SelectAll(CHTMLEditorView& view)
{
    Script(view, QStringLiteral("getSelection().selectAllChildren(document.body)"));
}

}  // namespace

// Gives each test its own image folder and the helpers to open the dialog, find its buttons,
// accept it and count the engine's error messages.
class DlgHTMLEditorTest : public PageFixture {
protected:
    // Members are constructed before this body runs, so the image folder already exists when its
    // path goes into the configuration.
    DlgHTMLEditorTest() { app.m_config.m_imageReplPath = images.Path(); }

    // A dialog shown on html, its document loaded.
    std::unique_ptr<CDlgHTMLEditor> Open(const std::string& html)
    {
        auto dialog = std::make_unique<CDlgHTMLEditor>(app.m_context);
        dialog->m_html = html;
        dialog->show();
        // An EXPECT is used because the function returns a value, and a gtest ASSERT needs a void
        // function. The dialog is handed back even if loading timed out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return View(*dialog).IsLoaded(); }, kWaitMs));
        return dialog;
    }

    static CHTMLEditorView& View(CDlgHTMLEditor& dialog) { return *dialog.Frame()->View(); }

    // The toolbar button of a command.
    static QToolButton* Button(CDlgHTMLEditor& dialog, int id)
    {
        // Tool buttons carry no id of their own, so the button is found through the action it
        // shows. The result is null if no button shows that action.
        QAction* action = dialog.Frame()->Action(id);
        for (QToolButton* button : dialog.Frame()->findChildren<QToolButton*>()) {
            if (button->defaultAction() == action)
                return button;
        }
        return nullptr;
    }

    // Clicks OK and gives back the HTML the caller would get.
    static std::string Ok(CDlgHTMLEditor& dialog)
    {
        // The result is read right after the click, so the dialog has to fetch the HTML from the
        // engine and close before mouseClick returns.
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.m_html;
    }

    // How often message 16024 was shown.
    int EngineMessages() const
    {
        // Counts over the whole prompt log, so the number grows through a test: a later block has
        // to expect the earlier messages as well.
        int count = 0;
        for (const auto& asked : prompts.Log())
            count += asked.kind == "message" && asked.text == CLanguageTexts::German(16024);
        return count;
    }

    TempFolder images;
};

TEST_F(DlgHTMLEditorTest, ComesBackAsTheBodyOnOneLine)
{
    struct Case {
        std::string description;
        std::string result;
    };
    // In the second case \n and \r\n each become a single blank, while the break inside <pre> is
    // written as &#10;. Either way the result holds no raw line break.
    const Case cases[] = {
        {"Hello <b>World</b>", "Hello <b>World</b>"},
        // Line breaks become blanks, words stay apart; inside <pre> they stay line breaks.
        {"Hello\nWorld\r\n<pre>a\nb</pre>", "Hello World <pre>a&#10;b</pre>"},
        // A fragment is all body: a style element at its start is not lost to the head.
        {"<style>p { color: red }</style><p>x</p>", "<style>p { color: red }</style><p>x</p>"},
        // Of a whole document only the body comes back.
        {"<html><head><title>T</title></head><body><p>x</p></body></html>", "<p>x</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        auto dialog = Open(c.description);
        // Without an edit OK gives the description back unchanged, and the conversion would not be
        // tested at all. The added "!" forces it and lands at the end of the body, hence result +
        // "!".
        Script(View(*dialog), QStringLiteral("document.body.appendChild(document.createTextNode('!'))"));
        EXPECT_EQ(Ok(*dialog), c.result + "!");
    }
    EXPECT_EQ(EngineMessages(), 0);
}

TEST_F(DlgHTMLEditorTest, RelativePicturesShowFromTheImageFolderAndStayAsWritten)
{
    images.Write("pics/a.gif", kGif);
    // The sources are written in four ways: double quotes, a Windows path, single quotes, and no
    // quotes in an upper-case tag. Together with the line break, this shows any rewriting when the
    // text is compared byte for byte.
    const std::string description = "Bild:\n<img src=\"pics/a.gif\"><img src=\"C:\\Bilder\\b.gif\">"
                                    "<img src='pics/c.gif'><IMG src=pics/d.gif>";
    auto dialog = Open(description);
    CHTMLEditorView& view = View(*dialog);

    // getAttribute gives the source as it was written; the src property would give the resolved
    // address and hide a rewritten attribute.
    const QStringList sources =
        Script(view, QStringLiteral("Array.from(document.images).map(function (i) { return i.getAttribute('src'); })"))
            .toStringList();
    EXPECT_EQ(sources,
        QStringList({QStringLiteral("pics/a.gif"), QStringLiteral("C:\\Bilder\\b.gif"), QStringLiteral("pics/c.gif"),
            QStringLiteral("pics/d.gif")}));
    // naturalWidth stays 0 until the picture has been loaded and decoded, so reaching 1 proves
    // that the relative path was found in the image folder. Only a.gif was written there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Script(view, QStringLiteral("document.images[0].naturalWidth")).toInt() == 1; }, kWaitMs));

    // OK without an edit gives the description back byte for byte; an edit keeps the source too.
    EXPECT_EQ(Ok(*dialog), description);
    auto edited = Open(description);
    Script(View(*edited), QStringLiteral("document.body.appendChild(document.createTextNode('!'))"));
    const std::string result = Ok(*edited);
    EXPECT_NE(result.find(R"(<img src="pics/a.gif">)"), std::string::npos) << result;
    // The folder serves to show the picture and must not leak into the saved text, where it would
    // tie the feed to this machine.
    EXPECT_EQ(result.find(images.Path()), std::string::npos) << result;
}

TEST_F(DlgHTMLEditorTest, ToolbarCommandsApplyToTheSelection)
{
    auto dialog = Open("Hello World");
    CHTMLEditorView& view = View(*dialog);
    QAction* bold = dialog->Frame()->Action(CHTMLEditorView::kBold);
    ASSERT_NE(bold, nullptr);
    SelectAll(view);
    // The action is enabled once the engine has reported the selection back. A click sent earlier
    // would hit a disabled button and do nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bold->isEnabled(); }, kWaitMs));
    EXPECT_FALSE(bold->isChecked());
    EXPECT_TRUE(dialog->Frame()->FormatList()->isEnabled());

    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kBold), Qt::LeftButton);
    // The engine reports bold in effect at the selection: the button shows pressed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bold->isChecked(); }, kWaitMs));

    // Pure red from the colour chooser, applied as the text colour.
    prompts.SetNextColour(0x0000FF);
    // The colour value keeps red in its lowest byte, so 0x0000FF from the chooser appears in the
    // page as ff0000.
    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kColor), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Script(view, QStringLiteral("document.body.innerHTML")).toString().contains(QLatin1String("ff0000"));
        },
        kWaitMs));
    // A cancelled chooser changes nothing.
    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kColor), Qt::LeftButton);

    // A paragraph format chosen from its list by the keyboard.
    QComboBox* formats = dialog->Frame()->FormatList();
    // Typing into a closed combo box picks the entry that starts with the typed letters, which is
    // how a keyboard user reaches the format.
    formats->setFocus();
    QTest::keyClicks(formats, QStringLiteral("Überschrift 1"));
    EXPECT_EQ(formats->currentText(), QStringLiteral("Überschrift 1"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Script(view, QStringLiteral("document.body.innerHTML")).toString().startsWith("<h1>"); },
        kWaitMs));

    // The three commands nest around the same text: heading outside, then bold, then colour. A
    // single font element with ff0000 also shows that the cancelled chooser added nothing.
    EXPECT_EQ(Ok(*dialog), "<h1><b><font color=\"#ff0000\">Hello World</font></b></h1>");
}

TEST_F(DlgHTMLEditorTest, FontLinkAndImageDialogsApplyTheirCommands)
{
    auto dialog = Open("Hello");
    CHTMLEditorView& view = View(*dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Frame()->Action(CHTMLEditorView::kFont)->isEnabled(); }, kWaitMs));
    auto body = [&] { return Script(view, QStringLiteral("document.body.innerHTML")).toString().toStdString(); };
    // Queues the answer to a modal dialog before the click that opens it. The click does not
    // return until the dialog is closed, so the timer fires inside the dialog's own event loop and
    // finds it as the active modal widget.
    auto answer = [](auto apply) { QTimer::singleShot(0, [apply] { apply(QApplication::activeModalWidget()); }); };

    SelectAll(view);
    answer([](QWidget* modal) {
        auto* fonts = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(fonts, nullptr);
        QFont font(BoldFamily(), 18);
        font.setBold(true);
        fonts->setCurrentFont(font);
        fonts->accept();
    });
    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kFont), Qt::LeftButton);
    // HTML font elements know the sizes 1 to 7, not points; the 18 points chosen above come out as
    // size 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return body().find("size=\"5\"") != std::string::npos; }, kWaitMs)) << body();
    // The family as HTML names it, whichever foundry the machine's font database names with it.
    EXPECT_NE(
        body().find("face=\"" + CHtmlEditorText::FamilyName(BoldFamily().toStdString()) + "\""), std::string::npos)
        << body();
    EXPECT_NE(body().find("<b>"), std::string::npos) << body();

    SelectAll(view);
    answer([](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("http://example.org/"));
        input->accept();
    });
    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kHyperlink), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return body().find("<a href=\"http://example.org/\">") != std::string::npos; }, kWaitMs))
        << body();

    // The picture is chosen in the image folder and goes in with its whole path.
    const std::string picture = images.Write("a.gif", kGif);
    prompts.SetNextPath(picture);
    QTest::mouseClick(Button(*dialog, CHTMLEditorView::kImage), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return body().find("<img src=\"" + picture + "\">") != std::string::npos; }, kWaitMs))
        << body();
    // The logged text of the open prompt is the folder it was given, so this checks where the
    // chooser starts.
    ASSERT_FALSE(prompts.Log().empty());
    EXPECT_EQ(prompts.Log().back().kind, "open");
    EXPECT_EQ(prompts.Log().back().text, images.Path());
}

TEST_F(DlgHTMLEditorTest, CancelLeavesTheDescription)
{
    bool typed = false;
    // Edit blocks until the dialog closes, so everything the user does in it is queued before the
    // call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgHTMLEditor*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (QTest::qWaitFor([&] { return View(*dialog).IsLoaded(); }, kWaitMs)) {
            SelectAll(View(*dialog));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Changed"));
            // Makes sure that the text in the page really changed. Without that, getting nothing
            // back after Cancel would not show that an edit was dropped.
            typed = QTest::qWaitFor(
                [&] {
                    return Script(View(*dialog), QStringLiteral("document.body.innerHTML"))
                        == QStringLiteral("<p>Changed</p>");
                },
                kWaitMs);
        }
        // Stands outside the condition so that the dialog is closed, and Edit returns, even when
        // loading timed out.
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    });
    // An empty optional means cancelled and differs from an empty string, which would be a
    // description the user cleared.
    EXPECT_EQ(CDlgHTMLEditor::Edit(app.m_context, "<p>Original</p>", nullptr), std::nullopt);
    EXPECT_TRUE(typed);
    // The window's geometry is stored on Cancel too, not just when the dialog is accepted.
    EXPECT_FALSE(CLayoutSettings::HtmlEditorGeometry().isEmpty());
}

TEST_F(DlgHTMLEditorTest, WorksFromTheKeyboardAlone)
{
    auto dialog = Open("");
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CHTMLEditorFrame& frame = *dialog->Frame();
    // Named in the interface's language, as the tool tips are.
    EXPECT_EQ(frame.FormatList()->accessibleName(), QStringLiteral("Absatzformat"));
    EXPECT_EQ(frame.FontList()->accessibleName(), QStringLiteral("Schriftart"));
    EXPECT_EQ(frame.SizeList()->accessibleName(), QStringLiteral("Schriftgröße"));
    EXPECT_EQ(View(*dialog).accessibleName(), QStringLiteral("Browser"));
    for (const CHTMLEditorView::CommandInfo& info : CHTMLEditorView::Commands()) {
        EXPECT_EQ(
            Button(*dialog, info.id)->accessibleName(), QString::fromStdString(app.m_context.LangText(info.textKey)));
        EXPECT_EQ(Button(*dialog, info.id)->toolTip(), Button(*dialog, info.id)->accessibleName());
    }
    // The loop compares names with the same text table the dialog may use. One word written out
    // here makes sure that the table delivers real German text.
    EXPECT_EQ(Button(*dialog, CHTMLEditorView::kBold)->accessibleName(), QStringLiteral("Fett"));
    // The format list is filled after the dialog is shown. More than 3 entries are needed before
    // the entry at index 3, the fourth, can be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.FormatList()->count() > 3; }, kWaitMs));
    EXPECT_EQ(frame.FormatList()->itemText(3), QStringLiteral("Überschrift 1"));

    // From the last toolbar button into the editor, and on to OK.
    QToolButton* last = Button(*dialog, CHTMLEditorView::kColor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return last->isEnabled(); }, kWaitMs));
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View(*dialog).hasFocus(); }, kWaitMs));
    // The web view passes its focus on to an inner widget, so hasFocus() on the view is true while
    // the keys have to go to focusWidget().
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Script(View(*dialog), QStringLiteral("document.body.textContent")) == QStringLiteral("Typed"); },
        kWaitMs));
    // Tab has to leave the editor instead of typing a tab character; otherwise a keyboard user
    // could not get from the text to OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->OkButton()->hasFocus(); }, kWaitMs));
    QTest::keyClick(dialog->OkButton(), Qt::Key_Space);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Typed where the editor put the caret, in the HTMLFont setting's font.
    EXPECT_EQ(dialog->m_html, "<font face=\"Times New Roman\">Typed</font>");
}

TEST_F(DlgHTMLEditorTest, DescriptionRunsNoScriptAndFetchesOnlyItsPictures)
{
    RequestRecorder server;
    // Six ways to make the page act, each with its own path on the local server, so a request
    // tells which one got through. The source "x" names no file in the image folder, so that
    // picture fails and its onerror handler would be due.
    const QString description =
        QStringLiteral("<img src=x onerror=\"document.title='handler';new Image().src='%1'\">"
                       "<script>document.title='script';new Image().src='%2'</script>"
                       "<link rel=\"stylesheet\" href=\"%3\"><iframe src=\"%4\"></iframe>"
                       "<meta http-equiv=\"refresh\" content=\"0;url=%5\">"
                       "<a href=\"javascript:document.title='link'\">link</a><img src=\"%6\">")
            .arg(server.Url(QStringLiteral("/handler")), server.Url(QStringLiteral("/script")),
                server.Url(QStringLiteral("/style.css")), server.Url(QStringLiteral("/frame")),
                server.Url(QStringLiteral("/refresh")), server.Url(QStringLiteral("/picture.gif")));
    auto dialog = Open(description.toStdString());
    CHTMLEditorView& view = View(*dialog);
    // The picture is asked for, so the server is reachable for anything that would run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.paths.contains(QStringLiteral("/picture.gif")); }, kWaitMs));
    // The page goes nowhere, not even to a reload of itself.
    view.triggerPageAction(QWebEnginePage::Reload);
    // A request that must not happen cannot be waited for, so this gives the refresh, the reload
    // and the scripts half a second to show themselves.
    QTest::qWait(500);
    // Comparing the whole list also shows that the picture was asked for once: a reload that went
    // through would have added a second entry.
    EXPECT_EQ(server.paths.join(QLatin1Char(' ')).toStdString(), "/picture.gif");
    // The handler, the script and the link would each set a title of their own, so an empty one
    // means that none of them ran.
    EXPECT_EQ(Script(view, QStringLiteral("document.title")).toString().toStdString(), "");
    EXPECT_EQ(Script(view, QStringLiteral("document.links.length")).toInt(), 1);

    // The description itself is the user's: it comes back as it was.
    const std::string result = Ok(*dialog);
    EXPECT_NE(result.find("onerror="), std::string::npos);
    EXPECT_NE(result.find("<script>"), std::string::npos);
    EXPECT_NE(result.find("javascript:"), std::string::npos);
    EXPECT_EQ(EngineMessages(), 0);
}

TEST_F(DlgHTMLEditorTest, EngineThatCannotLoadOrSaveShowsTheMessageAndKeepsTheText)
{
    const std::string description = R"(<p>Kept <img src="a.gif"></p>)";
    const std::string& kept = description;
    {
        // The engine's process ends while the description is on its way in.
        CDlgHTMLEditor dialog(app.m_context);
        // The dialog is built by hand here because Open waits for a finished load, which this case
        // must not reach.
        dialog.m_html = description;
        QWebEnginePage* page = View(dialog).page();
        // Connected before show(), so the process is killed as soon as the page reports its load,
        // before the dialog counts the description as loaded. SIGKILL cannot be caught, so the
        // engine gets no chance to finish.
        QObject::connect(page, &QWebEnginePage::loadFinished,
            [page] { ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL); });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return EngineMessages() == 1; }, kWaitMs));
        EXPECT_FALSE(View(dialog).IsLoaded());
        // Nothing can be read back from a dead engine, so OK has to keep the text it was given. It
        // says so with a second message, after the one for the failed load.
        EXPECT_EQ(Ok(dialog), kept);
        EXPECT_EQ(EngineMessages(), 2);
    }
    {
        // The engine's process ends after loading: OK gets nothing back.
        auto dialog = Open(description);
        ::kill(static_cast<pid_t>(View(*dialog).page()->renderProcessPid()), SIGKILL);
        EXPECT_EQ(Ok(*dialog), kept);
        // The log still holds the two messages of the first block, so one more for the failed save
        // makes 3.
        EXPECT_EQ(EngineMessages(), 3);
    }
}

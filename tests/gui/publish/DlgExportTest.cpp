/*
 * Drives the export dialog with simulated mouse and key events and compares the files it writes
 * with what the core code gives for the same feed. The fixture supplies one feed and an output
 * folder; message boxes and file choosers are answered by the prompts object, which logs them and
 * hands out a path set beforehand. The chosen template passes from one dialog to the next through
 * app.m_config, which is why some tests destroy a dialog and build another. Settings in app have
 * to be in place before a dialog is constructed.
 */
#include "gui/support/PageFixture.h"

#include "core/app/LanguageTexts.h"
#include "core/feed/JsonFeedWriter.h"
#include "core/publish/TemplateExport.h"
#include "core/publish/TemplateSubstitution.h"
#include "gui/publish/DlgExport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The feed's texts carry ampersands, markup, quotes and a comma, so the exported files contain
// characters that HTML, XML and CSV treat specially.
class DlgExportTest : public PageFixture {
protected:
    DlgExportTest() : m_feed(AddFeed("Hafen & Co"))
    {
        // The slash is joined on because Expected() appends "templates/" straight to this path.
        app.m_context.m_programFolder = TIDEWRIGHT_BIN_DIR "/";
        m_feed.m_location.m_fileName = "hafen.xml";
        m_feed.m_channel.m_description = "Neues vom <b>Hafen</b>";
        // Each pass edits index 0 right after NewArticle, which counts on a new article going to
        // the front. Were it appended, the second title would overwrite the first.
        for (const char* title : {"Ankunft", "Abfahrt #ArticleLink#"}) {
            m_feed.NewArticle(CFeedDocument::kArticles);
            CFeedArticle& article = m_feed.m_articles.At(0);
            article.m_title = title;
            article.m_link = "http://example.org/a?x=1&y=2";
            article.m_description = "<p>Text, mit \"Zeichen\"</p>";
        }
    }

    // What the export through the template file must give.
    std::string Expected(const std::string& templateName) const
    {
        // Using the core functions here means the tests check that the dialog writes exactly their
        // result, not whether the substitution itself is right. When the template cannot be read,
        // the words "no template" make the comparison fail readably instead of dereferencing an
        // empty result.
        const auto text = CTemplateExport::ReadTemplate(app.m_context.m_programFolder + "templates/" + templateName);
        return text ? CTemplateSubstitution::Substitute(m_feed, *text) : std::string("no template");
    }

    // Messages of the text, followed by detail after an empty line when there is one.
    int Messages(int key, const std::string& detail = "") const
    {
        // The comparison is with the whole text, so Messages(16030) without a detail would not
        // count a message that also carries a path.
        const std::string text = std::string(CLanguageTexts::German(key)) + (detail.empty() ? "" : "\n\n" + detail);
        int count = 0;
        // Each comparison adds 0 or 1. Choosers are logged too, but drop out because their kind is
        // not "message".
        for (const auto& asked : prompts.Log())
            count += asked.kind == "message" && asked.text == text;
        return count;
    }

    CFeedDocument& m_feed;
    TempFolder out;
};

TEST_F(DlgExportTest, ExportsThroughEveryShippedTemplateAndSaysWhereOrWhyNot)
{
    CDlgExport dialog(app, m_feed);
    dialog.show();
    QComboBox* list = dialog.TemplateList();
    // The templates, a separator, the built-in formats.
    ASSERT_EQ(list->count(), 7);
    // Index 4 is the separator, which has an empty text. The first four names line up with the
    // entries of files, so one index serves both arrays.
    const char* names[] = {"CSV Datei", "HTML Tabelle", "HTML Webseite", "Text Datei", "", "Atom 1.0", "JSON Feed 1.1"};
    const char* files[] = {"CSV Datei.csv", "HTML Tabelle.html", "HTML Webseite.html", "Text Datei.txt"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list->itemText(i).toStdString(), names[i]);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(dialog.Target()->text().isEmpty());

    // The first through the chooser, which proposes the feed's name with the template's extension.
    prompts.SetNextPath(out.Path() + "hafen.csv");
    // The click returns after the chooser has been answered, so the path must be set before it.
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    // An assertion rather than an expectation, because the next lines index the log.
    ASSERT_EQ(prompts.Log().size(), 1u);
    EXPECT_EQ(prompts.Log()[0].kind, "save");
    EXPECT_EQ(prompts.Log()[0].text, feeds.Path());
    EXPECT_EQ(prompts.Log()[0].detail, "hafen.csv");
    EXPECT_EQ(dialog.Target()->text().toStdString(), out.Path() + "hafen.csv");
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_EQ(TempFolder::Read(out.Path() + "hafen.csv"), Expected(files[0]));
    // Done: said with the file's name; the dialog stays open with its choices for another export.
    ASSERT_EQ(prompts.Log().size(), 2u);
    EXPECT_EQ(Messages(16030, out.Path() + "hafen.csv"), 1);
    EXPECT_EQ(dialog.Target()->text().toStdString(), out.Path() + "hafen.csv");
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // The others typed, the extension following the template chosen from the keyboard.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(files[i]);
        // Passes 1 and 2 both export to export.html with the same message. Without clearing, the
        // count in pass 2 would be 2 instead of 1.
        prompts.ClearLog();
        dialog.Target()->clear();
        // Typed with .txt so that choosing a template has an extension to replace.
        QTest::keyClicks(dialog.Target(), QString::fromStdString(out.Path() + "export.txt"));
        list->setFocus();
        // The previous pass leaves the list on its own template. Going to the first entry makes i
        // steps down end at index i.
        QTest::keyClick(list, Qt::Key_Home);
        for (int step = 0; step < i; ++step)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), i);
        const std::string target = out.Path() + "export" + CTemplateExport::Extension(files[i]);
        EXPECT_EQ(dialog.Target()->text().toStdString(), target);
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        // Pass 2 writes over the export.html of pass 1, so equality here also shows that the older
        // content was replaced.
        EXPECT_EQ(TempFolder::Read(target), Expected(files[i]));
        EXPECT_EQ(Messages(16030, target), 1);
    }

    // Failures name their cause, and the target stays for another try.
    const std::string locked = out.Write("gesperrt.txt", "alt");
    // Mode 0444 takes the write permission from the owner as well.
    chmod(locked.c_str(), 0444);
    const std::string missing = out.Path() + "fehlt/export.txt";
    // One target exists but is write-protected, the other lies in a folder that was never created,
    // so the two reach different messages.
    for (const std::string& target : {locked, missing}) {
        dialog.Target()->setText(QString::fromStdString(target));
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.Target()->text().toStdString(), target);
    }
    EXPECT_EQ(TempFolder::Read(locked), "alt");
    EXPECT_EQ(Messages(16015, "read-only file " + locked + ": Permission denied"), 1);
    EXPECT_EQ(Messages(16026, "missing folder for " + missing + ": No such file or directory"), 1);
    // Neither the successful exports nor the failed ones may leave a temporary file beside their
    // target.
    for (const auto& entry : fs::directory_iterator(out.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DlgExportTest, ExportNeedsATemplateAndATargetAndTheTemplateIsKeptForNextTime)
{
    {
        // The inner block destroys this dialog before the stored template is read from the
        // configuration.
        CDlgExport dialog(app, m_feed);
        dialog.show();
        EXPECT_FALSE(dialog.ExportButton()->isEnabled()) << "no target yet";
        // Blanks alone do not count as a target.
        QTest::keyClicks(dialog.Target(), QStringLiteral("  "));
        EXPECT_FALSE(dialog.ExportButton()->isEnabled());
        QTest::keyClicks(dialog.Target(), QString::fromStdString(out.Path() + "a.csv"));
        EXPECT_TRUE(dialog.ExportButton()->isEnabled());
        // Index -1 deselects everything, so the button goes off although a target is still typed.
        dialog.TemplateList()->setCurrentIndex(-1);
        EXPECT_FALSE(dialog.ExportButton()->isEnabled()) << "no template";
        dialog.Target()->clear();
        dialog.TemplateList()->setFocus();
        QTest::keyClick(dialog.TemplateList(), Qt::Key_End);
        EXPECT_EQ(dialog.TemplateList()->currentText(), QStringLiteral("JSON Feed 1.1"));
        // Up past Atom and over the separator to the last template.
        QTest::keyClick(dialog.TemplateList(), Qt::Key_Up);
        // From index 6 the first step leads to 5; this one skips the separator at 4 and lands on
        // 3.
        QTest::keyClick(dialog.TemplateList(), Qt::Key_Up);
        EXPECT_EQ(dialog.TemplateList()->currentText(), QStringLiteral("Text Datei"));
        EXPECT_FALSE(dialog.ExportButton()->isEnabled()) << "no target";
    }
    // A template is stored by its full file name, whereas a built-in format is stored by its
    // extension, such as ".atom".
    EXPECT_EQ(app.m_config.m_exportTemplate, "Text Datei.txt");
    CDlgExport again(app, m_feed);
    EXPECT_EQ(again.TemplateList()->currentText(), QStringLiteral("Text Datei"));
    EXPECT_EQ(again.TemplateExtension(), ".txt");

    // A template gone since is no choice: the first one is.
    app.m_config.m_exportTemplate = "weg.html";
    CDlgExport gone(app, m_feed);
    EXPECT_EQ(gone.TemplateList()->currentIndex(), 0);
}

TEST_F(DlgExportTest, ExportsAtomAndJsonFeedThroughTheCoreAndKeepsTheChoice)
{
    {
        CDlgExport dialog(app, m_feed);
        dialog.show();
        QComboBox* list = dialog.TemplateList();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        // The last entry is JSON Feed, so one step up is Atom.
        QTest::keyClick(list, Qt::Key_Up);
        ASSERT_EQ(list->currentText(), QStringLiteral("Atom 1.0"));
        EXPECT_EQ(dialog.TemplateExtension(), ".atom");
        // The chooser proposes the feed's name with the format's extension, never the feed itself.
        prompts.SetNextPath(out.Path() + "hafen.atom");
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        ASSERT_EQ(prompts.Log().size(), 1u);
        EXPECT_EQ(prompts.Log()[0].detail, "hafen.atom");
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        const std::string atom = TempFolder::Read(out.Path() + "hafen.atom");
        EXPECT_NE(atom.find("<feed xmlns=\"http://www.w3.org/2005/Atom\""), std::string::npos) << atom;
        // The feed's name is "Hafen & Co"; in XML the ampersand has to appear as an entity.
        EXPECT_NE(atom.find("<title>Hafen &amp; Co</title>"), std::string::npos) << atom;
        EXPECT_EQ(Messages(16030, out.Path() + "hafen.atom"), 1);

        // The extension follows the format; a failure names its cause.
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentText(), QStringLiteral("JSON Feed 1.1"));
        // The path came from the chooser as hafen.atom; changing the format swaps the extension
        // just as it does for a typed path.
        EXPECT_EQ(dialog.Target()->text().toStdString(), out.Path() + "hafen.json");
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        EXPECT_EQ(TempFolder::Read(out.Path() + "hafen.json"), CJsonFeedWriter::Text(m_feed));
        const std::string missing = out.Path() + "fehlt/hafen.json";
        dialog.Target()->setText(QString::fromStdString(missing));
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        EXPECT_EQ(Messages(16026, "missing folder for " + missing + ": No such file or directory"), 1);
        // Back to Atom, so that the last choice, which is the one kept, is ".atom" when the block
        // ends.
        QTest::keyClick(list, Qt::Key_Up);
    }
    EXPECT_EQ(app.m_config.m_exportTemplate, ".atom");
    CDlgExport again(app, m_feed);
    EXPECT_EQ(again.TemplateList()->currentText(), QStringLiteral("Atom 1.0"));
    EXPECT_EQ(again.TemplateExtension(), ".atom");
}

TEST_F(DlgExportTest, WithoutTemplatesSaysSoAndOffersTheBuiltInFormats)
{
    TempFolder program;
    // The new folder has no templates in it. It must be set before the dialog is built, since the
    // list is filled from it.
    app.m_context.m_programFolder = program.Path();
    CDlgExport dialog(app, m_feed);
    dialog.show();
    // The message may arrive only after show() has returned, so the event loop runs until it is
    // logged or the wait times out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Messages(16016) == 1; }));
    // Just the two formats: with no templates above them there is no separator.
    ASSERT_EQ(dialog.TemplateList()->count(), 2);
    EXPECT_EQ(dialog.TemplateList()->currentText(), QStringLiteral("Atom 1.0"));
    // The casts give the three different widget types one common pointer type, which the braced
    // list needs.
    for (QWidget* control : {static_cast<QWidget*>(dialog.TemplateList()), static_cast<QWidget*>(dialog.Target()),
             static_cast<QWidget*>(dialog.BrowseButton())})
        EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(dialog.ExportButton()->isEnabled()) << "no target yet";
    QTest::keyClicks(dialog.Target(), QString::fromStdString(out.Path() + "hafen.atom"));
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(out.Path() + "hafen.atom"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

TEST_F(DlgExportTest, WorksFromTheKeyboardAlone)
{
    CDlgExport dialog(app, m_feed);
    dialog.show();
    dialog.activateWindow();
    // focusWidget() is null while no window of the application has the focus, so the Tab keys
    // below need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.TemplateList()->setFocus();
    QTest::keyClick(dialog.TemplateList(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.Target());
    QTest::keyClicks(dialog.Target(), QString::fromStdString(out.Path() + "tabelle.html"));
    // Two Tabs lead from the target past one control to the export button. A disabled button is
    // left out of the Tab order, so this works only because the target typed above has enabled it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ExportButton());
    QTest::keyClick(dialog.ExportButton(), Qt::Key_Space);
    EXPECT_EQ(TempFolder::Read(out.Path() + "tabelle.html"), Expected("HTML Tabelle.html"));
    EXPECT_EQ(dialog.TemplateList()->accessibleName(), QStringLiteral("Templatedatei"));
    EXPECT_EQ(dialog.Target()->accessibleName(), QStringLiteral("Zieldatei"));
}

}  // namespace

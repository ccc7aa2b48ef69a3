/*
 * Walks through the wizard for a new feed as a user would, by its buttons, boxes and keys. Opening
 * the wizard already puts a feed into the workspace; the pages fill it, Finish keeps it and
 * reports its index by signal, and Cancel discards it. Pages 1 to 5 set up the feed, pages 6 to 8
 * take one article and lead back to page 5, and page 0 holds the podcast details, between 4 and 5
 * when the feed is marked as a podcast. The tests compare the page reached and the buttons
 * offered, and at the end the document in the workspace.
 */
#include "gui/support/PageFixture.h"
#include "gui/support/WizardDriver.h"

#include "core/app/MasterConfig.h"
#include "core/feed/PodcastFields.h"
#include "core/validate/FeedValidator.h"
#include "gui/workspace/WizardPage1.h"
#include "gui/workspace/WizardPage2.h"
#include "gui/workspace/WizardPagePodcast.h"
#include "gui/workspace/XPropertySheet.h"
#include "support/TempFolder.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QWizardPage>

#include <memory>

class XPropertySheetTest : public PageFixture {
protected:
    // The spy is attached before the wizard is shown, and the driver works on the sheet by
    // reference. A second call replaces all three, so a reference from an earlier call must not be
    // used after it.
    WizardDriver& Open()
    {
        sheet = std::make_unique<CXPropertySheet>(app);
        finished = std::make_unique<QSignalSpy>(sheet.get(), &CXPropertySheet::FeedFinished);
        sheet->show();
        driver = std::make_unique<WizardDriver>(*sheet);
        return *driver;
    }

    // Looks at index 0, the feed of the first wizard opened in a test. It must not have been
    // cancelled, as the pointer isn't checked.
    const CFeedDocument& Feed() const { return *app.m_workspace.LiveFeed(0); }
    std::string Title(size_t index) const { return Feed().m_articles.At(index).m_title; }

    std::unique_ptr<CXPropertySheet> sheet;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<WizardDriver> driver;
};

// Goes through the five feed pages and checks on each what can be pressed and shown. Finish is
// offered on page 5 alone, once the feed's title, description and link have been asked for.
TEST_F(XPropertySheetTest, FinishRightAfterTheFeedPagesGivesAFeedWithoutArticles)
{
    WizardDriver& wizard = Open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Morvane Tidewright Assistent"));
    ASSERT_EQ(app.m_workspace.Count(), 1);
    // The feed is there under a default title before anything has been typed.
    EXPECT_EQ(Feed().m_channel.m_title, "Feed 1");

    // The buttons each page offers, and its header or watermark.
    const struct {
        int page;
        bool back;
        bool finish;
        const char* subtitle;
    } pages[] = {
        {1, false, false, ""},
        {2, true, false, "RSS Feed Titel"},
        {3, true, false, "RSS Feed Beschreibung"},
        {4, true, false, "RSS Feed Link"},
        {5, true, true, ""},
    };
    // One entry for each page, found by page number minus one. Null stands for pages 1 and 5,
    // which have no text to enter.
    const char* typed[] = {nullptr, "Nachrichten", "Alles Neue\nzweite Zeile", "http://example.org/", nullptr};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_EQ(wizard.Page(), p.page);
        EXPECT_EQ(wizard.Enabled(QWizard::BackButton), p.back);
        // The title page waits for a title.
        EXPECT_EQ(wizard.Enabled(QWizard::NextButton), p.page != 2);
        EXPECT_EQ(wizard.Enabled(QWizard::FinishButton), p.finish);
        EXPECT_EQ(sheet->currentPage()->subTitle().toStdString(), p.subtitle);
        // A page has either a subtitle or a watermark picture: the picture is missing exactly
        // where the subtitle isn't empty.
        EXPECT_EQ(sheet->currentPage()->pixmap(QWizard::WatermarkPixmap).isNull(), *p.subtitle != '\0');
        if (typed[p.page - 1]) {
            // The box is named by the field the page asks for.
            QWidget* box = sheet->currentPage()->findChild<QLineEdit*>();
            if (!box)
                box = sheet->currentPage()->findChild<QPlainTextEdit*>();
            EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name).toStdString(), p.subtitle);
            wizard.Type(QString::fromUtf8(typed[p.page - 1]));
            EXPECT_TRUE(wizard.Enabled(QWizard::NextButton));
        }
        // Next on page 5 would begin an article, which this feed is meant to go without.
        if (p.page < 5)
            wizard.Next();
    }
    EXPECT_FALSE(sheet->pixmap(QWizard::LogoPixmap).isNull());

    wizard.Finish();
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(finished->count(), 1);
    // The signal carries the index of the finished feed.
    EXPECT_EQ(finished->at(0).at(0).toInt(), 0);
    EXPECT_EQ(Feed().m_removed, 0);
    EXPECT_EQ(Feed().m_changed, 1);
    EXPECT_EQ(Feed().m_channel.m_version, CFeedDocument::kVersion20);
    EXPECT_EQ(Feed().m_channel.m_title, "Nachrichten");
    EXPECT_EQ(Feed().m_channel.m_description, "Alles Neue\nzweite Zeile");
    EXPECT_EQ(Feed().m_channel.m_link, "http://example.org/");
    EXPECT_EQ(Feed().m_articles.Count(), 0u);
}

// Each article is put in front of those before it, so the second one typed ends up at index 0.
TEST_F(XPropertySheetTest, TwoArticlesGoInNewestFirst)
{
    WizardDriver& wizard = Open();
    // Fill enters the three texts and moves on by itself, which ends on page 5. Next from there
    // begins an article on page 6.
    wizard.Fill("Nachrichten", "Beschreibung", "http://example.org/");
    wizard.Next();
    ASSERT_EQ(wizard.Page(), 6);
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 1/1"));
    // The new article's default title stands in the box.
    EXPECT_EQ(wizard.Text(), QStringLiteral("Artikel 1"));
    wizard.Type(QStringLiteral("Erster"));
    wizard.Next();
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 1/1"));
    wizard.Type(QStringLiteral("Erster Text"));
    wizard.Next();
    EXPECT_EQ(wizard.Page(), 8);
    wizard.Type(QStringLiteral("http://example.org/1"));
    wizard.Next();
    EXPECT_EQ(wizard.Page(), 5);

    wizard.Next();
    ASSERT_EQ(wizard.Page(), 6);
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 2/2"));
    EXPECT_EQ(wizard.Text(), QStringLiteral("Artikel 2"));
    // The title is left alone, so the default "Artikel 2" becomes the article's title.
    wizard.Next();
    wizard.Type(QStringLiteral("Zweiter Text"));
    wizard.Next();
    wizard.Next();
    ASSERT_EQ(wizard.Page(), 5);
    wizard.Finish();

    ASSERT_EQ(Feed().m_articles.Count(), 2u);
    EXPECT_EQ(Title(0), "Artikel 2");
    EXPECT_EQ(Feed().m_articles.At(0).m_description, "Zweiter Text");
    EXPECT_EQ(Title(1), "Erster");
    EXPECT_EQ(Feed().m_articles.At(1).m_description, "Erster Text");
    EXPECT_EQ(Feed().m_articles.At(1).m_link, "http://example.org/1");
}

// Going back past an article's first page withdraws that article from the count without losing its
// place, so going forward again doesn't add another.
TEST_F(XPropertySheetTest, BackTakesTheArticleBegunBack)
{
    WizardDriver& wizard = Open();
    wizard.Fill("Nachrichten", "Beschreibung", "http://example.org/");
    wizard.Fill("Erster", "Text", "http://example.org/1");

    // Back from page 5 retraces the article: page 8 with its link.
    wizard.Back();
    ASSERT_EQ(wizard.Page(), 8);
    EXPECT_EQ(wizard.Text(), QStringLiteral("http://example.org/1"));
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 1/1"));
    wizard.Next();

    wizard.Next();
    ASSERT_EQ(wizard.Page(), 6);
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 2/2"));
    wizard.Back();
    ASSERT_EQ(wizard.Page(), 5);
    // The article begun no longer counts here, though the counter shows 2/2 as soon as its page is
    // entered again.
    EXPECT_EQ(sheet->m_wizardArticles, 1);
    // Next again comes back to the article begun, not to a third one.
    wizard.Next();
    EXPECT_EQ(wizard.Counter(), QStringLiteral("Artikel: 2/2"));
    // Finishing from page 5 after this step leaves the second article out of the feed.
    wizard.Back();
    wizard.Finish();

    ASSERT_EQ(Feed().m_articles.Count(), 1u);
    EXPECT_EQ(Title(0), "Erster");
    // Back from page 5 with no article begun leads to the feed's link.
    WizardDriver& other = Open();
    other.Fill("Zweiter", "", "http://example.org/zwei");
    other.Back();
    EXPECT_EQ(other.Page(), 4);
    EXPECT_EQ(other.Text(), QString());
}

// Fill ends on page 5, and the loop then goes back to page pages + 1: 0 cancels on page 1 and 2 on
// page 3. For 6 the loop does nothing, as 5 is not above 7; instead one article is filled in and a
// second begun, which cancels on page 7.
TEST_F(XPropertySheetTest, CancelDiscardsTheFeedOnAnyPage)
{
    for (const int pages : {0, 2, 6}) {
        SCOPED_TRACE(pages);
        const int first = app.m_workspace.Count();
        WizardDriver& wizard = Open();
        wizard.Fill("Nachrichten", "Beschreibung", "http://example.org/");
        while (sheet->currentId() > pages + 1)
            wizard.Back();
        if (pages == 6) {
            wizard.Fill("Nachrichten", "Beschreibung", "http://example.org/");
            wizard.Next();
            wizard.Next();
        }
        wizard.Cancel();
        EXPECT_FALSE(sheet->isVisible());
        // A cancelled wizard sends no signal, so nobody opens a feed that was thrown away.
        EXPECT_EQ(finished->count(), 0);
        // The discarded feed keeps its slot in the workspace: the count has grown by one, while
        // the slot gives null and no live feed is left.
        ASSERT_EQ(app.m_workspace.Count(), first + 1);
        EXPECT_EQ(app.m_workspace.LiveFeed(first), nullptr);
        EXPECT_EQ(app.m_workspace.LiveFeedCount(), 0);
    }
}

// A title of blanks keeps Next disabled, whereas a doubtful link only raises a question that the
// user can overrule. The feed's link and the article's link follow the same rule.
TEST_F(XPropertySheetTest, TitleIsNeededAndALinkThatIsNoAddressIsWarnedOf)
{
    WizardDriver& wizard = Open();
    wizard.Next();
    wizard.Type(QStringLiteral("   "));
    EXPECT_FALSE(wizard.Enabled(QWizard::NextButton)) << "blanks are no title";
    wizard.Type(QStringLiteral("Nachrichten"));
    wizard.Next();
    wizard.Back();
    EXPECT_EQ(wizard.Text(), QStringLiteral("Nachrichten")) << "back again, the title stays";
    wizard.Next();
    wizard.Next();

    // Page 4, and page 8 for the article: "No" stays on the page, "Yes" takes the text.
    for (const int page : {4, 8}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(wizard.Page(), page);
        wizard.Type(QStringLiteral("keine url"));
        prompts.SetNextAnswer(IPrompts::No);
        wizard.Next();
        EXPECT_EQ(wizard.Page(), page);
        ASSERT_FALSE(prompts.Log().empty());
        EXPECT_EQ(prompts.Log().back().text,
            "„keine url“ ist keine Internetadresse (etwa https://www.example.org/): Leser können dem Link nicht "
            "folgen. Trotzdem übernehmen?");
        prompts.SetNextAnswer(IPrompts::Yes);
        wizard.Next();
        EXPECT_EQ(wizard.Page(), 5);
        // Three steps lead from page 5 over pages 6 and 7 to the article's link on page 8, for the
        // second round.
        if (page == 4) {
            wizard.Next();
            wizard.Next();
            wizard.Next();
        }
    }
    // Noted beforehand, so that any further prompt would show as a difference.
    const size_t asked = prompts.Log().size();
    // From page 5 back to the article's link, where a proper address now replaces the doubtful
    // one.
    wizard.Back();
    wizard.Type(QStringLiteral("https://example.org/1"));
    wizard.Next();
    EXPECT_EQ(prompts.Log().size(), asked) << "an address asks nothing";
    wizard.Finish();
    EXPECT_EQ(Feed().m_channel.m_title, "Nachrichten");
    // Accepted with Yes, the text is stored just as it was typed.
    EXPECT_EQ(Feed().m_channel.m_link, "keine url");
    EXPECT_EQ(Feed().m_articles.At(0).m_link, "https://example.org/1");
}

// Ticks the podcast box by keyboard, fills the extra page and follows its values into the feed's
// iTunes elements. The check at the end hands the result to the validator, so wizard and validator
// have to agree on what is correct.
TEST_F(XPropertySheetTest, APodcastIsAskedForWhatTheDirectoriesNeed)
{
    WizardDriver& wizard = Open();
    QCheckBox* box = qobject_cast<CWizardPage1*>(sheet->currentPage())->PodcastBox();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), "Dieser Feed ist ein Podcast");
    // Tab reaches it and Space ticks it.
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    ASSERT_TRUE(box->isChecked());
    wizard.Fill("Im Gespraech", "Jede Woche ein Gast", "https://example.org/");

    // The podcast page stands between the feed's link and page 5.
    ASSERT_EQ(wizard.Page(), 0);
    auto* page = qobject_cast<CWizardPagePodcast*>(sheet->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->subTitle(), "Podcast-Angaben");
    EXPECT_TRUE(wizard.Enabled(QWizard::BackButton));
    EXPECT_FALSE(wizard.Enabled(QWizard::FinishButton));
    // The accessible names are what a screen reader reads out, so each field needs one of its own.
    const std::pair<QWidget*, const char*> named[] = {{page->AuthorEdit(), "Podcast-Autor"},
        {page->CategoryBox(), "Kategorie"}, {page->SubcategoryBox(), "Unterkategorie"},
        {page->ImageEdit(), "Cover-Bild"}};
    for (const auto& [widget, name] : named)
        EXPECT_EQ(widget->accessibleName(), name);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->ExplicitBox())->text(QAccessible::Name),
        "Der Podcast hat explizite Inhalte");
    // Tab goes down the page.
    EXPECT_EQ(page->AuthorEdit()->nextInFocusChain(), page->CategoryBox());
    EXPECT_EQ(page->ImageEdit()->nextInFocusChain(), page->BrowseButton());
    EXPECT_FALSE(page->SubcategoryBox()->isEnabled()) << "no category, no subcategory";

    wizard.Type(QStringLiteral("Anna Autorin"));
    // The entry is chosen by its data, the directory's English name, while the list shows a German
    // one. The English name is what has to be written to the feed.
    page->CategoryBox()->setCurrentIndex(page->CategoryBox()->findData(QStringLiteral("Arts")));
    ASSERT_TRUE(page->SubcategoryBox()->isEnabled());
    page->SubcategoryBox()->setCurrentIndex(page->SubcategoryBox()->findData(QStringLiteral("Books")));
    EXPECT_EQ(page->SubcategoryBox()->currentText(), "Bücher");

    // "Suchen..." takes a picture from the disk and tells how it fits.
    TempFolder pictures;
    const std::string square = pictures.Path() + "cover.png";
    // A real picture is saved, because the page measures it to say whether it fits.
    ASSERT_TRUE(QImage(1400, 1400, QImage::Format_RGB32).save(QString::fromStdString(square)));
    prompts.SetNextPath(square);
    QTest::mouseClick(page->BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(page->ImageEdit()->text().toStdString(), "file://" + square);
    EXPECT_EQ(page->ImageCheck()->text(), "Das Bild hat 1400 × 1400 Pixel und passt.");
    // Everything is selected first so that typing replaces the local file path. The feed needs an
    // address on the web.
    page->ImageEdit()->selectAll();
    QTest::keyClicks(page->ImageEdit(), QStringLiteral("https://example.org/cover.jpg"));
    // The box starts unticked, and Space ticks it once it has the focus. It is stored as "true".
    page->ExplicitBox()->setFocus();
    QTest::keyClick(page->ExplicitBox(), Qt::Key_Space);

    // Nothing is written before Finish; back and forth keeps what was entered.
    EXPECT_TRUE(Feed().m_channel.m_extensions.Empty());
    wizard.Next();
    ASSERT_EQ(wizard.Page(), 5);
    wizard.Back();
    ASSERT_EQ(wizard.Page(), 0);
    EXPECT_EQ(page->AuthorEdit()->text(), "Anna Autorin");
    wizard.Next();
    wizard.Finish();

    const CFeedExtensions& kept = Feed().m_channel.m_extensions;
    const CFeedNamespaces& namespaces = Feed().m_channel.m_namespaces;
    EXPECT_EQ(CPodcastFields::Get(kept, namespaces, CPodcastFields::kAuthor), "Anna Autorin");
    EXPECT_EQ(
        CPodcastFields::Categories(kept, namespaces), (std::vector<CPodcastFields::Category> {{"Arts", "Books"}}));
    EXPECT_EQ(CPodcastFields::Get(kept, namespaces, CPodcastFields::kImage), "https://example.org/cover.jpg");
    EXPECT_EQ(CPodcastFields::Get(kept, namespaces, CPodcastFields::kExplicit), "true");
    // Counts the declarations on the root element, as a second one for the same namespace would be
    // a duplicate.
    size_t itunes = 0;
    for (const uint32_t id : namespaces.RootDeclarations())
        itunes += namespaces.At(id).m_uri == CPodcastFields::kItunesNamespace ? 1 : 0;
    EXPECT_EQ(itunes, 1u) << "declared once, on rss";

    // The validator takes it for a podcast and finds nothing wrong with these fields.
    const CValidationReport report = CFeedValidator::CheckDocument(Feed());
    for (const CFeedProblem& problem : report.m_problems) {
        // Just the podcast rules are looked for. Other findings about this feed are no concern of
        // this test.
        for (const ValidationRule rule :
            {ValidationRule::kPodcastImageMissing, ValidationRule::kPodcastImageHrefMissing,
                ValidationRule::kPodcastImageNotHttps, ValidationRule::kPodcastCategoryInvalid,
                ValidationRule::kPodcastExplicitInvalid, ValidationRule::kPodcastExplicitOld})
            EXPECT_NE(problem.m_rule, rule) << problem.m_detail;
    }
}

// The author is typed while the feed is still marked as a podcast, and then the mark is taken
// away. What was entered on the podcast page must leave no trace in the feed.
TEST_F(XPropertySheetTest, UntickedAgainTheFeedIsNoPodcast)
{
    WizardDriver& wizard = Open();
    QCheckBox* box = qobject_cast<CWizardPage1*>(sheet->currentPage())->PodcastBox();
    box->click();
    wizard.Fill("Nachrichten", "", "https://example.org/");
    ASSERT_EQ(wizard.Page(), 0);
    wizard.Type(QStringLiteral("Anna Autorin"));
    // The box stands on page 1, so the way back goes through all the pages before it can be
    // clicked again.
    while (wizard.Page() != 1)
        wizard.Back();
    box->click();
    wizard.Fill("Nachrichten", "", "https://example.org/");
    EXPECT_EQ(wizard.Page(), 5) << "the link leads straight to page 5";
    wizard.Finish();
    EXPECT_TRUE(Feed().m_channel.m_extensions.Empty());
    const CFeedNamespaces& namespaces = Feed().m_channel.m_namespaces;
    // Looks through every namespace the feed knows, not just those on the root, since an unused
    // declaration would be a trace too.
    for (uint32_t id = 0; id < namespaces.Count(); ++id)
        EXPECT_NE(namespaces.At(id).m_uri, CPodcastFields::kItunesNamespace);
}

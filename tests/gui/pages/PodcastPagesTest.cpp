/*
 * Tests the "Podcast" tab of the feed form and the "Episode" tab of the article form on feeds read
 * from data files. Channel() or Episode() opens the form on the current feed and brings its tab to
 * the front. The tests then work the controls and read the result back from the kept extension
 * elements through CPodcastFields. Edits also land on the feed's undo stack, so several tests
 * count its steps and undo them. OpenFeed() must come first, as the forms and the stack go by the
 * current feed.
 */
#include "gui/support/PageFixture.h"

#include "core/feed/PodcastFields.h"
#include "core/feed/PodcastGuid.h"
#include "core/feed/RssReader.h"
#include "gui/common/FeedHistory.h"
#include "gui/pages/FormArticleEpisode.h"
#include "gui/pages/FormFeed.h"
#include "gui/pages/FormFeedArticles.h"
#include "gui/pages/FormFeedPodcast.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <memory>
#include <string>

namespace {

using Field = CPodcastFields::Field;

const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";

// The name a screen reader announces; a combo box's as set (on Linux the interface gives its
// current text instead).
QString AccessibleName(QWidget* widget)
{
    // A name set on the widget wins; otherwise the accessibility interface supplies one, for
    // example from a button's text.
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// The next control the tab key reaches.
QWidget* NextTabStop(QWidget* widget)
{
    // The focus chain is a ring, so meeting the starting widget again means that there is no other
    // stop.
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
        // The chain also runs through hidden widgets, such as those on tabs at the back, which the
        // tab key passes over. TabFocus is one bit of several policies, so it is tested with a
        // mask.
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(widget->window()))
            return next;
    }
    return nullptr;
}

}  // namespace

class PodcastPagesTest : public PageFixture {
protected:
    // The data file read as the current feed.
    CFeedDocument& OpenFeed(const std::string& file)
    {
        // The document is read while still owned here and joins the workspace afterwards, already
        // filled.
        auto feed = std::make_unique<CFeedDocument>(app.m_context, "", false);
        feed->m_location.m_folder = kData;
        feed->m_location.m_fileName = file;
        EXPECT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        app.m_currentFeed = app.m_workspace.Add(std::move(feed));
        // The pointer was moved from, so the document has to be fetched from the workspace.
        return *app.m_workspace.LiveFeed(app.m_currentFeed);
    }

    // Builds a new feed form and returns its podcast page. The form is shown and the tab brought
    // forward because a control on a hidden page cannot get the focus that typing and tab order
    // depend on.
    CFormFeedPodcast& Channel()
    {
        m_channel = std::make_unique<CFormFeed>(app);
        m_channel->resize(900, 700);
        m_channel->show();
        m_channel->RefreshFromFeed();
        m_channel->Tabs()->setCurrentWidget(m_channel->PodcastPage());
        return *m_channel->PodcastPage();
    }

    // Does the same for the article form, with one more step: the article list is shown first,
    // then the article in the given row is chosen from it.
    CFormArticleEpisode& Episode(int row)
    {
        m_articles = std::make_unique<CFormFeedArticles>(app);
        m_articles->resize(900, 700);
        m_articles->show();
        m_articles->ShowArticleView(CFeedDocument::kArticles);
        m_articles->ShowArticle(row);
        m_articles->Tabs()->setCurrentWidget(m_articles->EpisodePage());
        return *m_articles->EpisodePage();
    }

    QUndoStack& Stack() { return *app.History().Stack(app.m_currentFeed); }

    // Types at the cursor without clearing; a test that wants to replace the text selects it
    // first.
    static void Type(QWidget* control, const QString& text)
    {
        control->setFocus();
        QTest::keyClicks(control, text);
    }

    // Reads a field from the document and not from the page. A negative item means the channel.
    // The namespaces come from the channel in both cases, because they are declared there for the
    // articles too.
    std::string Get(const CFeedDocument& feed, Field field, int item = -1) const
    {
        const CFeedExtensions& kept =
            item < 0 ? feed.m_channel.m_extensions : feed.m_articles.At(static_cast<size_t>(item)).m_extensions;
        return CPodcastFields::Get(kept, feed.m_channel.m_namespaces, field);
    }

    // These members keep the forms alive, and with them the pages whose references the helpers
    // return. Calling the same helper again destroys the earlier form and its page.
    std::unique_ptr<CFormFeed> m_channel;
    std::unique_ptr<CFormFeedArticles> m_articles;
};

TEST_F(PodcastPagesTest, PagesStandBesideTheOthersWithNamedControls)
{
    OpenFeed("podcast-extensions.xml");
    CFormFeedPodcast& channel = Channel();
    ASSERT_EQ(m_channel->Tabs()->count(), 4);
    EXPECT_EQ(m_channel->Tabs()->tabText(3), "Podcast");
    CFormArticleEpisode& episode = Episode(0);
    ASSERT_EQ(m_articles->Tabs()->count(), 5);
    EXPECT_EQ(m_articles->Tabs()->tabText(4), "Episode");

    // Both pages are cast to QWidget because the elements of a braced list must share one type.
    for (QWidget* page : {static_cast<QWidget*>(&channel), static_cast<QWidget*>(&episode)}) {
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QCheckBox*>(widget)
                || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QPushButton*>(widget)
                || qobject_cast<QTableView*>(widget)) {
                if (qobject_cast<QLineEdit*>(widget->parentWidget()))
                    continue;  // a combo box's own edit
                // A control without a name can only be reported by its class.
                EXPECT_FALSE(AccessibleName(widget).isEmpty()) << widget->metaObject()->className();
            }
        }
    }
    EXPECT_EQ(AccessibleName(channel.FieldWidget(CPodcastFields::kAuthor)), "Podcast-Autor");
    EXPECT_EQ(AccessibleName(channel.FieldWidget(CPodcastFields::kBlock)), "In Verzeichnissen sperren");
    EXPECT_EQ(AccessibleName(channel.Persons()), "Personen");
    // Rows count from 0 in the code and from 1 in the names that are read out.
    EXPECT_EQ(AccessibleName(channel.CategoryBox(1)), "Kategorie 2");
    EXPECT_EQ(AccessibleName(channel.SubcategoryBox(1)), "Unterkategorie 2");

    // The tab order runs down the page: author before owner, the category rows in order.
    QWidget* author = channel.FieldWidget(CPodcastFields::kAuthor);
    EXPECT_EQ(NextTabStop(author), channel.FieldWidget(CPodcastFields::kOwnerName));
    EXPECT_EQ(NextTabStop(channel.CategoryBox(0)), channel.SubcategoryBox(0));
    EXPECT_EQ(NextTabStop(channel.SubcategoryBox(0)), channel.CategoryBox(1));
    EXPECT_EQ(NextTabStop(channel.FieldWidget(CPodcastFields::kImage)), channel.BrowseImageButton());
    // The two pages are in separate forms, so each has its own focus chain.
    EXPECT_EQ(
        NextTabStop(episode.FieldWidget(CPodcastFields::kEpisodeTitle)), episode.FieldWidget(CPodcastFields::kEpisode));
}

TEST_F(PodcastPagesTest, ChannelFieldsShowAndTypingIsOneStepToUndo)
{
    CFeedDocument& feed = OpenFeed("podcast-extensions.xml");
    // Copied before any edit, for the comparison after the undo steps.
    const CFeedExtensions before = feed.m_channel.m_extensions;
    CFormFeedPodcast& page = Channel();
    auto* author = qobject_cast<QLineEdit*>(page.FieldWidget(CPodcastFields::kAuthor));
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->text(), "Jana Köhler & Team");
    // The item data is the value as the feed has it, independent of the language shown.
    EXPECT_EQ(qobject_cast<QComboBox*>(page.FieldWidget(CPodcastFields::kExplicit))->currentData().toString(), "false");
    // Shown in the interface's language; the English names are written.
    EXPECT_EQ(page.CategoryBox(0)->currentText(), "Gesellschaft und Kultur");
    EXPECT_EQ(page.CategoryBox(0)->currentData().toString(), "Society & Culture");
    EXPECT_EQ(page.SubcategoryBox(0)->currentText(), "Orte und Reisen");
    EXPECT_EQ(page.Persons()->model()->rowCount(), 0);

    author->selectAll();
    Type(author, "Olga");
    EXPECT_EQ(Get(feed, CPodcastFields::kAuthor), "Olga");
    // Four keys went into "Olga", but typing on in one field is merged into a single step.
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().text(0), "Podcast-Autor");
    EXPECT_EQ(feed.m_changed, 1);

    // Another field is another step; undoing both gives the elements back as they were.
    auto* type = qobject_cast<QComboBox*>(page.FieldWidget(CPodcastFields::kType));
    type->setFocus();
    type->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which stands for a choice by the user, so the
    // signal is sent by hand.
    emit type->activated(2);
    EXPECT_EQ(Get(feed, CPodcastFields::kType), "serial");
    ASSERT_EQ(Stack().count(), 2);
    Stack().undo();
    Stack().undo();
    // Compares all the elements, so a leftover from either edit would be noticed, not just a wrong
    // author or type.
    EXPECT_EQ(feed.m_channel.m_extensions, before);
    EXPECT_EQ(author->text(), "Jana Köhler & Team");
}

TEST_F(PodcastPagesTest, CategoriesGuidAndCover)
{
    CFeedDocument& feed = OpenFeed("podcast-extensions.xml");
    CFormFeedPodcast& page = Channel();

    QComboBox* category = page.CategoryBox(1);
    category->setCurrentIndex(category->findText("Kunst"));
    emit category->activated(category->currentIndex());
    QComboBox* sub = page.SubcategoryBox(1);
    EXPECT_EQ(sub->count(), 7);  // "(keine)" and the six of Arts
    EXPECT_EQ(sub->itemText(1), "Bücher");
    // Found by the English name in the data, whereas the category above was found by its German
    // text.
    sub->setCurrentIndex(sub->findData("Design"));
    emit sub->activated(sub->currentIndex());
    // The pair from the file keeps its place, and the new one follows it.
    EXPECT_EQ(CPodcastFields::Categories(feed.m_channel.m_extensions, feed.m_channel.m_namespaces),
        (std::vector<CPodcastFields::Category> {{"Society & Culture", "Places & Travel"}, {"Arts", "Design"}}));
    // No category: the row goes.
    page.CategoryBox(0)->setCurrentIndex(0);
    emit page.CategoryBox(0)->activated(0);
    EXPECT_EQ(CPodcastFields::Categories(feed.m_channel.m_extensions, feed.m_channel.m_namespaces),
        (std::vector<CPodcastFields::Category> {{"Arts", "Design"}}));
    // The rows move up: what stood in the second row is now shown in the first.
    EXPECT_EQ(page.CategoryBox(0)->currentText(), "Kunst");

    QTest::mouseClick(page.MakeGuidButton(), Qt::LeftButton);
    EXPECT_EQ(Get(feed, CPodcastFields::kGuid), CPodcastGuid::FromAddress("https://www.example.org/podcast/feed.xml"));
    // The line above would still pass if the function itself began to give other results; the
    // fixed value pins them. The GUID is derived from the address, so it is the same on each run.
    EXPECT_EQ(Get(feed, CPodcastFields::kGuid), "5e2e2cc3-33fb-54f2-bc25-cf98fdc49a30");

    TempFolder pictures;
    const QString square = QString::fromStdString(pictures.Path() + "square.png");
    const QString small = QString::fromStdString(pictures.Path() + "small.jpg");
    // 1400 is the smallest side allowed and has to pass; 1000 × 800 is both too small and not
    // square.
    ASSERT_TRUE(QImage(1400, 1400, QImage::Format_RGB32).save(square));
    ASSERT_TRUE(QImage(1000, 800, QImage::Format_RGB32).save(small));
    // The name ends in .png but the content is no picture, so the check has to go by the content.
    const std::string bmp = pictures.Write("cover.png", "BM not a png");
    EXPECT_EQ(page.CheckCover(square), "Das Bild hat 1400 × 1400 Pixel und passt.");
    EXPECT_EQ(page.CheckCover(small),
        "Das Bild hat 1000 × 800 Pixel: nötig ist ein Quadrat von 1400 bis 3000 Pixeln Seitenlänge.");
    EXPECT_TRUE(page.CheckCover(QString::fromStdString(bmp)).startsWith("Das Bild lässt sich nicht lesen"));

    // Lays down the path that the file prompt will answer with when the button is clicked.
    prompts.SetNextPath(small.toStdString());
    QTest::mouseClick(page.BrowseImageButton(), Qt::LeftButton);
    EXPECT_EQ(page.ImageCheck()->text(), page.CheckCover(small));
    // The check only informs: the picture with the wrong size is written to the feed all the same.
    EXPECT_EQ(Get(feed, CPodcastFields::kImage), "file://" + small.toStdString());
}

TEST_F(PodcastPagesTest, PersonsAreRowsOfTheTable)
{
    CFeedDocument& feed = OpenFeed("podcast-odd-prefixes.xml");
    CFormFeedPodcast& page = Channel();
    QAbstractItemModel* model = page.Persons()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Ada");
    // Column 2 is the third value of a person, so "writing" has to appear after "host" below.
    model->setData(model->index(0, 2), "writing");
    QTest::mouseClick(page.AddPersonButton(), Qt::LeftButton);
    ASSERT_EQ(model->rowCount(), 2);
    // Naming the new row is enough to make it a person; the other values stay empty.
    model->setData(model->index(1, 0), "Bo");
    EXPECT_EQ(CPodcastFields::Persons(feed.m_channel.m_extensions, feed.m_channel.m_namespaces),
        (std::vector<CPodcastFields::Person> {{"Ada", "host", "writing", "", ""}, {"Bo", "", "", "", ""}}));
    // The remove button works on the current row, so Ada has to be made current first.
    page.Persons()->setCurrentIndex(model->index(0, 0));
    QTest::mouseClick(page.RemovePersonButton(), Qt::LeftButton);
    EXPECT_EQ(CPodcastFields::Persons(feed.m_channel.m_extensions, feed.m_channel.m_namespaces),
        (std::vector<CPodcastFields::Person> {{"Bo", "", "", "", ""}}));
    EXPECT_EQ(model->rowCount(), 1);
}

TEST_F(PodcastPagesTest, EpisodeFieldsAndDuration)
{
    CFeedDocument& feed = OpenFeed("podcast-extensions.xml");
    CFormArticleEpisode& page = Episode(1);
    auto* duration = qobject_cast<QLineEdit*>(page.FieldWidget(CPodcastFields::kDuration));
    // The field has to exist and be a line edit, or the steps below would use a null pointer.
    ASSERT_NE(duration, nullptr);
    // "2533" in the file shows as a time and stays as it is until the user types one.
    EXPECT_EQ(duration->text(), "0:42:13");
    duration->setFocus();
    // Taking the focus away ends the edit without any typing. If the shown form were written back,
    // "2533" (42 × 60 + 13 seconds) would become "0:42:13".
    page.FieldWidget(CPodcastFields::kEpisodeExplicit)->setFocus();
    EXPECT_EQ(Get(feed, CPodcastFields::kDuration, 1), "2533");
    EXPECT_EQ(Stack().count(), 0);

    duration->selectAll();
    Type(duration, "90");
    QTest::keyClick(duration, Qt::Key_Return);
    // A bare number counts as seconds: 90 is one minute and thirty. The field takes over the
    // written form.
    EXPECT_EQ(Get(feed, CPodcastFields::kDuration, 1), "0:01:30");
    EXPECT_EQ(duration->text(), "0:01:30");
    EXPECT_TRUE(page.DurationCheck()->text().isEmpty());
    duration->selectAll();
    Type(duration, "zehn");
    QTest::keyClick(duration, Qt::Key_Return);
    // Text that is no time is kept as typed and gets a remark beside the field instead of being
    // thrown away.
    EXPECT_EQ(Get(feed, CPodcastFields::kDuration, 1), "zehn");
    EXPECT_FALSE(page.DurationCheck()->text().isEmpty());

    auto* kind = qobject_cast<QComboBox*>(page.FieldWidget(CPodcastFields::kEpisodeType));
    kind->setCurrentIndex(2);
    emit kind->activated(2);
    EXPECT_EQ(Get(feed, CPodcastFields::kEpisodeType, 1), "trailer");
    auto* language = qobject_cast<QLineEdit*>(page.FieldWidget(CPodcastFields::kTranscriptLanguage));
    Type(language, "de");
    EXPECT_EQ(Get(feed, CPodcastFields::kTranscriptLanguage, 1), "de");
    // Writing the language must leave the transcript's type from the file in place.
    EXPECT_EQ(Get(feed, CPodcastFields::kTranscriptType, 1), "application/x-subrip");
}

TEST_F(PodcastPagesTest, FirstEpisodeFieldDeclaresTheNamespaceAndUndoTakesItBack)
{
    CFeedDocument& feed = OpenFeed("podcast-none.xml");
    // Kept to show both that the edit adds a declaration and that undo removes it.
    const CFeedNamespaces before = feed.m_channel.m_namespaces;
    CFormArticleEpisode& page = Episode(0);
    auto* season = qobject_cast<QLineEdit*>(page.FieldWidget(CPodcastFields::kSeason));
    Type(season, "12");
    EXPECT_EQ(Get(feed, CPodcastFields::kSeason, 0), "12");
    EXPECT_NE(feed.m_channel.m_namespaces, before);
    // Two keys and the new namespace declaration make up one step, named after the field.
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().text(0), "Staffel");
    Stack().undo();
    EXPECT_TRUE(feed.m_articles.At(0).m_extensions.Empty());
    // Taking back the element alone would leave a declaration behind that the file never had.
    EXPECT_EQ(feed.m_channel.m_namespaces, before);
    EXPECT_TRUE(season->text().isEmpty());
}

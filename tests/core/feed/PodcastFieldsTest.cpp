/*
 * Checks how podcast fields are read from, and edited in, the extra elements a feed keeps for its
 * channel and its episodes. The fixture tests open a sample feed, let CPodcastFields work out a
 * Change from the kept elements and the channel's namespaces, and pass it to Write, which applies
 * it through a CFeedEditor. Several tests then save the feed to a temporary folder and read it
 * again, so that both the document in memory and the file are compared. The last test needs no
 * feed: it checks durations, GUIDs and the category table as plain values.
 */
#include "core/feed/PodcastFields.h"

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/LanguageTexts.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEdit.h"
#include "core/feed/FeedEditObserver.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastCategories.h"
#include "core/feed/PodcastGuid.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "support/KeptElements.h"
#include "support/TempFolder.h"

#include "support/StepRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Field = CPodcastFields::Field;

// Ends in a slash because some places append the file name directly, as in kData + c.file.
const std::string kData = std::string(TIDEWRIGHT_TEST_DATA) + "/feed/";
// Stands for the channel where an article index is expected; 0 is taken by the first article. It
// has to be tested before the cast to size_t, which would turn -1 into a huge index.
constexpr int kChannel = -1;

size_t Occurrences(const std::string& text, std::string_view what)
{
    size_t count = 0;
    // The search resumes one character after the last hit, not after its end, so overlapping hits
    // count too: "aa" occurs twice in "aaa". The namespace addresses counted here don't overlap
    // themselves.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class PodcastFieldsTest : public ::testing::Test {
protected:
    // m_log takes its folder from m_data, so m_data must stay declared before it: members are
    // initialised in the order of their declaration, not in that of this list.
    PodcastFieldsTest() : m_log(m_data.Path(), kTidewrightVersion)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pLog = &m_log;
    }

    std::unique_ptr<CFeedDocument> Open(const std::string& folder, const std::string& file)
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = folder;
        feed->m_location.m_fileName = file;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. After a rejected read the test is marked failed but still goes on with
        // the document.
        EXPECT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        return feed;
    }

    // Returns a reference into the feed, so a later Write shows through it and it must not outlive
    // the document. A test that needs the state before an edit has to copy it.
    static const CFeedExtensions& Kept(const CFeedDocument& feed, int item)
    {
        return item == kChannel ? feed.m_channel.m_extensions
                                : feed.m_articles.At(static_cast<size_t>(item)).m_extensions;
    }

    // Applies a Change the way an edit in the program would, through an editor. The Change has to
    // be worked out from the feed's present elements just before, as it is written without looking
    // at them again here. Without an observer the edit is made but no step is recorded.
    static void Write(
        CFeedDocument& feed, int item, CPodcastFields::Change change, IFeedEditObserver* observer = nullptr)
    {
        CFeedEditor editor(feed, {false, " +0100"}, observer);
        // The channel is addressed by list 0 and id 0, an article by the article list and its own
        // id. The index is only good for finding that id.
        const uint32_t id = item == kChannel ? 0 : feed.m_articles.At(static_cast<size_t>(item)).m_id;
        CPodcastFields::Write(
            editor, item == kChannel ? 0 : CFeedDocument::kArticles, id, CPodcastFields::kStepNames, std::move(change));
    }

    // Moves the document itself to the temporary folder, so from here on it no longer points at
    // the sample file and the test data is never overwritten. The name is fixed: a later save in
    // the same test replaces the earlier file, and reading back must happen before that.
    std::string Save(CFeedDocument& feed)
    {
        feed.m_location.m_folder = m_feeds.Path();
        feed.m_location.m_fileName = "saved.xml";
        EXPECT_EQ(CRssWriter::WriteFeed(feed), 1);
        return feed.FilePath();
    }

    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    CAppContext m_context;
};

TEST_F(PodcastFieldsTest, ReadsFieldsByNamespaceWhateverThePrefix)
{
    struct Case {
        const char* file;
        int item;
        Field field;
        const char* value;
    };
    // An empty value means that Get finds nothing to show, as for the owner in
    // podcast-odd-prefixes.xml, who has an address but no name. The text is expected decoded, with
    // a plain "&" and not "&amp;".
    const Case cases[] = {
        {"podcast-extensions.xml", kChannel, CPodcastFields::kAuthor, "Jana Köhler & Team"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kOwnerName, "Jana Köhler"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kOwnerEmail, "jana@example.org"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kImage, "https://www.example.org/podcast/cover.jpg"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kSummary,
            "Gespräche über Häfen,\nSchiffe und die Leute dazwischen."},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kType, "episodic"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kLocked, "yes"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kLockedOwner, "jana@example.org"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kGuid, "917393e3-1b1e-5cef-ace4-edaa54e1f810"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kFundingText, "Unterstützen Sie uns!"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kSubtitle, ""},
        {"podcast-extensions.xml", 0, CPodcastFields::kEpisodeTitle, "Lotsen"},
        {"podcast-extensions.xml", 0, CPodcastFields::kEpisodeType, "full"},
        {"podcast-extensions.xml", 0, CPodcastFields::kDuration, "00:40:32"},
        {"podcast-extensions.xml", 0, CPodcastFields::kEpisodeImage, "https://www.example.org/podcast/2.jpg"},
        {"podcast-extensions.xml", 0, CPodcastFields::kChaptersType, "application/json+chapters"},
        {"podcast-extensions.xml", 0, CPodcastFields::kTranscriptLanguage, ""},
        {"podcast-extensions.xml", 1, CPodcastFields::kTranscriptType, "application/x-subrip"},
        // "it" is bound to the itunes namespace; "itunes" to another, which doesn't count.
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kAuthor, "Erste Stimme"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kOwnerName, ""},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kOwnerEmail, "owner@example.org"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kSummary, "Eigene Deklaration"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kExplicit, "no"},  // between the items
        {"podcast-odd-prefixes.xml", 0, CPodcastFields::kDuration, "61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " field " + std::to_string(c.field));
        const auto feed = Open(kData, c.file);
        // Episode fields are looked up with the channel's namespaces as well, because that is
        // where the prefixes declared for the whole feed are held.
        EXPECT_EQ(CPodcastFields::Get(Kept(*feed, c.item), feed->m_channel.m_namespaces, c.field), c.value);
    }

    const auto podcast = Open(kData, "podcast-extensions.xml");
    const CFeedNamespaces& namespaces = podcast->m_channel.m_namespaces;
    // One row holding a category and its subcategory, not two rows. A category without a
    // subcategory has an empty second part, like "Arts" below.
    EXPECT_EQ(CPodcastFields::Categories(podcast->m_channel.m_extensions, namespaces),
        (std::vector<CPodcastFields::Category> {{"Society & Culture", "Places & Travel"}}));
    // The parts of a row are name, role, group, picture and link, in this order. Missing ones come
    // back empty, and the persons keep the order of the feed.
    EXPECT_EQ(CPodcastFields::Persons(Kept(*podcast, 0), namespaces),
        (std::vector<CPodcastFields::Person> {{"Jana Köhler", "host", "", "https://www.example.org/jana.jpg", ""},
            {"Kapitän Ole Brandt", "guest", "", "", "https://www.example.org/lotse"}}));
    EXPECT_EQ(CPodcastFields::SelfLink(podcast->m_channel.m_extensions, namespaces),
        "https://www.example.org/podcast/feed.xml");
    const auto odd = Open(kData, "podcast-odd-prefixes.xml");
    EXPECT_EQ(CPodcastFields::Categories(odd->m_channel.m_extensions, odd->m_channel.m_namespaces),
        (std::vector<CPodcastFields::Category> {{"Arts", ""}}));
    EXPECT_EQ(CPodcastFields::SelfLink(odd->m_channel.m_extensions, odd->m_channel.m_namespaces), "");
}

// Each edit changes, adds or removes the one element and leaves every other kept element as it
// was, in the document and in the saved file read again; a namespace is declared on rss once.
TEST_F(PodcastFieldsTest, EditsInPlaceAddsAndClears)
{
    struct Case {
        const char* file;
        int item;
        Field field;
        const char* value;
        const char* xml;  // the element in the document afterwards; empty: removed
    };
    // What clearing does depends on the field. A part goes alone: without its address the owner
    // keeps its comment and foreign child, and without its text the funding element keeps its url.
    // Clearing kLocked removes the whole element, though it also carries the owner's address. A
    // new element takes the prefix the feed already binds, "it" or "pc" in the odd file, and the
    // usual "itunes" or "podcast" where there is none.
    const Case cases[] = {
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kAuthor, "Neu & frisch",
            "<it:author>Neu &amp; frisch</it:author>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kOwnerName, "Olga",
            "<it:owner>\n      <!-- nur die Adresse -->\n      <it:email>owner@example.org</it:email>\n      <extra "
            "xmlns=\"http://example.org/extra\">bleibt</extra><it:name>Olga</it:name>\n    </it:owner>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kOwnerEmail, "",
            "<it:owner>\n      <!-- nur die Adresse -->\n      <extra "
            "xmlns=\"http://example.org/extra\">bleibt</extra>\n    </it:owner>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kSummary, "Neu",
            "<s:summary xmlns:s=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" lang=\"de\">Neu</s:summary>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kExplicit, "false", "<it:explicit>false</it:explicit>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kSubtitle, "Untertitel",
            "<it:subtitle>Untertitel</it:subtitle>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kGuid, "365237e9-365e-5812-9430-8319324b88b5",
            "<pc:guid>365237e9-365e-5812-9430-8319324b88b5</pc:guid>"},
        {"podcast-odd-prefixes.xml", kChannel, CPodcastFields::kAuthor, "", ""},
        {"podcast-odd-prefixes.xml", 0, CPodcastFields::kDuration, "", ""},
        {"podcast-odd-prefixes.xml", 0, CPodcastFields::kTranscriptLanguage, "de",
            "<pc:transcript url=\"https://www.example.org/1.vtt\" type=\"text/vtt\" rel=\"captions\" "
            "language=\"de\"/>"},
        {"podcast-odd-prefixes.xml", 0, CPodcastFields::kTranscriptType, "",
            "<pc:transcript url=\"https://www.example.org/1.vtt\" rel=\"captions\"/>"},
        {"podcast-odd-prefixes.xml", 1, CPodcastFields::kEpisode, "2", "<it:episode>2</it:episode>"},
        {"podcast-none.xml", kChannel, CPodcastFields::kAuthor, "Jana", "<itunes:author>Jana</itunes:author>"},
        {"podcast-none.xml", kChannel, CPodcastFields::kOwnerEmail, "a@example.org",
            "<itunes:owner><itunes:email>a@example.org</itunes:email></itunes:owner>"},
        {"podcast-none.xml", 0, CPodcastFields::kChaptersUrl, "https://www.example.org/1.json",
            "<podcast:chapters url=\"https://www.example.org/1.json\"/>"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kLockedOwner, "", "<podcast:locked>yes</podcast:locked>"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kLocked, "", ""},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kFundingText, "",
            "<podcast:funding url=\"https://www.example.org/unterstuetzen\"/>"},
        {"podcast-extensions.xml", kChannel, CPodcastFields::kImage, "https://www.example.org/c.png",
            "<itunes:image href=\"https://www.example.org/c.png\"/>"},
        {"podcast-extensions.xml", 0, CPodcastFields::kSeason, "", ""},
        {"podcast-extensions.xml", 1, CPodcastFields::kDuration, "0:42:13",
            "<itunes:duration>0:42:13</itunes:duration>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " item " + std::to_string(c.item) + " field " + std::to_string(c.field)
            + " \"" + c.value + "\"");
        // Opened afresh for each case, so no case builds on another: the author of the same file
        // is once replaced and once removed.
        const auto feed = Open(kData, c.file);
        const std::vector<std::string> before = Kept(*feed, c.item).Names();
        // A copy, because Write changes the list in the feed and a reference would then show the
        // edited elements on both sides of the comparison.
        const CFeedExtensions original = Kept(*feed, c.item);

        Write(*feed, c.item, CPodcastFields::Set(original, feed->m_channel.m_namespaces, c.field, c.value));
        const CFeedExtensions& edited = Kept(*feed, c.item);
        EXPECT_EQ(CPodcastFields::Get(edited, feed->m_channel.m_namespaces, c.field), c.value);
        // The one element that differs, and where: the others keep their order.
        size_t head = 0;
        // Counts the equal elements from the front, then from the back; what is left in the middle
        // is the edit. With A, B, C before and A, X, B, C after, head is 1 and tail 2, so nothing
        // was removed and one element was added.
        while (head < original.Count() && head < edited.Count() && original.At(head).m_xml == edited.At(head).m_xml)
            ++head;
        size_t tail = 0;
        // Only elements outside the head may count for the tail. Otherwise equal neighbours would
        // be counted twice and the subtraction below would wrap around, as size_t has no negative
        // values.
        while (tail < original.Count() - head && tail < edited.Count() - head
            && original.At(original.Count() - 1 - tail).m_xml == edited.At(edited.Count() - 1 - tail).m_xml)
            ++tail;
        const size_t removed = original.Count() - head - tail;
        const size_t added = edited.Count() - head - tail;
        // Tests the first character, so it is true for any text but the empty one that marks a
        // removal.
        if (*c.xml) {
            // Fatal, because the checks below read the element at head, which needs to exist in
            // the edited list.
            ASSERT_EQ(added, 1U);
            EXPECT_LE(removed, 1U);
            EXPECT_EQ(edited.At(head).m_xml, c.xml);
            // One removed and one added means the element was replaced, and then it must keep its
            // place and flags. With none removed it is new and there is no old element to compare
            // it with.
            if (removed == 1) {
                EXPECT_EQ(edited.At(head).m_place, original.At(head).m_place);
                EXPECT_EQ(edited.At(head).m_flags, original.At(head).m_flags);
            }
        } else {
            EXPECT_EQ(added, 0U);
            EXPECT_EQ(removed, 1U);
        }

        const std::string source = TempFolder::Read(kData + c.file);
        const KeptElements sourceKept = KeptElements::FromFile(kData + c.file, KeptElements::Mode::Exclusive);
        const std::string path = Save(*feed);
        const std::string saved = TempFolder::Read(path);
        for (const std::string_view uri : {CPodcastFields::kItunesNamespace, CPodcastFields::kPodcastNamespace}) {
            const size_t declared = Occurrences(source, uri);
            // A feed that already names the namespace must name it exactly as often after saving,
            // which also covers an element with its own declaration. A feed that doesn't may gain
            // one declaration at most, and none is accepted too, since an edit touches only one of
            // the two namespaces.
            EXPECT_EQ(Occurrences(saved, uri), declared ? declared : Occurrences(saved, uri) ? 1U : 0U) << uri;
        }
        KeptElements savedKept = KeptElements::FromFile(path, KeptElements::Mode::Exclusive);
        ASSERT_TRUE(savedKept.m_error.empty()) << savedKept.m_error;
        // Every list but the edited one is as it was.
        KeptElements others = sourceKept;
        (c.item == kChannel ? others.m_channel : others.m_items[static_cast<size_t>(c.item)]) =
            c.item == kChannel ? savedKept.m_channel : savedKept.m_items[static_cast<size_t>(c.item)];
        // The edited list was copied from the saved file into the expected value, so it equals
        // itself here. Any difference therefore comes from the channel or an item that the edit
        // had no business with.
        EXPECT_EQ(savedKept, others);

        // Reading the file again shows that the value survives escaping and parsing, and the count
        // that no kept element was lost or added on the way.
        const auto back = Open(m_feeds.Path(), "saved.xml");
        EXPECT_EQ(CPodcastFields::Get(Kept(*back, c.item), back->m_channel.m_namespaces, c.field), c.value);
        EXPECT_EQ(Kept(*back, c.item).Count(), edited.Count());
    }
}

// Where the usual prefix is bound to another namespace and the podcast one to none, a new
// element declares its namespace itself.
TEST_F(PodcastFieldsTest, NewElementDeclaresItsNamespaceWhereThePrefixIsTaken)
{
    TempFolder folder;
    folder.Write("taken.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" xmlns:itunes=\"http://example.org/x\">"
        "<channel><title>T</title><link>https://www.example.org/</link><description>D</description>"
        "<itunes:author>fremd</itunes:author></channel></rss>\n");
    const auto feed = Open(folder.Path(), "taken.xml");
    // The prefix "itunes" is bound to a foreign address on rss, so it can't be redeclared there
    // without changing the meaning of the author element already present.
    Write(*feed, kChannel,
        CPodcastFields::Set(
            feed->m_channel.m_extensions, feed->m_channel.m_namespaces, CPodcastFields::kAuthor, "Jana"));
    const std::string saved = TempFolder::Read(Save(*feed));
    EXPECT_NE(saved.find("<itunes:author>fremd</itunes:author>"), std::string::npos) << saved;
    // The new element uses the same prefix but binds it on itself. That declaration holds only
    // inside the element and overrides the one on rss, so both authors can stand side by side.
    EXPECT_NE(saved.find("<itunes:author xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">Jana"),
        std::string::npos)
        << saved;
    const auto back = Open(m_feeds.Path(), "saved.xml");
    // Two elements are now written itunes:author. Getting "Jana" and not "fremd" proves that the
    // lookup goes by namespace.
    EXPECT_EQ(CPodcastFields::Get(back->m_channel.m_extensions, back->m_channel.m_namespaces, CPodcastFields::kAuthor),
        "Jana");
}

// Rows are addressed by their index among the categories or persons, not among all kept elements.
// Setting a row that exists rewrites its element, the index just past the last row adds one, and
// an empty row removes it, after which the later rows move up.
TEST_F(PodcastFieldsTest, RowsOfCategoriesAndPersons)
{
    const auto feed = Open(kData, "podcast-odd-prefixes.xml");
    // Reads the rows from the feed at each call, so the result follows the edits made in between.
    const auto categories = [&] {
        return CPodcastFields::Categories(feed->m_channel.m_extensions, feed->m_channel.m_namespaces);
    };
    const auto setCategory = [&](size_t index, const CPodcastFields::Category& category) {
        Write(*feed, kChannel,
            CPodcastFields::SetCategory(feed->m_channel.m_extensions, feed->m_channel.m_namespaces, index, category));
    };
    setCategory(0, {"Arts", "Design"});
    // The feed starts with the single category "Arts", so index 1 is one past the end and adds a
    // row.
    setCategory(1, {"Technology", ""});
    EXPECT_EQ(categories(), (std::vector<CPodcastFields::Category> {{"Arts", "Design"}, {"Technology", ""}}));
    // kept refers to the live list and shows every later edit, whereas names is a copy taken now.
    // The position of first in names stays usable for kept below only because rewriting a category
    // leaves it at its place.
    const CFeedExtensions& kept = feed->m_channel.m_extensions;
    const std::vector<std::string> names = kept.Names();
    // The new category follows the first one.
    const auto first = std::find(names.begin(), names.end(), "it:category");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(*(first + 1), "it:category");
    EXPECT_EQ(kept.At(static_cast<size_t>(first - names.begin())).m_xml,
        "<it:category text=\"Arts\"><it:category text=\"Design\"/></it:category>");
    setCategory(0, {"Arts", ""});
    // Dropping the subcategory takes out the inner element but keeps the outer one's separate end
    // tag. The text is compared exactly, so a self-closing form would fail.
    EXPECT_EQ(kept.At(static_cast<size_t>(first - names.begin())).m_xml, "<it:category text=\"Arts\"></it:category>");
    // An empty category removes the row, and "Technology" becomes row 0.
    setCategory(0, {});
    EXPECT_EQ(categories(), (std::vector<CPodcastFields::Category> {{"Technology", ""}}));

    const auto setPerson = [&](size_t index, const CPodcastFields::Person& person) {
        Write(*feed, kChannel,
            CPodcastFields::SetPerson(
                feed->m_channel.m_extensions, feed->m_channel.m_namespaces, false, index, person));
    };
    const auto persons = [&] {
        return CPodcastFields::Persons(feed->m_channel.m_extensions, feed->m_channel.m_namespaces);
    };
    // Row 0 is an element from the sample file, which is where the data-x attribute checked below
    // comes from. Rewriting it must set the group and the name without building the element anew.
    setPerson(0, {"Ada L.", "", "writing", "", ""});
    setPerson(1, {"Bo", "guest", "", "", "https://www.example.org/bo"});
    EXPECT_EQ(persons(),
        (std::vector<CPodcastFields::Person> {
            {"Ada L.", "", "writing", "", ""}, {"Bo", "guest", "", "", "https://www.example.org/bo"}}));
    // The attribute the row doesn't show stays.
    bool found = false;
    // Looks only at the first person element, the one of row 0. The found flag also makes the test
    // fail if there is none, where the loop alone would pass without checking anything.
    for (size_t i = 0; i < kept.Count(); ++i) {
        if (kept.Name(i) == "pc:person" && !found) {
            EXPECT_EQ(kept.At(i).m_xml, "<pc:person data-x=\"1\" group=\"writing\">Ada L.</pc:person>");
            found = true;
        }
    }
    EXPECT_TRUE(found);
    setPerson(0, {});
    EXPECT_EQ(persons().size(), 1U);
}

TEST_F(PodcastFieldsTest, FieldStepsUndoAndTypingContinuesThem)
{
    const auto feed = Open(kData, "podcast-none.xml");
    // A copy of the whole channel, because an undo has to bring back the namespaces as well as the
    // elements.
    const CFeedChannel before = feed->m_channel;
    StepRecorder recorder;
    // Stands for one keystroke: the change is worked out from what the previous one left, and the
    // recorder receives the step that the editor makes of it.
    const auto type = [&](Field field, const char* value, int item = kChannel) {
        Write(
            *feed, item, CPodcastFields::Set(Kept(*feed, item), feed->m_channel.m_namespaces, field, value), &recorder);
    };
    type(CPodcastFields::kAuthor, "J");
    type(CPodcastFields::kAuthor, "Ja");
    // Fatal, as the steps are accessed by index right after.
    ASSERT_EQ(recorder.m_steps.size(), 2U);
    ASSERT_TRUE(recorder.m_steps[0]->CanAbsorb(*recorder.m_steps[1]));
    // Merges "J" to "Ja" into the first step. Reverting that step then goes back past both
    // keystrokes, and applying it again leads straight to "Ja". The second step stays in the
    // recorder, so the next edit is number three, at index 2.
    recorder.m_steps[0]->Absorb(*recorder.m_steps[1]);
    recorder.m_steps[0]->Revert(*feed);
    EXPECT_EQ(feed->m_channel.m_extensions, before.m_extensions);
    EXPECT_EQ(feed->m_channel.m_namespaces, before.m_namespaces);
    recorder.m_steps[0]->Apply(*feed);
    EXPECT_EQ(
        CPodcastFields::Get(feed->m_channel.m_extensions, feed->m_channel.m_namespaces, CPodcastFields::kAuthor), "Ja");

    // An episode field declaring the namespace: undone, the bindings are as before.
    type(CPodcastFields::kChaptersUrl, "https://www.example.org/c.json", 0);
    ASSERT_EQ(recorder.m_steps.size(), 3U);
    // This step differs from the first in field and in target, an episode instead of the channel,
    // so typing must not run the two together.
    EXPECT_FALSE(recorder.m_steps[0]->CanAbsorb(*recorder.m_steps[2]));
    // Taken while the episode's edit is in force. The bindings belong to the channel although the
    // edit was made on an episode, so undoing the step has to change both.
    const CFeedNamespaces declared = feed->m_channel.m_namespaces;
    recorder.m_steps[2]->Revert(*feed);
    EXPECT_TRUE(feed->m_articles.At(0).m_extensions.Empty());
    EXPECT_NE(feed->m_channel.m_namespaces, declared);
}

TEST(PodcastValuesTest, DurationsAndGuids)
{
    struct Case {
        const char* text;
        long long seconds;  // -1: no duration
    };
    // The first part may exceed 59 only when no larger unit precedes it: "62:03" is 62 * 60 + 3 =
    // 3723, while "1:60:00" is refused. Parts after the first need two digits, so "5:09" counts
    // and "1:2:3" doesn't. Minutes without hours have at most two digits, which rules out
    // "123:00", yet hours may have three.
    const Case cases[] = {{"2533", 2533}, {"0", 0}, {"62:03", 3723}, {"5:09", 309}, {"1:02:03", 3723},
        {"00:40:32", 2432}, {"100:00:00", 360000}, {"1:2:3", -1}, {"123:00", -1}, {"1:60:00", -1}, {"10:61", -1},
        {"", -1}, {"1::2", -1}, {":30", -1}, {"1:02:03:04", -1}, {"12.5", -1}, {" 61", -1}, {"-1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<long long> seconds = CPodcastFields::DurationSeconds(c.text);
        EXPECT_EQ(seconds.value_or(-1), c.seconds);
    }
    // 3723 is 3600 + 2 * 60 + 3. The hours are written even when they are 0, without padding,
    // while minutes and seconds get two digits.
    EXPECT_EQ(CPodcastFields::FormatDuration(3723), "1:02:03");
    EXPECT_EQ(CPodcastFields::FormatDuration(59), "0:00:59");
    EXPECT_EQ(CPodcastFields::FormatDuration(36000), "10:00:00");

    // Values computed independently with a UUID library (uuid5 in the podcast namespace).
    EXPECT_EQ(
        CPodcastGuid::FromAddress("https://podcastindex.org/podcast/123"), "365237e9-365e-5812-9430-8319324b88b5");
    // Neither the scheme nor slashes at the end count, so this gives the same GUID as the full
    // address above.
    EXPECT_EQ(CPodcastGuid::FromAddress("podcastindex.org/podcast/123//"), "365237e9-365e-5812-9430-8319324b88b5");
    EXPECT_EQ(
        CPodcastGuid::FromAddress("http://www.example.org/podcast/feed.xml"), "5e2e2cc3-33fb-54f2-bc25-cf98fdc49a30");
    // Nothing is left once scheme and slashes are gone, and the result is empty instead of a GUID
    // made from no address.
    EXPECT_EQ(CPodcastGuid::FromAddress("https:///"), "");
    EXPECT_TRUE(CPodcastGuid::IsUuid("917393e3-1b1e-5cef-ace4-edaa54e1f810"));
    EXPECT_TRUE(CPodcastGuid::IsUuid("917393E3-1B1E-5CEF-ACE4-EDAA54E1F810"));
    // The refused ones are a digit short, have another character in place of a hyphen, or end in a
    // letter that is no hexadecimal digit.
    EXPECT_FALSE(CPodcastGuid::IsUuid("917393e3-1b1e-5cef-ace4-edaa54e1f81"));
    EXPECT_FALSE(CPodcastGuid::IsUuid("917393e3x1b1e-5cef-ace4-edaa54e1f810"));
    EXPECT_FALSE(CPodcastGuid::IsUuid("917393e3-1b1e-5cef-ace4-edaa54e1f81g"));

    EXPECT_TRUE(CPodcastCategories::Known("Society & Culture", "Places & Travel"));
    // The names' language texts run through the table: the first and last of each kind.
    const auto categories = CPodcastCategories::All();
    // The keys run on without gaps in table order, so inserting or moving a category shifts the
    // keys after it and the language texts must move along. The subcategories are numbered in one
    // run across all categories, and their index starts at 0: index 3 is the fourth.
    EXPECT_EQ(CPodcastCategories::NameKey(categories.front()), 50280);
    EXPECT_EQ(CPodcastCategories::NameKey(categories.back()), 50298);
    EXPECT_EQ(CPodcastCategories::SubcategoryKey(categories.front(), 0), 50305);
    EXPECT_EQ(CPodcastCategories::SubcategoryKey(*CPodcastCategories::Find("Society & Culture"), 3), 50374);
    EXPECT_EQ(CPodcastCategories::SubcategoryKey(categories.back(), 4), 50395);
    // Ties a key to its meaning: 50374 was worked out above for the fourth subcategory of "Society
    // & Culture", and its text must be the one for places and travel.
    EXPECT_EQ(CLanguageTexts::German(50374), "Orte und Reisen");
    // Catches a category or subcategory added to the table without a German text.
    for (const CPodcastCategories::Category& category : categories) {
        EXPECT_FALSE(CLanguageTexts::German(CPodcastCategories::NameKey(category)).empty()) << category.m_name;
        for (size_t i = 0; i < category.m_subcategories.size(); ++i)
            EXPECT_FALSE(CLanguageTexts::German(CPodcastCategories::SubcategoryKey(category, i)).empty());
    }
    // An empty subcategory asks for the category alone. Names must match in full, so "Society"
    // isn't accepted for "Society & Culture".
    EXPECT_TRUE(CPodcastCategories::Known("Technology", ""));
    EXPECT_FALSE(CPodcastCategories::Known("Technology", "Podcasting"));
    EXPECT_FALSE(CPodcastCategories::Known("Society", ""));
}

}  // namespace

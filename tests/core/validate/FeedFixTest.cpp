/*
 * Checks the fixes offered for feed problems, from finding a problem to the saved file. A
 * validator reports a problem that carries its fix and the place or value it was found at; Fix
 * applies it through a CFeedEditor, and the tests then look at the document, its unsaved-changes
 * mark and often the file written from it. A recurring rule is that a problem is a snapshot:
 * CFeedFix::CanApply must refuse it once the document no longer matches. Some tests use the small
 * feed built in the fixture, others read a feed from XML text, because kept elements and
 * namespaces come in that way.
 */
#include "core/validate/FeedFix.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastFields.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/validate/DocumentValidator.h"
#include "core/validate/FeedValidator.h"
#include "core/validate/ValidationRules.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fix made through the feed's editor, as the problem list makes it; relabel: the feed got its
// unsaved-changes mark by it.
struct FixOutcome {
    // What CFeedFix::Apply returned; false means the fix was refused.
    bool m_applied = false;
    bool m_relabel = false;
};

// Runs one fix and reports whether it was applied and whether the feed went from unmarked to
// marked by it. A second fix on a feed already marked therefore gives m_applied true and m_relabel
// false.
FixOutcome Fix(CFeedDocument& feed, const CFeedProblem& problem, const CFeedChange::Stamp& stamp)
{
    // Has to be read before Apply, which sets the marks; afterwards the old state can't be told
    // any more.
    const bool unmarked = !feed.m_changed && !feed.m_archiveChanged;
    CFeedEditor editor(feed, stamp);
    const bool applied = CFeedFix::Apply(editor, problem);
    return {applied, applied && unmarked && (feed.m_changed || feed.m_archiveChanged)};
}

using Rule = ValidationRule;

class FeedFixTest : public ::testing::Test {
protected:
    // Builds a feed with three known problems: the first article has a date in the wrong format
    // and a GUID that is no address, the second has no GUID. The rest is filled in so that other
    // rules stay quiet, which the GUID test relies on when it expects only the date problem to be
    // left.
    FeedFixTest()
    {
        m_context.m_userDataFolder = m_folder.Path();
        m_feed.m_channel.m_link = "https://example.org/";
        m_feed.m_channel.m_description = "Nachrichten";
        CFeedArticle article;
        article.m_title = "Eins";
        article.m_guid = "eins";
        article.m_pubDate = "2025-02-28 10:00:00+01:00";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
        article.m_title = "Zwei";
        // The same article object is used for both, so the first one's GUID must be cleared or the
        // second would carry it too.
        article.m_guid.clear();
        article.m_pubDate = "Fri, 28 Feb 2025 10:00:00 +0100";
        m_feed.AppendArticle(CFeedDocument::kArticles, article);
        const std::string selfLink = "<atom:link xmlns:atom=\"http://www.w3.org/2005/Atom\" "
                                     "href=\"https://example.org/feed.xml\" rel=\"self\"/>";
        // The entry's length covers the whole link text; with it the channel already has its self
        // link.
        const CFeedExtensions::Entry entry {
            static_cast<uint32_t>(selfLink.size()), 0, 0, CFeedExtensions::kChannelLink, 0};
        m_feed.m_channel.m_extensions = CFeedExtensions(selfLink, {&entry, 1}, {});
    }

    // The first problem of the rule in the document as it stands.
    CFeedProblem Problem(Rule rule) const
    {
        // Checks the document anew on each call, so a problem fetched after a fix reflects that
        // fix. The fixed time is 1 March 2025, 00:00:00 UTC. When the rule isn't found, the test
        // is marked as failed but goes on with a default problem.
        CValidationOptions options;
        options.m_now = 1740787200;
        for (const CFeedProblem& problem : CDocumentValidator::Check(m_feed, options).m_problems) {
            if (problem.m_rule == rule)
                return problem;
        }
        ADD_FAILURE() << "no problem of that rule";
        return {};
    }

    // The feed read from a file of the folder.
    std::unique_ptr<CFeedDocument> Read(const std::string& name, const std::string& text) const
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        // The path is set before reading, as ReadFeed takes only the document. A later WriteFeed
        // saves to the same path, so the tests read their result back from there.
        feed->SetFilePath(m_folder.Write(name, text));
        EXPECT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        return feed;
    }

    // The problem of the rule in the editor's check of the feed.
    static CFeedProblem Found(const CFeedDocument& feed, Rule rule)
    {
        // Gives the first match only, so with several problems of one rule the earlier ones must
        // be fixed before a later one is found. Without a match it returns a default problem,
        // whose rule is kCount, and records no failure; callers use that to check that a problem
        // is gone.
        for (const CFeedProblem& problem :
            CFeedValidator::CheckFeed(feed, CFeedValidator::OptionsFor(feed)).m_problems) {
            if (problem.m_rule == rule)
                return problem;
        }
        return {};
    }

    // The order of these members matters: the feed is built from the context, and members are
    // destroyed in reverse, so the feed goes first and the folder last.
    TempFolder m_folder;
    CAppContext m_context;
    CFeedDocument m_feed {m_context, "Lindenau", false};
    // The first value turns stamping of the last build date off, so a fix in these tests changes
    // only what it is meant to; the second is the zone offset.
    const CFeedChange::Stamp m_stamp {false, " +0100"};
};

TEST_F(FeedFixTest, NormalisesADateOnlyWhileItIsUnchanged)
{
    // The first article's date, 2025-02-28 10:00:00+01:00, is readable but not in the form RSS
    // asks for, so the problem comes with a fix that rewrites it.
    const CFeedProblem date = Problem(Rule::kDateInvalid);
    EXPECT_EQ(date.m_fix, FixKind::kNormaliseDate);
    EXPECT_TRUE(CFeedFix::CanApply(m_feed, date));

    // The problem remembers the value it was found with. Once the field holds something else, the
    // fix must be refused and leave both the text and the change mark alone, or it would overwrite
    // what the user typed since.
    m_feed.m_articles.At(0).m_pubDate = "anders";
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, date));
    EXPECT_FALSE(Fix(m_feed, date, m_stamp).m_applied);
    EXPECT_EQ(m_feed.m_articles.At(0).m_pubDate, "anders");
    EXPECT_EQ(m_feed.m_changed, 0);

    // With the remembered value back in place the same problem object can be applied again. The
    // instant and the offset stay the same, only the notation changes: 28 February 2025 was a
    // Friday.
    m_feed.m_articles.At(0).m_pubDate = date.m_value;
    const FixOutcome outcome = Fix(m_feed, date, m_stamp);
    EXPECT_TRUE(outcome.m_applied);
    EXPECT_TRUE(outcome.m_relabel);
    EXPECT_EQ(m_feed.m_articles.At(0).m_pubDate, "Fri, 28 Feb 2025 10:00:00 +0100");
    EXPECT_EQ(m_feed.m_changed, 1);
}

TEST_F(FeedFixTest, ChannelDatesAndTheLastBuildDate)
{
    // MEZ is the German name for Central European Time, one hour ahead of UTC, so the zone becomes
    // +0100 and the clock time stays.
    m_feed.m_channel.m_lastBuildDate = "Sat, 01 Mar 2025 10:00:00 MEZ";
    const CFeedProblem zone = Problem(Rule::kDateZoneNonstandard);
    EXPECT_EQ(zone.m_field, FeedField::kLastBuildDate);
    // The change date itself never gets stamped over by the fix's own change.
    const CFeedChange::Stamp stamping {true, " +0100"};
    EXPECT_TRUE(Fix(m_feed, zone, stamping).m_applied);
    EXPECT_EQ(m_feed.m_channel.m_lastBuildDate, "Sat, 01 Mar 2025 10:00:00 +0100");
}

TEST_F(FeedFixTest, GivesAGuidOrTakesThePermalinkAway)
{
    // The second article has no GUID. The fix makes one of 36 characters, the length of a UUID
    // with its hyphens, and clears the permalink flag because such a text is no address.
    const CFeedProblem missing = Problem(Rule::kGuidMissing);
    EXPECT_EQ(missing.m_article, 1);
    ASSERT_TRUE(Fix(m_feed, missing, m_stamp).m_applied);
    const CFeedArticle& second = m_feed.m_articles.At(1);
    EXPECT_EQ(second.m_guid.size(), 36u);
    EXPECT_EQ(second.m_isPermaLink, 0);
    // The article now has a GUID, so applying the old problem again would replace it; that must
    // not be possible.
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, missing));

    // Here the GUID exists but isn't an address. The fix keeps the text, since readers recognise
    // an article by it, and only takes the permalink claim away.
    const CFeedProblem notUrl = Problem(Rule::kGuidNotUrl);
    EXPECT_EQ(notUrl.m_article, 0);
    ASSERT_TRUE(Fix(m_feed, notUrl, m_stamp).m_applied);
    EXPECT_EQ(m_feed.m_articles.At(0).m_guid, "eins");
    EXPECT_EQ(m_feed.m_articles.At(0).m_isPermaLink, 0);

    // After both fixes only the date problem may be left; the new GUID in particular must not be
    // reported as a bad address.
    CValidationOptions options;
    options.m_now = 1740787200;
    for (const CFeedProblem& problem : CDocumentValidator::Check(m_feed, options).m_problems)
        EXPECT_EQ(problem.m_rule, Rule::kDateInvalid);
}

TEST_F(FeedFixTest, DroppingADuplicateMarksTheFeedForSaving)
{
    // Made by hand, because the document holds a single title and its own check has no duplicate
    // to report. The fix changes no value; it only marks the feed as changed, so that saving
    // writes the one title again.
    CFeedProblem duplicate;
    duplicate.m_rule = Rule::kElementDuplicate;
    duplicate.m_fix = FixKind::kDropDuplicate;
    duplicate.m_field = FeedField::kTitle;
    duplicate.m_article = 5;  // beyond the articles: the file has changed since
    EXPECT_FALSE(CFeedFix::CanApply(m_feed, duplicate));
    // -1 stands for the channel, which is always there, so the same problem can now be applied.
    duplicate.m_article = -1;
    const FixOutcome outcome = Fix(m_feed, duplicate, m_stamp);
    EXPECT_TRUE(outcome.m_applied);
    EXPECT_TRUE(outcome.m_relabel);
    EXPECT_EQ(m_feed.m_channel.m_title, "Lindenau");
    EXPECT_EQ(m_feed.m_changed, 1);

    // A problem with no kind of fix set is refused, even though its field exists in the channel.
    CFeedProblem none;
    none.m_field = FeedField::kTitle;
    EXPECT_FALSE(Fix(m_feed, none, m_stamp).m_applied);
}

// The feed's address is known only from a channel link to its own file.
TEST_F(FeedFixTest, TheSelfLinkIsOfferedOnlyForACertainAddress)
{
    const struct {
        const char* m_link;
        const char* m_file;
        const char* m_selfUrl;
    } cases[] = {
        {"https://example.org/news/feed.xml", "feed.xml", "https://example.org/news/feed.xml"},
        {" http://example.org/feed.xml ", "feed.xml", "http://example.org/feed.xml"},
        {"https://example.org/news/", "feed.xml", ""},
        {"https://example.org/feed.xml", "news.xml", ""},
        {"https://example.org/feed.xml?id=1", "feed.xml", ""},
        {"ftp://example.org/feed.xml", "feed.xml", ""},
        {"/feed.xml", "feed.xml", ""},
        {"https://feed.xml", "feed.xml", ""},
    };
    for (const auto& c : cases) {
        // Only the link and the file name are changed between the cases; OptionsFor works out the
        // address from these two.
        m_feed.m_channel.m_link = c.m_link;
        m_feed.m_location.m_fileName = c.m_file;
        EXPECT_EQ(CFeedValidator::OptionsFor(m_feed).m_selfUrl, c.m_selfUrl) << c.m_link;
    }
}

// The link goes after the channel's link, with the feed's prefix for Atom on rss, else with
// "atom" declared there, else declaring its namespace itself; saved, it is in the file.
TEST_F(FeedFixTest, AddsTheSelfLinkWithItsNamespace)
{
    // The two notes are elements the document keeps without knowing them. They stand on either
    // side of the description, so the test can see where the new link lands among them: after
    // "vorn" and before the description.
    const std::string channel = "<channel><title>Lindenau</title><link>https://example.org/feed.xml</link>"
                                "<x:note>vorn</x:note><description>D</description><x:note>hinten</x:note>"
                                "<item><title>Eins</title><guid isPermaLink=\"false\">1</guid></item></channel>";
    // m_declarations goes into the rss start tag and m_written is the link element expected in the
    // saved file. In the third case the prefix atom already means something else, so the link has
    // to declare Atom's namespace on itself.
    const struct {
        const char* m_name;
        std::string m_declarations;
        std::string m_written;
    } cases[] = {
        {"declared as a", " xmlns:a=\"http://www.w3.org/2005/Atom\"",
            "<a:link href=\"https://example.org/feed.xml\" rel=\"self\" "
            "type=\"application/rss+xml\"/>"},
        {"undeclared", "",
            "<atom:link href=\"https://example.org/feed.xml\" rel=\"self\" "
            "type=\"application/rss+xml\"/>"},
        {"atom taken", " xmlns:atom=\"urn:anders\"",
            "<atom:link xmlns:atom=\"http://www.w3.org/2005/Atom\" href=\"https://example.org/feed.xml\" "
            "rel=\"self\" type=\"application/rss+xml\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        const std::unique_ptr<CFeedDocument> feed =
            Read("feed.xml", "<rss version=\"2.0\" xmlns:x=\"urn:x\"" + c.m_declarations + ">" + channel + "</rss>");
        // OptionsFor finds the address from the channel link, because it ends in feed.xml, the
        // name the file was written under; the problem hands it to the fix in m_fixed.
        const CFeedProblem missing = Found(*feed, Rule::kSelfLinkMissing);
        ASSERT_EQ(missing.m_fix, FixKind::kAddSelfLink);
        EXPECT_EQ(missing.m_fixed, "https://example.org/feed.xml");
        const FixOutcome outcome = Fix(*feed, missing, m_stamp);
        EXPECT_TRUE(outcome.m_applied);
        EXPECT_TRUE(outcome.m_relabel);
        EXPECT_FALSE(CFeedFix::CanApply(*feed, missing));
        // kCount is the rule of the default problem, so this means that the check no longer misses
        // the link.
        EXPECT_EQ(Found(*feed, Rule::kSelfLinkMissing).m_rule, Rule::kCount);

        // The document may look right while the link is lost on saving, so the rest works on the
        // file as written.
        ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
        const std::string written = TempFolder::Read(feed->FilePath());
        const size_t link = written.find(c.m_written);
        ASSERT_NE(link, std::string::npos) << written;
        // Positions in the text show the order of the elements: the link must come later than the
        // first note and earlier than the description.
        EXPECT_LT(written.find("vorn"), link);
        EXPECT_GT(written.find("<description>"), link);
        EXPECT_NE(written.find("xmlns:x=\"urn:x\""), std::string::npos);
        // Only in this case is a declaration added to the rss tag, behind those already there;
        // they must survive, as the kept notes need the prefix x.
        if (std::string(c.m_name) == "undeclared") {
            EXPECT_NE(written.find("<rss version=\"2.0\" xmlns:x=\"urn:x\" xmlns:atom="), std::string::npos);
        }
        // The options are taken from the feed so that the check of the file knows the feed's
        // address, too, and would report a missing link.
        CValidationOptions options = CFeedValidator::OptionsFor(*feed);
        for (const CFeedProblem& problem : CFeedValidator::CheckFile(feed->FilePath(), options).m_problems)
            EXPECT_NE(problem.m_rule, Rule::kSelfLinkMissing);
    }
}

// A second enclosure the document keeps, and would save again: the fix removes the one the
// problem names.
TEST_F(FeedFixTest, DropsTheKeptEnclosureItNames)
{
    // The first enclosure becomes the article's own; b.pdf and c.pdf are kept beside it and
    // reported as surplus, which makes two problems.
    const std::unique_ptr<CFeedDocument> feed = Read("feed.xml",
        "<rss version=\"2.0\"><channel><title>L</title><link>https://example.org/</link><description>D</description>"
        "<item><title>Eins</title><guid isPermaLink=\"false\">1</guid>"
        "<enclosure url=\"https://example.org/a.pdf\" length=\"1\" type=\"application/pdf\"/>"
        "<enclosure url=\"https://example.org/b.pdf\" length=\"2\" type=\"application/pdf\"/>"
        "<enclosure url=\"https://example.org/c.pdf\" length=\"3\" type=\"application/pdf\"/>"
        "</item></channel></rss>");
    std::vector<CFeedProblem> duplicates;
    for (const CFeedProblem& problem : CFeedValidator::CheckFeed(*feed).m_problems) {
        if (problem.m_rule == Rule::kEnclosureMultiple)
            duplicates.push_back(problem);
    }
    ASSERT_EQ(duplicates.size(), 2u);
    EXPECT_EQ(duplicates[1].m_value, "https://example.org/c.pdf");
    // The later duplicate is removed first. The problem for b.pdf, found before that, must still
    // fit its element, while the one for c.pdf has nothing left to remove.
    ASSERT_TRUE(Fix(*feed, duplicates[1], m_stamp).m_applied);
    EXPECT_FALSE(CFeedFix::CanApply(*feed, duplicates[1]));
    EXPECT_TRUE(CFeedFix::CanApply(*feed, duplicates[0]));
    EXPECT_EQ(feed->m_changed, 1);

    // The file must hold the article's own enclosure and the duplicate not fixed, but not the one
    // removed.
    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    const std::string written = TempFolder::Read(feed->FilePath());
    EXPECT_NE(written.find("a.pdf"), std::string::npos);
    EXPECT_NE(written.find("b.pdf"), std::string::npos);
    EXPECT_EQ(written.find("c.pdf"), std::string::npos);
}

// An element RSS doesn't define, or has elsewhere, is kept until the user has it removed: the fix
// asks first and removes the one the problem names, with all it holds.
TEST_F(FeedFixTest, RemovesTheKeptElementItNames)
{
    // Five elements can be removed, in the order of the check: hours in the channel, caption in
    // the image, the two categories in the item, and the item beside the channel.
    const std::unique_ptr<CFeedDocument> feed = Read("feed.xml",
        "<rss version=\"2.0\"><channel><title>L</title><link>https://example.org/</link><description>D</description>"
        "<hours>18</hours><image><url>https://example.org/a.png</url><title>L</title><link>https://example.org/</link>"
        "<caption>c</caption></image>"
        "<item><title>Eins</title><guid isPermaLink=\"false\">1</guid>"
        "<categories><category>a</category></categories><categories><category>b</category></categories></item>"
        "</channel><item><title>beside</title></item></rss>");
    std::vector<CFeedProblem> removable;
    for (const CFeedProblem& problem : CFeedValidator::CheckFeed(*feed).m_problems) {
        if (problem.m_fix == FixKind::kRemoveElement)
            removable.push_back(problem);
    }
    ASSERT_EQ(removable.size(), 5u);
    // Index 3 is the second categories element. Occurrences count from 0, so it has 1, which tells
    // it apart from the first one of the same name.
    const CFeedProblem& second = removable[3];
    EXPECT_EQ(second.m_rule, Rule::kElementUnknown);
    EXPECT_EQ(second.m_kept, KeptList::kItem);
    EXPECT_EQ(second.m_occurrence, 1u);
    EXPECT_EQ(CFeedFix::Question(second, m_context),
        "Das Element categories wird mit allem, was es enthält, entfernt; nach dem nächsten Speichern steht es nicht "
        "mehr in der Datei. Fortfahren ?");
    // The problems were collected once, before any removal, and must still hit their own elements
    // while others disappear. Index 2, the first categories element, is left out on purpose, to
    // show that its twin alone is removed.
    for (size_t i : {3, 0, 1, 4}) {
        const FixOutcome outcome = Fix(*feed, removable[i], m_stamp);
        EXPECT_TRUE(outcome.m_applied) << i;
        EXPECT_FALSE(CFeedFix::CanApply(*feed, removable[i])) << i;
    }
    // Four fixes, yet the value is 1: it is a mark, not a count.
    EXPECT_EQ(feed->m_changed, 1);

    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    const std::string written = TempFolder::Read(feed->FilePath());
    EXPECT_NE(written.find("<categories><category>a</category></categories>"), std::string::npos) << written;
    for (const char* gone : {"<category>b</category>", "hours", "caption", "beside"})
        EXPECT_EQ(written.find(gone), std::string::npos) << gone;
    // The saved file is checked afresh. Only the categories element that was left alone may still
    // be offered for removal.
    std::vector<std::string> left;
    for (const CFeedProblem& problem : CFeedValidator::CheckFile(feed->FilePath()).m_problems) {
        if (problem.m_fix == FixKind::kRemoveElement)
            left.push_back(problem.m_path);
    }
    EXPECT_EQ(left, std::vector<std::string> {"rss/channel/item[1]/categories"});
    // The item has a GUID, so Found returns its default problem here, and for that there is no
    // question to ask.
    EXPECT_EQ(CFeedFix::Question(Found(*feed, Rule::kGuidMissing), m_context), "");
}

// A podcast value that says one thing in another way is set to it, one step each, as the page's
// field would set it; a second element goes after the question. Values that leave the meaning to
// a guess get no fix.
TEST_F(FeedFixTest, SetsPodcastValuesToWhatTheyMean)
{
    // The podcast namespace is bound to the prefix p, so the fields have to be found by namespace
    // and not by a usual prefix.
    const std::string head = "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
                             "xmlns:p=\"https://podcastindex.org/namespace/1.0\"><channel><title>L</title>"
                             "<link>https://example.org/</link><description>D</description>"
                             "<itunes:image href=\"https://example.org/c.jpg\"/>";
    const std::unique_ptr<CFeedDocument> feed = Read("podcast.xml",
        head
            + "<itunes:explicit>yes</itunes:explicit><itunes:block>yes</itunes:block>"
              "<p:locked owner=\"jana@example.org\">NO</p:locked>"
              "<itunes:author>A</itunes:author><itunes:author>B</itunes:author>"
              "<item><title>Eins</title><guid isPermaLink=\"false\">1</guid><itunes:explicit>clean</itunes:explicit>"
              "<p:transcript url=\"https://example.org/1.vtt\" type=\"Text/VTT\"/>"
              "<p:chapters url=\"https://example.org/1.json\" type=\"application/json\"/></item></channel></rss>");
    // The order matters: kPodcastExplicitOld occurs in the channel and in the item, and Found
    // gives the first. Only after the channel's value is fixed does the fourth row reach the
    // episode's "clean", which becomes "false". m_item tells where the value is kept.
    const struct {
        Rule m_rule;
        bool m_item;
        CPodcastFields::Field m_field;
        std::string m_fixed;
    } fixes[] = {
        {Rule::kPodcastExplicitOld, false, CPodcastFields::kExplicit, "true"},
        {Rule::kPodcastFlagNoEffect, false, CPodcastFields::kBlock, "Yes"},
        {Rule::kPodcastLockedInvalid, false, CPodcastFields::kLocked, "no"},
        {Rule::kPodcastExplicitOld, true, CPodcastFields::kEpisodeExplicit, "false"},
        {Rule::kPodcastTranscriptTypeInvalid, true, CPodcastFields::kTranscriptType, "text/vtt"},
        {Rule::kPodcastChaptersTypeInvalid, true, CPodcastFields::kChaptersType, "application/json+chapters"},
    };
    const CFeedNamespaces& namespaces = feed->m_channel.m_namespaces;
    for (const auto& fix : fixes) {
        SCOPED_TRACE(CPodcastFields::kStepNames + fix.m_field);
        const CFeedProblem problem = Found(*feed, fix.m_rule);
        ASSERT_EQ(problem.m_fix, FixKind::kSetPodcastField);
        EXPECT_EQ(problem.m_podcastField, fix.m_field);
        // Setting a value loses nothing, so unlike a removal it asks no question.
        EXPECT_EQ(CFeedFix::Question(problem, m_context), "");
        EXPECT_TRUE(Fix(*feed, problem, m_stamp).m_applied);
        // Podcast values are stored with the extensions of the channel or of the article, so the
        // lookup has to go to the right one.
        const CFeedExtensions& kept = fix.m_item ? feed->m_articles.At(0).m_extensions : feed->m_channel.m_extensions;
        EXPECT_EQ(CPodcastFields::Get(kept, namespaces, fix.m_field), fix.m_fixed);
        EXPECT_FALSE(CFeedFix::CanApply(*feed, problem));
    }
    // Occurrence 1 is the second author, so B is removed and A stays the channel's value.
    const CFeedProblem second = Found(*feed, Rule::kPodcastElementDuplicate);
    ASSERT_EQ(second.m_fix, FixKind::kRemoveElement);
    EXPECT_EQ(second.m_value, "itunes:author");
    EXPECT_EQ(second.m_occurrence, 1u);
    EXPECT_TRUE(Fix(*feed, second, m_stamp).m_applied);
    EXPECT_EQ(CPodcastFields::Get(feed->m_channel.m_extensions, namespaces, CPodcastFields::kAuthor), "A");
    // The fixes must not raise new podcast problems of their own, such as a value that is set but
    // again not accepted.
    for (const CFeedProblem& left : CFeedValidator::CheckFeed(*feed).m_problems)
        EXPECT_FALSE(CValidationRules::Id(left.m_rule).starts_with("podcast-")) << CValidationRules::Id(left.m_rule);

    ASSERT_EQ(CRssWriter::WriteFeed(*feed), 1);
    const std::string written = TempFolder::Read(feed->FilePath());
    // The owner attribute of p:locked has to survive, although only the element's text was
    // changed.
    for (const char* fixed : {"<itunes:explicit>true</itunes:explicit>", "<itunes:block>Yes</itunes:block>",
             "<p:locked owner=\"jana@example.org\">no</p:locked>", "<itunes:explicit>false</itunes:explicit>",
             "type=\"text/vtt\"", "type=\"application/json+chapters\""})
        EXPECT_NE(written.find(fixed), std::string::npos) << fixed;
    EXPECT_EQ(written.find("<itunes:author>B</itunes:author>"), std::string::npos);

    // The same four rules, but with values whose meaning isn't certain, such as "nein" for a flag
    // or "true" where locked expects yes or no.
    const std::unique_ptr<CFeedDocument> guesses = Read("guesses.xml",
        head
            + "<itunes:block>nein</itunes:block><p:locked owner=\"jana@example.org\">true</p:locked>"
              "<item><title>Eins</title><guid isPermaLink=\"false\">1</guid>"
              "<p:transcript url=\"https://example.org/1.srt\" type=\"text/srt\"/>"
              "<p:chapters url=\"https://example.org/1.json\" type=\"text/json\"/></item></channel></rss>");
    for (const Rule rule : {Rule::kPodcastFlagNoEffect, Rule::kPodcastLockedInvalid,
             Rule::kPodcastTranscriptTypeInvalid, Rule::kPodcastChaptersTypeInvalid}) {
        const CFeedProblem problem = Found(*guesses, rule);
        // Proves that the problem was really reported; a default problem from Found would also
        // come without a fix and let the next line pass for nothing.
        EXPECT_EQ(problem.m_rule, rule);
        EXPECT_EQ(problem.m_fix, FixKind::kNone) << CValidationRules::Id(rule);
    }
}

}  // namespace

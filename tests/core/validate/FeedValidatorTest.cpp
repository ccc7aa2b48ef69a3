/*
 * Runs the feed validator on small feeds written as text and compares the problems it reports with
 * those expected. Feed builds a text without problems and takes what a case adds; the fixture's
 * Check writes it to a temporary folder and has the file checked at a fixed moment; Rules reduces
 * the report to its rules. Later tests read such a file into a CFeedDocument, then save, mend or
 * change it and compare the document's report with the file's. There the path is set before
 * reading, and members changed by hand need m_changed set too, since an unchanged feed is judged
 * by its file.
 */
#include "core/validate/FeedValidator.h"
#include "core/app/AppContext.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/validate/FeedFix.h"
#include "core/validate/ValidationRules.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A fix made through the feed's editor, as the problem list makes it; relabel: the feed got its
// unsaved-changes mark by it.
struct FixOutcome {
    // What CFeedFix::Apply returned; when it is false, m_relabel is false as well.
    bool m_applied = false;
    // True only for the change that first marks the feed: a feed with m_changed or
    // m_archiveChanged already set gives false here even though the problem was mended.
    bool m_relabel = false;
};

FixOutcome Fix(CFeedDocument& feed, const CFeedProblem& problem, const CFeedChange::Stamp& stamp)
{
    // Taken before the editor touches the feed, because afterwards nobody could tell whether the
    // mark is new. Either of the two flags counts as a mark, so both must be clear.
    const bool unmarked = !feed.m_changed && !feed.m_archiveChanged;
    CFeedEditor editor(feed, stamp);
    const bool applied = CFeedFix::Apply(editor, problem);
    // Three things have to come together for the second value: the change was made, no flag was
    // set before it, and at least one is set now. An Apply that reports success without setting a
    // flag therefore gives {true, false}.
    return {applied, applied && unmarked && (feed.m_changed || feed.m_archiveChanged)};
}

using Rule = ValidationRule;

// Stands for the present in the checks that set m_now, so the dates in the cases keep their
// meaning whenever the tests run. Against it, 1 February 2025 is past and 1 January 2099 is still
// to come.
constexpr long long kNow = 1740787200;  // Sat, 01 Mar 2025 00:00:00 UTC

// Carries a title, a link and a GUID that says it is no permalink, because a missing title, a
// missing GUID or a GUID that is no address would each be a problem. A second item in a feed meant
// to be clean needs its own GUID and link, since repeating either is reported too.
const std::string kCleanItem =
    "<title>Eins</title><link>https://example.org/1</link><guid isPermaLink=\"false\">eins</guid>";
// Begins with a blank because Feed puts it straight behind another attribute. It has to stay above
// kPodcasts, which is built from it: strings at namespace scope in one source file are initialized
// in the order they are defined.
const std::string kPodcast = " xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"";
// Goes into the channel of podcast cases, where an audio enclosure without artwork would add
// kPodcastImageMissing to the result. It uses the itunes prefix, so the feed must also get
// kPodcast or kPodcasts, or the prefix is reported as undeclared.
const std::string kArtwork = "<itunes:image href=\"https://example.org/cover.jpg\"/>";
// Both podcast namespaces, declared on rss.
const std::string kPodcasts = kPodcast + " xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"";
// The modules' namespaces, declared on rss.
const std::string kModules =
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\""
    " xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\""
    " xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\""
    " xmlns:geo=\"http://www.w3.org/2003/01/geo/wgs84_pos#\""
    " xmlns:icbm=\"http://postneo.com/icbm/\" xmlns:geourl=\"http://geourl.org/rss/module/\""
    " xmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\""
    " xmlns:admin=\"http://webns.net/mvcb/\""
    " xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
    " xmlns:cc=\"http://backend.userland.com/creativeCommonsRssModule\""
    " xmlns:blogChannel=\"http://backend.userland.com/blogChannelModule\""
    " xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\"";

// A feed without any problem, with what a case adds: attributes of rss, elements of the
// channel, the items' content.
std::string Feed(const std::string& channel = "", const std::vector<std::string>& items = {kCleanItem},
    const std::string& rssAttributes = "", const std::string& besideChannel = "")
{
    // The XML declaration has the first line to itself, and several cases cut it off by taking the
    // text behind the first line break. The channel's own title, link, description and self link
    // come before the added channel content, so a search for the first "<link>" finds the
    // channel's and not an item's, and an added title is the second one.
    std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
                       "xmlns:atom=\"http://www.w3.org/2005/Atom\""
        + rssAttributes + ">\n<channel>\n<title>Lindenau</title>\n<link>https://example.org/</link>\n"
        + "<description>Nachrichten</description>\n"
        + "<atom:link href=\"https://example.org/feed.xml\" rel=\"self\" type=\"application/rss+xml\"/>\n" + channel
        + "\n";
    // Items follow the added channel content directly, which lets a case remove the self link by
    // erasing from "<atom:link" up to the first "<item>". An empty vector gives a channel without
    // items.
    for (const std::string& item : items)
        feed += "<item>" + item + "</item>\n";
    // What a case puts beside the channel lands between the channel's end and the end of rss, a
    // place where RSS has no items.
    return feed + "</channel>\n" + besideChannel + "</rss>\n";
}

// Keeps title, link and GUID in front of the extra content, so that whatever is reported comes
// from the addition. Two items made this way share the GUID "eins" and can't stand in one clean
// feed.
std::string Item(const std::string& extra)
{
    return kCleanItem + extra;
}

// GoogleTest makes a new fixture object for each test, so the folder and the files in it are not
// shared between tests.
class FeedValidatorTest : public ::testing::Test {
protected:
    // Goes the whole way through a file, so decoding, parsing and the rules are tested together
    // and the text may hold bytes that are no valid UTF-8. It uses one file name for its calls, so
    // a test that needs a file to stay as it is writes it itself.
    CValidationReport Check(const std::string& text, const CValidationOptions& options = {})
    {
        // Works on a copy because the options come in as const. Whatever m_now the caller has set
        // is replaced by kNow; the other options, such as m_selfUrl, go through unchanged.
        CValidationOptions withNow = options;
        withNow.m_now = kNow;
        return CFeedValidator::CheckFile(m_folder.Write("feed.xml", text), withNow);
    }

    // Drops places, texts and order and keeps how often a rule was reported. With a multiset, one
    // duplicate element and two duplicate elements compare as different, which a plain set would
    // hide.
    static std::multiset<Rule> Rules(const CValidationReport& report)
    {
        std::multiset<Rule> rules;
        for (const CFeedProblem& problem : report.m_problems)
            rules.insert(problem.m_rule);
        return rules;
    }

    // Declared as a member so that it lives as long as the test body, which reads its files again
    // after they were written.
    TempFolder m_folder;
};

TEST_F(FeedValidatorTest, CleanFeedHasNoProblems)
{
    // The base for the other tests: they add one thing to this text and put the problems found
    // down to the addition. If this test fails, the failures of the others say little.
    const CValidationReport report = Check(Feed());
    EXPECT_TRUE(report.m_readable);
    // The text behind << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(report.m_problems.empty()) << CValidationRules::Id(report.m_problems.front().m_rule);
}

// One tiny feed per rule: each shows its rule, with the rule's severity, and nothing else.
TEST_F(FeedValidatorTest, EachRuleHasItsFixture)
{
    // Has a constructor so that most rows can end after the feed: a row is taken as readable and
    // without an address of its own unless it says otherwise.
    struct Case {
        Case(Rule rule, ProblemSeverity severity, std::string feed, bool readable = true, std::string selfUrl = {})
            : m_rule(rule), m_severity(severity), m_feed(std::move(feed)), m_readable(readable),
              m_selfUrl(std::move(selfUrl))
        {
        }
        Rule m_rule;
        // Written out in the row and not taken from CValidationRules, so that a severity changed
        // there by mistake is noticed.
        ProblemSeverity m_severity;
        std::string m_feed;
        // False for text that can't be taken as a feed at all: broken XML, bad bytes, an unknown
        // encoding, a root that is not RSS, or limits exceeded. A feed without a channel, on the
        // other hand, still counts as readable.
        bool m_readable;
        // The address the feed is said to be published at, handed on as the option of the same
        // name. Left empty, it leads to no complaint about the self link that Feed writes.
        std::string m_selfUrl;
    };
    // Can't be made with Feed, which always writes a channel.
    const std::string withoutChannel = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"></rss>\n";
    std::string withoutLink = Feed();
    // Erases the first match, which is the channel's link, as the item's link comes later in the
    // text. The line break behind it stays and does no harm.
    withoutLink.erase(withoutLink.find("<link>"), std::string("<link>https://example.org/</link>").size());
    std::string secondChannel = Feed();
    // The second channel brings its own title, link, description and self link, so that nothing
    // but its being there can be reported. Searching for "</rss>" puts it behind the end of the
    // first channel.
    secondChannel.insert(secondChannel.find("</rss>"),
        "<channel><title>B</title><link>https://example.org/b</link><description>B</description>"
        "<atom:link href=\"https://example.org/b.xml\" rel=\"self\"/></channel>\n");
    std::string withoutSelfLink = Feed();
    // The length is the distance between the two finds, so the line break behind the self link
    // goes as well and the item follows the description. This works because no channel content was
    // added that would stand between them and be lost.
    withoutSelfLink.erase(
        withoutSelfLink.find("<atom:link"), withoutSelfLink.find("<item>") - withoutSelfLink.find("<atom:link"));
    // Left open on purpose: a row adds its width or height and then closes the element. Title and
    // link equal those of the channel, as a different link alone already gives kImageDiffers.
    const std::string image = "<image><url>https://example.org/logo.png</url><title>Lindenau</title>"
                              "<link>https://example.org/</link>";
    // A complete and correct audio enclosure. In a feed without artwork it is enough to make the
    // feed a podcast, so the row using it expects kPodcastImageMissing and nothing about the
    // enclosure.
    const std::string audio = "<enclosure url=\"https://example.org/1.mp3\" length=\"1000\" type=\"audio/mpeg\"/>";

    // Each row must break its one rule and no other, which explains the details. The row for
    // kRssVersionOld replaces 13 characters, the length of version="2.0"; the declaration's
    // version="1.0" doesn't match the search. ISO-8859-1 can be claimed without harm because the
    // text is plain ASCII. The enclosure rows about podcasts carry kArtwork to keep
    // kPodcastImageMissing away. The subtitle has 256 characters, one more than the 255 that
    // another test accepts.
    const Case cases[] = {
        {Rule::kXmlNotWellFormed, ProblemSeverity::kError, "<rss version=\"2.0\"><channel></rss>", false},
        {Rule::kEncodingInvalidBytes, ProblemSeverity::kError, Feed("<copyright>K\xF6ln</copyright>"), false},
        {Rule::kEncodingUnknown, ProblemSeverity::kError,
            "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><rss version=\"2.0\"/>", false},
        {Rule::kEncodingNotUtf8, ProblemSeverity::kInfo,
            std::string(Feed()).replace(Feed().find("UTF-8"), 5, "ISO-8859-1")},
        {Rule::kXmlDeclarationMissing, ProblemSeverity::kInfo, Feed().substr(Feed().find('\n') + 1)},
        {Rule::kFeedNotRss, ProblemSeverity::kError, "<?xml version=\"1.0\"?><rss version=\"2.01\"/>", false},
        {Rule::kRssVersionOld, ProblemSeverity::kInfo,
            std::string(Feed()).replace(Feed().find("version=\"2.0\""), 13, "version=\"0.91\"")},
        {Rule::kChannelMissing, ProblemSeverity::kError, withoutChannel},
        {Rule::kChannelMultiple, ProblemSeverity::kError, secondChannel},
        {Rule::kRequiredMissing, ProblemSeverity::kError, withoutLink},
        {Rule::kItemEmpty, ProblemSeverity::kError, Feed("", {"<guid isPermaLink=\"false\">x</guid>"})},
        {Rule::kItemTitleMissing, ProblemSeverity::kWarning,
            Feed("", {"<description>Text</description><guid isPermaLink=\"false\">x</guid>"})},
        {Rule::kElementEmpty, ProblemSeverity::kWarning, Feed("<copyright></copyright>")},
        {Rule::kElementDuplicate, ProblemSeverity::kError, Feed("<language>de</language><language>en</language>")},
        {Rule::kElementUnknown, ProblemSeverity::kError, Feed("<publisher>Jana</publisher>")},
        {Rule::kElementWrongCase, ProblemSeverity::kError, Feed("<pubdate>Sat, 01 Mar 2025 00:00:00 GMT</pubdate>")},
        {Rule::kElementMisplaced, ProblemSeverity::kError, Feed("<guid>https://example.org/x</guid>")},
        {Rule::kMarkupNotEscaped, ProblemSeverity::kError, Feed("", {Item("<description><p>Hallo</p></description>")})},
        {Rule::kRssNamespaced, ProblemSeverity::kError,
            Feed("", {kCleanItem}, " xmlns=\"http://backend.userland.com/rss2\"")},
        {Rule::kNamespaceUndeclared, ProblemSeverity::kError, Feed("<itunes:author>Jana</itunes:author>")},
        {Rule::kNamespaceWrong, ProblemSeverity::kWarning,
            Feed(kArtwork, {kCleanItem}, " xmlns:itunes=\"http://www.itunes.com/DTDs/Podcast-1.0.dtd\"")},
        {Rule::kDateInvalid, ProblemSeverity::kError, Feed("<pubDate>2025-13-45</pubDate>")},
        {Rule::kDateTwoDigitYear, ProblemSeverity::kWarning, Feed("<pubDate>Sun, 12 Dec 04 18:05:00 GMT</pubDate>")},
        {Rule::kDateZoneNonstandard, ProblemSeverity::kWarning,
            Feed("<pubDate>Sun, 12 Dec 2004 18:05:00 CET</pubDate>")},
        {Rule::kDateWeekdayWrong, ProblemSeverity::kWarning,
            Feed("<pubDate>Mon, 12 Dec 2004 18:05:00 +0100</pubDate>")},
        {Rule::kDateInFuture, ProblemSeverity::kWarning,
            Feed("", {Item("<pubDate>Thu, 01 Jan 2099 00:00:00 +0000</pubDate>")})},
        {Rule::kLastBuildBeforePub, ProblemSeverity::kWarning,
            Feed("<pubDate>Sat, 02 Mar 2024 10:00:00 +0000</pubDate>"
                 "<lastBuildDate>Fri, 01 Mar 2024 10:00:00 +0000</lastBuildDate>")},
        {Rule::kUrlInvalid, ProblemSeverity::kError, Feed("<docs>https://example.org/a b</docs>")},
        {Rule::kUrlRelative, ProblemSeverity::kError, Feed("<docs>/rss.html</docs>")},
        {Rule::kUrlScheme, ProblemSeverity::kWarning, Feed("<docs>gopher://example.org/</docs>")},
        {Rule::kUrlScript, ProblemSeverity::kError, Feed("<docs>javascript:alert(1)</docs>")},
        {Rule::kEmailInvalid, ProblemSeverity::kError, Feed("<managingEditor>Jana Köhler</managingEditor>")},
        {Rule::kEmailForm, ProblemSeverity::kWarning, Feed("<webMaster>Jana &lt;jana@example.org&gt;</webMaster>")},
        {Rule::kNumberInvalid, ProblemSeverity::kError, Feed("<ttl>sechzig</ttl>")},
        {Rule::kImageTooWide, ProblemSeverity::kError, Feed(image + "<width>200</width></image>")},
        {Rule::kImageTooHigh, ProblemSeverity::kError, Feed(image + "<height>401</height></image>")},
        {Rule::kImageDiffers, ProblemSeverity::kInfo,
            Feed("<image><url>https://example.org/logo.png</url><title>Lindenau</title>"
                 "<link>https://example.org/start</link></image>")},
        {Rule::kSkipHourInvalid, ProblemSeverity::kError, Feed("<skipHours><hour>24</hour></skipHours>")},
        {Rule::kSkipHourDuplicate, ProblemSeverity::kError,
            Feed("<skipHours><hour>5</hour><hour>5</hour></skipHours>")},
        {Rule::kSkipDayInvalid, ProblemSeverity::kError, Feed("<skipDays><day>sunday</day></skipDays>")},
        {Rule::kSkipDayDuplicate, ProblemSeverity::kError,
            Feed("<skipDays><day>Sunday</day><day>Sunday</day></skipDays>")},
        {Rule::kLanguageInvalid, ProblemSeverity::kError, Feed("<language>German</language>")},
        {Rule::kCloudInvalid, ProblemSeverity::kError,
            Feed("<cloud domain=\"rpc.example.org\" port=\"80\" path=\"/RPC2\" registerProcedure=\"ping\" "
                 "protocol=\"smtp\"/>")},
        {Rule::kRatingInvalid, ProblemSeverity::kWarning, Feed("<rating>ab 12</rating>")},
        {Rule::kEnclosureAttributeMissing, ProblemSeverity::kError,
            Feed("", {Item("<enclosure url=\"https://example.org/a.pdf\" type=\"application/pdf\"/>")})},
        {Rule::kEnclosureLengthInvalid, ProblemSeverity::kError,
            Feed("",
                {Item("<enclosure url=\"https://example.org/a.pdf\" length=\"12abc\" type=\"application/pdf\"/>")})},
        {Rule::kEnclosureTypeInvalid, ProblemSeverity::kError,
            Feed("", {Item("<enclosure url=\"https://example.org/a.pdf\" length=\"12\" type=\"pdf\"/>")})},
        {Rule::kEnclosureMultiple, ProblemSeverity::kWarning,
            Feed("",
                {Item("<enclosure url=\"https://example.org/a.pdf\" length=\"12\" type=\"application/pdf\"/>"
                      "<enclosure url=\"https://example.org/b.pdf\" length=\"12\" type=\"application/pdf\"/>")})},
        {Rule::kGuidPermaLinkValue, ProblemSeverity::kError,
            Feed("", {"<title>Eins</title><guid isPermaLink=\"False\">https://example.org/1</guid>"})},
        {Rule::kGuidNotUrl, ProblemSeverity::kError, Feed("", {"<title>Eins</title><guid>eins</guid>"})},
        {Rule::kGuidMissing, ProblemSeverity::kWarning, Feed("", {"<title>Eins</title>"})},
        {Rule::kGuidDuplicate, ProblemSeverity::kError,
            Feed("", {kCleanItem, "<title>Zwei</title><guid isPermaLink=\"false\">eins</guid>"})},
        {Rule::kLinkDuplicate, ProblemSeverity::kWarning,
            Feed("",
                {kCleanItem,
                    "<title>Zwei</title><link>https://example.org/1</link><guid "
                    "isPermaLink=\"false\">zwei</guid>"})},
        {Rule::kAttributeWithoutText, ProblemSeverity::kWarning,
            Feed("", {Item("<category domain=\"https://example.org/themen\"></category>")})},
        {Rule::kSourceUrlMissing, ProblemSeverity::kError, Feed("", {Item("<source>Agentur</source>")})},
        {Rule::kHtmlInTitle, ProblemSeverity::kWarning,
            Feed("", {"<title>Tom &lt;b&gt;Jerry&lt;/b&gt;</title><guid isPermaLink=\"false\">x</guid>"})},
        {Rule::kHtmlScript, ProblemSeverity::kError,
            Feed("", {Item("<description>&lt;p&gt;Hallo&lt;script&gt;alert(1)&lt;/script&gt;</description>")})},
        {Rule::kHtmlEventHandler, ProblemSeverity::kError,
            Feed("",
                {Item("<description>&lt;img src=\"https://example.org/a.png\" "
                      "onerror=\"alert(1)\"&gt;</description>")})},
        {Rule::kHtmlEmbeddedObject, ProblemSeverity::kError,
            Feed("", {Item("<description>&lt;iframe src=\"https://example.org/\"&gt;&lt;/iframe&gt;</description>")})},
        {Rule::kHtmlScriptLink, ProblemSeverity::kError,
            Feed("", {Item("<description><![CDATA[<a href=\"javascript:alert(1)\">x</a>]]></description>")})},
        {Rule::kHtmlRelativeUrl, ProblemSeverity::kWarning,
            Feed("", {Item("<description>&lt;img src=\"bilder/a.png\"&gt;</description>")})},
        {Rule::kDoubleEscaped, ProblemSeverity::kWarning,
            Feed("", {"<title>Tom &amp;amp; Jerry</title><guid isPermaLink=\"false\">x</guid>"})},
        {Rule::kSelfLinkMissing, ProblemSeverity::kInfo, withoutSelfLink},
        {Rule::kSelfLinkElsewhere, ProblemSeverity::kWarning, Feed(), true, "https://example.org/anders.xml"},
        {Rule::kAtomLinkHrefMissing, ProblemSeverity::kError, Feed("<atom:link rel=\"alternate\"/>")},
        {Rule::kPodcastImageMissing, ProblemSeverity::kWarning, Feed("", {Item(audio)})},
        {Rule::kPodcastImageHrefMissing, ProblemSeverity::kError,
            Feed("<itunes:image>https://example.org/cover.jpg</itunes:image>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastImageNotHttps, ProblemSeverity::kWarning,
            Feed("<itunes:image href=\"http://example.org/cover.jpg\"/>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastCategoryInvalid, ProblemSeverity::kError,
            Feed(
                kArtwork + "<itunes:category text=\"Technology\"><itunes:category text=\"Gadgets\"/></itunes:category>",
                {kCleanItem}, kPodcast)},
        {Rule::kPodcastExplicitInvalid, ProblemSeverity::kError,
            Feed(kArtwork + "<itunes:explicit>maybe</itunes:explicit>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastDurationInvalid, ProblemSeverity::kError,
            Feed(kArtwork, {Item("<itunes:duration>1:2:3</itunes:duration>")}, kPodcast)},
        {Rule::kEnclosureLengthZero, ProblemSeverity::kWarning,
            Feed(kArtwork, {Item("<enclosure url=\"https://example.org/1.mp3\" length=\"0\" type=\"audio/mpeg\"/>")},
                kPodcast)},
        {Rule::kEnclosureTypeMismatch, ProblemSeverity::kWarning,
            Feed(kArtwork, {Item("<enclosure url=\"https://example.org/1.m4a\" length=\"10\" type=\"video/mp4\"/>")},
                kPodcast)},
        {Rule::kXmlLimitExceeded, ProblemSeverity::kError,
            TempFolder::Read(std::string(TIDEWRIGHT_TEST_DATA) + "/feed/billion-laughs.xml"), false},
        {Rule::kImageSizeInvalid, ProblemSeverity::kError, Feed(image + "<width>0</width></image>")},
        {Rule::kGuidEmpty, ProblemSeverity::kError,
            Feed("", {"<title>Eins</title><guid isPermaLink=\"true\"> </guid>"})},
        {Rule::kTextInputNameInvalid, ProblemSeverity::kError,
            Feed("<textInput><title>Suche</title><description>Suchen</description><name>1 q</name>"
                 "<link>https://example.org/suche</link></textInput>")},
        {Rule::kUrlHostNotAscii, ProblemSeverity::kError, Feed("<docs>https://bücher.example/rss</docs>")},
        {Rule::kTextMisplaced, ProblemSeverity::kError, Feed("Hallo")},
        {Rule::kDoctypeNetscape, ProblemSeverity::kWarning,
            "<?xml version=\"1.0\"?>\n<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\" "
            "\"http://my.netscape.com/publish/formats/rss-0.91.dtd\">\n"
                + Feed().substr(Feed().find('\n') + 1)},
        {Rule::kNamespaceInvalid, ProblemSeverity::kError, Feed("", {kCleanItem}, " xmlns:dc=\"\"")},
        {Rule::kModuleElementUnknown, ProblemSeverity::kError,
            Feed("<dc:author>Jana</dc:author>", {kCleanItem}, kModules)},
        {Rule::kDateW3cInvalid, ProblemSeverity::kError, Feed("<dc:date>12.12.2004</dc:date>", {kCleanItem}, kModules)},
        {Rule::kUpdatePeriodInvalid, ProblemSeverity::kError,
            Feed("<sy:updatePeriod>often</sy:updatePeriod>", {kCleanItem}, kModules)},
        {Rule::kUpdateFrequencyInvalid, ProblemSeverity::kError,
            Feed("<sy:updateFrequency>0</sy:updateFrequency>", {kCleanItem}, kModules)},
        {Rule::kCoordinateInvalid, ProblemSeverity::kError, Feed("<geo:lat>91.5</geo:lat>", {kCleanItem}, kModules)},
        {Rule::kResourceMissing, ProblemSeverity::kError, Feed("<admin:generatorAgent/>", {kCleanItem}, kModules)},
        {Rule::kDublinCoreTwin, ProblemSeverity::kWarning,
            Feed("<language>de</language><dc:language>de</dc:language>", {kCleanItem}, kModules)},
        {Rule::kPodcastExplicitOld, ProblemSeverity::kWarning,
            Feed(kArtwork, {Item("<itunes:explicit>clean</itunes:explicit>")}, kPodcast)},
        {Rule::kPodcastTypeInvalid, ProblemSeverity::kError,
            Feed(kArtwork + "<itunes:type>weekly</itunes:type>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastEpisodeTypeInvalid, ProblemSeverity::kError,
            Feed(kArtwork, {Item("<itunes:episodeType>teaser</itunes:episodeType>")}, kPodcast)},
        {Rule::kPodcastNumberInvalid, ProblemSeverity::kError,
            Feed(kArtwork, {Item("<itunes:season>0</itunes:season>")}, kPodcast)},
        {Rule::kPodcastGuidInvalid, ProblemSeverity::kError,
            Feed(kArtwork + "<podcast:guid>feed-42</podcast:guid>", {kCleanItem}, kPodcasts)},
        {Rule::kPodcastFlagNoEffect, ProblemSeverity::kWarning,
            Feed(kArtwork + "<itunes:block>yes</itunes:block>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastTextTooLong, ProblemSeverity::kWarning,
            Feed(
                kArtwork + "<itunes:subtitle>" + std::string(256, 'a') + "</itunes:subtitle>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastKeywordsIgnored, ProblemSeverity::kInfo,
            Feed(kArtwork + "<itunes:keywords>hafen,schiffe</itunes:keywords>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastEmailInvalid, ProblemSeverity::kError,
            Feed(kArtwork
                    + "<itunes:owner><itunes:name>Jana</itunes:name>"
                      "<itunes:email>Jana &lt;jana@example.org&gt;</itunes:email></itunes:owner>",
                {kCleanItem}, kPodcast)},
        {Rule::kPodcastOwnerEmailMissing, ProblemSeverity::kWarning,
            Feed(kArtwork + "<itunes:owner><itunes:name>Jana</itunes:name></itunes:owner>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastElementDuplicate, ProblemSeverity::kWarning,
            Feed(kArtwork + "<itunes:author>Jana</itunes:author><itunes:author>Tom</itunes:author>", {kCleanItem},
                kPodcast)},
        {Rule::kPodcastChannelOnly, ProblemSeverity::kWarning,
            Feed(kArtwork, {Item("<itunes:type>serial</itunes:type>")}, kPodcast)},
        {Rule::kPodcastItemOnly, ProblemSeverity::kWarning,
            Feed(kArtwork + "<itunes:duration>60</itunes:duration>", {kCleanItem}, kPodcast)},
        {Rule::kPodcastLockedInvalid, ProblemSeverity::kError,
            Feed(kArtwork + "<podcast:locked owner=\"jana@example.org\">true</podcast:locked>", {kCleanItem},
                kPodcasts)},
        {Rule::kPodcastLockedOwnerMissing, ProblemSeverity::kWarning,
            Feed(kArtwork + "<podcast:locked>yes</podcast:locked>", {kCleanItem}, kPodcasts)},
        {Rule::kPodcastTranscriptTypeInvalid, ProblemSeverity::kError,
            Feed(kArtwork, {Item("<podcast:transcript url=\"https://example.org/1.srt\" type=\"text/srt\"/>")},
                kPodcasts)},
        {Rule::kPodcastChaptersTypeInvalid, ProblemSeverity::kError,
            Feed(kArtwork, {Item("<podcast:chapters url=\"https://example.org/1.json\" type=\"text/json\"/>")},
                kPodcasts)},
        {Rule::kPodcastFundingUrlInvalid, ProblemSeverity::kError,
            Feed(kArtwork + "<podcast:funding url=\"/spenden\">Unterstützen</podcast:funding>", {kCleanItem},
                kPodcasts)},
    };
    // Starts with the one rule that no text can show, since every row is written to a file that
    // does exist. FilesThatAreNoFeedsAreNotReadable tests it with a path that leads nowhere and
    // with a folder.
    std::set<Rule> covered {Rule::kFileUnreadable};
    for (const Case& c : cases) {
        // Names the row's rule in each failure below; without it the messages would give the same
        // source line for every row.
        SCOPED_TRACE(std::string(CValidationRules::Id(c.m_rule)));
        CValidationOptions options;
        // Empty for every row except that of kSelfLinkElsewhere, whose feed is the clean one and
        // goes wrong only by this address.
        options.m_selfUrl = c.m_selfUrl;
        const CValidationReport report = Check(c.m_feed, options);
        EXPECT_EQ(report.m_readable, c.m_readable);
        // A set, not a multiset: this test asks which rules a feed shows, not how often. The
        // counts are compared in the tests that use Rules.
        std::set<Rule> found;
        for (const CFeedProblem& problem : report.m_problems) {
            found.insert(problem.m_rule);
            // Ties the severity in the report to the one in the rule table, and the check after
            // the loop ties the table to the row. Together they fix the severity from both sides.
            EXPECT_EQ(problem.m_severity, CValidationRules::Info(problem.m_rule).m_severity);
            if (problem.m_rule == c.m_rule) {
                // Asked only of the row's own rule. Even a problem about something absent, such as
                // a missing channel, has to name a line to go to.
                EXPECT_GT(problem.m_line, 0);
            }
        }
        // Fails in both directions: when the rule isn't found and when any other rule turns up
        // beside it.
        EXPECT_EQ(found, std::set<Rule> {c.m_rule});
        EXPECT_EQ(CValidationRules::Info(c.m_rule).m_severity, c.m_severity);
        covered.insert(c.m_rule);
    }
    // Makes the table complete by force: a rule added to the enumeration without a row here leaves
    // the set one short of kCount. As covered is a set, a second row for a rule already tested
    // doesn't make up for it.
    EXPECT_EQ(covered.size(), static_cast<size_t>(Rule::kCount));
}

// Feeds of each kind the validator tells, a wrong one with its rule and a right one beside it that
// gives nothing: the values of RSS's elements, elements where RSS has none, the modules, and the
// forms the RFCs allow.
TEST_F(FeedValidatorTest, TellsRightFromWrongForEachKind)
{
    // Open like the one in the test above, so that a row can add a size and the closing tag. The
    // title and link match what Feed gives the channel.
    const std::string image = "<image><url>https://example.org/logo.png</url><title>Lindenau</title>"
                              "<link>https://example.org/</link>";
    // Only the name varies; the other three children are filled in properly, so a problem can come
    // from nothing but the name. "q" is accepted, "1q" and "search term" are not.
    auto textInput = [](const std::string& name) {
        return "<textInput><title>Suche</title><description>Suchen</description><name>" + name
            + "</name><link>https://example.org/suche</link></textInput>";
    };
    // Declares all the modules' namespaces even for rows without module elements. The rows that
    // expect no problem thereby also show that a declared but unused namespace isn't reported.
    auto item = [](const std::string& extra) { return Feed("", {Item(extra)}, kModules); };
    // Like item, but for content of the channel. The clean item stays in, as a row shall differ
    // from a valid feed in one place only.
    auto channel = [](const std::string& extra) { return Feed(extra, {kCleanItem}, kModules); };
    const std::string none = "";
    // Wrong values stand next to right ones that differ as little as possible. For latitudes 95 is
    // wrong and 51.34 right; for longitudes 181 and -200.5 are wrong and -12.37 right, so a
    // negative value is no fault as such. For dcterms:modified 2004-12 passes, a month being
    // enough, while 2004-02-30 fails because there is no such day. A Dublin Core element is
    // accepted alone and reported only beside the RSS element of the same meaning.
    const struct {
        std::string m_name;
        std::string m_feed;
        // Using the number of rules as the mark for a right feed is possible because it is no rule
        // itself and can never be in a report.
        Rule m_rule;  // kCount: no problem at all
    } cases[] = {
        // The values of RSS's elements.
        {"image width 0", channel(image + "<width>0</width></image>"), Rule::kImageSizeInvalid},
        {"image height below 0", channel(image + "<height>-31</height></image>"), Rule::kImageSizeInvalid},
        {"image size", channel(image + "<width>88</width><height>31</height></image>"), Rule::kCount},
        {"ttl in words", channel("<ttl>sechzig</ttl>"), Rule::kNumberInvalid},
        {"ttl with a fraction", channel("<ttl>1.5</ttl>"), Rule::kNumberInvalid},
        {"ttl below 0", channel("<ttl>-5</ttl>"), Rule::kNumberInvalid},
        {"ttl", channel("<ttl>60</ttl>"), Rule::kCount},
        {"language by name", channel("<language>English</language>"), Rule::kLanguageInvalid},
        {"language with an underscore", channel("<language>en_US</language>"), Rule::kLanguageInvalid},
        {"language of no country", channel("<language>de-XX</language>"), Rule::kLanguageInvalid},
        {"language", channel("<language>en-us</language>"), Rule::kCount},
        {"dc:language", channel("<dc:language>xx</dc:language>"), Rule::kLanguageInvalid},
        {"dc:language right", channel("<dc:language>de-AT</dc:language>"), Rule::kCount},
        {"empty guid", Feed("", {"<title>Eins</title><guid></guid>"}), Rule::kGuidEmpty},
        {"empty permalink", Feed("", {"<title>Eins</title><guid isPermaLink=\"true\"/>"}), Rule::kGuidEmpty},
        {"isPermaLink in capitals",
            Feed("", {"<title>Eins</title><guid isPermaLink=\"False\">https://example.org/1</guid>"}),
            Rule::kGuidPermaLinkValue},
        {"isPermaLink yes", Feed("", {"<title>Eins</title><guid isPermaLink=\"yes\">https://example.org/1</guid>"}),
            Rule::kGuidPermaLinkValue},
        {"textInput name with a blank", channel(textInput("search term")), Rule::kTextInputNameInvalid},
        {"textInput name from a digit", channel(textInput("1q")), Rule::kTextInputNameInvalid},
        {"textInput name", channel(textInput("q")), Rule::kCount},
        {"IRI host", item("<comments>http://bücher.example/1</comments>"), Rule::kUrlHostNotAscii},
        {"IRI host of a permalink", Feed("", {"<title>Eins</title><guid>https://bücher.example/1</guid>"}),
            Rule::kUrlHostNotAscii},
        {"host in ASCII", item("<comments>http://xn--bcher-kva.example/1</comments>"), Rule::kCount},
        {"text in channel", channel("Hallo"), Rule::kTextMisplaced},
        {"text in an item", item("Hallo"), Rule::kTextMisplaced},
        {"Netscape's DTD",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\" "
            "\"http://my.netscape.com/publish/formats/rss-0.91.dtd\">\n"
                + Feed().substr(Feed().find('\n') + 1),
            Rule::kDoctypeNetscape},
        {"empty namespace", Feed("", {kCleanItem}, " xmlns:x=\"\""), Rule::kNamespaceInvalid},
        {"relative namespace", Feed("", {kCleanItem}, " xmlns:x=\"modules/x\""), Rule::kNamespaceInvalid},
        {"namespace not an address", Feed("", {kCleanItem}, " xmlns:x=\"a b\""), Rule::kNamespaceInvalid},
        {"xml prefix taken", Feed("", {kCleanItem}, " xmlns:xml=\"urn:x\""), Rule::kNamespaceInvalid},
        {"rss in a default namespace", Feed("", {kCleanItem}, " xmlns=\"http://backend.userland.com/rss2\""),
            Rule::kRssNamespaced},
        // Elements where RSS has none.
        {"hours in channel", channel("<hours>18</hours>"), Rule::kElementUnknown},
        {"hours in skipHours", channel("<skipHours><hours>18</hours></skipHours>"), Rule::kElementUnknown},
        {"hour in channel", channel("<hour>18</hour>"), Rule::kElementMisplaced},
        {"day in channel", channel("<day>Monday</day>"), Rule::kElementMisplaced},
        {"day in skipHours", channel("<skipHours><day>Monday</day></skipHours>"), Rule::kElementMisplaced},
        {"ttl in an item", item("<ttl>5</ttl>"), Rule::kElementMisplaced},
        {"categories", item("<categories><category>a</category></categories>"), Rule::kElementUnknown},
        {"skipHours", channel("<skipHours><hour>18</hour></skipHours>"), Rule::kCount},
        // The modules.
        {"unknown Dublin Core element", channel("<dc:foo>x</dc:foo>"), Rule::kModuleElementUnknown},
        {"Dublin Core in capitals", item("<dc:Creator>Jana</dc:Creator>"), Rule::kModuleElementUnknown},
        {"dc:date", item("<dc:date>Sun, 12 Dec 2004 18:05:00 GMT</dc:date>"), Rule::kDateW3cInvalid},
        {"dc:date without a zone", item("<dc:date>2004-12-12T18:05:00</dc:date>"), Rule::kDateW3cInvalid},
        {"dc:date right", item("<dc:date>2004-12-12T18:05:00+01:00</dc:date>"), Rule::kCount},
        {"dcterms:modified", channel("<dcterms:modified>2004-02-30</dcterms:modified>"), Rule::kDateW3cInvalid},
        {"dcterms:modified right", channel("<dcterms:modified>2004-12</dcterms:modified>"), Rule::kCount},
        {"dcterms element", channel("<dcterms:isPartOf>https://example.org/</dcterms:isPartOf>"), Rule::kCount},
        {"sy:updatePeriod", channel("<sy:updatePeriod>Daily</sy:updatePeriod>"), Rule::kUpdatePeriodInvalid},
        {"sy:updateFrequency", channel("<sy:updateFrequency>-1</sy:updateFrequency>"), Rule::kUpdateFrequencyInvalid},
        {"sy:updateBase", channel("<sy:updateBase>2000-01-01 12:00</sy:updateBase>"), Rule::kDateW3cInvalid},
        {"syndication",
            channel("<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>"
                    "<sy:updateBase>2000-01-01T12:00+00:00</sy:updateBase>"),
            Rule::kCount},
        {"slash:comments", item("<slash:comments>many</slash:comments>"), Rule::kNumberInvalid},
        {"slash:hit_parade", item("<slash:hit_parade>1,2,x</slash:hit_parade>"), Rule::kNumberInvalid},
        {"slash", item("<slash:comments>12</slash:comments><slash:hit_parade>1,2,3</slash:hit_parade>"), Rule::kCount},
        {"geo:lat", item("<geo:lat>95</geo:lat>"), Rule::kCoordinateInvalid},
        {"geo:long", item("<geo:long>-200.5</geo:long>"), Rule::kCoordinateInvalid},
        {"geo:Point", item("<geo:Point><geo:lat>N51</geo:lat></geo:Point>"), Rule::kCoordinateInvalid},
        {"geo", item("<geo:Point><geo:lat>51.34</geo:lat><geo:long>-12.37</geo:long></geo:Point>"), Rule::kCount},
        {"icbm:latitude", channel("<icbm:latitude>abc</icbm:latitude>"), Rule::kCoordinateInvalid},
        {"geourl:longitude", channel("<geourl:longitude>181</geourl:longitude>"), Rule::kCoordinateInvalid},
        {"icbm and geourl", channel("<icbm:latitude>51.34</icbm:latitude><geourl:longitude>12.37</geourl:longitude>"),
            Rule::kCount},
        {"trackback:ping", item("<trackback:ping>not an address</trackback:ping>"), Rule::kUrlInvalid},
        {"trackback:about", item("<trackback:about rdf:resource=\"/trackback/1\"/>"), Rule::kUrlRelative},
        {"trackback",
            item("<trackback:ping>https://example.org/tb/1</trackback:ping>"
                 "<trackback:about rdf:resource=\"https://example.org/tb/2\"/>"),
            Rule::kCount},
        {"admin:generatorAgent", channel("<admin:generatorAgent>Tidewright</admin:generatorAgent>"),
            Rule::kResourceMissing},
        {"admin:errorReportsTo", channel("<admin:errorReportsTo rdf:resource=\"fehler.html\"/>"), Rule::kUrlRelative},
        {"admin",
            channel("<admin:generatorAgent rdf:resource=\"https://example.org/tidewright\"/>"
                    "<admin:errorReportsTo rdf:resource=\"mailto:jana@example.org\"/>"),
            Rule::kCount},
        {"creativeCommons:license", channel("<cc:license>by-sa</cc:license>"), Rule::kUrlRelative},
        {"creativeCommons", channel("<cc:license>https://creativecommons.org/licenses/by/4.0/</cc:license>"),
            Rule::kCount},
        {"blogChannel:blogRoll", channel("<blogChannel:blogRoll>blogroll.opml</blogChannel:blogRoll>"),
            Rule::kUrlRelative},
        {"blogChannel", channel("<blogChannel:blink>https://example.org/</blogChannel:blink>"), Rule::kCount},
        {"wfw:commentRss", item("<wfw:commentRss>feed/comments</wfw:commentRss>"), Rule::kUrlRelative},
        {"wfw in capitals", item("<wfw:commentRSS>https://example.org/c</wfw:commentRSS>"),
            Rule::kModuleElementUnknown},
        {"wfw", item("<wfw:commentRss>https://example.org/c</wfw:commentRss>"), Rule::kCount},
        {"another prefix",
            Feed("<d:date>heute</d:date>", {kCleanItem}, " xmlns:d=\"http://purl.org/dc/elements/1.1/\""),
            Rule::kDateW3cInvalid},
        // Dublin Core beside the RSS element that says the same.
        {"dc:creator and managingEditor",
            channel("<managingEditor>jana@example.org (Jana)</managingEditor><dc:creator>Jana</dc:creator>"),
            Rule::kDublinCoreTwin},
        {"dc:creator and author", item("<dc:creator>Jana</dc:creator><author>jana@example.org</author>"),
            Rule::kDublinCoreTwin},
        {"dc:date and pubDate",
            item("<pubDate>Sun, 12 Dec 2004 18:05:00 GMT</pubDate><dc:date>2004-12-12T18:05:00Z</dc:date>"),
            Rule::kDublinCoreTwin},
        {"dc:rights and copyright", channel("<copyright>Jana</copyright><dc:rights>Jana</dc:rights>"),
            Rule::kDublinCoreTwin},
        {"dc:creator alone", item("<dc:creator>Jana</dc:creator>"), Rule::kCount},
        // The forms the RFCs allow.
        {"date with a comment", channel("<pubDate>Sat, 07 Sep 2002 00:00:01 GMT (Greenwich)</pubDate>"), Rule::kCount},
        {"mailto contacts",
            Feed("<managingEditor>mailto:jana@example.org</managingEditor>"
                 "<webMaster>mailto:web@example.org (Web)</webMaster>",
                {Item("<author>mailto:jana@example.org</author>")}),
            Rule::kCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        const CValidationReport report = Check(c.m_feed);
        // Holds for every row, the wrong ones included: these faults lie in the values and
        // elements, and none of them keeps the file from being read as a feed.
        EXPECT_TRUE(report.m_readable);
        // Empty for a right feed and holding the rule once for a wrong one. A rule reported twice
        // for the one fault fails as well, which the test with one row per rule would not notice.
        std::multiset<Rule> expected;
        if (c.m_rule != Rule::kCount)
            expected.insert(c.m_rule);
        // Collects the rules' names for the failure message, since GoogleTest has no readable form
        // for the values of the enumeration and would leave a maintainer with bare numbers or
        // bytes.
        std::string found;
        for (const CFeedProblem& problem : report.m_problems)
            found += std::string(CValidationRules::Id(problem.m_rule)) + " ";
        EXPECT_EQ(Rules(report), expected) << found;
    }
}

TEST_F(FeedValidatorTest, ProblemsStandWhereTheirElementBegins)
{
    // Written by hand and not with Feed, because the expected lines and columns depend on every
    // character, the two blanks of indentation included. A change to this text moves the numbers
    // below.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\n"
        "<channel><title>Grüße</title><link>https://example.org/</link>\n"
        "  <description>D</description><atom:link href=\"https://example.org/f.xml\" rel=\"self\"/>\n"
        "  <item><title>Ä</title><pubDate>gestern</pubDate><guid\n"
        "      isPermaLink=\"true\">g</guid></item>\n"
        "</channel></rss>\n";
    const CValidationReport report = Check(text);
    // An ASSERT, as the lines after it read the first and second problem and must not run on a
    // shorter list. It doesn't settle the order; the expectation on the first problem's rule does
    // that, with the date before the GUID as in the text.
    ASSERT_EQ(Rules(report), (std::multiset<Rule> {Rule::kDateInvalid, Rule::kGuidNotUrl}));
    // Columns count characters (the umlaut is one); a start tag over two lines begins on the first.
    const CFeedProblem& date = report.m_problems[0];
    EXPECT_EQ(date.m_rule, Rule::kDateInvalid);
    EXPECT_EQ(date.m_line, 5);
    // Before the tag stand 2 blanks, 6 characters of <item>, 7 of <title>, the umlaut and 8 of
    // </title>, which makes 24, so the tag begins at 25. Counted in bytes it would be 26, since
    // the umlaut takes two in UTF-8.
    EXPECT_EQ(date.m_column, 25);
    // The path counts items from 1 as XPath does, while m_article below counts from 0. The same
    // item is thus item[1] and article 0, and code that goes from one to the other has to shift by
    // one.
    EXPECT_EQ(date.m_path, "rss/channel/item[1]/pubDate");
    EXPECT_EQ(date.m_field, FeedField::kPubDate);
    EXPECT_EQ(date.m_article, 0);
    // The text as it stands in the feed, so that the message can quote it.
    EXPECT_EQ(date.m_detail, "gestern");
    EXPECT_EQ(date.m_fix, FixKind::kNone);  // no moment to be had from it
    const CFeedProblem& guid = report.m_problems[1];
    EXPECT_EQ(guid.m_line, 5);
    // Counted on from 25: 9 characters of <pubDate>, 7 of the text and 10 of </pubDate> lead to
    // 51. The attribute is on the next line, but the place is that of the opening bracket.
    EXPECT_EQ(guid.m_column, 51);
    // The GUID "g" claims to be a permalink and is no address, so the change on offer takes back
    // the claim and leaves the GUID's text alone.
    EXPECT_EQ(guid.m_fix, FixKind::kGuidNotPermaLink);
    EXPECT_EQ(guid.m_value, "g");
}

TEST_F(FeedValidatorTest, FilesThatAreNoFeedsAreNotReadable)
{
    // Called directly, because Check would create the file. The options are left at their
    // defaults, which is enough here as no date is ever looked at.
    const CValidationReport missing = CFeedValidator::CheckFile(m_folder.Path() + "nirgends.xml");
    EXPECT_FALSE(missing.m_readable);
    ASSERT_EQ(missing.m_problems.size(), 1u);
    EXPECT_EQ(missing.m_problems[0].m_rule, Rule::kFileUnreadable);
    // There is no place in a file that can't be opened, so 0 stands for no line; places in a text
    // are counted from 1.
    EXPECT_EQ(missing.m_problems[0].m_line, 0);

    // The path exists but is a folder, which has to end in the same rule as a missing file and not
    // in an empty text.
    const CValidationReport folder = CFeedValidator::CheckFile(m_folder.Path());
    EXPECT_FALSE(folder.m_readable);
    EXPECT_EQ(Rules(folder), std::multiset<Rule> {Rule::kFileUnreadable});

    // The content is the clean feed that passes under the name feed.xml, so it is the name that
    // makes the difference here. An archive file is refused as a feed even when it holds valid
    // RSS.
    const CValidationReport archive = CFeedValidator::CheckFile(m_folder.Write("7_Archive.ar", Feed()));
    EXPECT_FALSE(archive.m_readable);
    EXPECT_EQ(Rules(archive), std::multiset<Rule> {Rule::kFeedNotRss});

    // An existing file without content can be read, so it isn't kFileUnreadable; it lacks a root
    // element and is therefore no well-formed XML.
    const CValidationReport empty = Check("");
    EXPECT_FALSE(empty.m_readable);
    EXPECT_EQ(Rules(empty), std::multiset<Rule> {Rule::kXmlNotWellFormed});

    const CValidationReport rdf =
        Check("<?xml version=\"1.0\"?><rdf:RDF "
              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><channel/></rdf:RDF>");
    EXPECT_FALSE(rdf.m_readable);
    ASSERT_EQ(rdf.m_problems.size(), 1u);
    // The detail names the root as written, with its prefix and brackets, so that the user sees
    // what was found in place of rss.
    EXPECT_EQ(rdf.m_problems[0].m_detail, "<rdf:RDF>");
    // HasErrors has to be true for a file that couldn't be read as a feed as well, not just for
    // faults inside a feed.
    EXPECT_TRUE(rdf.HasErrors());
}

// A file the reader refuses for its nesting, a text too long or entities that expand too far can't
// be read as a feed here either.
TEST_F(FeedValidatorTest, FilesBeyondTheReadersLimitsAreNotReadable)
{
    // 300 elements inside one another, placed in the channel. They are well-formed and closed
    // again, so only the depth can be the reason for refusing them.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<x>";
    for (int i = 0; i < 300; ++i)
        deep += "</x>";
    // Short in the file and huge when expanded: 2000 references of 3 characters each are 6000
    // characters, but with an entity of 100000 characters they stand for 200 million.
    std::string references;
    for (int i = 0; i < 2000; ++i)
        references += "&e;";
    // Each text goes beyond one limit by a different way: depth, the length of a single text, and
    // entities in two forms. The last one brings its own declaration and DOCTYPE, so Feed's first
    // line is cut off; the position may be taken from a plain Feed() because that line is the same
    // whatever is added.
    const std::string cases[] = {
        Feed(deep),
        Feed("<copyright>" + std::string(10000001, 'c') + "</copyright>"),
        TempFolder::Read(std::string(TIDEWRIGHT_TEST_DATA) + "/feed/billion-laughs.xml"),
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY e '" + std::string(100000, 'e') + "'>]>"
            + Feed("<copyright>" + references + "</copyright>").substr(Feed().find('\n') + 1),
    };
    for (const std::string& text : cases) {
        const CValidationReport report = Check(text);
        EXPECT_FALSE(report.m_readable);
        // Exactly one problem, and that of the limit. The unknown <x> elements are not listed
        // beside it, so the check ends where reading ends.
        EXPECT_EQ(Rules(report), std::multiset<Rule> {Rule::kXmlLimitExceeded});
    }
}

TEST_F(FeedValidatorTest, BytesTheEncodingLacksAreFoundWhereTheyStand)
{
    // The texts stop in the middle of the feed. That they still give a single problem, and not one
    // about the missing end, shows that the bad bytes are met first and end the check.
    struct Case {
        std::string m_text;
        int m_line;
        // Counts characters like the other places. In the second row 19 characters of <rss ...>, 9
        // of <channel>, 7 of <title> and one umlaut come before the broken sequence, which gives
        // 37, although the umlaut fills two bytes.
        int m_column;
        // The encoding the bytes were read in, which the report gives as the detail. The second
        // row declares none and is taken as UTF-8. In the third, 0x80 is the euro sign of
        // windows-1252 and passes, while 0x81 has no character there, so column 38 is named and
        // not 36.
        std::string m_encoding;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>\n<title>K\xF6ln</title>", 3, 9,
            "UTF-8"},
        {"<rss version=\"2.0\"><channel><title>\xC3\xA4\xE2\x82</title>", 1, 37, "UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<rss version=\"2.0\"><channel><title>\x80 \x81</title>", 2,
            38, "windows-1252"},
    };
    for (const Case& c : cases) {
        const CValidationReport report = Check(c.m_text);
        EXPECT_FALSE(report.m_readable);
        // Stops the test before the first problem is read from an empty list, and prints the text
        // because these rows have no name.
        ASSERT_EQ(report.m_problems.size(), 1u) << c.m_text;
        const CFeedProblem& problem = report.m_problems[0];
        EXPECT_EQ(problem.m_rule, Rule::kEncodingInvalidBytes);
        EXPECT_EQ(problem.m_line, c.m_line);
        EXPECT_EQ(problem.m_column, c.m_column);
        EXPECT_EQ(problem.m_detail, c.m_encoding);
    }
    // A real XML error before the bad bytes is the one reported.
    const CValidationReport broken = Check("<rss version=\"2.0\"><channel><</channel>\n\n<title>\xF6</title>");
    EXPECT_EQ(Rules(broken), std::multiset<Rule> {Rule::kXmlNotWellFormed});
}

TEST_F(FeedValidatorTest, PodcastRulesCountOnlyForPodcasts)
{
    // A PDF with length 0 is no podcast's episode; the same with an audio file later in the feed is.
    const std::string pdf =
        Item("<enclosure url=\"https://example.org/a.pdf\" length=\"0\" type=\"application/pdf\"/>");
    // The clean result is what gives the next two checks their meaning: the very same item is
    // reported as soon as another item makes the feed a podcast.
    EXPECT_TRUE(Check(Feed("", {pdf})).m_problems.empty());
    // Has its own title and GUID, since it stands in one feed with an item built on kCleanItem.
    // Its length of 5 is valid, so a length of 0 can only be that of the PDF.
    const std::string audio = "<title>Zwei</title><guid isPermaLink=\"false\">zwei</guid>"
                              "<enclosure url=\"https://example.org/2.mp3\" length=\"5\" type=\"audio/mpeg\"/>";
    // The PDF comes first and the audio file after it. For the PDF's length to be reported, the
    // feed must be known as a podcast before the first item is judged, so the kind can't be found
    // out item by item along the way.
    const CValidationReport podcast = Check(Feed(kArtwork, {pdf, audio}, kPodcast));
    EXPECT_EQ(Rules(podcast), std::multiset<Rule> {Rule::kEnclosureLengthZero});
    const CValidationReport late = Check(Feed("", {pdf, audio}));
    // This feed has no podcast namespace and no artwork, only the audio enclosure. That suffices
    // for both rules, whereas in the feed before, kArtwork kept the first one away.
    EXPECT_EQ(Rules(late), (std::multiset<Rule> {Rule::kPodcastImageMissing, Rule::kEnclosureLengthZero}));
}

TEST_F(FeedValidatorTest, ExtensionsAndDuplicatesAreCheckedOnlyOnce)
{
    // Together with the title Feed writes there are three, so two are too many and two problems
    // are due. The podcast elements and the dc:creator are correct and must add nothing, not even
    // the category inside a category.
    const std::string text = Feed(kArtwork
            + "<itunes:category text=\"Society &amp; Culture\">"
              "<itunes:category text=\"Documentary\"/></itunes:category>"
              "<itunes:explicit>false</itunes:explicit><dc:creator>x</dc:creator>"
              "<title>Zweiter Titel</title><title>Dritter</title>",
        {Item("<itunes:duration>1:02:03</itunes:duration><itunes:explicit>false</itunes:explicit>"
              "<itunes:image href=\"https://example.org/1.png\"/>")},
        kPodcast + " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"");
    const CValidationReport report = Check(text);
    // An ASSERT, because the loop below would pass without testing anything if the list were
    // empty.
    ASSERT_EQ(Rules(report), (std::multiset<Rule> {Rule::kElementDuplicate, Rule::kElementDuplicate}));
    for (const CFeedProblem& problem : report.m_problems) {
        EXPECT_EQ(problem.m_field, FeedField::kTitle);
        // Offered for both surplus titles, so the user can remove them one after the other.
        EXPECT_EQ(problem.m_fix, FixKind::kDropDuplicate);
    }

    // An article's full text is HTML as its description is.
    const CValidationReport encoded = Check(Feed("",
        {Item("<content:encoded><![CDATA[<p onclick=\"x()\">Hallo</p>]]>"
              "</content:encoded>")},
        " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\""));
    // The onclick is reported although content:encoded is no element of RSS itself and its markup
    // stands in CDATA and not in escaped form.
    ASSERT_EQ(Rules(encoded), std::multiset<Rule> {Rule::kHtmlEventHandler});
    EXPECT_EQ(encoded.m_problems[0].m_path, "rss/channel/item[1]/content:encoded");
    // This element has no FeedField of its own. The path and the article number are then what
    // leads to the place, so both have to be right even without a field.
    EXPECT_EQ(encoded.m_problems[0].m_field, FeedField::kNone);
    EXPECT_EQ(encoded.m_problems[0].m_article, 0);
}

// What the reader takes and the writer writes back keeps a valid feed valid: an enclosure of
// length 0 keeps its length.
TEST_F(FeedValidatorTest, SavingLeavesAValidFeedValid)
{
    const std::string text = Feed("",
        {Item("<enclosure url=\"https://example.org/a.pdf\" length=\"0\" "
              "type=\"application/pdf\"/>")});
    // Without a clean start a clean end would prove nothing, so the test stops here if the text
    // itself has a problem.
    ASSERT_TRUE(Check(text).m_problems.empty());
    CAppContext context;
    // Keeps whatever the program stores for the user inside the test's folder and away from the
    // real one.
    context.m_userDataFolder = m_folder.Path();
    CFeedDocument feed(context, "", false);
    // The reader takes the path from the document, so the path has to be set before ReadFeed.
    // Write returns the path of the file it made.
    feed.SetFilePath(m_folder.Write("feed.xml", text));
    ASSERT_TRUE(CRssReader::ReadFeed(feed).Accepted());
    // Moves the document to another name so that the writer's output is checked and the file
    // written above can't be mistaken for it.
    feed.SetFilePath(m_folder.Path() + "saved.xml");
    // Has to succeed before the check: if nothing was saved, the report would be about an absent
    // file and not about the writer.
    ASSERT_EQ(CRssWriter::WriteFeed(feed), 1);
    CValidationOptions options;
    options.m_now = kNow;
    // Uses the path the document has now. Check can't be used, as it would write a text of its own
    // in place of the saved file.
    const CValidationReport saved = CFeedValidator::CheckFile(feed.FilePath(), options);
    EXPECT_TRUE(saved.m_problems.empty()) << CValidationRules::Id(saved.m_problems.front().m_rule);
}

// Elements RSS doesn't define or has elsewhere stay where they are when the feed is saved: the
// saved file shows the same problems at the same places.
TEST_F(FeedValidatorTest, SavingKeepsWhatTheValidatorReports)
{
    // Brings a stray element to each level: beside the channel, in it, in its image and in an
    // item. The image's title and link equal the channel's, so the caption is the image's only
    // fault.
    const std::string text =
        Feed("<hours>18</hours><hour>5</hour><image><url>https://example.org/a.png</url>"
             "<title>Lindenau</title><link>https://example.org/</link><caption>c</caption></image>",
            {Item("<categories><category>a</category><category>b</category></categories><ttl>5</ttl>")}, "",
            "<item><title>beside</title></item>");
    CValidationOptions options;
    options.m_now = kNow;
    // Compares rule, path and detail and leaves out line and column, as the writer may lay the
    // file out in its own way. The options are taken by reference, so both calls use the same
    // moment.
    auto found = [&](const std::string& path) {
        std::multiset<std::tuple<Rule, std::string, std::string>> problems;
        for (const CFeedProblem& problem : CFeedValidator::CheckFile(path, options).m_problems)
            problems.emplace(problem.m_rule, problem.m_path, problem.m_detail);
        return problems;
    };
    const std::string path = m_folder.Write("feed.xml", text);
    const auto before = found(path);
    // The six are hours, hour, the image's caption, categories, the item's ttl and the item beside
    // the channel. The two category elements inside categories are not counted separately. The
    // number also guards against a comparison of two empty lists.
    EXPECT_EQ(before.size(), 6u);
    CAppContext context;
    context.m_userDataFolder = m_folder.Path();
    CFeedDocument feed(context, "", false);
    feed.SetFilePath(path);
    ASSERT_TRUE(CRssReader::ReadFeed(feed).Accepted());
    feed.SetFilePath(m_folder.Path() + "saved.xml");
    ASSERT_EQ(CRssWriter::WriteFeed(feed), 1);
    // Compared as multisets, so an element the writer drops, moves, doubles or changes makes a
    // difference, while the order of the report doesn't.
    EXPECT_EQ(found(feed.FilePath()), before);
}

// A feed with four common faults: a bad date, an item without title, a duplicate GUID, a script.
TEST_F(FeedValidatorTest, FourProblemsEachWithHintAndFixOrPlace)
{
    // The second item's date has a day of one digit and no seconds. It is valid all the same and
    // must not be reported, so the bad date in the result is the channel's alone.
    const std::string text = Feed("<pubDate>2024-12-31T18:00:00+01:00</pubDate>",
        {"<title>Eins</title><guid isPermaLink=\"false\">a</guid>"
         "<description>&lt;p&gt;Hallo&lt;/p&gt;&lt;script src=\"https://evil.example/x.js\"&gt;&lt;/script&gt;"
         "</description>",
            "<description>Ohne Titel</description><guid isPermaLink=\"false\">b</guid>"
            "<pubDate>Sat, 1 Feb 2025 10:00 +0100</pubDate>",
            "<title>Drei</title><guid isPermaLink=\"false\">a</guid>"});
    const std::string path = m_folder.Write("feed.xml", text);
    CValidationOptions options;
    options.m_now = kNow;
    const CValidationReport report = CFeedValidator::CheckFile(path, options);
    // The four rules occur once each. The map further down depends on this, as it keeps a single
    // problem for a rule.
    ASSERT_EQ(Rules(report),
        (std::multiset<Rule> {Rule::kDateInvalid, Rule::kHtmlScript, Rule::kItemTitleMissing, Rule::kGuidDuplicate}));
    EXPECT_TRUE(report.HasErrors());

    CAppContext context;
    context.m_userDataFolder = m_folder.Path();
    CFeedDocument feed(context, "", false);
    feed.SetFilePath(path);
    ASSERT_TRUE(CRssReader::ReadFeed(feed).Accepted());
    // Points into the report and doesn't copy, so the report must live on unchanged while the map
    // is used. It stays const for that.
    std::map<Rule, const CFeedProblem*> byRule;
    for (const CFeedProblem& problem : report.m_problems) {
        byRule[problem.m_rule] = &problem;
        EXPECT_FALSE(CValidationRules::Hint(problem, context).empty());
        // Message and hint must differ: one says what is wrong, the other what to do about it, and
        // the same text twice would leave the user without help.
        EXPECT_NE(CValidationRules::Message(problem, context), CValidationRules::Hint(problem, context));
    }
    // operator[] would create a null pointer for a rule that isn't there, but the ASSERT on the
    // four rules has already stopped the test in that case.
    EXPECT_EQ(byRule[Rule::kHtmlScript]->m_article, 0);
    EXPECT_EQ(byRule[Rule::kHtmlScript]->m_field, FeedField::kDescription);
    EXPECT_EQ(byRule[Rule::kItemTitleMissing]->m_article, 1);
    EXPECT_EQ(byRule[Rule::kItemTitleMissing]->m_field, FeedField::kTitle);
    // The first and third items share the GUID "a". The later one is reported, as article 2
    // counted from 0, so changing it leaves the earlier article's identity as it is.
    EXPECT_EQ(byRule[Rule::kGuidDuplicate]->m_article, 2);
    EXPECT_EQ(byRule[Rule::kGuidDuplicate]->m_field, FeedField::kGuid);
    EXPECT_EQ(byRule[Rule::kGuidDuplicate]->m_detail, "a");

    // The open feed without changes shows the file's problems; the date is mended in one step.
    const CValidationReport shown = CFeedValidator::CheckFeed(feed, options);
    // No change has been made to the document yet, so it has to give the same list as the file,
    // rule for rule and as often.
    EXPECT_EQ(Rules(shown), Rules(report));
    const CFeedProblem& date = *byRule[Rule::kDateInvalid];
    // -1 stands for the channel, since 0 is already the first article.
    EXPECT_EQ(date.m_article, -1);
    EXPECT_EQ(date.m_field, FeedField::kPubDate);
    // The value the problem carries ready for use: 2024-12-31T18:00:00+01:00 keeps its time of day
    // and its zone, and the weekday is worked out, 31 December 2024 being a Tuesday.
    EXPECT_EQ(date.m_fixed, "Tue, 31 Dec 2024 18:00:00 +0100");
    const FixOutcome outcome = Fix(feed, date, {false, ""});
    EXPECT_TRUE(outcome.m_applied);
    // True because the feed was unmarked until now. A second change to the same feed would be
    // applied too, but give false here.
    EXPECT_TRUE(outcome.m_relabel);
    // The field holds exactly the text announced in m_fixed, so what the user was shown is what
    // was put in.
    EXPECT_EQ(feed.m_channel.m_pubDate, "Tue, 31 Dec 2024 18:00:00 +0100");
    // The file still has the bad date. That the date is gone from the list shows that a changed
    // feed is judged by the document, while the other three problems remain.
    EXPECT_EQ(Rules(CFeedValidator::CheckFeed(feed, options)),
        (std::multiset<Rule> {Rule::kHtmlScript, Rule::kItemTitleMissing, Rule::kGuidDuplicate}));
}

// What the document keeps without modelling it (extensions, cloud, textInput, a second category
// or enclosure) is checked in memory as in the file: the list follows a changed feed without
// losing or doubling a problem, and a fix of a kept element shows at once.
// The podcast elements beside their values: each in its place and once, the flags, lengths in
// characters, the owner's address, the lock, the transcript's and chapters' types, the funding.
TEST_F(FeedValidatorTest, PodcastElementsRightAndWrong)
{
    // Puts the artwork first, as the channel of a podcast shall have it, and declares both podcast
    // namespaces, so a row needs to write only the elements it tests.
    auto channel = [](const std::string& extra) { return Feed(kArtwork + extra, {kCleanItem}, kPodcasts); };
    // The same for an item. Rows that hold the same element once through channel and once through
    // episode show whether its place is right.
    auto episode = [](const std::string& extra) { return Feed(kArtwork, {Item(extra)}, kPodcasts); };
    // Needed for characters of more than one byte, which the string constructor taking a count and
    // a char can't repeat. 255 times "ä" gives 510 bytes, and that is what makes the difference
    // between counting bytes and counting characters visible.
    auto repeated = [](const std::string& text, size_t times) {
        std::string all;
        for (size_t i = 0; i < times; ++i)
            all += text;
        return all;
    };
    // Left open after the name: a row adds the address or leaves it out, and has to close the
    // element itself.
    const std::string owner = "<itunes:owner><itunes:name>Jana</itunes:name>";
    // Ends inside the type attribute, right behind the opening quote. A row goes on with the type
    // and then "/>, so a row with several transcripts repeats the whole element.
    const std::string transcript = "<podcast:transcript url=\"https://example.org/1.t\" type=\"";
    // A second prefix for the same namespace. An element is known by its namespace and not by its
    // prefix, so it:author counts as the second itunes:author.
    const std::string it = " xmlns:it=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"";
    // Limits are tested on both sides: 255 and 256 characters for a subtitle, 4000 and 4001 for a
    // summary, 128 and 129 for the funding text. Some rows show how rules meet: an owner inside an
    // item is reported for its place but not for its lacking address, two wrong values of one
    // element count twice beside the duplicate, and a lock of "Yes" is both an invalid value and
    // without owner.
    const struct {
        std::string m_name;
        std::string m_feed;
        // A multiset, because some rows expect several rules and one of them the same rule twice.
        // Empty braces mean a feed without any problem.
        std::multiset<Rule> m_rules;
    } cases[] = {
        {"block Yes", channel("<itunes:block>Yes</itunes:block>"), {}},
        {"block Yes with blanks", episode("<itunes:block> Yes </itunes:block>"), {}},
        {"block no", channel("<itunes:block>no</itunes:block>"), {Rule::kPodcastFlagNoEffect}},
        {"block in an item, YES", episode("<itunes:block>YES</itunes:block>"), {Rule::kPodcastFlagNoEffect}},
        {"complete empty", channel("<itunes:complete/>"), {Rule::kPodcastFlagNoEffect}},
        {"complete true", channel("<itunes:complete>true</itunes:complete>"), {Rule::kPodcastFlagNoEffect}},
        // 255 letters of two bytes each are 255 characters.
        {"subtitle of 255 characters", channel("<itunes:subtitle>" + repeated("ä", 255) + "</itunes:subtitle>"), {}},
        {"subtitle of 256 characters", channel("<itunes:subtitle>" + repeated("ä", 256) + "</itunes:subtitle>"),
            {Rule::kPodcastTextTooLong}},
        {"summary of 4000 characters", channel("<itunes:summary>" + repeated("€", 4000) + "</itunes:summary>"), {}},
        {"summary of 4001 characters in an item",
            episode("<itunes:summary>" + std::string(4001, 's') + "</itunes:summary>"), {Rule::kPodcastTextTooLong}},
        {"keywords too long", channel("<itunes:keywords>" + std::string(256, 'k') + "</itunes:keywords>"),
            {Rule::kPodcastKeywordsIgnored, Rule::kPodcastTextTooLong}},
        {"owner's address", channel(owner + "<itunes:email> jana@example.org </itunes:email></itunes:owner>"), {}},
        {"owner's address as mailto",
            channel(owner + "<itunes:email>mailto:jana@example.org</itunes:email></itunes:owner>"),
            {Rule::kPodcastEmailInvalid}},
        {"owner's address with a name",
            channel(owner + "<itunes:email>jana@example.org (Jana)</itunes:email></itunes:owner>"),
            {Rule::kPodcastEmailInvalid}},
        {"owner's empty address", channel(owner + "<itunes:email/></itunes:owner>"), {Rule::kPodcastOwnerEmailMissing}},
        {"owner's second address",
            channel(owner
                + "<itunes:email>jana@example.org</itunes:email>"
                  "<itunes:email>nein</itunes:email></itunes:owner>"),
            {}},
        {"owner in an item", episode(owner + "</itunes:owner>"), {Rule::kPodcastChannelOnly}},
        {"second image in an item",
            episode(
                "<itunes:image href=\"https://example.org/a.jpg\"/><itunes:image href=\"https://example.org/b.jpg\"/>"),
            {Rule::kPodcastElementDuplicate}},
        {"second author under another prefix",
            channel("<itunes:author>Jana</itunes:author><it:author" + it + ">Tom</it:author>"),
            {Rule::kPodcastElementDuplicate}},
        {"second explicit, both wrong",
            channel("<itunes:explicit>nie</itunes:explicit><itunes:explicit>nie</itunes:explicit>"),
            {Rule::kPodcastExplicitInvalid, Rule::kPodcastExplicitInvalid, Rule::kPodcastElementDuplicate}},
        {"author in channel and item",
            Feed(kArtwork + "<itunes:author>Jana</itunes:author>", {Item("<itunes:author>Tom</itunes:author>")},
                kPodcasts),
            {}},
        {"the same in two items",
            Feed(kArtwork,
                {Item("<itunes:episode>1</itunes:episode>"),
                    "<title>Zwei</title><guid isPermaLink=\"false\">zwei</guid>"
                    "<itunes:episode>2</itunes:episode>"},
                kPodcasts),
            {}},
        {"repeating elements",
            Feed(kArtwork
                    + "<itunes:category text=\"Arts\"/><itunes:category text=\"Comedy\"/>"
                      "<podcast:funding url=\"https://example.org/a\">A</podcast:funding>"
                      "<podcast:funding url=\"https://example.org/b\">B</podcast:funding>"
                      "<podcast:person>Jana</podcast:person><podcast:person>Tom</podcast:person>",
                {Item(transcript + "text/vtt\"/>" + transcript + "application/srt\"/>")}, kPodcasts),
            {}},
        {"episode number in channel", channel("<itunes:episode>3</itunes:episode>"), {Rule::kPodcastItemOnly}},
        {"chapters in channel",
            channel("<podcast:chapters url=\"https://example.org/c.json\" type=\"application/json+chapters\"/>"),
            {Rule::kPodcastItemOnly}},
        {"new-feed-url in an item", episode("<itunes:new-feed-url>https://example.org/n</itunes:new-feed-url>"),
            {Rule::kPodcastChannelOnly}},
        {"lock in an item", episode("<podcast:locked>no</podcast:locked>"), {Rule::kPodcastChannelOnly}},
        {"locked no without owner", channel("<podcast:locked>no</podcast:locked>"), {}},
        {"locked yes with owner", channel("<podcast:locked owner=\"jana@example.org\">yes</podcast:locked>"), {}},
        {"locked Yes without owner", channel("<podcast:locked>Yes</podcast:locked>"),
            {Rule::kPodcastLockedInvalid, Rule::kPodcastLockedOwnerMissing}},
        {"locked owner no address", channel("<podcast:locked owner=\"Jana\">yes</podcast:locked>"),
            {Rule::kPodcastEmailInvalid}},
        {"each transcript type",
            episode(transcript + "text/plain\"/>" + transcript + "text/html\"/>" + transcript + "text/vtt\"/>"
                + transcript + "application/json\"/>" + transcript + "application/x-subrip\"/>"),
            {}},
        {"transcript type in capitals", episode(transcript + "Text/VTT\"/>"), {Rule::kPodcastTranscriptTypeInvalid}},
        {"transcript without type", episode("<podcast:transcript url=\"https://example.org/1.vtt\"/>"),
            {Rule::kPodcastTranscriptTypeInvalid}},
        {"chapters",
            episode("<podcast:chapters url=\"https://example.org/c.json\" type=\"application/json+chapters\"/>"), {}},
        {"chapters as JSON",
            episode("<podcast:chapters url=\"https://example.org/c.json\" type=\"application/json\"/>"),
            {Rule::kPodcastChaptersTypeInvalid}},
        {"funding of 128 characters",
            channel("<podcast:funding url=\"http://example.org/s\">" + repeated("ü", 128) + "</podcast:funding>"), {}},
        {"funding of 129 characters",
            channel("<podcast:funding url=\"https://example.org/s\">" + repeated("ü", 129) + "</podcast:funding>"),
            {Rule::kPodcastTextTooLong}},
        {"funding without url", channel("<podcast:funding>Unterstützen</podcast:funding>"),
            {Rule::kPodcastFundingUrlInvalid}},
        {"funding by ftp", channel("<podcast:funding url=\"ftp://example.org/s\"/>"),
            {Rule::kPodcastFundingUrlInvalid}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Compares the full list, so a row also fails when a rule is reported more often than
        // expected.
        EXPECT_EQ(Rules(Check(c.m_feed)), c.m_rules);
    }
}

// Each feed is checked three ways: as a file, as the document read from it, and as a changed
// document with the file's report at hand. The three must agree on all that the problem list works
// with, so elements the document merely keeps must neither get lost nor be reported twice.
TEST_F(FeedValidatorTest, KeptElementsAreCheckedInTheDocumentAsInTheFile)
{
    std::string withoutSelfLink = Feed();
    // Takes out everything from the self link up to the first item, as no content was added to the
    // channel in between.
    withoutSelfLink.erase(
        withoutSelfLink.find("<atom:link"), withoutSelfLink.find("<item>") - withoutSelfLink.find("<atom:link"));
    const std::string audio = "<enclosure url=\"https://example.org/1.mp3\" length=\"1000\" type=\"audio/mpeg\"/>";
    const struct {
        const char* m_name;
        std::string m_feed;
        // Has a default so that rows without an address can leave it out. The first two rows need
        // it: one for a feed that lacks its self link, one for a feed whose link leads elsewhere.
        std::string m_selfUrl = {};
    } cases[] = {
        {"self link missing", withoutSelfLink, "https://example.org/feed.xml"},
        {"self link elsewhere", Feed(), "https://example.org/anders.xml"},
        {"atom link without href", Feed("<atom:link rel=\"alternate\"/>")},
        {"cloud", Feed("<cloud domain=\"rpc.example.org\" port=\"0\" path=\"/RPC2\" protocol=\"soap\"/>")},
        {"text input",
            Feed("<textInput><title>Suche</title><description>Suchen</description><name> </name>"
                 "<link>/suche</link></textInput>")},
        {"second category", Feed("", {Item("<category>a</category><category domain=\"https://example.org/t\"/>")})},
        {"second enclosure",
            Feed("",
                {Item("<enclosure url=\"https://example.org/a.pdf\" length=\"12\" type=\"application/pdf\"/>"
                      "<enclosure url=\"https://example.org/b.pdf\" length=\"12\" type=\"application/pdf\"/>")})},
        {"full text",
            Feed("", {Item("<content:encoded>&lt;iframe src=\"https://example.org/\"&gt;</content:encoded>")},
                " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"")},
        {"podcast by its enclosure", Feed("", {Item(audio)})},
        {"artwork", Feed("<itunes:image href=\"http://example.org/c.jpg\"/><itunes:image/>", {kCleanItem}, kPodcast)},
        {"categories",
            Feed(kArtwork
                    + "<itunes:category text=\"Technology\"><itunes:category text=\"Gadgets\"/></itunes:category>"
                      "<itunes:category text=\"Kochen\"/>",
                {kCleanItem}, kPodcast)},
        {"elements RSS doesn't define or has elsewhere",
            Feed("<hours>18</hours><hour>5</hour><pubdate>x</pubdate><hours>19</hours><local xmlns=\"urn:x\"/>"
                 "<image><url>https://example.org/a.png</url><title>Lindenau</title><link>https://example.org/</link>"
                 "<caption>c</caption></image>"
                 "<textInput><title>t</title><description>d</description><name>q</name>"
                 "<link>https://example.org/s</link><size>5</size></textInput>",
                {Item("<categories><category>a</category></categories><ttl>5</ttl><categories/>"), kCleanItem}, "",
                "<extra/>")},
        {"modules",
            Feed("<language>de</language><dc:language>xx</dc:language><sy:updatePeriod>often</sy:updatePeriod>"
                 "<admin:generatorAgent/><geo:Point><geo:lat>95</geo:lat><geo:foo/></geo:Point>",
                {Item("<dc:date>gestern</dc:date><pubDate>Sat, 01 Mar 2025 00:00:00 GMT</pubDate><dc:bar/>"
                      "<wfw:commentRss>c</wfw:commentRss><trackback:about rdf:resource=\"/tb\"/>")},
                kModules)},
        {"podcast values",
            Feed(kArtwork + "<itunes:explicit>maybe</itunes:explicit>",
                {Item(
                    "<itunes:duration>1:2:3</itunes:duration><itunes:explicit></itunes:explicit>"
                    "<i:image xmlns:i=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" href=\"ftp://example.org/a\"/>")},
                kPodcast)},
        {"podcast places, doubles and values",
            Feed(kArtwork
                    + "<itunes:block>yes</itunes:block><itunes:duration>5</itunes:duration><p:locked>Yes</p:locked>"
                      "<itunes:owner><itunes:email>Jana</itunes:email></itunes:owner><itunes:keywords>k</"
                      "itunes:keywords>"
                      "<p:funding url=\"ftp://example.org/s\">"
                    + std::string(130, 'f')
                    + "</p:funding>"
                      "<itunes:author>A</itunes:author><it:author "
                      "xmlns:it=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                      "B</it:author><itunes:author>C</itunes:author><itunes:owner/>",
                {Item("<itunes:type>serial</itunes:type><p:transcript url=\"https://example.org/t.vtt\" "
                      "type=\"Text/VTT\"/>"
                      "<p:chapters url=\"https://example.org/c.json\" type=\"application/json\"/>"
                      "<itunes:subtitle>"
                     + std::string(256, 's')
                     + "</itunes:subtitle><itunes:block>nein</itunes:block>"
                       "<itunes:image href=\"https://example.org/a.jpg\"/><itunes:image "
                       "href=\"https://example.org/b.jpg\"/>"),
                    kCleanItem
                        + "<itunes:image href=\"https://example.org/c.jpg\"/><itunes:explicit>Clean</itunes:explicit>"},
                kPodcast + " xmlns:p=\"https://podcastindex.org/namespace/1.0\"")},
        {"podcast fields",
            Feed(kArtwork
                    + "<itunes:type>weekly</itunes:type><p:guid>nope</p:guid><itunes:explicit>yes</itunes:explicit>",
                {Item("<itunes:episode>2a</itunes:episode><itunes:season></itunes:season>"
                      "<it:episodeType xmlns:it=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">extra</it:episodeType>"
                      "<itunes:episode>3</itunes:episode><itunes:explicit>true</itunes:explicit>")},
                kPodcast + " xmlns:p=\"https://podcastindex.org/namespace/1.0\"")},
    };
    using Finding = std::tuple<Rule, std::string, long, FeedField, FixKind, std::string, KeptList, size_t,
        std::optional<CPodcastFields::Field>>;
    // Brings a report into a form that can be compared. Line and column are left out, since a
    // problem found in the document has no line. The kept list, the occurrence and the podcast
    // field stay in, because they tell which of several equal elements is meant.
    auto findings = [](const CValidationReport& report) {
        std::multiset<Finding> found;
        for (const CFeedProblem& problem : report.m_problems) {
            // Tested for all three reports. In the third this shows that the problems were found
            // in the document itself and not copied over from the file's report.
            EXPECT_FALSE(problem.m_fromFile) << CValidationRules::Id(problem.m_rule);
            found.emplace(problem.m_rule, problem.m_path, problem.m_article, problem.m_field, problem.m_fix,
                problem.m_fix == FixKind::kAddSelfLink ? problem.m_fixed : problem.m_value, problem.m_kept,
                problem.m_occurrence, problem.m_podcastField);
        }
        return found;
    };
    CAppContext context;
    // One context serves all rows, while the document is made anew for each, so nothing kept from
    // one feed can get into the next.
    context.m_userDataFolder = m_folder.Path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        CValidationOptions options;
        options.m_now = kNow;
        options.m_selfUrl = c.m_selfUrl;
        const std::string path = m_folder.Write("feed.xml", c.m_feed);
        const CValidationReport file = CFeedValidator::CheckFile(path, options);
        // Without it a row that no longer shows a problem would compare empty lists and pass. As
        // an ASSERT it ends the whole test and not just the row.
        ASSERT_FALSE(file.m_problems.empty());
        for (const CFeedProblem& problem : file.m_problems)
            EXPECT_FALSE(CValidationRules::Info(problem.m_rule).m_fileOnly) << CValidationRules::Id(problem.m_rule);

        CFeedDocument feed(context, "", false);
        feed.SetFilePath(path);
        ASSERT_TRUE(CRssReader::ReadFeed(feed).Accepted());
        // CheckDocument gets the same options, moment and address included; a different address
        // would change the self link problems in one list and not in the other.
        EXPECT_EQ(findings(CFeedValidator::CheckDocument(feed, options)), findings(file));
        // Marks the feed as changed without changing anything, so that CheckFeed has to go by the
        // document while its content still equals the file.
        feed.m_changed = 1;
        // The file's report is handed in complete, though all its problems have been found in the
        // document as well. Equality means that none of them is added a second time.
        EXPECT_EQ(findings(CFeedValidator::CheckFeed(feed, file, options)), findings(file));
    }
}

// With unsaved changes the document is checked, and what only the file shows is added from it.
TEST_F(FeedValidatorTest, ChangedFeedIsCheckedInMemoryWithTheFilesOwnProblems)
{
    // Holds one problem of each sort: the second ttl, which the document has no place for, and a
    // GUID that counts as a permalink for lack of an attribute and is no address.
    const std::string path =
        m_folder.Write("feed.xml", Feed("<ttl>60</ttl><ttl>30</ttl>", {"<title>Eins</title><guid>eins</guid>"}));
    CAppContext context;
    context.m_userDataFolder = m_folder.Path();
    CFeedDocument feed(context, "", false);
    feed.SetFilePath(path);
    ASSERT_TRUE(CRssReader::ReadFeed(feed).Accepted());
    CValidationOptions options;
    options.m_now = kNow;
    // The feed has no changes yet, so this is the file's own list.
    EXPECT_EQ(Rules(CFeedValidator::CheckFeed(feed, options)),
        (std::multiset<Rule> {Rule::kElementDuplicate, Rule::kGuidNotUrl}));

    // Mends the GUID and spoils the date directly in the members, so one old problem has to go and
    // a new one has to appear.
    feed.m_articles.At(0).m_isPermaLink = 0;
    feed.m_articles.At(0).m_pubDate = "morgen";
    // Has to be set by hand, since writing to the members doesn't go through an editor. If it were
    // left out, the feed would count as unchanged and the file's problems would be shown again.
    feed.m_changed = 1;
    const CValidationReport report = CFeedValidator::CheckFeed(feed, options);
    EXPECT_EQ(Rules(report), (std::multiset<Rule> {Rule::kDateInvalid, Rule::kElementDuplicate}));
    for (const CFeedProblem& problem : report.m_problems) {
        // Says of each problem where it was found: the duplicate ttl comes from the file, the date
        // from the document.
        EXPECT_EQ(problem.m_fromFile, problem.m_rule == Rule::kElementDuplicate);
        // A line is given just for what was found in the file. The changed document no longer
        // matches the file's lines, so a number for the date would lead to a wrong place.
        EXPECT_EQ(problem.m_line > 0, problem.m_fromFile);
    }
    // A file report kept from before gives the same without reading the file again.
    const CValidationReport kept = CFeedValidator::CheckFile(path, options);
    // Proves that the handed-in report is used: if the file were read again, its absence would
    // show up as a problem and the duplicate ttl would be lost.
    std::filesystem::remove(path);
    EXPECT_EQ(Rules(CFeedValidator::CheckFeed(feed, kept, options)), Rules(report));

    // A feed never saved is its document.
    CFeedDocument fresh(context, "Neu", false);
    // No path was ever set, and still no unreadable file is reported, as there is none to compare
    // with. What a new feed lacks is listed at once: two required elements and the self link.
    EXPECT_EQ(Rules(CFeedValidator::CheckFeed(fresh, options)),
        (std::multiset<Rule> {Rule::kRequiredMissing, Rule::kRequiredMissing, Rule::kSelfLinkMissing}));
}

}  // namespace

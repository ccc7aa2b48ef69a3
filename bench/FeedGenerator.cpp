/*
 * Builds synthetic RSS feeds, plain news or podcasts rich in extension elements, as one string and
 * writes them to disk. Feed opens the channel, appends the items one after another and closes the
 * document; the item text comes from a fixed list of German words picked by a small pseudo-random
 * generator. That generator's state is shared by the methods, so adding, removing or moving a draw
 * changes the text that follows it. Dates, links, categories and identifiers depend on the item's
 * index instead. Text passed through AppendElement is escaped there, while markup appended
 * directly must already be valid XML.
 */
#include "FeedGenerator.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {

// The entries hold no markup characters, and the code relies on this: Words is pasted unescaped
// into HTML and into some elements. The umlauts put multi-byte UTF-8 into nearly all the text. A
// new entry means changing the array size too.
constexpr std::array<std::string_view, 32> kWords {"Stadtrat", "beschließt", "neue", "Radwege", "für", "die",
    "Innenstadt", "Bürger", "können", "ab", "Montag", "Vorschläge", "einreichen", "Gemeinde", "Haushalt", "Schule",
    "Sanierung", "größer", "als", "geplant", "Verkehr", "Brücke", "gesperrt", "Umleitung", "über", "Hauptstraße",
    "Wochenmarkt", "Öffnungszeiten", "ändern", "sich", "Sommer", "Fest"};

// Text and attribute content as it stands in the file.
void AppendEscaped(std::string& out, std::string_view text)
{
    // Going byte by byte is sound for UTF-8, since the bytes of a multi-byte character are all
    // 0x80 or above and never equal one of these four. Escaping applies once to whatever comes in,
    // so the HTML entity "&ndash;" becomes "&amp;ndash;" and is "&ndash;" again after parsing.
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// For elements without attributes: name goes unescaped into both tags, so an attribute in it would
// end up in the closing tag too. Elements with attributes are therefore put together by hand.
void AppendElement(std::string& out, std::string_view indent, std::string_view name, std::string_view text)
{
    out += indent;
    out += '<';
    out += name;
    out += '>';
    AppendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// One item an hour, going back from 1 March 2025, 08:00 UTC.
std::string DateText(size_t index)
{
    // Index 0 gives 08:00 on 1 March, index 8 midnight, and index 9 is 23:00 on 28 February. Dates
    // fall as the index grows, so the newest item comes first, and no two items share one.
    const std::time_t time = 1740816000 - static_cast<std::time_t>(index) * 3600;
    std::tm utc {};
    gmtime_r(&time, &utc);
    char text[64];
    // The fixed "+0000" is right because gmtime_r yields UTC. The day and month names follow the C
    // locale, which must stay the default for the English names RSS dates need. The result has 31
    // characters, well within the buffer.
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

}  // namespace

// A linear congruential generator: the sequence follows from the starting state alone. In such a
// generator the low bits repeat soonest, the lowest five at least every 32 steps. Words uses just
// five bits to pick one of 32 words, so without the shift its choices would run in a short cycle.
uint32_t CFeedGenerator::Next()
{
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
}

// Draws once per word and joins the words with single spaces; the same word may come up twice in a
// row. A count of 0 gives an empty string and leaves the generator untouched.
std::string CFeedGenerator::Words(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        if (i)
            text += ' ';
        text += kWords[Next() % kWords.size()];
    }
    return text;
}

// Returns HTML that is not yet escaped for XML. AppendItem passes it through AppendElement, while
// AppendPodcastItem places it in a CDATA section, so the same kind of content reaches a reader by
// both routes.
std::string CFeedGenerator::Description(size_t index)
{
    // About 600 bytes of HTML as an editor leaves it: paragraphs, a list, a link, named and
    // numeric entities, and line breaks.
    std::string html = "<p><strong>" + Words(4) + "</strong> &ndash; " + Words(6) + ".</p>\n";
    html += "<p>" + Words(7) + " &bdquo;" + Words(3) + "&ldquo; " + Words(6) + " &amp; " + Words(4) + ".</p>\n";
    html +=
        "<ul>\n<li>" + Words(5) + "</li>\n<li>" + Words(4) + " &#8364; 12,50</li>\n<li>" + Words(5) + "</li>\n</ul>\n";
    // The "&amp;" is the HTML form of the ampersand in the link. In a news item it is escaped a
    // second time and stands in the file as "&amp;amp;"; inside CDATA it stays as written. The
    // index makes each link differ.
    html += "<p>Mehr unter <a href=\"https://www.example.org/nachrichten/" + std::to_string(index)
        + "?quelle=rss&amp;format=voll\">" + Words(3) + "</a>.</p>";
    return html;
}

// Leaves rss and channel open: Feed appends the items and then the closing tags, so the result is
// no complete document on its own.
void CFeedGenerator::AppendChannelHead(std::string& out, Kind kind)
{
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<?xml-stylesheet type='text/xsl' href='feed.xsl' title='Ansicht' charset='UTF-8' media='screen'?>\n";
    if (kind == Kind::Podcast) {
        // The prefixes used in AppendPodcastChannel and AppendPodcastItem have to be declared
        // here, or a namespace-aware parser would report them as undeclared.
        out += "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" "
               "xmlns:podcast=\"https://podcastindex.org/namespace/1.0\" "
               "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:media=\"http://search.yahoo.com/mrss/\" "
               "xmlns:atom=\"http://www.w3.org/2005/Atom\">\n  <channel>\n";
    } else {
        out += "<rss version=\"2.0\">\n  <channel>\n";
    }
    const std::string_view in = "    ";
    AppendElement(out, in, "title", "Lindenauer Nachrichten");
    AppendElement(out, in, "link", "https://www.example.org/nachrichten/");
    AppendElement(out, in, "description", "Nachrichten aus Lindenau und Umgebung.\nJeden Tag aktuell.");
    // The date of item 0, the newest, so the channel is never older than its items.
    AppendElement(out, in, "pubDate", DateText(0));
    AppendElement(out, in, "lastBuildDate", DateText(0));
    AppendElement(out, in, "managingEditor", "redaktion@example.org (Jana Köhler)");
    AppendElement(out, in, "webMaster", "webmaster@example.org (Tobias Brandt)");
    AppendElement(out, in, "copyright", "© 2025 Lindenauer Nachrichten");
    out += "    <category domain=\"https://www.example.org/themen\">Lokales</category>\n";
    AppendElement(out, in, "rating", "(PICS-1.1 \"https://www.example.org/rating\" l r (n 0 s 0 v 0 l 0))");
    AppendElement(out, in, "generator", "Morvane Tidewright");
    AppendElement(out, in, "language", "de");
    AppendElement(out, in, "docs", "https://cyber.harvard.edu/rss/rss.html");
    AppendElement(out, in, "ttl", "60");
    out += "    <skipHours>\n      <hour>1</hour>\n      <hour>2</hour>\n      <hour>3</hour>\n    </skipHours>\n";
    out += "    <skipDays>\n      <day>Sunday</day>\n    </skipDays>\n";
    out += "    <image>\n";
    AppendElement(out, "      ", "url", "https://www.example.org/nachrichten/logo.png");
    AppendElement(out, "      ", "title", "Lindenauer Nachrichten");
    AppendElement(out, "      ", "link", "https://www.example.org/nachrichten/");
    AppendElement(out, "      ", "description", "Das Logo\nder Lindenauer Nachrichten");
    AppendElement(out, "      ", "width", "88");
    AppendElement(out, "      ", "height", "31");
    out += "    </image>\n";
    // The extension elements follow the standard ones, still inside the channel and ahead of the
    // first item.
    if (kind == Kind::Podcast)
        AppendPodcastChannel(out);
}

void CFeedGenerator::AppendPodcastChannel(std::string& out)
{
    const std::string_view in = "    ";
    out += "    <atom:link href=\"https://www.example.org/podcast/feed.xml\" rel=\"self\" "
           "type=\"application/rss+xml\"/>\n";
    // A raw ampersand is right here because AppendElement escapes it; the hand-written category
    // lines below have to spell it "&amp;" themselves.
    AppendElement(out, in, "itunes:author", "Jana Köhler & Team");
    AppendElement(out, in, "itunes:summary", Words(40));
    out += "    <itunes:owner>\n";
    AppendElement(out, "      ", "itunes:name", "Jana Köhler");
    AppendElement(out, "      ", "itunes:email", "jana@example.org");
    out += "    </itunes:owner>\n";
    out += "    <itunes:image href=\"https://www.example.org/podcast/cover.jpg\"/>\n";
    // One category nested in another, which gives the feed an extension element with a child of
    // its own kind.
    out += "    <itunes:category text=\"Society &amp; Culture\">\n"
           "      <itunes:category text=\"Places &amp; Travel\"/>\n    </itunes:category>\n";
    AppendElement(out, in, "itunes:explicit", "false");
    AppendElement(out, in, "itunes:type", "episodic");
    out += "    <podcast:locked owner=\"jana@example.org\">yes</podcast:locked>\n";
    AppendElement(out, in, "podcast:guid", "917393e3-1b1e-5cef-ace4-edaa54e1f810");
    out +=
        "    <podcast:funding url=\"https://www.example.org/unterstuetzen\">Unterstützen Sie uns!</podcast:funding>\n";
}

// About 3 KB an item, most of it in extension elements.
void CFeedGenerator::AppendPodcastItem(std::string& out, size_t index)
{
    const std::string_view in = "      ";
    const std::string number = std::to_string(index);
    const std::string link = "https://www.example.org/podcast/" + number;
    out += "    <item>\n";
    AppendElement(out, in, "title", "Folge " + number + ": " + Words(5));
    AppendElement(out, in, "itunes:title", Words(5));
    AppendElement(out, in, "itunes:episode", number);
    // Fifty episodes a season: items 0 to 49 are season 1, item 50 starts season 2, and item 9,999
    // falls in season 200.
    AppendElement(out, in, "itunes:season", std::to_string(1 + index / 50));
    AppendElement(out, in, "itunes:episodeType", "full");
    AppendElement(out, in, "link", link);
    AppendElement(out, in, "description", Words(30));
    // CDATA takes the HTML without escaping. This holds as long as Description never yields "]]>",
    // which would end the section early.
    out += "      <content:encoded><![CDATA[" + Description(index) + "]]></content:encoded>\n";
    AppendElement(out, in, "dc:creator", "Jana Köhler");
    AppendElement(out, in, "pubDate", DateText(index));
    out += "      <guid isPermaLink=\"false\">folge-" + number + "</guid>\n";
    out += "      <category>Häfen</category>\n      <category>" + std::string(kWords[index % kWords.size()])
        + "</category>\n";
    // The remainder keeps the length between 30,000,000 and 38,999,999 bytes.
    out += "      <enclosure url=\"" + link + ".mp3\" length=\"" + std::to_string(30000000 + Next() % 9000000)
        + "\" type=\"audio/mpeg\"/>\n";
    // A second enclosure in the same item, so a reader has to cope with more than one.
    out += "      <enclosure url=\"" + link + ".ogg\" length=\"" + std::to_string(20000000 + Next() % 9000000)
        + "\" type=\"audio/ogg\"/>\n";
    // Between 1,800 and 5,399 seconds, so from half an hour to just under an hour and a half.
    AppendElement(out, in, "itunes:duration", std::to_string(1800 + Next() % 3600));
    out += "      <itunes:image href=\"" + link + ".jpg\"/>\n";
    AppendElement(out, in, "itunes:explicit", "false");
    AppendElement(out, in, "itunes:summary", Words(25));
    out += "      <podcast:transcript url=\"" + link + ".vtt\" type=\"text/vtt\"/>\n";
    out += "      <podcast:chapters url=\"" + link + ".json\" type=\"application/json+chapters\"/>\n";
    out +=
        "      <podcast:person role=\"host\" img=\"https://www.example.org/jana.jpg\">Jana Köhler</podcast:person>\n";
    out += "      <podcast:person role=\"guest\" href=\"https://www.example.org/gast/" + number + "\">" + Words(2)
        + "</podcast:person>\n";
    // The drawn part runs from 0 to 999, so the start lies between 0.5 and 999.5.
    out += "      <podcast:soundbite startTime=\"" + std::to_string(Next() % 1000) + ".5\" duration=\"45.0\">"
        + Words(6) + "</podcast:soundbite>\n";
    // Unlike the elements above, this one has children that carry attributes themselves, in the
    // same namespace.
    out += "      <media:content url=\"" + link + ".mp3\" type=\"audio/mpeg\" medium=\"audio\" fileSize=\""
        + std::to_string(30000000 + Next() % 9000000) + "\">\n";
    out += "        <media:title type=\"plain\">" + Words(4) + "</media:title>\n";
    out += "        <media:thumbnail url=\"" + link + "-klein.jpg\" width=\"160\" height=\"160\"/>\n";
    out += "      </media:content>\n";
    out += "    </item>\n";
}

void CFeedGenerator::AppendItem(std::string& out, size_t index, Kind kind)
{
    // Podcast items share no code with the news item below beyond the helpers, so a change to one
    // kind leaves the other as it is.
    if (kind == Kind::Podcast) {
        AppendPodcastItem(out, index);
        return;
    }
    const std::string_view in = "      ";
    const std::string number = std::to_string(index);
    const std::string link = "https://www.example.org/nachrichten/" + number;
    out += "    <item>\n";
    AppendElement(out, in, "title", Words(6));
    AppendElement(out, in, "link", link);
    AppendElement(out, in, "description", Description(index));
    AppendElement(out, in, "pubDate", DateText(index));
    // Seventeen authors in turn, autor0 to autor16. As 17 and the 32 category words have no common
    // factor, an author and category pair comes back only after 544 items.
    AppendElement(out, in, "author", "autor" + std::to_string(index % 17) + "@example.org (Redaktion)");
    // Every third item, from item 0 on, has its link as guid, which RSS takes as a permalink by
    // default; the others have an opaque id and say so with isPermaLink. The conditional binds
    // more loosely than +, so each branch is a whole line.
    out += index % 3 ? "      <guid isPermaLink=\"false\">nachricht-" + number + "</guid>\n"
                     : "      <guid>" + link + "</guid>\n";
    AppendElement(out, in, "comments", link + "#kommentare");
    out += "      <source url=\"https://www.example.org/agentur/rss.xml\">Agentur Nord</source>\n";
    out += "      <category domain=\"https://www.example.org/themen\">" + std::string(kWords[index % kWords.size()])
        + "</category>\n";
    // The length lies between 1,000,000 and 9,999,999 bytes.
    out += "      <enclosure url=\"https://www.example.org/audio/" + number + ".mp3\" length=\""
        + std::to_string(1000000 + Next() % 9000000) + "\" type=\"audio/mpeg\"/>\n";
    out += "    </item>\n";
}

// The whole feed is held in memory. With 0 items the result is still a complete document, a
// channel without items.
std::string CFeedGenerator::Feed(size_t items, Kind kind)
{
    std::string out;
    // An estimate per item plus room for the channel head, which avoids repeated copying as the
    // string grows: 100,000 news items reserve 150,004,096 bytes. A low estimate costs time, not
    // correctness, as the string still grows when needed.
    out.reserve((kind == Kind::Podcast ? 3500 : 1500) * items + 4096);
    AppendChannelHead(out, kind);
    for (size_t i = 0; i < items; ++i)
        AppendItem(out, i, kind);
    out += "  </channel>\n</rss>\n";
    return out;
}

// Returns true only if the file was opened, fully written and closed without error. On failure a
// partial file may remain, and removing it is up to the caller.
bool CFeedGenerator::WriteFile(const std::string& path, size_t items, Kind kind)
{
    const std::string text = Feed(items, kind);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered data may reach the disk only now, and a full disk may show up here first.
    return std::fclose(file) == 0 && written;
}

/*
 * Writes the feeds of the shared fixture as JSON Feed, has a Python script check the file against
 * the schema, and compares the parsed result with expected values. Successful writes go through
 * one helper, so they get the schema check along with their own comparisons. A failed write is
 * tried directly on the writer, to see the cause it reports and what it leaves in the folder.
 */
#include "core/feed/JsonFeedWriter.h"
#include "FeedFormatsFixture.h"
#include "core/feed/FeedDocument.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class JsonFeedWriterTest : public FeedFormatsFixture {
protected:
    // Written to a file and checked against the JSON Schema of version 1.1 by python3-jsonschema;
    // the document read back.
    json WrittenAndChecked(const CFeedDocument& feed)
    {
        const std::string path = m_out.Path() + "feed.json";
        std::string cause;
        EXPECT_EQ(CJsonFeedWriter::Write(feed, path, &cause), CFeedConversion::Written::kDone) << cause;
        // The literals and the macros are joined at compile time. Single quotes keep paths with
        // blanks in one piece, and 2>&1 brings the script's error output into the pipe, where it
        // becomes the failure message.
        const std::string command = "/usr/bin/python3 '" TIDEWRIGHT_SOURCE_DIR
                                    "/tests/support/check_json_schema.py' '" TIDEWRIGHT_TEST_DATA
                                    "/formats/jsonfeed-1.1.schema.json' '"
            + path + "' 2>&1";
        std::string problems;
        FILE* pipe = popen(command.c_str(), "r");
        // The ASSERT macros can't be used in a function that returns a value, so the test goes on
        // and the lines below have to cope with a null pipe themselves.
        EXPECT_NE(pipe, nullptr);
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            problems += buffer;
        const int status = pipe ? pclose(pipe) : -1;
        // pclose returns a wait status, not the exit code, so it has to be taken apart. The -1 of
        // a null pipe fails WIFEXITED.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << problems;
        return json::parse(TempFolder::Read(path));
    }
};

TEST_F(JsonFeedWriterTest, EveryFieldLandsInItsKey)
{
    const json document = WrittenAndChecked(*FullFeed());
    const json expected = json::parse(R"({
        "version": "https://jsonfeed.org/version/1.1",
        "title": "Channel",
        "home_page_url": "https://example.org/",
        "feed_url": "https://example.org/feed.xml",
        "description": "About\nus",
        "icon": "https://example.org/logo.png",
        "authors": [{"name": "Eva", "url": "mailto:editor@example.org"}],
        "language": "de"
    })");
    // Compares just the keys listed above; further keys in the document go unnoticed here.
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(document[key], value) << key;
    ASSERT_EQ(document["items"].size(), 3u) << "the archive stays out";
    // Compared whole, so an extra key would fail. This article has content:encoded, which becomes
    // content_html, while its description becomes the summary.
    EXPECT_EQ(document["items"][0], json::parse(R"({
        "id": "urn:uuid:a0",
        "url": "https://example.org/a0",
        "title": "Title a0",
        "content_html": "<p>Full &amp; complete</p>",
        "summary": "Text a0\nmore",
        "date_published": "2023-01-02T10:00:00+01:00",
        "authors": [{"name": "Anna", "url": "mailto:a0@example.org"}],
        "tags": ["Category a0"],
        "attachments": [{"url": "https://example.org/a0.mp3", "mime_type": "audio/mpeg", "size_in_bytes": 12345}]
    })"));
    // Without content:encoded the description itself is the content, and no summary repeats it.
    EXPECT_EQ(document["items"][1]["content_html"], "<p>Text a1</p>\nmore");
    EXPECT_FALSE(document["items"][1].contains("summary"));
}

TEST_F(JsonFeedWriterTest, EdgeCasesKeepTheTextAndLeaveOutWhatIsNotThere)
{
    const json document = WrittenAndChecked(*EdgeFeed());
    // Only the required title: no link, self link, description, image, editor; the language
    // goes as the feed has it.
    json top = document;
    // With the items removed, the rest can be compared whole, which also proves that no other key
    // was written.
    top.erase("items");
    EXPECT_EQ(top, json::parse(R"({"version": "https://jsonfeed.org/version/1.1",
        "title": "Hafen & <Co> \"Ölmühle\"", "language": "de_DE"})"));
    const json& items = document["items"];
    ASSERT_EQ(items.size(), 3u);

    // The HTML exactly, but for the line break and the byte that is no UTF-8; no date, as
    // none reads; an enclosure type that is no media type stands for plain bytes.
    std::string html = FeedFormatsFixture::kTrickyHtml;
    html.replace(html.find("\r\n"), 2, "\n");
    // The replacement is U+FFFD in UTF-8. The search can't hit part of another character, as 0xFF
    // never occurs in valid UTF-8.
    html.replace(html.find('\xff'), 1, "\xEF\xBF\xBD");
    EXPECT_EQ(items[0]["content_html"], html);
    EXPECT_FALSE(items[0].contains("title"));
    EXPECT_FALSE(items[0].contains("date_published"));
    // Just the nine characters of the prefix are compared, since the article has no GUID and the
    // rest is made up when writing.
    EXPECT_EQ(items[0]["id"].get<std::string>().substr(0, 9), "urn:uuid:");
    EXPECT_EQ(items[0]["attachments"],
        json::parse(R"([{"url": "https://example.org/a.mp3", "mime_type": "application/octet-stream"}])"));
    EXPECT_FALSE(items[0].contains("image"));

    EXPECT_EQ(items[1]["id"], "nicht eine IRI");
    EXPECT_EQ(items[1]["title"], "A & B <c> ]]>");
    EXPECT_EQ(items[1]["date_published"], "2025-03-03T08:00:00+01:00");
    EXPECT_EQ(items[1]["authors"], json::parse(R"([{"name": "Jürgen ("}])"));
    // The id is taken from the document because it is made up; the comparison shows that an empty
    // article has exactly two keys, and that content_html is there even when empty.
    EXPECT_EQ(items[2], json({{"id", items[2]["id"]}, {"content_html", ""}}));
    EXPECT_NE(items[2]["id"], items[0]["id"]);
}

TEST_F(JsonFeedWriterTest, PictureEnclosureIsAlsoTheImageAndAFailedWriteLeavesNothing)
{
    auto feed = NewFeed();
    feed->m_channel.m_title = "T";
    CFeedArticle article;
    article.m_guid = "1";
    article.m_enclosureUrl = "https://example.org/a.jpg";
    article.m_enclosureType = "image/jpeg";
    feed->AppendArticle(CFeedDocument::kArticles, article);
    const json document = WrittenAndChecked(*feed);
    EXPECT_EQ(document["items"][0]["image"], "https://example.org/a.jpg");

    // The folder "fehlt" is never created, so the file can't be opened.
    const std::string missing = m_out.Path() + "fehlt/feed.json";
    std::string cause;
    EXPECT_EQ(CJsonFeedWriter::Write(*feed, missing, &cause), CFeedConversion::Written::kNotOpened);
    EXPECT_EQ(cause, "missing folder for " + missing + ": No such file or directory");
    // The feed.json of the first write is still here and may be; only a left-over temporary file
    // fails the check.
    for (const auto& entry : fs::directory_iterator(m_out.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace

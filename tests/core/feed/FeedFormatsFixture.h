#pragma once

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "support/FilledFeed.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The feeds the Atom and JSON Feed tests write: one with every field filled, one of edge cases,
// and a file read through the reader.
class FeedFormatsFixture : public ::testing::Test {
protected:
    static constexpr const char* kSelf = "https://example.org/feed.xml";
    static constexpr const char* kEncoded = "<p>Full &amp; complete</p>";
    // HTML with the characters XML and JSON escape, text that looks like the end of a CDATA
    // section or like one, non-ASCII, a control character and a byte that isn't UTF-8.
    static constexpr const char* kTrickyHtml =
        "<p>Fish &amp; Chips &lt; 3 > 2 \"q\" 'a'</p>\r\n]]> <![CDATA[x]]> Grüße € 😀\x01\xff end";

    FeedFormatsFixture() : m_log(m_data.Path(), kTidewrightVersion)
    {
        m_context.m_userDataFolder = m_data.Path();
        m_context.m_pLog = &m_log;
    }

    std::unique_ptr<CFeedDocument> NewFeed()
    {
        auto feed = std::make_unique<CFeedDocument>(m_context, "", false);
        feed->m_location.m_folder = m_out.Path();
        feed->m_location.m_fileName = "hafen.xml";
        return feed;
    }

    // FillEveryField's feed, with a self link on the channel and content:encoded in the first
    // article, both declaring their namespace themselves.
    std::unique_ptr<CFeedDocument> FullFeed()
    {
        auto feed = NewFeed();
        FillEveryField(*feed);
        feed->m_channel.m_extensions =
            KeptElement(std::string("<atom:link xmlns:atom=\"http://www.w3.org/2005/Atom\" href=\"") + kSelf
                + "\" rel=\"self\" type=\"application/rss+xml\"/>");
        feed->m_articles.At(0).m_extensions =
            KeptElement("<content:encoded xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">&lt;p&gt;Full "
                        "&amp;amp; complete&lt;/p&gt;</content:encoded>");
        return feed;
    }

    // No link, description, editor or readable channel date; articles without link, GUID or
    // title, with tricky HTML, a GUID that is no IRI, an enclosure whose type is no media type,
    // an empty article, and one date that reads.
    std::unique_ptr<CFeedDocument> EdgeFeed()
    {
        auto feed = NewFeed();
        CFeedChannel& channel = feed->m_channel;
        channel.m_title = "Hafen & <Co> \"Ölmühle\"";
        channel.m_language = "de_DE";
        channel.m_lastBuildDate = "gestern";
        channel.m_pubDate = "Sun, 12 Dec 2004 18:05:00";
        CFeedArticle untitled;
        untitled.m_description = kTrickyHtml;
        untitled.m_pubDate = "32 Dec 2024 10:00:00 +0100";
        untitled.m_enclosureUrl = "https://example.org/a.mp3";
        untitled.m_enclosureType = "mp3";
        feed->AppendArticle(CFeedDocument::kArticles, untitled);
        CFeedArticle odd;
        odd.m_title = "A & B <c> ]]>";
        odd.m_guid = "nicht eine IRI";
        odd.m_pubDate = "Mon, 03 Mar 2025 08:00:00 +0100";
        odd.m_author = "Jürgen (";
        feed->AppendArticle(CFeedDocument::kArticles, odd);
        feed->AppendArticle(CFeedDocument::kArticles, CFeedArticle());
        return feed;
    }

    std::unique_ptr<CFeedDocument> ReadFeed(const std::string& path)
    {
        auto feed = NewFeed();
        feed->SetFilePath(path);
        EXPECT_TRUE(CRssReader::ReadFeed(*feed).Accepted());
        return feed;
    }

    TempFolder m_data;
    TempFolder m_out;
    CAppLog m_log;
    CAppContext m_context;
};

/*
 * Saves a feed's archived articles as an RSS 2.0 document and loads them back, sharing the item
 * format with CRssWriter and CRssReader. Writing streams each article into a CXmlStreamWriter and
 * ends in Commit; reading walks the document with a CXmlStreamReader and appends each item to the
 * feed's archive. Both directions use the channel's namespaces, so these have to be in the feed
 * before its archive is read. On success both remember the archive's guids as saved.
 */
#include "core/feed/ArchiveFile.h"

#include "core/feed/ExtensionReader.h"
#include "core/feed/ExtensionWriter.h"
#include "core/feed/FeedDocument.h"
#include "core/feed/RssReader.h"
#include "core/feed/RssWriter.h"
#include "core/feed/XmlStreamReader.h"
#include "core/feed/XmlStreamWriter.h"

#include <sys/stat.h>

#include <string_view>

bool CArchiveFile::IsArchiveName(const std::string& name)
{
    static constexpr std::string_view kEnding = "_Archive.ar";
    // The size test demands at least one digit: "_Archive.ar" alone has 11 characters and is
    // refused, while "4711_Archive.ar" leaves "4711" for the check below.
    if (name.size() <= kEnding.size() || !name.ends_with(kEnding))
        return false;
    const std::string_view number(name.data(), name.size() - kEnding.size());
    return number.find_first_not_of("0123456789") == std::string_view::npos;
}

int CArchiveFile::WriteArchive(CFeedDocument& feed, std::string* cause)
{
    CXmlStreamWriter writer;
    auto failed = [&] {
        if (cause)
            *cause = writer.Cause();
        return 0;
    };
    try {
        feed.EnsureArchiveName();
        // Always UTF-8 and no encoding named, whatever the feed file uses.
        if (!writer.Open(feed.ArchivePath(), std::string()))
            return failed();
        writer.Declaration();
        writer.StartElement("rss");
        writer.Attribute("version", "2.0");
        // The feed's own declarations, so that archived articles keep their elements as they are
        // in the feed file.
        CExtensionWriter::DeclareNamespaces(writer, feed.m_channel.m_namespaces);
        writer.StartElement("channel");
        if (!feed.m_channel.m_title.empty())
            writer.TextElement("title", feed.m_channel.m_title);
        for (const CFeedArticle& article : feed.m_archive.Rows())
            CRssWriter::WriteItem(writer, article, feed.m_channel.m_namespaces);
        writer.EndElement();
        writer.EndElement();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed Archive RSS 2.0 ");
        return 0;
    }
    try {
        if (!writer.Commit())
            return failed();
    } catch (...) {
        feed.Environment().Log("Exception : Save Feed Archive File RSS 2.0 ");
        return 0;
    }
    // Only a committed file gets here, so after a failed write the archive still counts as
    // changed.
    feed.m_archiveChanged = 0;
    feed.RememberSavedGuids(CFeedDocument::kArchive);
    return 1;
}

int CArchiveFile::ReadArchive(CFeedDocument& feed)
{
    // A feed that was never archived has no archive file.
    if (feed.m_location.m_archiveFileName.empty())
        return 1;
    const std::string path = feed.ArchivePath();
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return 1;
    const size_t before = feed.m_archive.Count();
    try {
        // The items of "rss/channel/item", one at a time, whatever the root's version.
        CXmlStreamReader xml;
        CExtensionReader kept(feed.m_channel.m_namespaces);
        bool inRss = false;
        bool more = xml.Open(path) && xml.Read();
        while (more) {
            const CXmlNode node = xml.Current();
            const bool start = node.NodeType() == CXmlNode::Element && !xml.IsEndElement();
            const int depth = xml.Depth();
            // Depths count from the root: rss is 0, channel 1, item 2. Any other root leaves inRss
            // false, so its children are skipped and the load succeeds without articles.
            if (start && depth == 0) {
                inRss = node.IsElement("rss");
            } else if (start && (!inRss || (depth == 1 && !node.IsElement("channel")))) {
                // Skip already moves on to what follows the element, so the loop goes round
                // without Read; a Read here as well would pass over a node unseen.
                more = xml.Skip();
                continue;
            } else if (start && depth == 2) {
                const CXmlNode element = xml.Expand();
                if (element.IsElement("item"))
                    feed.AppendArticle(CFeedDocument::kArchive, CRssReader::ReadItem(element, kept));
                more = xml.Skip();
                continue;
            }
            more = xml.Read();
        }
        if (xml.Failed()) {
            // A document that breaks off halfway adds nothing: with 3 articles before and 5 at the
            // failure, those at index 4 and 3 are taken off again.
            while (feed.m_archive.Count() > before)
                feed.m_archive.Take(feed.m_archive.Count() - 1);
            return 0;
        }
    } catch (...) {
        feed.Environment().Log("Exception : Load Feed Archive");
    }
    feed.RememberSavedGuids(CFeedDocument::kArchive);
    return 1;
}

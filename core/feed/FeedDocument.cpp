/*
 * Keeps one feed's state and works on its two article lists. Both lists take their ids from one
 * pool, a bitmap with a count and a lowest candidate beside it, so an article can change lists and
 * keep its id. DeleteArticle and ClearArchive give ids back to the pool. Archive file numbers are
 * drawn separately, against the files in the archive folder and the numbers the environment
 * reports.
 */
#include "core/feed/FeedDocument.h"

#include "core/feed/DateText.h"
#include "core/feed/GuidText.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_set>

namespace {

// Random draws before falling back to the lowest free id, so that a nearly full range
// (or one used up by a feed of more than 32,768 items) never makes a draw loop long.
constexpr int kRandomTries = 64;

}  // namespace

// At 999 ms the product is 23,520,010,446, more than 32 bits hold, so the sum is taken in long and
// the cast keeps it modulo 2^32.
unsigned CFeedDocument::TimeSeed()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    const long sum = (utc.tm_year + 1900) + (utc.tm_mon + 1) + utc.tm_mday + utc.tm_hour + utc.tm_min + utc.tm_sec
        + millis * 23543554L;
    return static_cast<unsigned>(sum);
}

CFeedDocument::CFeedDocument(const IFeedEnvironment& environment, const std::string& title, bool withDefaults)
    : m_environment(environment), m_random(TimeSeed())
{
    m_channel.m_title = title;
    if (withDefaults) {
        IFeedEnvironment::NewFeedDefaults defaults = environment.NewFeedValues();
        m_channel.m_language = std::move(defaults.m_language);
        m_channel.m_generator = std::move(defaults.m_generator);
        m_channel.m_docs = std::move(defaults.m_docs);
        m_channel.m_pubDate = CDateText::NowText(environment.ZoneSuffix());
        // Copied rather than read from the clock again, so both dates agree even when a second
        // passes in between.
        m_channel.m_lastBuildDate = m_channel.m_pubDate;
        m_location.m_fileName = FileNameFor(title);
        m_location.m_folder = std::move(defaults.m_folder);
    }
}

std::string CFeedDocument::FileNameFor(const std::string& title)
{
    std::string name;
    for (const char c : title) {
        // Where char is signed, the bytes of a UTF-8 letter such as "ä" are negative and would
        // count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        const bool forbidden =
            byte < 0x20 || byte == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += forbidden ? '_' : c;
    }
    const size_t first = name.find_first_not_of(". ");
    // Trimming follows the replacement: " ..A?. " becomes "A_". A title of nothing but dots and
    // blanks ends up empty and gives "Feed.xml".
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(". ") - first + 1);
    if (name.size() > kMaxFileNameBytes) {
        size_t cut = kMaxFileNameBytes;
        // name[cut] is the first byte to go. While it continues a UTF-8 character, the cut moves
        // back to that character's first byte: a two-byte letter at 199 and 200 is dropped whole,
        // leaving 199 bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return (name.empty() ? std::string("Feed") : name) + ".xml";
}

void CFeedDocument::SetFilePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    m_location.m_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    m_location.m_fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CFeedDocument::ArchivePath() const
{
    // Joined with nothing in between, so the folder text has to end with its separator.
    return m_environment.ArchiveFolder() + m_location.m_archiveFileName;
}

const std::string& CFeedDocument::EnsureArchiveName()
{
    if (m_location.m_archiveFileName.empty())
        m_location.m_archiveFileName = std::to_string(NewArchiveNumber()) + "_Archive.ar";
    return m_location.m_archiveFileName;
}

uint32_t CFeedDocument::NewUniqueNumber(int mode)
{
    // An article id is marked as used at once; an archive number is not reserved by the draw.
    return mode == 1 ? NewArchiveNumber() : NewArticleId();
}

uint32_t CFeedDocument::NewArticleId()
{
    uint32_t id = 0;
    bool found = false;
    if (m_usedInRange < kRandomRange) {
        for (int i = 0; i < kRandomTries && !found; ++i) {
            id = static_cast<uint32_t>(m_random() % kRandomRange);
            found = !IdUsed(id);
        }
    }
    if (!found) {
        // No free id lies below the candidate, because MarkId lowers it when a smaller id is
        // freed. With 0 to 2 in use and 3 free, this stops at 3.
        while (IdUsed(m_lowestFreeCandidate))
            ++m_lowestFreeCandidate;
        id = m_lowestFreeCandidate;
    }
    // Marked before the row is in a list, so a second call in between cannot return the same id.
    MarkId(id, true);
    return id;
}

void CFeedDocument::MarkId(uint32_t id, bool used)
{
    if (id >= m_usedIds.size()) {
        if (!used)
            return;
        // The first mark makes room for 32,768 ids; id 32768 then grows the bitmap to 65,538.
        // Doubling keeps regrowth rare while ids climb one by one.
        m_usedIds.resize(std::max<size_t>(kRandomRange, (static_cast<size_t>(id) + 1) * 2));
    }
    // Marking an id twice must not count it twice in m_usedInRange.
    if (m_usedIds[id] == used)
        return;
    m_usedIds[id] = used;
    if (id < kRandomRange)
        used ? ++m_usedInRange : --m_usedInRange;
    if (!used && id < m_lowestFreeCandidate)
        m_lowestFreeCandidate = id;
}

uint32_t CFeedDocument::NewArchiveNumber()
{
    std::unordered_set<uint32_t> taken;
    std::error_code error;
    if (const std::string& folder = m_environment.ArchiveFolder(); !folder.empty()) {
        // With the error code, a missing or unreadable folder ends the loop instead of throwing;
        // the names read so far still count.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() < 3 || name.compare(name.size() - 3, 3, ".ar") != 0)
                continue;
            // "123_Archive.ar" takes 123. A name that starts with no digits, such as "notes.ar",
            // reads as 0 and so takes 0.
            taken.insert(static_cast<uint32_t>(std::strtoul(name.substr(0, name.find('_')).c_str(), nullptr, 10)));
        }
    }
    m_environment.AddHeldArchiveNumbers(*this, taken);
    std::minstd_rand random(TimeSeed());
    for (;;) {
        const uint32_t number = static_cast<uint32_t>(random() % kRandomRange);
        if (!taken.contains(number))
            return number;
        // Below this size at least one number in the range is free and drawing goes on. Names can
        // also carry numbers above the range, so the search from 32768 up checks those too.
        if (taken.size() >= kRandomRange) {
            uint32_t above = kRandomRange;
            while (taken.contains(above))
                ++above;
            return above;
        }
    }
}

CFeedArticle CFeedDocument::NewArticleRow(int kind)
{
    CFeedArticle article;
    article.m_title = m_environment.NewArticleTitle(List(kind).Count() + 1);
    article.m_id = NewArticleId();
    article.m_pubDate = CDateText::NowText(m_environment.ZoneSuffix());
    if (m_environment.NewArticlesGetGuid()) {
        article.m_guid = CGuidText::NewUrnGuid();
        article.m_isPermaLink = 0;
    }
    return article;
}

void CFeedDocument::NewArticle(int kind)
{
    List(kind).Insert(0, NewArticleRow(kind));
}

void CFeedDocument::CloneArticle(int kind, uint32_t id)
{
    CFeedArticleList& list = List(kind);
    const long index = list.FindIndex(id);
    if (index < 0)
        return;
    // A copy by value, since the insert below shifts the rows. Its GUID stays that of the
    // original.
    CFeedArticle copy = list.At(static_cast<size_t>(index));
    copy.m_id = NewArticleId();
    list.Insert(0, std::move(copy));
}

void CFeedDocument::DeleteArticle(int kind, uint32_t id)
{
    CFeedArticleList& list = List(kind);
    const long index = list.FindIndex(id);
    if (index < 0)
        return;
    list.Take(static_cast<size_t>(index));
    MarkId(id, false);
}

void CFeedDocument::ArchiveArticle(uint32_t id)
{
    const long index = m_articles.FindIndex(id);
    if (index >= 0)
        m_archive.Append(m_articles.Take(static_cast<size_t>(index)));
}

void CFeedDocument::RestoreArticle(uint32_t id)
{
    // The row goes to the end of the articles, not to its former place, and its id stays marked.
    const long index = m_archive.FindIndex(id);
    if (index >= 0)
        m_articles.Append(m_archive.Take(static_cast<size_t>(index)));
}

void CFeedDocument::MoveArticleUp(int kind, uint32_t id)
{
    CFeedArticleList& list = List(kind);
    const long index = list.FindIndex(id);
    if (index > 0)
        list.Swap(static_cast<size_t>(index), static_cast<size_t>(index - 1));
}

void CFeedDocument::MoveArticleDown(int kind, uint32_t id)
{
    CFeedArticleList& list = List(kind);
    const long index = list.FindIndex(id);
    if (index >= 0 && static_cast<size_t>(index) + 1 < list.Count())
        list.Swap(static_cast<size_t>(index), static_cast<size_t>(index + 1));
}

void CFeedDocument::ForgetIds(const CFeedArticleList& list)
{
    for (const CFeedArticle& article : list.Rows())
        MarkId(article.m_id, false);
}

void CFeedDocument::ClearArchive()
{
    // Has to come before Clear, which removes the rows the ids are read from.
    ForgetIds(m_archive);
    m_archive.Clear();
}

void CFeedDocument::AppendArticle(int kind, CFeedArticle article)
{
    article.m_id = NewArticleId();
    List(kind).Append(std::move(article));
}

void CFeedDocument::RememberSavedGuids(int kind)
{
    // The kind is the index plus one, so it must be 1 or 2. Clearing first drops articles that
    // have left the list.
    auto& saved = m_savedGuids[static_cast<size_t>(kind - 1)];
    saved.clear();
    for (const CFeedArticle& article : List(kind).Rows())
        saved.emplace(article.m_id, article.m_guid);
}

// The pointer leads into the map and holds until that list is remembered again or the feed
// discarded. An article saved with an empty GUID gives an empty text, not null.
const std::string* CFeedDocument::SavedGuid(uint32_t id) const
{
    for (const auto& saved : m_savedGuids) {
        const auto found = saved.find(id);
        if (found != saved.end())
            return &found->second;
    }
    return nullptr;
}

void CFeedDocument::Discard()
{
    // Every number and flag 0 but removed, every text empty.
    m_location = {};
    // Assigning {} restores the type's own initial values, so the numbers that must be 0 are set
    // after it.
    m_channel = {};
    m_channel.m_version = 0;
    m_publishing = {};
    m_publishing.m_proxyType = 0;
    m_publishing.m_proxyPort = 0;
    m_publishing.m_saveProxy = 0;
    m_view.m_expanded = 0;
    m_changed = 0;
    m_archiveChanged = 0;
    m_removed = 1;
    m_articles.Clear();
    m_archive.Clear();
    // Bitmap, count and candidate are reset together; a count left high would make NewArticleId
    // skip the random draws.
    m_usedIds.clear();
    m_savedGuids = {};
    m_usedInRange = 0;
    m_lowestFreeCandidate = 0;
}

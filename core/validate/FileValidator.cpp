/*
 * Walks a feed file's XML once, event by event, and reports problems with their line, column and
 * path. StartElement gives each element a Scope, chosen by its parent's, and puts a Frame on a
 * stack; Text gathers the value of the leaf being read; EndElement runs the checks that need that
 * value or the whole element. What an item or channel has to compare at its end collects in
 * ItemState and ChannelState meanwhile. CFeedChecks judges the values, while the walk decides
 * which check applies, where the problem stands and which kept element a fix would remove.
 */
#include "core/validate/FileValidator.h"

#include "core/feed/PodcastFields.h"
#include "core/feed/XmlEventReader.h"
#include "core/validate/FeedChecks.h"
#include "core/validate/RssElements.h"
#include "core/validate/UriCheck.h"
#include "core/validate/ValueChecks.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Position = CXmlEventReader::Position;
using Place = CFeedChecks::Place;

constexpr std::string_view kAtomNamespace = CFeedChecks::kAtomNamespace;
constexpr std::string_view kItunesNamespace = CFeedChecks::kItunesNamespace;
constexpr std::string_view kContentNamespace = CFeedChecks::kContentNamespace;

// Prefixes readers know by heart, with the one namespace each stands for.
constexpr std::pair<std::string_view, std::string_view> kKnownPrefixes[] = {
    {"atom", kAtomNamespace},
    {"itunes", kItunesNamespace},
    {"content", kContentNamespace},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"media", "http://search.yahoo.com/mrss/"},
    {"sy", "http://purl.org/rss/1.0/modules/syndication/"},
    {"slash", "http://purl.org/rss/1.0/modules/slash/"},
    {"wfw", "http://wellformedweb.org/CommentAPI/"},
    {"googleplay", "http://www.google.com/schemas/play-podcasts/1.0"},
    {"podcast", "https://podcastindex.org/namespace/1.0"},
};

// What an element is to the walk.
enum class Scope {
    // Just the default of a Frame: Root gives the first element kRss or kIgnored, so no element of
    // the file stands on the stack with this scope.
    kTop,
    kRss,
    kChannel,
    kItem,
    kImage,
    kTextInput,
    kSkipHours,
    kSkipDays,
    kCloud,
    // Holds subcategories, so it stays open to Enter after its own text attribute is checked.
    kPodcastCategory,
    kPodcastOwner,
    kModuleContainer,  // an element of a module that holds others (geo:Point)
    kLeaf,  // an element whose text is checked
    kInLeaf,  // markup inside such an element
    // Enter hands this scope down to each child, so a whole subtree passes without checks of its
    // elements. Namespace declarations inside it are still checked, since StartElement does that
    // before it asks for a scope.
    kIgnored,
};

using Child = CRssElements::Child;
using KnownChild = CRssElements::Known;

// The element of RSS a scope stands for, when it is one.
std::optional<CRssElements::Parent> ParentOf(Scope scope)
{
    using Parent = CRssElements::Parent;
    // The scopes that give kExtension hold elements of a module or podcast category, which is why
    // Text leaves the text in them alone. The owner, the leaves and kIgnored give nothing, so
    // FindChild and ChildrenOf find nothing for them.
    switch (scope) {
    case Scope::kRss:
        return Parent::kRss;
    case Scope::kChannel:
        return Parent::kChannel;
    case Scope::kItem:
        return Parent::kItem;
    case Scope::kImage:
        return Parent::kImage;
    case Scope::kTextInput:
        return Parent::kTextInput;
    case Scope::kSkipHours:
        return Parent::kSkipHours;
    case Scope::kSkipDays:
        return Parent::kSkipDays;
    case Scope::kCloud:
        return Parent::kCloud;
    case Scope::kPodcastCategory:
    case Scope::kModuleContainer:
        return Parent::kExtension;
    default:
        return std::nullopt;
    }
}

std::span<const KnownChild> ChildrenOf(Scope scope)
{
    const std::optional<CRssElements::Parent> parent = ParentOf(scope);
    return parent ? CRssElements::ChildrenOf(*parent) : std::span<const KnownChild>();
}

const KnownChild* FindChild(Scope scope, std::string_view name)
{
    // Null for a scope with no parent in the table as well as for a name that parent doesn't have;
    // Enter treats both as unknown.
    const std::optional<CRssElements::Parent> parent = ParentOf(scope);
    return parent ? CRssElements::Find(*parent, name) : nullptr;
}

uint64_t Bit(Child child)
{
    // A child of value 3 gives 8, so one mask holds the children of a parent. The one must be
    // widened before the shift, and the values used here must stay below 64: a shift by the full
    // width or more is undefined.
    return uint64_t {1} << static_cast<int>(child);
}

std::optional<std::string_view> AttributeOf(const CXmlEventReader::Element& element, std::string_view name)
{
    // Keeps a missing attribute (nullopt) apart from an empty one (an empty view). The view is for
    // use while the element starts; KeepAttribute copies what has to last until its end.
    const CXmlEventReader::Attribute* attribute = element.Find(name);
    return attribute ? std::optional<std::string_view>(attribute->m_value) : std::nullopt;
}

// An open element of the walk. Enter fills it in before it is pushed; after that a child touches
// just its parent's m_seen and m_markupReported, and Text its m_textReported.
struct Frame {
    Scope m_scope = Scope::kTop;
    Position m_position;
    size_t m_pathLength = 0;  // the path's length before this element's step
    // A bit is set as the child starts, even if it turns out empty, so Enter can spot a repeat and
    // Required can tell an element that never came.
    uint64_t m_seen = 0;  // the children seen so far, by Child
    // Of an element whose text is checked:
    Scope m_parent = Scope::kTop;
    Child m_child = Child::kTitle;
    // Only a view, so what it points at must outlast the frame: the name in the table of RSS
    // elements, a literal, or m_moduleName, which nothing inside the leaf can overwrite.
    std::string_view m_name;
    FeedField m_field = FeedField::kNone;
    bool m_markupReported = false;
    bool m_textReported = false;  // text beside the elements of an RSS element that holds elements
};

// A Dublin Core element that may say what an RSS element beside it says.
struct Twin {
    // A copy, because the next module element overwrites m_moduleName while the twin waits for the
    // end of its item or channel.
    std::string m_name;  // as written
    std::string_view m_rssName;
    Position m_position;
};

// Gathered while the channel is read, since its elements may come in any order: an image that
// precedes the channel's own title can be compared with it only at the end.
struct ChannelState {
    std::vector<Twin> m_twins;
    std::vector<std::string_view> m_filled;  // the RSS elements with a value
    std::string m_title;
    std::string m_link;
    // Without a value when the channel has no pubDate with text, otherwise what Date returned for
    // it.
    std::optional<long long> m_pubDate;
    std::optional<long long> m_lastBuildDate;
    Position m_lastBuildPosition;
    bool m_hasImage = false;
    std::string m_imageTitle;
    std::string m_imageLink;
    Position m_imageTitlePosition;
    Position m_imageLinkPosition;
    int m_selfLinks = 0;
    std::string m_selfHref;
    bool m_podcastImage = false;
    std::uint32_t m_podcastSeen = 0;  // CFeedChecks::PodcastElement's
};

// The itunes:owner the walk is in: its first itunes:email.
struct OwnerState {
    // Set as the element starts, so an empty itunes:email differs from none: PodcastOwner gets an
    // empty text for the first and nullopt for the second.
    bool m_hasEmail = false;
    std::string m_email;
    std::string m_name;  // as written
    Position m_position;
};

// m_hasTitle and m_hasDescription mean an element with text, as Leaf sets them. m_hasGuid is
// raised for an empty guid too, which gets a report of its own.
struct ItemState {
    std::vector<Twin> m_twins;
    std::vector<std::string_view> m_filled;
    bool m_hasTitle = false;
    bool m_hasDescription = false;
    bool m_hasGuid = false;
    std::string m_guid;
    std::string m_link;
    Position m_guidPosition;
    Position m_linkPosition;
    std::uint32_t m_podcastSeen = 0;

    // Keeps the strings' room for the next item.
    void Clear()
    {
        // A new flag or value kept for an item has to be reset here as well, or an item without
        // that element would be judged by the one before it.
        m_hasTitle = m_hasDescription = m_hasGuid = false;
        m_podcastSeen = 0;
        m_guid.clear();
        m_link.clear();
        m_twins.clear();
        m_filled.clear();
    }
};

// One walk over one file: Run doesn't reset the counters, flags and states, so a second file needs
// a new FileWalk. The handler's methods are called from inside ReadFile and rely on m_frames and
// m_path standing at the innermost open element.
class FileWalk : public CXmlEventReader::IHandler {
public:
    FileWalk(const CValidationOptions& options, CValidationReport& report)
        : m_report(report), m_checks(options, report.m_problems)
    {
    }

    void Run(const std::string& path)
    {
        static constexpr std::string_view kArchiveEnding = "_Archive.ar";
        // The reader never opens an archive file as a feed.
        if (path.size() >= kArchiveEnding.size() && path.ends_with(kArchiveEnding)) {
            // In a path without a slash rfind gives npos, and npos + 1 wraps round to 0, so the
            // whole path becomes the detail.
            m_checks.Report(ValidationRule::kFeedNotRss, Place {}, path.substr(path.rfind('/') + 1));
            m_report.m_readable = false;
            return;
        }
        CXmlEventReader reader;
        // Text asks the reader for its position. The reader lives in this call, so the pointer is
        // good only until Run returns.
        m_reader = &reader;
        // There are three outcomes: a fatal error stopped the reader, the root wasn't RSS and
        // everything below it was ignored, or the feed was walked to its end. The declaration,
        // encoding and document type are judged in the last case alone.
        if (!reader.ReadFile(path, *this)) {
            ReportFatal(reader.Fatal());
            m_report.m_readable = false;
        } else if (m_notRss) {
            m_report.m_readable = false;
        } else {
            // These problems belong to no element, so they stand at the first line and column with
            // an empty path.
            const Place start {1, 1, {}, {}, FeedField::kEncoding, -1};
            if (!reader.HasDeclaration())
                m_checks.Report(ValidationRule::kXmlDeclarationMissing, start);
            m_checks.Encoding(reader.DeclaredEncoding(), start);
            DocType(reader.DocType());
        }
        m_checks.Finish();
    }

private:
    void StartElement(const CXmlEventReader::Element& element) override
    {
        Frame frame;
        frame.m_position = element.m_position;
        // Taken before the path grows. From the next lines on m_path names this element, so each
        // place made while it is entered does too.
        frame.m_pathLength = m_path.size();
        if (!m_path.empty())
            m_path += '/';
        if (!element.m_prefix.empty()) {
            m_path += element.m_prefix;
            m_path += ':';
        }
        m_path += element.m_localName;
        // Comes before the scope is chosen, so an itunes namespace declared on this very element
        // has already led to SetPodcast when the element's own checks run.
        for (const CXmlEventReader::Namespace& declared : element.m_namespaces)
            CheckNamespace(declared, element.m_position);
        frame.m_scope = m_frames.empty() ? Root(element) : Enter(element, m_frames.back(), frame);
        // Enter works on a reference to the parent inside m_frames, so the new frame may be pushed
        // only after it has returned: a push can move the vector's elements.
        m_frames.push_back(frame);
    }

    void EndElement() override
    {
        // The checks run while the path, m_article and the stack still describe this element; the
        // path is cut and the frame popped after the switch.
        const Frame frame = m_frames.back();
        switch (frame.m_scope) {
        case Scope::kLeaf:
            Leaf(frame);
            break;
        case Scope::kChannel:
            ChannelEnd(frame);
            break;
        case Scope::kItem:
            ItemEnd(frame);
            // Reset after ItemEnd, whose places need the index. Channel elements that follow the
            // item then carry -1 again.
            m_article = -1;
            break;
        case Scope::kImage:
            Required(frame, ChildrenOf(Scope::kImage), {Child::kUrl, Child::kTitle, Child::kLink});
            break;
        case Scope::kTextInput:
            Required(
                frame, ChildrenOf(Scope::kTextInput), {Child::kTitle, Child::kDescription, Child::kName, Child::kLink});
            break;
        case Scope::kRss:
            if (m_channels == 0)
                m_checks.Report(ValidationRule::kChannelMissing, PlaceOf(frame));
            break;
        case Scope::kPodcastOwner:
            m_checks.PodcastOwner(m_owner.m_hasEmail ? std::optional<std::string_view>(m_owner.m_email) : std::nullopt,
                PlaceOf(frame), At(m_owner.m_position, m_owner.m_name));
            break;
        default:
            break;
        }
        // Cuts an item's index off as well: "rss/channel/item[3]" goes back to "rss/channel",
        // since the length was taken before the slash was added.
        m_path.resize(frame.m_pathLength);
        m_frames.pop_back();
    }

    void Text(std::string_view text) override
    {
        if (m_frames.empty())
            return;
        Frame& frame = m_frames.back();
        if (frame.m_scope == Scope::kLeaf || frame.m_scope == Scope::kInLeaf) {
            // Appended, not assigned, because text before, inside and after markup comes in
            // separate calls: a title of "Big ", an element holding "news" and then "!" gives the
            // value "Big news!".
            m_text += text;
            return;
        }
        // RSS's own elements that hold elements hold no text beside them.
        const std::optional<CRssElements::Parent> parent = ParentOf(frame.m_scope);
        // Line breaks and indents between elements trim to nothing and pass. After the first real
        // text the flag keeps the rest of that element quiet.
        if (!parent || *parent == CRssElements::Parent::kExtension || frame.m_textReported
            || CValueChecks::Trim(text).empty())
            return;
        frame.m_textReported = true;
        // The reader's current position is used, as the frame knows just where the element began
        // and the text may stand many lines below.
        m_checks.Report(ValidationRule::kTextMisplaced, At(m_reader->Here(), {}, FeedField::kNone, m_article), text);
    }

    void Problem(const CXmlEventReader::Error& error) override
    {
        // The report that the root isn't RSS says enough; namespace errors in another format would
        // tell nothing about a feed.
        if (m_notRss)
            return;
        const Place place = At(error.m_position);
        if (error.m_kind == CXmlEventReader::ErrorKind::kUndeclaredPrefix)
            m_checks.Report(ValidationRule::kNamespaceUndeclared, place, error.m_detail);
        else
            m_checks.Report(ValidationRule::kNamespaceInvalid, place, error.m_message);
    }

    // Where the element at position stands: under the path the walk is at, or below it.
    Place At(const Position& position, std::string_view element = {}, FeedField field = FeedField::kNone,
        long article = -1) const
    {
        // element is a step below the current path, for a child that has already ended: with the
        // walk back at "rss/channel", "image/title" still names the image's title.
        return {position.m_line, position.m_column, m_path, element, field, article};
    }

    Place PlaceOf(const Frame& frame, FeedField field = FeedField::kNone) const
    {
        // Uses the path and m_article as they are now, so it has to be called while the frame's
        // element is the innermost open one.
        return At(frame.m_position, {}, field, m_article);
    }

    void ReportFatal(const CXmlEventReader::Error& error)
    {
        // The path is that of the innermost element open when the reader stopped, and empty if the
        // root hadn't begun.
        const Place place = At(error.m_position);
        switch (error.m_kind) {
        case CXmlEventReader::ErrorKind::kUnreadable:
            m_checks.Report(ValidationRule::kFileUnreadable, place, error.m_message);
            break;
        case CXmlEventReader::ErrorKind::kInvalidBytes:
            m_checks.Report(ValidationRule::kEncodingInvalidBytes, place, error.m_detail);
            break;
        case CXmlEventReader::ErrorKind::kUnknownEncoding:
            m_checks.Report(ValidationRule::kEncodingUnknown, place, error.m_detail);
            break;
        case CXmlEventReader::ErrorKind::kLimit:
            // The file can't be read as a whole: what the walk found on the way goes, and the
            // path of an element nested too deep says nothing more.
            m_checks.Clear();
            m_checks.Report(ValidationRule::kXmlLimitExceeded,
                Place {error.m_position.m_line, error.m_position.m_column, {}, {}, FeedField::kNone, -1},
                error.m_message);
            break;
        default:
            m_checks.Report(ValidationRule::kXmlNotWellFormed, place, error.m_message);
            break;
        }
    }

    // Netscape's DTD of RSS 0.91, by its public or its system identifier.
    void DocType(const CXmlEventReader::DocumentType& type)
    {
        static constexpr std::string_view kNetscapeId = "-//Netscape Communications//DTD RSS 0.91//EN";
        static constexpr std::string_view kNetscapeDtd = "my.netscape.com/publish/formats/rss-0.91.dtd";
        // The public identifier must match as a whole. The system identifier need only contain the
        // address, so it makes no difference whether http or https stands before it.
        if (type.m_present
            && (type.m_publicId == kNetscapeId || type.m_systemId.find(kNetscapeDtd) != std::string::npos)) {
            const Place place {type.m_position.m_line, type.m_position.m_column, {}, {}, FeedField::kNone, -1};
            m_checks.Report(
                ValidationRule::kDoctypeNetscape, place, type.m_publicId.empty() ? type.m_systemId : type.m_publicId);
        }
    }

    void CheckNamespace(const CXmlEventReader::Namespace& declared, const Position& position)
    {
        // The declaration is enough, on whichever element it stands; no itunes element has to
        // follow.
        if (declared.m_uri == kItunesNamespace)
            m_checks.SetPodcast();
        // A namespace is named by an absolute address; the library reports what is no address.
        if (!declared.m_uri.empty() && CUriCheck::Check(declared.m_uri).m_kind == CUriCheck::Kind::kRelative) {
            // The detail repeats the declaration as it would be written: xmlns:media="mrss" with a
            // prefix, xmlns="mrss" without one.
            m_checks.Report(ValidationRule::kNamespaceInvalid, At(position),
                "xmlns" + (declared.m_prefix.empty() ? std::string() : ":" + std::string(declared.m_prefix)) + "=\""
                    + std::string(declared.m_uri) + "\"");
        }
        // The address is compared exactly, so a difference in the case of one letter is reported.
        // A prefix that isn't in the table passes, and so does a known address under an unusual
        // prefix.
        for (const auto& [prefix, uri] : kKnownPrefixes) {
            if (declared.m_prefix == prefix && declared.m_uri != uri) {
                const Place place = At(position);
                m_checks.Report(ValidationRule::kNamespaceWrong, place,
                    std::string(prefix) + "=\"" + std::string(declared.m_uri) + "\"");
            }
        }
    }

    Scope Root(const CXmlEventReader::Element& element)
    {
        // Versions 0.91 and 0.92 get a report but are walked as 2.0 is. Another value such as
        // "1.0", a missing version or a different root ends in NotRss, and kIgnored then keeps the
        // elements below from being checked.
        const Place place = At(element.m_position);
        if (!element.m_prefix.empty() || element.m_localName != "rss") {
            NotRss(place, "<" + m_path + ">");
            return Scope::kIgnored;
        }
        const CXmlEventReader::Attribute* version = element.Find("version");
        if (!version) {
            NotRss(place, "<rss>");
            return Scope::kIgnored;
        }
        if (version->m_value == "0.91" || version->m_value == "0.92") {
            m_checks.Report(ValidationRule::kRssVersionOld, place, version->m_value);
        } else if (version->m_value != "2.0") {
            NotRss(place, "<rss version=\"" + std::string(version->m_value) + "\">");
            return Scope::kIgnored;
        }
        // Must be known before the children come: Enter compares their namespace with it, so the
        // plain elements of a feed with a default namespace on rss still count as RSS's own.
        m_rssUri = element.m_uri;
        NoteNamespaced(element, place);
        return Scope::kRss;
    }

    void NotRss(const Place& place, const std::string& detail)
    {
        m_checks.Report(ValidationRule::kFeedNotRss, place, detail);
        // Run marks the file unreadable by this flag, and Problem stays quiet once it is set.
        m_notRss = true;
    }

    // RSS's own elements stand in no namespace; the reader takes them by name all the same.
    void NoteNamespaced(const CXmlEventReader::Element& element, const Place& place)
    {
        // One report stands for the whole file, since a default namespace on rss passes down to
        // the plain elements below it and each would raise it again.
        if (element.m_uri.empty() || m_namespacedReported)
            return;
        m_checks.Report(ValidationRule::kRssNamespaced, place, element.m_uri);
        m_namespacedReported = true;
    }

    Scope Enter(const CXmlEventReader::Element& element, Frame& parent, Frame& frame)
    {
        // The parent's scope decides first, for parents whose content has rules of its own. Then
        // come elements in a namespace, then RSS's own by table, where unknown and repeated ones
        // end up ignored. m_qualified is set ahead of all this because OwnerChild and the kept
        // counts need it.
        const Place place = At(element.m_position, {}, FeedField::kNone, m_article);
        m_qualified.assign(element.m_prefix);
        if (!m_qualified.empty())
            m_qualified += ':';
        m_qualified.append(element.m_localName);
        switch (parent.m_scope) {
        case Scope::kTop:
        case Scope::kIgnored:
            return Scope::kIgnored;
        case Scope::kInLeaf:
            return Scope::kInLeaf;
        case Scope::kLeaf:
            // A module's value is what its text says; markup inside is the module's matter.
            if (!parent.m_markupReported && parent.m_child != Child::kModule)
                m_checks.Report(ValidationRule::kMarkupNotEscaped, place, parent.m_name);
            parent.m_markupReported = true;
            return Scope::kInLeaf;
        case Scope::kModuleContainer:
            // Only the module's own elements have a value to check in there.
            return CModuleElements::IsModule(element.m_uri) ? Module(element, parent, frame, place) : Scope::kIgnored;
        case Scope::kPodcastOwner:
            return OwnerChild(element, parent, frame);
        default:
            break;
        }
        // An element in a default namespace of its own is an extension as a prefixed one is.
        const bool extension = !element.m_prefix.empty() || (!element.m_uri.empty() && element.m_uri != m_rssUri);
        const KeptList list = KeptListOf(parent.m_scope);
        // Which of the document's kept elements of its name it is, when the reader keeps it.
        size_t occurrence = 0;
        const KnownChild* known = extension ? nullptr : FindChild(parent.m_scope, element.m_localName);
        // Counted whether or not anything is wrong with the element, since each one kept takes a
        // place in the list: of three itunes:author elements in a channel, the third gets 2.
        if (list != KeptList::kNone && !known)
            occurrence = m_keptCounts[static_cast<size_t>(list)][m_qualified]++;
        if (extension)
            return Extension(element, parent, frame, place, list, occurrence);
        NoteNamespaced(element, place);
        if (!known) {
            Unexpected(parent.m_scope, element.m_localName, place, list, occurrence);
            return Scope::kIgnored;
        }
        // The first of a repeated element wins. The repeat is ignored with all it holds, so its
        // text can't replace what the first one left in the item's or channel's state.
        if (known->m_once && (parent.m_seen & Bit(known->m_child))) {
            Duplicate(*known, element, place);
            return Scope::kIgnored;
        }
        parent.m_seen |= Bit(known->m_child);
        frame.m_parent = parent.m_scope;
        frame.m_child = known->m_child;
        frame.m_name = known->m_name;
        frame.m_field = known->m_field;
        return EnterKnown(element, frame, place.With(known->m_field));
    }

    static KeptList KeptListOf(Scope scope)
    {
        // Text input, cloud and the skip lists have no list of kept elements, so an unknown
        // element in them gets a report without a fix.
        switch (scope) {
        case Scope::kRss:
            return KeptList::kRss;
        case Scope::kChannel:
            return KeptList::kChannel;
        case Scope::kImage:
            return KeptList::kImage;
        case Scope::kItem:
            return KeptList::kItem;
        default:
            return KeptList::kNone;
        }
    }

    // An element without a namespace its parent doesn't have. Where the document keeps it, it can
    // be removed.
    void Unexpected(Scope scope, std::string_view name, const Place& place, KeptList list, size_t occurrence)
    {
        const std::optional<CRssElements::Parent> parent = ParentOf(scope);
        if (!parent)
            return;
        std::string detail;
        const ValidationRule rule = CRssElements::Unexpected(*parent, name, detail);
        CFeedProblem& problem = m_checks.Report(rule, place, detail);
        if (list == KeptList::kNone)
            return;
        // List, name and occurrence together pick out the element: the second unknown "foo" of an
        // item gets kItem, "foo" and 1. The name has no prefix here, so it is the very key Enter
        // counted under.
        problem.m_fix = FixKind::kRemoveElement;
        problem.m_value = name;
        problem.m_kept = list;
        problem.m_occurrence = occurrence;
    }

    void Duplicate(const KnownChild& known, const CXmlEventReader::Element& element, const Place& place)
    {
        // Of the elements that may come once, the enclosure has a rule of its own. Its address is
        // stored as an empty value when the url attribute is missing.
        const bool enclosure = known.m_child == Child::kEnclosure;
        CFeedProblem& problem =
            m_checks.Report(enclosure ? ValidationRule::kEnclosureMultiple : ValidationRule::kElementDuplicate,
                place.With(known.m_field), known.m_name);
        if (known.m_field == FeedField::kNone)
            return;
        problem.m_fix = FixKind::kDropDuplicate;
        // The document keeps a second enclosure: its address tells which one to drop.
        if (enclosure)
            problem.m_value = AttributeOf(element, "url").value_or(std::string_view());
    }

    Scope EnterKnown(const CXmlEventReader::Element& element, Frame& frame, const Place& place)
    {
        switch (frame.m_child) {
        case Child::kChannel:
            if (++m_channels > 1)
                m_checks.Report(ValidationRule::kChannelMultiple, place);
            // A fresh state, so a second channel isn't judged by the title, dates or image of the
            // first. m_items is left as it is: article indexes run on through the file.
            m_channel = ChannelState();
            return Scope::kChannel;
        case Child::kItem:
            // Kept elements of an item are numbered within that item, so the counts start again.
            m_keptCounts[static_cast<size_t>(KeptList::kItem)].clear();
            // The index counts from 0 and the path from 1: the third item has m_article 2 and the
            // step "item[3]".
            m_article = m_items++;
            m_path += '[';
            m_path += std::to_string(m_article + 1);
            m_path += ']';
            m_item.Clear();
            return Scope::kItem;
        case Child::kImage:
            m_channel.m_hasImage = true;
            return Scope::kImage;
        case Child::kTextInput:
            return Scope::kTextInput;
        case Child::kSkipHours:
            // Hours and days share m_skipSeen, so it has to be zero as each list begins, or the
            // marks of one would be taken for the other's.
            m_skipSeen = 0;
            return Scope::kSkipHours;
        case Child::kSkipDays:
            m_skipSeen = 0;
            return Scope::kSkipDays;
        case Child::kCloud:
            // A cloud, like an enclosure, says everything in its attributes, so it is checked as
            // it starts. Returning kCloud instead of kIgnored still lets text and unknown elements
            // inside it be reported.
            m_checks.Cloud([&](std::string_view name) { return AttributeOf(element, name); }, place);
            return Scope::kCloud;
        case Child::kEnclosure:
            m_checks.Enclosure(
                AttributeOf(element, "url"), AttributeOf(element, "length"), AttributeOf(element, "type"), place);
            return Scope::kIgnored;
        case Child::kGuid:
            KeepAttribute(element, "isPermaLink");
            break;
        case Child::kCategory:
            KeepAttribute(element, "domain");
            break;
        case Child::kSource:
            KeepAttribute(element, "url");
            break;
        default:
            // Otherwise the attribute of an earlier guid, category or source would seem to belong
            // to this element.
            m_hasAttribute = false;
            break;
        }
        // The cases that open an element with children have returned by now; what is left is a
        // leaf, which must not begin with the text of the one before.
        m_text.clear();
        return Scope::kLeaf;
    }

    void KeepAttribute(const CXmlEventReader::Element& element, std::string_view name)
    {
        // The element's check runs at its end, when the start event is long over, so the value is
        // copied. When the attribute is missing just the flag changes and m_attribute keeps its
        // old text, so read it through Attribute() or test the flag first.
        const CXmlEventReader::Attribute* attribute = element.Find(name);
        m_hasAttribute = attribute != nullptr;
        if (attribute)
            m_attribute.assign(attribute->m_value);
    }

    std::optional<std::string_view> Attribute() const
    {
        return m_hasAttribute ? std::optional<std::string_view>(m_attribute) : std::nullopt;
    }

    // An element in a namespace; list and occurrence tell it among the kept elements.
    Scope Extension(const CXmlEventReader::Element& element, const Frame& parent, Frame& frame, const Place& place,
        KeptList list, size_t occurrence)
    {
        // The order of the branches counts. PodcastElement sees each extension of a channel or
        // item, even one that is ignored further down; then come the namespaces with rules of
        // their own, the podcast elements with a plain text value, and last the remaining itunes
        // elements. What no branch takes is ignored.
        const std::string_view name = element.m_localName;
        const bool inChannel = parent.m_scope == Scope::kChannel;
        const bool inItem = parent.m_scope == Scope::kItem;
        if (inChannel || inItem) {
            // Item and channel have their own seen marks, so an element in the channel and the
            // same one in an item aren't mixed up.
            m_checks.PodcastElement(element.m_uri, name, inItem,
                inItem ? m_item.m_podcastSeen : m_channel.m_podcastSeen, place, list, m_qualified, occurrence);
        }
        if (element.m_uri == kAtomNamespace && name == "link" && inChannel) {
            AtomLink(element, place);
            return Scope::kIgnored;
        }
        // The full text of an article: readers show it as HTML, as they show a description.
        if (element.m_uri == kContentNamespace && name == "encoded" && (inChannel || inItem))
            return ExtensionLeaf(parent, frame, Child::kEncoded, "content:encoded");
        if ((inChannel || inItem) && CModuleElements::IsModule(element.m_uri))
            return Module(element, parent, frame, place);
        if (inChannel || inItem) {
            if (const auto kind = CFeedChecks::PodcastKindOf(element.m_uri, name, inItem)) {
                // PodcastValue runs when the element ends, so its kind and attribute are stored
                // now. One of each is enough, as leaves don't nest: whatever starts inside a leaf
                // becomes kInLeaf.
                m_podcastKind = *kind;
                KeepAttribute(element, CFeedChecks::PodcastAttributeOf(*kind));
                return ExtensionLeaf(parent, frame, Child::kPodcastValue, PodcastName(name));
            }
        }
        // Transcript and chapters are judged by their type attribute alone, so their content isn't
        // read.
        if (element.m_uri == CPodcastFields::kPodcastNamespace && inItem) {
            if (name == "transcript")
                m_checks.PodcastTranscript(AttributeOf(element, "type"), place);
            else if (name == "chapters")
                m_checks.PodcastChapters(AttributeOf(element, "type"), place);
            return Scope::kIgnored;
        }
        if (element.m_uri != kItunesNamespace)
            return Scope::kIgnored;
        if (name == "owner" && inChannel) {
            // Starts anew, so a second owner isn't credited with the email of the first.
            m_owner = OwnerState();
            return Scope::kPodcastOwner;
        }
        if (name == "image" && (inChannel || inItem)) {
            m_checks.PodcastImage(AttributeOf(element, "href"), place);
            // An item's image is checked too but doesn't count as the channel's, which ChannelEnd
            // asks about.
            m_channel.m_podcastImage = m_channel.m_podcastImage || inChannel;
            return Scope::kIgnored;
        }
        if (name == "category" && (inChannel || parent.m_scope == Scope::kPodcastCategory)) {
            const std::optional<std::string_view> text = AttributeOf(element, "text");
            // A category of the channel is checked with no parent and then remembered; one nested
            // in it is checked against the remembered name. With "Arts" holding "Books", the calls
            // get "Arts" with an empty parent, then "Books" with "Arts". Nested ones don't replace
            // the name, so their siblings are checked against "Arts" as well.
            m_checks.PodcastCategory(text, inChannel ? std::string_view() : m_podcastCategory, place);
            if (inChannel)
                m_podcastCategory = text.value_or(std::string_view());
            return Scope::kPodcastCategory;
        }
        if (name == "explicit" && (inChannel || inItem))
            return ExtensionLeaf(parent, frame, Child::kExplicit, "itunes:explicit");
        if (name == "duration" && inItem)
            return ExtensionLeaf(parent, frame, Child::kDuration, "itunes:duration");
        return Scope::kIgnored;
    }

    // An element of a module in the channel or an item, or in one of the module's containers.
    Scope Module(const CXmlEventReader::Element& element, const Frame& parent, Frame& frame, const Place& place)
    {
        // Kept in a member because the frame's name is a view of it until the leaf ends.
        m_moduleName.assign(element.m_prefix);
        if (!m_moduleName.empty())
            m_moduleName += ':';
        m_moduleName.append(element.m_localName);
        const std::optional<CModuleElements::Value> value =
            m_checks.ModuleElement(element.m_uri, element.m_localName, m_moduleName, place);
        if (!value)
            return Scope::kIgnored;
        // Containers go one level deep: one inside another is ignored with all it holds.
        if (*value == CModuleElements::Value::kContainer)
            return parent.m_scope == Scope::kModuleContainer ? Scope::kIgnored : Scope::kModuleContainer;
        const bool inItem = parent.m_scope == Scope::kItem;
        const std::string_view twin = CModuleElements::RssTwin(element.m_uri, element.m_localName, inItem);
        // inItem is false inside a container too, so without the test of the scope a container's
        // element would be filed among the channel's twins.
        if (!twin.empty() && parent.m_scope != Scope::kModuleContainer)
            (inItem ? m_item.m_twins : m_channel.m_twins).push_back({m_moduleName, twin, element.m_position});
        m_moduleValue = *value;
        m_hasAttribute = false;
        for (const CXmlEventReader::Attribute& attribute : element.m_attributes) {
            // Matched by namespace rather than prefix, so the attribute is found whatever prefix
            // the feed gives RDF.
            if (attribute.m_localName == "resource" && attribute.m_uri == CModuleElements::kRdf) {
                m_hasAttribute = true;
                m_attribute.assign(attribute.m_value);
            }
        }
        return ExtensionLeaf(parent, frame, Child::kModule, m_moduleName);
    }

    // The first itunes:email of itunes:owner; the owner's other elements have nothing to check.
    Scope OwnerChild(const CXmlEventReader::Element& element, const Frame& parent, Frame& frame)
    {
        if (element.m_uri != kItunesNamespace || element.m_localName != "email" || m_owner.m_hasEmail)
            return Scope::kIgnored;
        m_owner.m_hasEmail = true;
        m_owner.m_name = m_qualified;
        m_owner.m_position = element.m_position;
        // m_podcastKind needn't be set for this one: Leaf turns to the owner before it looks at
        // the child.
        return ExtensionLeaf(parent, frame, Child::kPodcastValue, "itunes:email");
    }

    // The name a podcast element's problems give it, whatever its prefix.
    static std::string_view PodcastName(std::string_view localName)
    {
        static constexpr std::string_view kNames[] = {"itunes:type", "itunes:episodeType", "itunes:episode",
            "itunes:season", "podcast:guid", "itunes:block", "itunes:complete", "itunes:subtitle", "itunes:summary",
            "itunes:keywords", "podcast:locked", "podcast:funding"};
        // The part after the colon is compared in full, so "episode" doesn't match
        // "itunes:episodeType". The result views a literal, which the frame can keep. A name that
        // PodcastKindOf accepts has to be in this list too, or its problems would carry an empty
        // name.
        for (const std::string_view name : kNames) {
            if (name.substr(name.find(':') + 1) == localName)
                return name;
        }
        return {};
    }

    Scope ExtensionLeaf(const Frame& parent, Frame& frame, Child child, std::string_view name)
    {
        // The field stays kNone and the parent's m_seen is untouched, so a repeated extension leaf
        // isn't stopped here as an RSS element would be. The caller's name must outlast the leaf,
        // as the frame stores just a view.
        frame.m_parent = parent.m_scope;
        frame.m_child = child;
        frame.m_name = name;
        m_text.clear();
        return Scope::kLeaf;
    }

    void AtomLink(const CXmlEventReader::Element& element, const Place& place)
    {
        const CXmlEventReader::Attribute* href = element.Find("href");
        const CXmlEventReader::Attribute* rel = element.Find("rel");
        if (!href)
            m_checks.Report(ValidationRule::kAtomLinkHrefMissing, place);
        else
            m_checks.Link(href->m_value, place);
        // The count goes up only for a rel of self, and the address is taken while it is 0: with
        // two self links it ends at 2 and m_selfHref is the first one's. A self link without href
        // counts too, with an empty address.
        if (rel && CValueChecks::Trim(rel->m_value) == "self" && m_channel.m_selfLinks++ == 0)
            m_channel.m_selfHref = href ? std::string(href->m_value) : std::string();
    }

    // An element RSS requires: missing when it never came (empty ones were reported as they ended).
    void Required(const Frame& frame, std::span<const KnownChild> children, std::initializer_list<Child> required)
    {
        for (Child child : required) {
            if (frame.m_seen & Bit(child))
                continue;
            for (const KnownChild& known : children) {
                if (known.m_child == child) {
                    // An element that never came has no position, so the report points to where
                    // its parent begins, with the field of the missing child.
                    Place place = PlaceOf(frame, known.m_field);
                    m_checks.Report(ValidationRule::kRequiredMissing, place, known.m_name);
                }
            }
        }
    }

    void Leaf(const Frame& frame)
    {
        const std::string_view text = m_text;
        // Must come before the test for empty text, so that an empty email reaches PodcastOwner at
        // the owner's end instead of being reported by EmptyLeaf.
        if (frame.m_parent == Scope::kPodcastOwner) {
            m_owner.m_email = m_text;
            return;
        }
        const Place place = PlaceOf(frame, frame.m_field);
        if (CValueChecks::Trim(text).empty()) {
            EmptyLeaf(frame, place);
            return;
        }
        const Scope parent = frame.m_parent;
        // A module leaf's name is a view of m_moduleName, which the next module element
        // overwrites, so it may not be stored in m_filled. The other names are literals or come
        // from the table of RSS elements.
        if (parent == Scope::kChannel && frame.m_child != Child::kModule)
            m_channel.m_filled.push_back(frame.m_name);
        if (parent == Scope::kItem && frame.m_child != Child::kModule)
            m_item.m_filled.push_back(frame.m_name);
        switch (frame.m_child) {
        case Child::kTitle:
            if (parent == Scope::kChannel)
                m_channel.m_title = text;
            if (parent == Scope::kImage) {
                m_channel.m_imageTitle = text;
                m_channel.m_imageTitlePosition = frame.m_position;
            }
            m_item.m_hasTitle = m_item.m_hasTitle || parent == Scope::kItem;
            // The title of a text input is tested for being empty and nothing more.
            if (parent != Scope::kTextInput)
                m_checks.Title(text, place);
            break;
        case Child::kLink:
            if (parent == Scope::kChannel)
                m_channel.m_link = text;
            if (parent == Scope::kImage) {
                m_channel.m_imageLink = text;
                m_channel.m_imageLinkPosition = frame.m_position;
            }
            if (parent == Scope::kItem) {
                m_item.m_link = text;
                m_item.m_linkPosition = frame.m_position;
            }
            m_checks.Link(text, place);
            break;
        case Child::kDescription:
            if (parent == Scope::kItem)
                m_item.m_hasDescription = true;
            if (parent == Scope::kChannel || parent == Scope::kItem)
                m_checks.Description(text, place);
            break;
        case Child::kLanguage:
            m_checks.Language(text, place);
            break;
        case Child::kManagingEditor:
        case Child::kWebMaster:
        case Child::kAuthor:
            m_checks.Email(text, place);
            break;
        case Child::kPubDate:
            // The channel's date is kept for ChannelDates to compare with lastBuildDate at the
            // end; an item's is checked by itself.
            if (parent == Scope::kChannel)
                m_channel.m_pubDate = m_checks.Date(text, place, false);
            else
                m_checks.Date(text, place, true);
            break;
        case Child::kLastBuildDate:
            m_channel.m_lastBuildDate = m_checks.Date(text, place, false);
            m_channel.m_lastBuildPosition = frame.m_position;
            break;
        case Child::kCategory:
            m_checks.Category(text, Attribute(), place);
            break;
        case Child::kDocs:
        case Child::kComments:
        case Child::kUrl:
            m_checks.Link(text, place);
            break;
        case Child::kTtl:
            m_checks.WholeNumber(text, place);
            break;
        case Child::kRating:
            m_checks.Rating(text, place);
            break;
        case Child::kWidth:
        case Child::kHeight:
            m_checks.ImageSize(text, place, frame.m_child == Child::kWidth);
            break;
        case Child::kHour:
            m_checks.SkipHour(text, place, m_skipSeen);
            break;
        case Child::kDay:
            m_checks.SkipDay(text, place, m_skipSeen);
            break;
        case Child::kGuid:
            // Text and position are kept besides the check here, because ItemEnd passes guid and
            // link on together.
            m_item.m_hasGuid = true;
            m_item.m_guid = text;
            m_item.m_guidPosition = frame.m_position;
            m_checks.Guid(text, Attribute(), place);
            break;
        case Child::kSource:
            m_checks.Source(text, Attribute(), place);
            break;
        case Child::kName:
            m_checks.TextInputName(text, place);
            break;
        case Child::kExplicit:
            m_checks.PodcastExplicit(text, place);
            break;
        case Child::kDuration:
            m_checks.PodcastDuration(text, place);
            break;
        case Child::kPodcastValue:
            m_checks.PodcastValue(m_podcastKind, text, place, Attribute());
            break;
        case Child::kEncoded:
            m_checks.Description(text, place);
            break;
        case Child::kModule:
            m_checks.ModuleValue(m_moduleValue, text, Attribute(), place);
            break;
        default:
            break;
        }
    }

    void EmptyLeaf(const Frame& frame, const Place& place)
    {
        const Scope parent = frame.m_parent;
        // Each leaf of a text input is required, so no names are needed for it. Channel and image
        // have optional elements as well, and those go on to the switch.
        const bool required = parent == Scope::kTextInput
            || (parent == Scope::kChannel
                && (frame.m_child == Child::kTitle || frame.m_child == Child::kLink
                    || frame.m_child == Child::kDescription))
            || (parent == Scope::kImage
                && (frame.m_child == Child::kUrl || frame.m_child == Child::kTitle || frame.m_child == Child::kLink));
        if (required) {
            m_checks.Report(ValidationRule::kRequiredMissing, place, frame.m_name);
            return;
        }
        switch (frame.m_child) {
        case Child::kTitle:
        case Child::kDescription:
            // The item's own rules say what is missing.
            if (parent == Scope::kItem)
                return;
            break;
        case Child::kGuid:
            if (parent == Scope::kItem) {
                // The guid counts as present, so that Item isn't told it is missing on top of this
                // report.
                m_item.m_hasGuid = true;
                CFeedProblem& problem = m_checks.Report(ValidationRule::kGuidEmpty, place);
                problem.m_fix = FixKind::kAddGuid;
                return;
            }
            break;
        case Child::kCategory:
        case Child::kSource:
            // An attribute that says something with no text beside it gets the more exact rule. A
            // blank attribute counts as none, and the element is reported as empty.
            if (m_hasAttribute && !CValueChecks::Trim(m_attribute).empty()) {
                m_checks.Report(ValidationRule::kAttributeWithoutText, place, frame.m_name);
                return;
            }
            break;
        case Child::kHour:
            // From here on the check of the element's own kind judges the empty text, in place of
            // the general kElementEmpty at the end.
            m_checks.SkipHour(m_text, place, m_skipSeen);
            return;
        case Child::kDay:
            m_checks.SkipDay(m_text, place, m_skipSeen);
            return;
        case Child::kExplicit:
            m_checks.PodcastExplicit(m_text, place);
            return;
        case Child::kDuration:
            m_checks.PodcastDuration(m_text, place);
            return;
        case Child::kPodcastValue:
            m_checks.PodcastValue(m_podcastKind, m_text, place, Attribute());
            return;
        case Child::kModule:
            m_checks.ModuleValue(m_moduleValue, m_text, Attribute(), place);
            return;
        default:
            break;
        }
        m_checks.Report(ValidationRule::kElementEmpty, place, frame.m_name);
    }

    void ItemEnd(const Frame& frame)
    {
        m_checks.Item(m_item.m_hasTitle, m_item.m_hasDescription, m_item.m_hasGuid, PlaceOf(frame));
        const Place guid = At(m_item.m_guidPosition, "guid", FeedField::kGuid, m_article);
        const Place link = At(m_item.m_linkPosition, "link", FeedField::kLink, m_article);
        // Called for each item, also one with neither guid nor link; the texts are then empty
        // strings.
        m_checks.ItemIdentity(m_item.m_guid, guid, m_item.m_link, link);
        Twins(m_item.m_twins, m_item.m_filled);
    }

    void Twins(const std::vector<Twin>& twins, const std::vector<std::string_view>& filled)
    {
        for (const Twin& twin : twins) {
            // Looked up only at the end, because the RSS element may follow its twin. A twin of
            // "pubDate" is reported when the list holds "pubDate", which Leaf adds just for an
            // element with text, so an empty one beside it raises nothing.
            if (std::find(filled.begin(), filled.end(), twin.m_rssName) != filled.end())
                m_checks.DublinCoreTwin(
                    twin.m_name, twin.m_rssName, At(twin.m_position, twin.m_name, FeedField::kNone, m_article));
        }
    }

    void ChannelEnd(const Frame& frame)
    {
        Required(frame, ChildrenOf(Scope::kChannel), {Child::kTitle, Child::kLink, Child::kDescription});
        const Place lastBuild = At(m_channel.m_lastBuildPosition, "lastBuildDate", FeedField::kLastBuildDate);
        m_checks.ChannelDates(m_channel.m_pubDate, m_channel.m_lastBuildDate, lastBuild);
        // The image and the channel's title and link may come in either order, so they are
        // compared here. Part of an image that never came or had no text is passed as an empty
        // string.
        if (m_channel.m_hasImage) {
            const Place title = At(m_channel.m_imageTitlePosition, "image/title", FeedField::kImageTitle);
            m_checks.ImageMatches(m_channel.m_imageTitle, m_channel.m_title, "title", title);
            const Place link = At(m_channel.m_imageLinkPosition, "image/link", FeedField::kImageLink);
            m_checks.ImageMatches(m_channel.m_imageLink, m_channel.m_link, "link", link);
        }
        const Place channel = PlaceOf(frame);
        m_checks.SelfLinks(m_channel.m_selfLinks, m_channel.m_selfHref, channel);
        m_checks.PodcastImagePresent(m_channel.m_podcastImage, channel);
        Twins(m_channel.m_twins, m_channel.m_filled);
    }

    // Owned by the caller. m_checks writes its problems into the same report, so that has to
    // outlive the walk.
    CValidationReport& m_report;
    CFeedChecks m_checks;
    const CXmlEventReader* m_reader = nullptr;
    // From the root to the innermost open element; empty before the root starts and after it ends.
    std::vector<Frame> m_frames;
    std::string m_path;  // of the element last started: "rss/channel/item[3]/title"
    std::string m_text;  // of the element whose text is checked
    // The one attribute that element's check needs, kept as the parse moves on.
    bool m_hasAttribute = false;
    std::string m_attribute;
    long m_article = -1;  // the item the walk is in
    // The items met so far in the whole file, which gives the next one its index.
    long m_items = 0;
    int m_channels = 0;
    ChannelState m_channel;
    ItemState m_item;
    std::uint32_t m_skipSeen = 0;
    std::string m_podcastCategory;
    OwnerState m_owner;
    std::string m_qualified;  // the name of the element last started, as written
    // Of the module element whose text is checked.
    std::string m_moduleName;
    CModuleElements::Value m_moduleValue = CModuleElements::Value::kText;
    CFeedChecks::PodcastKind m_podcastKind = CFeedChecks::PodcastKind::kType;
    bool m_notRss = false;
    bool m_namespacedReported = false;
    std::string m_rssUri;  // the default namespace RSS's elements stand in, if any
    // By list and name: how many elements of the name the document keeps in the list so far.
    std::unordered_map<std::string, size_t> m_keptCounts[5];
};

}  // namespace

CValidationReport CFileValidator::Check(const std::string& path, const CValidationOptions& options)
{
    // A failed read comes back in the report as well, as a problem with m_readable false.
    CValidationReport report;
    FileWalk walk(options, report);
    walk.Run(path);
    return report;
}

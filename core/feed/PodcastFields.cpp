/*
 * Reads and edits the podcast elements among the kept XML of a feed or an article. Elements are
 * found by local name and resolved namespace, so the prefix a feed uses doesn't matter. The
 * setters leave their input alone and return a Change: the new elements, the namespaces if these
 * had to grow, and whether anything differs; Write passes it to the editor as one step. A missing
 * element is built through Added, while an existing one is edited in its own text, so what the
 * edit doesn't touch survives.
 */
#include "core/feed/PodcastFields.h"

#include "core/feed/FeedEditor.h"
#include "core/feed/KeptXml.h"
#include "core/feed/XmlStreamWriter.h"

#include <array>
#include <utility>

// The range of step names is stated in both classes, so a change to one alone stops the build.
static_assert(CPodcastFields::kStepNames == CFeedEditor::kPodcastFieldSteps
    && CPodcastFields::kStepNamesEnd <= CFeedEditor::kPodcastFieldStepsEnd);

namespace {

constexpr size_t npos = std::string_view::npos;

// Where a field sits: the element (in the itunes namespace or the podcast one), a child of it,
// an attribute (else the text). Clearing a main field takes the element out; clearing another
// takes out its attribute, text or child, and the element once nothing shown is left.
struct FieldPlace {
    bool m_itunes;
    std::string_view m_element;
    std::string_view m_child;
    std::string_view m_attribute;
    // For funding, the url is the main field: clearing it drops the element with its text, while
    // clearing the text leaves the url in place.
    bool m_main;
};

// Indexed directly by Field, so the rows have to follow the order of that enum. The places of
// explicit and of image each occur twice, because two Field values share them.
constexpr std::array<FieldPlace, CPodcastFields::kFieldCount> kPlaces = {{
    {true, "author", {}, {}, true},
    {true, "owner", "name", {}, false},
    {true, "owner", "email", {}, false},
    {true, "image", {}, "href", true},
    {true, "explicit", {}, {}, true},
    {true, "type", {}, {}, true},
    {true, "subtitle", {}, {}, true},
    {true, "summary", {}, {}, true},
    {true, "new-feed-url", {}, {}, true},
    {true, "block", {}, {}, true},
    {true, "complete", {}, {}, true},
    {false, "guid", {}, {}, true},
    {false, "locked", {}, {}, true},
    {false, "locked", {}, "owner", false},
    {false, "funding", {}, "url", true},
    {false, "funding", {}, {}, false},
    {true, "title", {}, {}, true},
    {true, "episode", {}, {}, true},
    {true, "season", {}, {}, true},
    {true, "episodeType", {}, {}, true},
    {true, "duration", {}, {}, true},
    {true, "explicit", {}, {}, true},
    {true, "image", {}, "href", true},
    {false, "transcript", {}, "url", true},
    {false, "transcript", {}, "type", false},
    {false, "transcript", {}, "language", false},
    {false, "chapters", {}, "url", true},
    {false, "chapters", {}, "type", false},
}};

std::string_view UriOf(bool itunes)
{
    return itunes ? CPodcastFields::kItunesNamespace : CPodcastFields::kPodcastNamespace;
}

// Matters only when rss has no binding for the namespace yet; existing elements are recognised by
// URI.
std::string_view UsualPrefix(bool itunes)
{
    return itunes ? "itunes" : "podcast";
}

// A kept element read, with the namespace of its name.
struct Read {
    // Its names and values are views into the element's XML and hold only as long as that text
    // does.
    CKeptXml::Node m_node;
    std::string m_uri;
};

std::optional<Read> ReadElement(const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces)
{
    std::optional<CKeptXml::Node> node = CKeptXml::Read(element.m_xml);
    if (!node)
        return std::nullopt;
    const CKeptXml::Node* tags[] = {&*node};
    std::string uri = CKeptXml::Resolve(CKeptXml::Prefix(node->m_name), tags, element.m_namespaces, namespaces);
    return Read {std::move(*node), std::move(uri)};
}

bool IsPodcastNamespace(std::string_view uri)
{
    return uri == CPodcastFields::kItunesNamespace || uri == CPodcastFields::kPodcastNamespace;
}

// The indices of the kept elements with this name in this namespace, in order.
std::vector<size_t> FindAll(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces, std::string_view uri, std::string_view localName)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < kept.Count(); ++i) {
        // The name is compared first, so that only elements with the right one are parsed.
        if (CKeptXml::LocalName(kept.Name(i)) != localName)
            continue;
        const std::optional<Read> read = ReadElement(kept.At(i), namespaces);
        if (read && read->m_uri == uri)
            found.push_back(i);
    }
    return found;
}

// When an element occurs twice, the first one is the field. Get and Set both choose through here,
// so a value written is the value read back.
std::optional<size_t> FindFirst(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces, std::string_view uri, std::string_view localName)
{
    std::vector<size_t> found = FindAll(kept, namespaces, uri, localName);
    return found.empty() ? std::nullopt : std::optional<size_t>(found.front());
}

// The children of node with this name in the namespace of its parent.
std::vector<CKeptXml::Node> ChildrenNamed(std::string_view xml, const CKeptXml::Node& node,
    const CFeedExtensions::Element& element, const CFeedNamespaces& namespaces, std::string_view uri,
    std::string_view localName)
{
    std::vector<CKeptXml::Node> found;
    for (CKeptXml::Node& child : CKeptXml::Children(xml, node)) {
        if (CKeptXml::LocalName(child.m_name) != localName)
            continue;
        // Innermost first: a declaration on the child itself outranks one on its parent.
        const CKeptXml::Node* tags[] = {&child, &node};
        if (CKeptXml::Resolve(CKeptXml::Prefix(child.m_name), tags, element.m_namespaces, namespaces) == uri)
            found.push_back(std::move(child));
    }
    return found;
}

// The XML without the child and the blanks before it.
std::string WithoutChild(std::string_view xml, const CKeptXml::Node& parent, const CKeptXml::Node& child)
{
    // Taking the blanks along leaves no empty line where an indented child stood. The search stops
    // at the start of the content, so it can't run into the parent's start tag.
    size_t begin = child.m_begin;
    while (begin > parent.m_contentBegin
        && (xml[begin - 1] == ' ' || xml[begin - 1] == '\t' || xml[begin - 1] == '\n' || xml[begin - 1] == '\r'))
        --begin;
    return CKeptXml::Spliced(xml, begin, child.m_end, {});
}

// The prefix and binding a new element of the namespace takes: the one bound on rss, else the
// usual prefix declared there (unless rss binds it to another namespace: then the element
// declares it itself).
std::pair<std::string, uint32_t> BindingFor(CFeedNamespaces& namespaces, bool itunes)
{
    // Changes the bindings it is given, so Added passes it a copy.
    const std::string_view uri = UriOf(itunes);
    const std::string_view prefix = UsualPrefix(itunes);
    bool taken = false;
    for (const uint32_t id : namespaces.RootDeclarations()) {
        const CFeedNamespaces::Binding& binding = namespaces.At(id);
        // The feed's own prefix is kept: where rss binds the itunes URI to "it", a new author is
        // written as it:author.
        if (binding.m_uri == uri)
            return {binding.m_prefix, id};
        // Noted during the search, because a later declaration may still bind the wanted URI and
        // end the search.
        taken = taken || binding.m_prefix == prefix;
    }
    if (!taken)
        namespaces.DeclareOnRoot(prefix, uri);
    return {std::string(prefix), namespaces.Id(prefix, uri)};
}

// Where a new podcast element goes: behind the last one the list holds outside the items,
// else behind the modelled elements. The index and the place.
std::pair<size_t, uint8_t> NewPlace(const CFeedExtensions& kept, const CFeedNamespaces& namespaces, bool item,
    std::string_view uri = {}, std::string_view localName = {})
{
    // The last element of the same name outranks the last podcast element of another name, so a
    // second person goes right behind the first even when a transcript follows.
    std::optional<size_t> behind;
    std::optional<size_t> behindSame;
    for (size_t i = 0; i < kept.Count(); ++i) {
        const CFeedExtensions::Element element = kept.At(i);
        if (element.m_flags & CFeedExtensions::kAnchored)
            continue;
        const std::optional<Read> read = ReadElement(element, namespaces);
        if (!read || !IsPodcastNamespace(read->m_uri))
            continue;
        behind = i;
        if (read->m_uri == uri && CKeptXml::LocalName(read->m_node.m_name) == localName)
            behindSame = i;
    }
    if (behindSame)
        behind = behindSame;
    // Takes over the place of the element in front, so that both are kept at the same spot of the
    // feed.
    if (behind)
        return {*behind + 1, kept.At(*behind).m_place};
    // An item without podcast elements gets the new one at the end of its list, placed at the
    // enclosure.
    if (item)
        return {kept.Count(), CFeedExtensions::kItemEnclosure};
    // For the channel, the new element goes in before the first one that is anchored or placed
    // later than the channel image.
    size_t at = 0;
    while (at < kept.Count() && !(kept.At(at).m_flags & CFeedExtensions::kAnchored)
        && kept.At(at).m_place <= CFeedExtensions::kChannelImage)
        ++at;
    return {at, CFeedExtensions::kChannelImage};
}

// <p:name a="v">text</p:name>, or <p:name a="v"/> without text.
std::string ElementXml(std::string_view prefix, std::string_view name,
    const std::vector<std::pair<std::string_view, std::string_view>>& attributes, std::string_view escapedContent)
{
    // The content comes in escaped because it may be a serialised child, which a second escaping
    // would turn into text. Attribute values come in raw and are escaped here.
    std::string qualified = std::string(prefix) + ":" + std::string(name);
    std::string xml = "<" + qualified;
    for (const auto& [attribute, value] : attributes) {
        // An empty value means the attribute is left out, so callers can pass a full list of
        // optional ones.
        if (value.empty())
            continue;
        xml += " " + std::string(attribute) + "=\"";
        CXmlStreamWriter::EscapeAttribute(xml, value);
        xml += '"';
    }
    if (escapedContent.empty())
        return xml + "/>";
    return xml + ">" + std::string(escapedContent) + "</" + qualified + ">";
}

std::string Escaped(std::string_view text)
{
    std::string out;
    CXmlStreamWriter::EscapeText(out, text);
    return out;
}

CFeedExtensions Replaced(const CFeedExtensions& kept, size_t index, const std::string& xml)
{
    // Starts from the old element, so that place, flags and namespace bindings carry over and only
    // the XML is new. Removing and inserting at the same index keeps the order.
    CFeedExtensions::Element element = kept.At(index);
    element.m_xml = xml;
    return kept.Removed(index).Inserted(index, element);
}

// A new element (prefix still to come: its name and content are made by make) put in its place.
template <typename Make>
CPodcastFields::Change Added(const CFeedExtensions& kept, const CFeedNamespaces& namespaces, bool item, bool itunes,
    std::string_view localName, Make make)
{
    // The prefix has to be settled before make runs, because it goes into the XML. The work is
    // done on a copy, which is compared with the original further down.
    CFeedNamespaces bound = namespaces;
    const auto [prefix, id] = BindingFor(bound, itunes);
    const std::string xml = make(prefix);
    const auto [at, place] = NewPlace(kept, namespaces, item, UriOf(itunes), localName);
    CFeedExtensions::Element element;
    element.m_xml = xml;
    const uint32_t ids[] = {id};
    element.m_namespaces = ids;
    element.m_place = place;
    CPodcastFields::Change change;
    change.m_elements = kept.Inserted(at, element);
    // Namespaces travel with the change only when the binding step altered them; otherwise the
    // field stays empty.
    if (!(bound == namespaces))
        change.m_namespaces = std::move(bound);
    change.m_changed = true;
    return change;
}

// With m_changed false, Write returns before it opens a step.
CPodcastFields::Change Unchanged(const CFeedExtensions& kept)
{
    return {kept, std::nullopt, false};
}

// For edits and removals of existing elements, which need no new namespace.
CPodcastFields::Change Changed(CFeedExtensions elements)
{
    return {std::move(elements), std::nullopt, true};
}

// Empty for text with anything but digits in it, so signs, blanks and decimal points are refused.
// Empty text gives the same result, which lets the caller test for both at once.
std::string_view Digits(std::string_view text)
{
    return text.find_first_not_of("0123456789") == npos ? text : std::string_view();
}

}  // namespace

// A missing element, one without the wanted part and one whose part is empty all read as the empty
// string.
std::string CPodcastFields::Get(const CFeedExtensions& kept, const CFeedNamespaces& namespaces, Field field)
{
    const FieldPlace& where = kPlaces[field];
    const std::string_view uri = UriOf(where.m_itunes);
    const std::optional<size_t> index = FindFirst(kept, namespaces, uri, where.m_element);
    if (!index)
        return {};
    const CFeedExtensions::Element element = kept.At(*index);
    const std::optional<CKeptXml::Node> node = CKeptXml::Read(element.m_xml);
    if (!node)
        return {};
    if (!where.m_child.empty()) {
        // The child is looked for in its parent's namespace, so a name element from another
        // namespace inside owner doesn't count.
        const std::vector<CKeptXml::Node> children =
            ChildrenNamed(element.m_xml, *node, element, namespaces, uri, where.m_child);
        return children.empty() ? std::string() : CKeptXml::Text(element.m_xml, children.front());
    }
    if (!where.m_attribute.empty())
        return CKeptXml::AttributeValue(*node, where.m_attribute).value_or(std::string());
    return CKeptXml::Text(element.m_xml, *node);
}

CPodcastFields::Change CPodcastFields::Set(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces, Field field, std::string_view value)
{
    // A missing field reads as empty, so clearing one that isn't there ends here, as does setting
    // the value it already has.
    if (Get(kept, namespaces, field) == value)
        return Unchanged(kept);
    const FieldPlace& where = kPlaces[field];
    const std::string_view uri = UriOf(where.m_itunes);
    const std::optional<size_t> index = FindFirst(kept, namespaces, uri, where.m_element);
    if (!index) {
        if (value.empty())
            return Unchanged(kept);
        return Added(
            kept, namespaces, IsEpisodeField(field), where.m_itunes, where.m_element, [&](const std::string& prefix) {
                // The email of a feed without an owner arrives here: the owner element is built
                // around the new email child, both with the same prefix.
                if (!where.m_child.empty()) {
                    const std::string child = ElementXml(prefix, where.m_child, {}, Escaped(value));
                    return ElementXml(prefix, where.m_element, {}, child);
                }
                if (!where.m_attribute.empty())
                    return ElementXml(prefix, where.m_element, {{where.m_attribute, value}}, {});
                return ElementXml(prefix, where.m_element, {}, Escaped(value));
            });
    }

    const CFeedExtensions::Element element = kept.At(*index);
    const std::string_view xml = element.m_xml;
    const std::optional<CKeptXml::Node> node = CKeptXml::Read(xml);
    if (!node)
        return Unchanged(kept);
    // The whole element goes, with the other fields in it: clearing the transcript's url drops its
    // type and language too.
    if (value.empty() && where.m_main)
        return Changed(kept.Removed(*index));

    std::string edited;
    if (!where.m_child.empty()) {
        const std::vector<CKeptXml::Node> children = ChildrenNamed(xml, *node, element, namespaces, uri, where.m_child);
        if (!children.empty()) {
            // Only the first child of this name is edited, the same one that Get reads.
            edited = value.empty() ? WithoutChild(xml, *node, children.front())
                                   : CKeptXml::WithText(xml, children.front(), value);
        } else {
            // The new child takes the prefix its parent is written with, which is bound to the
            // right namespace at that spot whatever the feed calls it.
            const std::string_view prefix = CKeptXml::Prefix(node->m_name);
            edited = CKeptXml::WithChild(xml, *node, ElementXml(prefix, where.m_child, {}, Escaped(value)));
        }
    } else if (!where.m_attribute.empty()) {
        // An empty value removes the attribute instead of leaving it there with nothing in it.
        edited = CKeptXml::WithAttribute(
            xml, *node, where.m_attribute, value.empty() ? std::nullopt : std::optional<std::string_view>(value));
    } else {
        edited = CKeptXml::WithText(xml, *node, value);
    }
    // Read anew, because the offsets in node belong to the text before the edit. Clearing the
    // owner's name leaves the element while the email is there; clearing the email as well leaves
    // it bare and takes it out.
    const std::optional<CKeptXml::Node> after = CKeptXml::Read(edited);
    if (value.empty() && after && CKeptXml::Bare(edited, *after))
        return Changed(kept.Removed(*index));
    return Changed(Replaced(kept, *index, edited));
}

std::vector<CPodcastFields::Category> CPodcastFields::Categories(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces)
{
    std::vector<Category> categories;
    // FindAll has already passed over elements that don't read, so a position in the result is the
    // index that SetCategory takes.
    for (const size_t index : FindAll(kept, namespaces, kItunesNamespace, "category")) {
        const CFeedExtensions::Element element = kept.At(index);
        const std::optional<CKeptXml::Node> node = CKeptXml::Read(element.m_xml);
        if (!node)
            continue;
        Category category;
        category.m_name = CKeptXml::AttributeValue(*node, "text").value_or(std::string());
        const std::vector<CKeptXml::Node> subcategories =
            ChildrenNamed(element.m_xml, *node, element, namespaces, kItunesNamespace, "category");
        // Only the first subcategory is reported, and SetCategory likewise edits only that one.
        if (!subcategories.empty())
            category.m_subcategory = CKeptXml::AttributeValue(subcategories.front(), "text").value_or(std::string());
        categories.push_back(std::move(category));
    }
    return categories;
}

CPodcastFields::Change CPodcastFields::SetCategory(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces, size_t index, const Category& category)
{
    const std::vector<size_t> found = FindAll(kept, namespaces, kItunesNamespace, "category");
    // An index past the end adds a category, and an empty name removes the one at the index
    // together with its subcategory.
    if (index >= found.size()) {
        if (category.m_name.empty())
            return Unchanged(kept);
        // Categories are added to the channel, never to an item, and in the itunes namespace.
        return Added(kept, namespaces, false, true, "category", [&](const std::string& prefix) {
            const std::string sub = category.m_subcategory.empty()
                ? std::string()
                : ElementXml(prefix, "category", {{"text", category.m_subcategory}}, {});
            return ElementXml(prefix, "category", {{"text", category.m_name}}, sub);
        });
    }
    if (category.m_name.empty())
        return Changed(kept.Removed(found[index]));

    const CFeedExtensions::Element element = kept.At(found[index]);
    std::optional<CKeptXml::Node> node = CKeptXml::Read(element.m_xml);
    if (!node)
        return Unchanged(kept);
    std::string xml = CKeptXml::WithAttribute(element.m_xml, *node, "text", category.m_name);
    // The new attribute value may have shifted everything behind it, so the element is read again
    // before its children are located.
    node = CKeptXml::Read(xml);
    if (!node)
        return Unchanged(kept);
    const std::vector<CKeptXml::Node> subcategories =
        ChildrenNamed(xml, *node, element, namespaces, kItunesNamespace, "category");
    if (!subcategories.empty()) {
        // Without a subcategory the child element goes entirely; otherwise just its text attribute
        // changes and the rest of it stays.
        xml = category.m_subcategory.empty()
            ? WithoutChild(xml, *node, subcategories.front())
            : CKeptXml::WithAttribute(xml, subcategories.front(), "text", category.m_subcategory);
    } else if (!category.m_subcategory.empty()) {
        xml = CKeptXml::WithChild(
            xml, *node, ElementXml(CKeptXml::Prefix(node->m_name), "category", {{"text", category.m_subcategory}}, {}));
    }
    // When the edits give back the very same text, no change is reported and no step comes of it.
    if (xml == element.m_xml)
        return Unchanged(kept);
    return Changed(Replaced(kept, found[index], xml));
}

std::vector<CPodcastFields::Person> CPodcastFields::Persons(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces)
{
    std::vector<Person> persons;
    // As with the categories, positions in the result are the indices that SetPerson takes.
    for (const size_t index : FindAll(kept, namespaces, kPodcastNamespace, "person")) {
        const std::string_view xml = kept.At(index).m_xml;
        const std::optional<CKeptXml::Node> node = CKeptXml::Read(xml);
        if (!node)
            continue;
        const auto attribute = [&](std::string_view name) {
            return CKeptXml::AttributeValue(*node, name).value_or(std::string());
        };
        persons.push_back(
            {CKeptXml::Text(xml, *node), attribute("role"), attribute("group"), attribute("img"), attribute("href")});
    }
    return persons;
}

CPodcastFields::Change CPodcastFields::SetPerson(
    const CFeedExtensions& kept, const CFeedNamespaces& namespaces, bool item, size_t index, const Person& person)
{
    const std::vector<size_t> found = FindAll(kept, namespaces, kPodcastNamespace, "person");
    // This order is also the order of the attributes in a newly written person element.
    const std::pair<std::string_view, std::string_view> attributes[] = {
        {"role", person.m_role}, {"group", person.m_group}, {"img", person.m_img}, {"href", person.m_href}};
    // A person with every field empty stands for removal; past the end there is nothing to remove.
    if (person == Person {}) {
        if (index >= found.size())
            return Unchanged(kept);
        return Changed(kept.Removed(found[index]));
    }
    if (index >= found.size()) {
        return Added(kept, namespaces, item, false, "person", [&](const std::string& prefix) {
            return ElementXml(prefix, "person", {std::begin(attributes), std::end(attributes)}, Escaped(person.m_name));
        });
    }
    const std::string_view before = kept.At(found[index]).m_xml;
    std::string xml(before);
    // Each pass reads the XML again, because the edit before it may have moved the offsets.
    // Attributes other than these four stay as they are.
    for (const auto& [name, value] : attributes) {
        const std::optional<CKeptXml::Node> node = CKeptXml::Read(xml);
        if (!node)
            return Unchanged(kept);
        xml = CKeptXml::WithAttribute(
            xml, *node, name, value.empty() ? std::nullopt : std::optional<std::string_view>(value));
    }
    const std::optional<CKeptXml::Node> node = CKeptXml::Read(xml);
    if (!node)
        return Unchanged(kept);
    // The content is rewritten only for a different name, so an unchanged one keeps its exact
    // bytes.
    if (CKeptXml::Text(xml, *node) != person.m_name)
        xml = CKeptXml::WithText(xml, *node, person.m_name);
    if (xml == before)
        return Unchanged(kept);
    return Changed(Replaced(kept, found[index], xml));
}

std::string CPodcastFields::SelfLink(const CFeedExtensions& kept, const CFeedNamespaces& namespaces)
{
    for (const size_t index : FindAll(kept, namespaces, "http://www.w3.org/2005/Atom", "link")) {
        const std::optional<CKeptXml::Node> node = CKeptXml::Read(kept.At(index).m_xml);
        // A link without rel compares unequal to "self" and is passed over. The first self link
        // decides, even when it has no href and the result is empty.
        if (node && CKeptXml::AttributeValue(*node, "rel") == "self")
            return CKeptXml::AttributeValue(*node, "href").value_or(std::string());
    }
    return {};
}

std::optional<long long> CPodcastFields::DurationSeconds(std::string_view text)
{
    std::vector<std::string_view> parts;
    // Splits at the colons: 1:02:03 gives "1", "02" and "03". Text without a colon is one part,
    // and empty text is one empty part, which the digit test refuses.
    size_t from = 0;
    for (size_t colon = text.find(':'); colon != npos; colon = text.find(':', from)) {
        parts.push_back(text.substr(from, colon - from));
        from = colon + 1;
    }
    parts.push_back(text.substr(from));
    if (parts.size() > 3)
        return std::nullopt;
    // Seconds alone; M:SS or MM:SS; hours of any length, then MM:SS.
    const size_t leadDigits = parts.size() == 1 ? 12 : parts.size() == 2 ? 2 : 9;
    long long seconds = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view digits = Digits(parts[i]);
        // Only the first part may vary in length: 5:07 is read, 5:7 is not.
        if (digits.empty() || (i == 0 ? digits.size() > leadDigits : digits.size() != 2))
            return std::nullopt;
        // The length limits let at most 12 digits through, so neither stoll nor the sum below can
        // overflow.
        const long long number = std::stoll(std::string(digits));
        // The first part is exempt: 90:00 is read as 5400 seconds.
        if (i > 0 && number >= 60)
            return std::nullopt;
        // For 1:02:03 the sum runs 1, 62, 3723.
        seconds = seconds * 60 + number;
    }
    return seconds;
}

// Hours are written even when zero, and without padding: 3723 gives 1:02:03 and 59 gives 0:00:59.
// DurationSeconds reads both back to the same number.
std::string CPodcastFields::FormatDuration(long long seconds)
{
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    return std::to_string(seconds / 3600) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes)
        + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void CPodcastFields::Write(CFeedEditor& editor, int list, uint32_t id, int stepName, Change change)
{
    if (!change.m_changed)
        return;
    const CFeedEditor::CStep step(editor, stepName);
    // List 0 means the feed's own elements, and id plays no part then; otherwise list and id name
    // the article.
    if (list == 0)
        editor.SetKeptElements(std::move(change.m_elements), std::move(change.m_namespaces));
    else
        editor.SetArticleKeptElements(list, id, std::move(change.m_elements), std::move(change.m_namespaces));
}

/*
 * Answers from one fixed table which namespaces are known modules and what kind of value each of
 * their elements holds. IsModule and Find share the lookup of the namespace, and Find then
 * searches that module's elements. RssTwin works apart from this table, with two short lists of
 * its own that pair Dublin Core names with RSS ones.
 */
#include "core/validate/ModuleElements.h"

#include <initializer_list>
#include <span>
#include <utility>

namespace {

using Value = CModuleElements::Value;

struct Element {
    std::string_view m_name;
    Value m_value;
};

// An initializer_list only refers to its elements. They live as long as the table because kModules
// is initialised in place at namespace scope; a Module built from a braced list inside a function
// and returned would be left pointing at dead elements.
struct Module {
    std::string_view m_uri;
    std::initializer_list<Element> m_elements;
};

constexpr Value kText = Value::kText;
constexpr Value kDate = Value::kW3cDate;

// Namespaces and names are compared character by character, so case and a closing slash matter.
// That is why the icbm module stands here twice, with and without the slash. A new element needs
// only its entry here, as the lookups take whatever the table holds.
const Module kModules[] = {
    {CModuleElements::kDublinCore,
        {{"contributor", kText}, {"coverage", kText}, {"creator", kText}, {"date", kDate}, {"description", kText},
            {"format", kText}, {"identifier", kText}, {"language", Value::kLanguage}, {"publisher", kText},
            {"relation", kText}, {"rights", kText}, {"source", kText}, {"subject", kText}, {"title", kText},
            {"type", kText}}},
    {"http://purl.org/dc/terms/",
        {{"abstract", kText}, {"accessRights", kText}, {"accrualMethod", kText}, {"accrualPeriodicity", kText},
            {"accrualPolicy", kText}, {"alternative", kText}, {"audience", kText}, {"available", kDate},
            {"bibliographicCitation", kText}, {"conformsTo", kText}, {"contributor", kText}, {"coverage", kText},
            {"created", kDate}, {"creator", kText}, {"date", kDate}, {"dateAccepted", kDate},
            {"dateCopyrighted", kDate}, {"dateSubmitted", kDate}, {"description", kText}, {"educationLevel", kText},
            {"extent", kText}, {"format", kText}, {"hasFormat", kText}, {"hasPart", kText}, {"hasVersion", kText},
            {"identifier", kText}, {"instructionalMethod", kText}, {"isFormatOf", kText}, {"isPartOf", kText},
            {"isReferencedBy", kText}, {"isReplacedBy", kText}, {"isRequiredBy", kText}, {"issued", kDate},
            {"isVersionOf", kText}, {"language", Value::kLanguage}, {"license", kText}, {"mediator", kText},
            {"medium", kText}, {"modified", kDate}, {"provenance", kText}, {"publisher", kText}, {"references", kText},
            {"relation", kText}, {"replaces", kText}, {"requires", kText}, {"rights", kText}, {"rightsHolder", kText},
            {"source", kText}, {"spatial", kText}, {"subject", kText}, {"tableOfContents", kText}, {"temporal", kText},
            {"title", kText}, {"type", kText}, {"valid", kText}}},
    {"http://purl.org/rss/1.0/modules/syndication/",
        {{"updatePeriod", Value::kUpdatePeriod}, {"updateFrequency", Value::kPositiveNumber}, {"updateBase", kDate}}},
    {"http://purl.org/rss/1.0/modules/slash/",
        {{"section", kText}, {"department", kText}, {"comments", Value::kWholeNumber},
            {"hit_parade", Value::kWholeNumbers}}},
    {"http://www.w3.org/2003/01/geo/wgs84_pos#",
        {{"lat", Value::kLatitude}, {"long", Value::kLongitude}, {"alt", Value::kDecimal},
            {"lat_long", Value::kLatitudeLongitude}, {"location", kText}, {"Point", Value::kContainer},
            {"SpatialThing", Value::kContainer}}},
    {"http://postneo.com/icbm/", {{"latitude", Value::kLatitude}, {"longitude", Value::kLongitude}}},
    {"http://postneo.com/icbm", {{"latitude", Value::kLatitude}, {"longitude", Value::kLongitude}}},
    {"http://geourl.org/rss/module/", {{"latitude", Value::kLatitude}, {"longitude", Value::kLongitude}}},
    {"http://madskills.com/public/xml/rss/module/trackback/",
        {{"ping", Value::kResourceOrText}, {"about", Value::kResourceOrText}}},
    {"http://webns.net/mvcb/", {{"generatorAgent", Value::kResource}, {"errorReportsTo", Value::kResource}}},
    {"http://backend.userland.com/creativeCommonsRssModule", {{"license", Value::kAddress}}},
    {"http://backend.userland.com/blogChannelModule",
        {{"blogRoll", Value::kAddress}, {"mySubscriptions", Value::kAddress}, {"blink", Value::kAddress},
            {"changes", Value::kAddress}}},
    {"http://wellformedweb.org/CommentAPI/", {{"comment", Value::kAddress}, {"commentRss", Value::kAddress}}},
};

// The pointer leads into the static table and stays valid; null means the namespace is not listed.
const Module* ModuleOf(std::string_view uri)
{
    for (const Module& module : kModules) {
        if (module.m_uri == uri)
            return &module;
    }
    return nullptr;
}

}  // namespace

// kRdf has no entry in the table, so it doesn't count as a module.
bool CModuleElements::IsModule(std::string_view uri)
{
    return ModuleOf(uri) != nullptr;
}

// An empty result has two causes: an unlisted namespace, or a listed one without this element.
// IsModule tells them apart.
std::optional<CModuleElements::Value> CModuleElements::Find(std::string_view uri, std::string_view localName)
{
    const Module* module = ModuleOf(uri);
    if (!module)
        return std::nullopt;
    for (const Element& element : module->m_elements) {
        if (element.m_name == localName)
            return element.m_value;
    }
    return std::nullopt;
}

std::string_view CModuleElements::RssTwin(std::string_view uri, std::string_view localName, bool item)
{
    // The Dublin Core terms have a namespace of their own and end here too, even for names both
    // share, such as "creator".
    if (uri != kDublinCore)
        return {};
    static constexpr std::pair<std::string_view, std::string_view> kChannel[] = {
        {"creator", "managingEditor"}, {"language", "language"}, {"date", "pubDate"}, {"rights", "copyright"}};
    static constexpr std::pair<std::string_view, std::string_view> kItem[] = {
        {"creator", "author"}, {"date", "pubDate"}};
    using Twins = std::span<const std::pair<std::string_view, std::string_view>>;
    // The two arrays have different lengths, 4 and 2, and so different types; turning both into
    // spans gives the conditional one common type to loop over.
    for (const auto& [dublinCore, rss] : item ? Twins(kItem) : Twins(kChannel)) {
        if (dublinCore == localName)
            return rss;
    }
    return {};
}

#pragma once

#include <optional>
#include <string_view>

// The elements of the modules feeds commonly use beside RSS (Dublin Core and its terms,
// syndication, slash, the geo vocabularies, trackback, admin, Creative Commons, blogChannel and
// the comment API), each with the kind of value it holds. A module is known by its namespace.
class CModuleElements {
public:
    static constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
    static constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

    enum class Value {
        kText,
        kW3cDate,  // 2004-12-12T18:05:00+01:00
        kLanguage,
        kAddress,  // the text is an address
        kResource,  // an address in rdf:resource, mailto as well
        kResourceOrText,  // an address in rdf:resource, else in the text
        kUpdatePeriod,  // hourly, daily, weekly, monthly, yearly
        kPositiveNumber,
        kWholeNumber,
        kWholeNumbers,  // separated by commas
        kLatitude,
        kLongitude,
        kLatitudeLongitude,  // "51.34,12.37"
        kDecimal,
        kContainer,  // holds elements of the module, each checked for its value
    };

    static bool IsModule(std::string_view uri);
    // The kind of value of the module's element; none when the module has no such element.
    static std::optional<Value> Find(std::string_view uri, std::string_view localName);
    // The RSS element a Dublin Core element of the channel (or of an item) says the same as: "creator"
    // in the channel is managingEditor, in an item author. Empty when there is none.
    static std::string_view RssTwin(std::string_view uri, std::string_view localName, bool item);
};

#pragma once

#include "core/feed/FeedExtensions.h"
#include "core/feed/FeedNamespaces.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CFeedEditor;

// The podcast fields of a channel or episode, read from and written into its kept elements
// (CFeedExtensions): the elements of the itunes and podcast namespaces, known by their
// namespace whatever prefix the file binds to it.
//
// A field that is there is edited in place: the element keeps its prefix, its place among the
// kept elements, its other attributes and children. A field filled in for the first time adds
// its element behind the other podcast elements (or else behind the modelled elements), with
// the prefix the feed binds to the namespace on rss, or else the usual prefix declared there.
// A field cleared takes its element out (a field of an element that shows several takes out
// its attribute or child, and the element once nothing shown is left).
class CPodcastFields {
public:
    static constexpr std::string_view kItunesNamespace = "http://www.itunes.com/dtds/podcast-1.0.dtd";
    static constexpr std::string_view kPodcastNamespace = "https://podcastindex.org/namespace/1.0";

    enum Field : uint8_t {
        // The channel's.
        kAuthor,
        kOwnerName,
        kOwnerEmail,
        kImage,
        kExplicit,
        kType,
        kSubtitle,
        kSummary,
        kNewFeedUrl,
        kBlock,
        kComplete,
        kGuid,
        kLocked,
        kLockedOwner,
        kFundingUrl,
        kFundingText,
        // An episode's.
        kEpisodeTitle,
        kEpisode,
        kSeason,
        kEpisodeType,
        kDuration,
        kEpisodeExplicit,
        kEpisodeImage,
        kTranscriptUrl,
        kTranscriptType,
        kTranscriptLanguage,
        kChaptersUrl,
        kChaptersType,
        kFieldCount,
    };
    // The rows of several elements: the categories, the persons.
    enum RowsField : uint8_t { kCategories = kFieldCount, kPersons };

    // The language texts naming the steps that set a field (kStepNames + Field or RowsField),
    // which typing on into the same field continues.
    static constexpr int kStepNames = 50200;
    static constexpr int kStepNamesEnd = kStepNames + kPersons + 1;

    struct Category {
        std::string m_name;
        std::string m_subcategory;
        bool operator==(const Category&) const = default;
    };
    struct Person {
        std::string m_name;
        std::string m_role;
        std::string m_group;
        std::string m_img;
        std::string m_href;
        bool operator==(const Person&) const = default;
    };
    // The channel shows at most this many categories.
    static constexpr size_t kMaxCategories = 3;

    // The kept elements of a channel (item false) or an item after a change, with the feed's
    // bindings when the change declared a namespace on rss.
    struct Change {
        CFeedExtensions m_elements;
        std::optional<CFeedNamespaces> m_namespaces;
        bool m_changed = false;
    };

    static bool IsEpisodeField(Field field) { return field >= kEpisodeTitle; }

    // The field's value as the file has it; empty when absent.
    static std::string Get(const CFeedExtensions& kept, const CFeedNamespaces& namespaces, Field field);
    // The field set to value; an empty value clears it.
    static Change Set(
        const CFeedExtensions& kept, const CFeedNamespaces& namespaces, Field field, std::string_view value);

    // The top-level itunes:category elements of a channel, each with its first subcategory.
    static std::vector<Category> Categories(const CFeedExtensions& kept, const CFeedNamespaces& namespaces);
    // The category in the row index (one past the last: a new one); an empty name removes it.
    static Change SetCategory(
        const CFeedExtensions& kept, const CFeedNamespaces& namespaces, size_t index, const Category& category);

    static std::vector<Person> Persons(const CFeedExtensions& kept, const CFeedNamespaces& namespaces);
    // The person in the row index (one past the last: a new one); a person without any value
    // removes the row.
    static Change SetPerson(
        const CFeedExtensions& kept, const CFeedNamespaces& namespaces, bool item, size_t index, const Person& person);

    // The feed's own address as its channel names it (atom:link rel="self"); empty for none.
    static std::string SelfLink(const CFeedExtensions& kept, const CFeedNamespaces& namespaces);

    // "3723", "62:03", "1:02:03" -> 3723 seconds: seconds alone, M:SS or MM:SS, H:MM:SS with
    // hours of any length; nullopt for anything else ("1:2:3", "123:00", " 61").
    static std::optional<long long> DurationSeconds(std::string_view text);
    // 3723 -> "1:02:03"
    static std::string FormatDuration(long long seconds);

    // The change written through the editor: into the channel (list 0) or the article with
    // this id, with the namespaces it declared, as one step named after the field.
    static void Write(CFeedEditor& editor, int list, uint32_t id, int stepName, Change change);
};

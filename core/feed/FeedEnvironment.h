#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

class CFeedDocument;

// What a feed document needs of the program around it. The feed layer knows nothing above it:
// the application's context answers these from its folders, settings, texts and log, and
// tests answer them on temporary folders.
class IFeedEnvironment {
public:
    // The fields a brand-new feed starts with (new-feed command, wizard); empty ones stay unset.
    struct NewFeedDefaults {
        std::string m_language;
        std::string m_generator;
        std::string m_docs;
        std::string m_folder;  // ends in "/"
    };

    virtual ~IFeedEnvironment() = default;

    // The folder that holds the archive files, ending in "/"; empty when there is none.
    virtual const std::string& ArchiveFolder() const = 0;
    // The suffix of dates made now, e.g. " +0100"; empty when the zone is unknown.
    virtual const std::string& ZoneSuffix() const = 0;
    // The title of a new article with this number: "Artikel 3" in the current language.
    virtual std::string NewArticleTitle(size_t number) const = 0;
    virtual NewFeedDefaults NewFeedValues() const = 0;
    // New articles get a GUID of their own ("urn:uuid:...", no permalink).
    virtual bool NewArticlesGetGuid() const { return true; }
    // Adds the archive numbers that other feeds hold, their files written or not: two feeds must
    // not end up sharing one archive file.
    virtual void AddHeldArchiveNumbers(const CFeedDocument& asking, std::unordered_set<uint32_t>& numbers) const = 0;
    // One line to the program's log.
    virtual void Log(const std::string& line) const = 0;
};

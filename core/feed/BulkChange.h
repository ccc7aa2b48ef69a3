#pragma once

#include "core/feed/FeedField.h"
#include "core/feed/TextReplacer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CFeedArticle;

// One change made to several articles at once: fields set to one value, the publication date
// moved, and a find and replace in titles and descriptions. It computes the new values only;
// CFeedEditor::ChangeArticles makes them one step. The GUID is never among them: readers know
// an article by it.
class CBulkChange {
public:
    // A field's new value; unset fields stay as they are.
    std::optional<std::string> m_author;
    std::optional<std::string> m_category;
    std::optional<std::string> m_categoryDomain;
    std::optional<std::string> m_enclosureType;
    std::optional<std::string> m_comments;
    // The publication dates move by this many seconds (back when negative).
    long long m_dateShift = 0;
    bool m_replaceInTitles = true;
    bool m_replaceInDescriptions = true;

    // Find and replace; without a find text nothing is replaced.
    void SetReplace(std::string find, std::string replacement, bool regex);
    const CTextReplacer& Replacer() const { return m_replacer; }

    using FieldValue = std::pair<FeedField, std::string>;
    // The fields of the article this change gives another value, with that value.
    void Collect(const CFeedArticle& article, std::vector<FieldValue>& changes) const;
    // The matches of the find text in the article's title and description, as far as they are
    // searched.
    size_t CountMatches(const CFeedArticle& article) const;

    // An RFC 822 date ("Sat, 07 Sep 2002 09:42:31 +0200", day name and seconds optional) moved
    // by shift seconds on the calendar, its zone kept as written; nothing for a date of another
    // form.
    static std::optional<std::string> ShiftDate(const std::string& date, long long shift);

private:
    CTextReplacer m_replacer {std::string(), std::string(), false};
};

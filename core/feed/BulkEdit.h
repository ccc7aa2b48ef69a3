#pragma once

#include "core/feed/FeedEdit.h"
#include "core/feed/FeedField.h"

#include <cstdint>
#include <string>
#include <vector>

// Text fields of many articles of one list changed in one step (a bulk change). For each field
// changed it holds the one value the document does not: the new value until the step is made,
// then the old one. Making and taking back the step both swap the values, so neither copies a
// text, and the step never holds more than what changed.
class CBulkEdit : public CFeedEdit {
public:
    explicit CBulkEdit(int list) : m_list(list) {}

    // The article with this id, standing at index, gets value in the field (a text field of an
    // article: author, title, description, date, comments, category, domain, enclosure type).
    void Add(uint32_t id, size_t index, FeedField field, std::string value);
    // Room for this many fields, so that adding them moves no text.
    void Reserve(size_t fields) { m_entries.reserve(fields); }
    bool Empty() const { return m_entries.empty(); }
    size_t Count() const { return m_entries.size(); }
    // The articles the step changes.
    size_t Articles() const;

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;

private:
    struct Entry {
        uint32_t m_id;
        uint32_t m_index;
        FeedField m_field;
        std::string m_value;
    };
    void Swap(CFeedDocument& feed);

    int m_list;
    std::vector<Entry> m_entries;
};

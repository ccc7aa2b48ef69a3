#pragma once

#include "core/feed/FeedEdit.h"
#include "core/feed/FeedFields.h"

#include <cstdint>

// One field of the channel or of one article set to a new value.
class CFieldEdit : public CFeedEdit {
public:
    // A field of the channel.
    CFieldEdit(FeedField field, CFeedValue before, CFeedValue after);
    // A field of the article with this id in a list (1 archived articles, 2 articles), which
    // stood at index when the edit was made.
    CFieldEdit(int list, uint32_t id, size_t index, FeedField field, CFeedValue before, CFeedValue after);

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;
    // Another value of the same field of the same channel or article.
    bool CanAbsorb(const CFeedEdit& next) const override;
    void Absorb(CFeedEdit& next) override;

    FeedField Field() const { return m_field; }
    int List() const { return m_list; }
    uint32_t ArticleId() const { return m_id; }

private:
    void Write(CFeedDocument& feed, const CFeedValue& value);

    int m_list = 0;  // 0: the channel
    uint32_t m_id = 0;
    size_t m_index = 0;
    FeedField m_field;
    CFeedValue m_before;
    CFeedValue m_after;
};

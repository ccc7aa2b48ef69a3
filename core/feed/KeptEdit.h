#pragma once

#include "core/feed/FeedEdit.h"
#include "core/feed/FeedExtensions.h"
#include "core/feed/FeedNamespaces.h"

#include <cstdint>
#include <optional>

// The kept elements of the channel or of one article replaced (a fix adds or removes one, a
// podcast field is written into one), with the feed's namespace bindings when they changed too.
class CKeptEdit : public CFeedEdit {
public:
    // Whose elements beside the items: the channel's, its image's, or the rss element's.
    enum ChannelPart : uint8_t { kChannelPart, kImagePart, kRssPart };

    // The elements of the channel or of a part beside it.
    CKeptEdit(CFeedExtensions before, CFeedExtensions after, ChannelPart part = kChannelPart);
    // The elements of the article with this id in a list, which stood at index.
    CKeptEdit(int list, uint32_t id, size_t index, CFeedExtensions before, CFeedExtensions after);
    // The namespace bindings before and after, when the change declared one.
    void SetNamespaces(CFeedNamespaces before, CFeedNamespaces after);

    void Apply(CFeedDocument& feed) override;
    void Revert(CFeedDocument& feed) override;
    void Describe(CFeedChangeNotes& notes) const override;
    size_t Size() const override;
    // Typing on into a podcast field: the same elements changed again.
    bool CanAbsorb(const CFeedEdit& next) const override;
    void Absorb(CFeedEdit& next) override;

private:
    void Write(CFeedDocument& feed, const CFeedExtensions& elements, const CFeedNamespaces* namespaces);

    int m_list = 0;  // 0: the channel
    ChannelPart m_part = kChannelPart;
    uint32_t m_id = 0;
    size_t m_index = 0;
    CFeedExtensions m_before;
    CFeedExtensions m_after;
    std::optional<CFeedNamespaces> m_namespacesBefore;
    std::optional<CFeedNamespaces> m_namespacesAfter;
};

#pragma once

#include "core/validate/FeedProblem.h"

#include <span>
#include <string>
#include <string_view>

// The elements RSS 2.0 defines, by the element they stand in, and what an element without a
// namespace is that its parent doesn't have.
class CRssElements {
public:
    // kExtension: an element of another namespace, which has no RSS elements inside.
    enum class Parent { kRss, kChannel, kItem, kImage, kTextInput, kSkipHours, kSkipDays, kCloud, kExtension };

    enum class Child {
        kTitle,
        kLink,
        kDescription,
        kLanguage,
        kCopyright,
        kManagingEditor,
        kWebMaster,
        kPubDate,
        kLastBuildDate,
        kCategory,
        kGenerator,
        kDocs,
        kCloud,
        kTtl,
        kImage,
        kRating,
        kTextInput,
        kSkipHours,
        kSkipDays,
        kItem,
        kAuthor,
        kComments,
        kEnclosure,
        kGuid,
        kSource,
        kUrl,
        kWidth,
        kHeight,
        kName,
        kHour,
        kDay,
        kChannel,
        kExplicit,
        kDuration,
        kPodcastValue,  // an itunes or podcast element with a value CFeedChecks::PodcastValue checks
        kEncoded,
        kModule,  // an element of a module with a value to check
    };

    // A child element RSS defines for a parent: whether it may stand there once only, and the
    // field of the document that holds it.
    struct Known {
        std::string_view m_name;
        Child m_child;
        bool m_once;
        FeedField m_field;  // kNone: the document doesn't hold it
    };

    static std::span<const Known> ChildrenOf(Parent parent);
    static const Known* Find(Parent parent, std::string_view name);
    // An element without a namespace that parent doesn't have: a misspelt child (element-wrong-case,
    // the detail "pubdate (pubDate)"), an RSS element of another parent (element-misplaced) or one
    // RSS doesn't define (element-unknown); the detail then is the name.
    static ValidationRule Unexpected(Parent parent, std::string_view name, std::string& detail);
};

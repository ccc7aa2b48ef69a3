#pragma once

#include <span>
#include <string_view>

// The categories the podcast directories know, each with its subcategories, in the order they
// list them. The names are what itunes:category text holds, in English.
class CPodcastCategories {
public:
    struct Category {
        std::string_view m_name;
        std::span<const std::string_view> m_subcategories;
    };

    static std::span<const Category> All();
    // The category of this name; null for one the list lacks.
    static const Category* Find(std::string_view name);
    // True for a known category with a subcategory it holds (or none).
    static bool Known(std::string_view name, std::string_view subcategory);
};

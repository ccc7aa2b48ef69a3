#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The categories the podcast directories know, each with its subcategories, in the order they
// list them. The names are what itunes:category text holds, in English; the interface shows
// each under a language text of its own.
class CPodcastCategories {
public:
    // The language texts of the names: the categories in order, then every subcategory in order.
    static constexpr int kCategoryKeys = 50280;
    static constexpr int kSubcategoryKeys = 50305;

    struct Category {
        std::string_view m_name;
        std::span<const std::string_view> m_subcategories;
    };

    static std::span<const Category> All();
    // The category of this name; null for one the list lacks.
    static const Category* Find(std::string_view name);
    // True for a known category with a subcategory it holds (or none).
    static bool Known(std::string_view name, std::string_view subcategory);
    // The language text that shows the category (one of All()), and the one of its subcategory.
    static int NameKey(const Category& category);
    static int SubcategoryKey(const Category& category, size_t subcategory);
};

/*
 * Holds the fixed table of podcast categories and answers lookups by exact name. Find returns
 * pointers into the table, and the key methods turn an entry's position into the number of its
 * language text. They therefore need a reference into the table, not a copy, and the order of the
 * entries has to match the order of the texts.
 */
#include "core/feed/PodcastCategories.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The order within these lists counts: SubcategoryKey numbers the subcategories straight through,
// so one put in or taken out shifts the keys of all that follow.
constexpr std::array kArts = {
    "Books"sv, "Design"sv, "Fashion & Beauty"sv, "Food"sv, "Performing Arts"sv, "Visual Arts"sv};
constexpr std::array kBusiness = {
    "Careers"sv, "Entrepreneurship"sv, "Investing"sv, "Management"sv, "Marketing"sv, "Non-Profit"sv};
constexpr std::array kComedy = {"Comedy Interviews"sv, "Improv"sv, "Stand-Up"sv};
constexpr std::array kEducation = {"Courses"sv, "How To"sv, "Language Learning"sv, "Self-Improvement"sv};
constexpr std::array kFiction = {"Comedy Fiction"sv, "Drama"sv, "Science Fiction"sv};
constexpr std::array kHealth = {
    "Alternative Health"sv, "Fitness"sv, "Medicine"sv, "Mental Health"sv, "Nutrition"sv, "Sexuality"sv};
constexpr std::array kKids = {"Education for Kids"sv, "Parenting"sv, "Pets & Animals"sv, "Stories for Kids"sv};
constexpr std::array kLeisure = {"Animation & Manga"sv, "Automotive"sv, "Aviation"sv, "Crafts"sv, "Games"sv,
    "Hobbies"sv, "Home & Garden"sv, "Video Games"sv};
constexpr std::array kMusic = {"Music Commentary"sv, "Music History"sv, "Music Interviews"sv};
constexpr std::array kNews = {"Business News"sv, "Daily News"sv, "Entertainment News"sv, "News Commentary"sv,
    "Politics"sv, "Sports News"sv, "Tech News"sv};
constexpr std::array kReligion = {
    "Buddhism"sv, "Christianity"sv, "Hinduism"sv, "Islam"sv, "Judaism"sv, "Religion"sv, "Spirituality"sv};
constexpr std::array kScience = {"Astronomy"sv, "Chemistry"sv, "Earth Sciences"sv, "Life Sciences"sv, "Mathematics"sv,
    "Natural Sciences"sv, "Nature"sv, "Physics"sv, "Social Sciences"sv};
constexpr std::array kSociety = {
    "Documentary"sv, "Personal Journals"sv, "Philosophy"sv, "Places & Travel"sv, "Relationships"sv};
constexpr std::array kSports = {"Baseball"sv, "Basketball"sv, "Cricket"sv, "Fantasy Sports"sv, "Football"sv, "Golf"sv,
    "Hockey"sv, "Rugby"sv, "Running"sv, "Soccer"sv, "Swimming"sv, "Tennis"sv, "Volleyball"sv, "Wilderness"sv,
    "Wrestling"sv};
constexpr std::array kTvFilm = {
    "After Shows"sv, "Film History"sv, "Film Interviews"sv, "Film Reviews"sv, "TV Reviews"sv};

// The size is written out: one entry too many doesn't compile, but one too few would leave a
// nameless category at the end.
constexpr std::array<CPodcastCategories::Category, 19> kCategories = {{
    {"Arts", kArts},
    {"Business", kBusiness},
    {"Comedy", kComedy},
    {"Education", kEducation},
    {"Fiction", kFiction},
    {"Government", {}},
    {"History", {}},
    {"Health & Fitness", kHealth},
    {"Kids & Family", kKids},
    {"Leisure", kLeisure},
    {"Music", kMusic},
    {"News", kNews},
    {"Religion & Spirituality", kReligion},
    {"Science", kScience},
    {"Society & Culture", kSociety},
    {"Sports", kSports},
    {"Technology", {}},
    {"True Crime", {}},
    {"TV & Film", kTvFilm},
}};

}  // namespace

std::span<const CPodcastCategories::Category> CPodcastCategories::All()
{
    return kCategories;
}

const CPodcastCategories::Category* CPodcastCategories::Find(std::string_view name)
{
    // Capitals count: "arts" finds nothing.
    const auto found = std::ranges::find(kCategories, name, &Category::m_name);
    return found == kCategories.end() ? nullptr : &*found;
}

int CPodcastCategories::NameKey(const Category& category)
{
    // Arts gets 50280 and TV & Film, at position 18, gets 50298, still below the first subcategory
    // key, 50305.
    return kCategoryKeys + static_cast<int>(&category - kCategories.data());
}

int CPodcastCategories::SubcategoryKey(const Category& category, size_t subcategory)
{
    // For Improv, number 1 in Comedy, the 6 of Arts and the 6 of Business come before it: 50305 +
    // 12 + 1 = 50318.
    size_t before = 0;
    // Compares addresses, so the loop ends only at an entry of the table itself.
    for (const Category* earlier = kCategories.data(); earlier != &category; ++earlier)
        before += earlier->m_subcategories.size();
    return kSubcategoryKeys + static_cast<int>(before + subcategory);
}

bool CPodcastCategories::Known(std::string_view name, std::string_view subcategory)
{
    const Category* category = Find(name);
    // The subcategory has to belong to this category: Books under Business is not known.
    return category
        && (subcategory.empty()
            || std::ranges::find(category->m_subcategories, subcategory) != category->m_subcategories.end());
}

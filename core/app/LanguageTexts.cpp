/*
 * Gives access to the built-in German texts and the section names, all held in constant tables.
 * Program texts are found by binary search on their key, window texts by a scan over section and
 * window id. Results are views, and an empty one means nothing was found.
 */
#include "core/app/LanguageTexts.h"

#include <algorithm>

namespace {

// The index is the section number, so the "Not used" rows must stay to keep later names in place.
constexpr std::string_view kSectionNames[CLanguageTexts::kSectionCount] = {
    "Options General",
    "Options Design",
    "Welcome Page",
    "Feed Info View",
    "Article List",
    "Feed View",
    "Feed",
    "Feed Optional",
    "Feed Image",
    "Not used",
    "Article Optional 1",
    "Article Optional 2",
    "Article Optional 3",
    "Article Enclosure",
    "Navigation Pane",
    "Not used",
    "Not used",
    "HTML Editor",
    "Export",
    "Not used",
    "Save Feed",
    "FTP Upload",
    "FTP Upload Server",
    "FTP Upload Proxy",
    "FTP Transfer",
    "Not used",
    "Wizard Page 1",
    "Wizard Page 2",
    "Wizard Page 3",
    "Wizard Page 4",
    "Wizard Page 5",
    "Wizard Page 6",
    "Wizard Page 7",
    "Wizard Page 8",
    "Feed Info",
    "XML Style Sheet",
    "Preview",
    "Exit",
    "Options Feed",
    "Options FTP",
    "Texts",
};

// The German texts, built from resources/languages/de-de.lng.
#include "core/app/GermanTexts.inc"

// German searches by halves and would miss keys in an unsorted table, so wrong order stops the
// build.
static_assert(std::ranges::is_sorted(kTexts, {}, &LanguageText::m_key));

}  // namespace

std::span<const LanguageText> CLanguageTexts::Texts()
{
    return kTexts;
}

std::span<const LanguageWindowText> CLanguageTexts::WindowTexts()
{
    return kWindowTexts;
}

std::string_view CLanguageTexts::SectionName(int section)
{
    if (section < 0 || section >= kSectionCount)
        return {};
    return kSectionNames[section];
}

std::string_view CLanguageTexts::German(int key)
{
    // The search gives the first key not below the wanted one: among 10, 20 and 30, asking for 15
    // finds 20 and asking for 31 finds the end. Both must be ruled out.
    const auto found = std::ranges::lower_bound(kTexts, key, {}, &LanguageText::m_key);
    if (found == std::end(kTexts) || found->m_key != key)
        return {};
    return found->m_german;
}

// The scan needs no order in the table; the first match wins.
std::string_view CLanguageTexts::WindowGerman(int section, int windowId)
{
    for (const LanguageWindowText& text : kWindowTexts) {
        if (text.m_section == section && text.m_windowId == windowId)
            return text.m_german;
    }
    return {};
}

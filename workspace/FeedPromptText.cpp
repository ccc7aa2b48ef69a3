/*
 * Puts together prompt texts from numbered language entries and a feed's title or file path.
 * Titles are shortened by UTF-8 characters, not bytes, so none is cut in two.
 */
#include "workspace/FeedPromptText.h"

#include "app/AppContext.h"

namespace {

constexpr size_t kLongestWholeTitle = 35;
constexpr size_t kCutTitleLength = 32;

bool IsContinuationByte(char c)
{
    // Bytes after the first in a UTF-8 character have 10 as their top two bits.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Up to 35 characters stay whole; 36 become 32 plus three dots, so the result never exceeds 35.
std::string CFeedPromptText::CutTitle(const std::string& title)
{
    size_t characters = 0;
    size_t cutAt = title.size();
    for (size_t i = 0; i < title.size(); ++i) {
        if (IsContinuationByte(title[i]))
            continue;
        // The byte where the 33rd character starts: 64 if all before it take two bytes.
        if (characters == kCutTitleLength)
            cutAt = i;
        ++characters;
    }
    if (characters <= kLongestWholeTitle)
        return title;
    return title.substr(0, cutAt) + "...";
}

std::string CFeedPromptText::ChangeMessage(const CAppContext& context, const std::string& title,
    const std::string& question)
{
    return context.LangText(16007, "Der Feed") + " \"" + CutTitle(title) + "\" "
        + context.LangText(16008, "wurde verändert.") + "\n\n" + question;
}

std::string CFeedPromptText::SaveErrorMessage(const CAppContext& context, const std::string& folder,
    const std::string& fileName)
{
    return context.LangText(16013, "Fehler beim Speichern von :") + "\n\n" + folder + fileName;
}

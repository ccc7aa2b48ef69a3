#include "core/app/FeedPromptText.h"

#include "core/app/AppContext.h"
#include "core/app/TextEncoding.h"

namespace {

constexpr size_t kLongestWholeTitle = 35;
constexpr size_t kCutTitleLength = 32;

}  // namespace

std::string CFeedPromptText::CutTitle(const std::string& title)
{
    if (CTextEncoding::CharacterCount(title) <= kLongestWholeTitle)
        return title;
    return CTextEncoding::CutCharacters(title, kCutTitleLength) + "...";
}

std::string CFeedPromptText::ChangeMessage(
    const CAppContext& context, const std::string& title, const std::string& question)
{
    return context.LangText(16007) + " \"" + CutTitle(title) + "\" " + context.LangText(16008) + "\n\n" + question;
}

std::string CFeedPromptText::SaveErrorMessage(
    const CAppContext& context, const std::string& folder, const std::string& fileName, const std::string& cause)
{
    std::string text = context.LangText(16013) + "\n\n" + folder + fileName;
    if (!cause.empty())
        text += "\n\n" + cause;
    return text;
}

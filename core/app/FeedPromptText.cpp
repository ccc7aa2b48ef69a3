/*
 * Puts message strings together from the context's language texts and the values of the case at
 * hand. The change and save messages join their pieces in a fixed order, the partial-read, saved
 * and progress texts have values filled into one language text, and the delete question does both.
 * Nothing is shown or kept here.
 */
#include "core/app/FeedPromptText.h"

#include "core/app/AppContext.h"
#include "core/app/TextEncoding.h"
#include "core/app/TextKeys.h"
#include "core/validate/ValidationRules.h"

namespace {

// The cut length plus three dots is again 35, so no result is longer than the longest title left
// whole: 35 characters stay, 36 become 32 and "...". Change both numbers together.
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
    return context.LangText(TextKey::kTheFeed) + " \"" + CutTitle(title) + "\" "
        + context.LangText(TextKey::kHasChanged) + "\n\n" + question;
}

std::string CFeedPromptText::SaveErrorMessage(
    const CAppContext& context, const std::string& folder, const std::string& fileName, const std::string& cause)
{
    std::string text = context.LangText(TextKey::kSaveError) + "\n\n" + folder + fileName;
    if (!cause.empty())
        text += "\n\n" + cause;
    return text;
}

std::string CFeedPromptText::PartialReadMessage(
    const CAppContext& context, const std::string& title, const std::string& whatFailed)
{
    const std::string values[] = {CutTitle(title), whatFailed};
    return CValidationRules::Fill(context.LangText(kPartialReadKey), values);
}

std::string CFeedPromptText::SavedText(const CAppContext& context, const std::string& path)
{
    const std::string values[] = {path};
    return CValidationRules::Fill(context.LangText(kSavedKey), values);
}

std::string CFeedPromptText::RestoreProgressText(const CAppContext& context, int done, int total)
{
    const std::string values[] = {std::to_string(done), std::to_string(total)};
    return CValidationRules::Fill(context.LangText(kRestoreProgressKey), values);
}

std::string CFeedPromptText::DeleteQuestion(const CAppContext& context, bool allFeeds, size_t archivedArticles)
{
    // With 12 archived articles, all feeds give text 16010, a blank line and text 16043 filled
    // with "12"; a single feed uses 16011 and 16042. At zero the question stands alone.
    std::string question = context.LangText(allFeeds ? 16010 : 16011);
    if (archivedArticles > 0) {
        const std::string values[] = {std::to_string(archivedArticles)};
        question +=
            "\n\n" + CValidationRules::Fill(context.LangText(allFeeds ? kArchivesGoKey : kArchiveGoesKey), values);
    }
    return question;
}

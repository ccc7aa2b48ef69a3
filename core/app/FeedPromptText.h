#pragma once

#include <string>

struct CAppContext;

// The texts of the prompts that the feed operations show: the change prompt's message and the
// message of a failed save. Shared by the navigation tree and the exit sequence.
class CFeedPromptText {
public:
    // A title of more than 35 characters becomes its first 32 characters and "..."; characters
    // are counted in UTF-8, so a cut never splits one.
    static std::string CutTitle(const std::string& title);

    // Der Feed "<title>" wurde verändert.\n\n<question>
    static std::string ChangeMessage(const CAppContext& context, const std::string& title, const std::string& question);

    // Fehler beim Speichern von :\n\n<folder><file>, and "\n\n<cause>" when there is one.
    static std::string SaveErrorMessage(const CAppContext& context, const std::string& folder,
        const std::string& fileName, const std::string& cause = std::string());
};

#pragma once

#include <string>

struct CAppContext;

// The texts of the prompts and notes that the feed operations show: the change prompt's message,
// the messages of a failed save and of a feed read in part, what a save tells the status bar.
class CFeedPromptText {
public:
    static constexpr int kPartialReadKey = 16040;
    static constexpr int kSavedKey = 16041;
    static constexpr int kArchiveGoesKey = 16042;
    static constexpr int kArchivesGoKey = 16043;
    static constexpr int kRestoreProgressKey = 16045;

    // A title of more than 35 characters becomes its first 32 characters and "..."; characters
    // are counted in UTF-8, so a cut never splits one.
    static std::string CutTitle(const std::string& title);

    // Der Feed "<title>" wurde verändert.\n\n<question>
    static std::string ChangeMessage(const CAppContext& context, const std::string& title, const std::string& question);

    // Fehler beim Speichern von :\n\n<folder><file>, and "\n\n<cause>" when there is one.
    static std::string SaveErrorMessage(const CAppContext& context, const std::string& folder,
        const std::string& fileName, const std::string& cause = std::string());

    // Der Feed "<title>" konnte nur teilweise gelesen werden: <what failed> ...
    static std::string PartialReadMessage(
        const CAppContext& context, const std::string& title, const std::string& whatFailed);
    // Gespeichert: <path>
    static std::string SavedText(const CAppContext& context, const std::string& path);
    // Feeds werden geladen: <done> von <total>
    static std::string RestoreProgressText(const CAppContext& context, int done, int total);
    // The delete question, and when archived articles go with it, their number (of one feed or
    // of all).
    static std::string DeleteQuestion(const CAppContext& context, bool allFeeds, size_t archivedArticles);
};

#pragma once

#include <string>
#include <vector>

// Every message box, question and chooser of the program goes through this interface.
// The GUI answers with real dialogs; tests answer from a script and record what was asked.
class IPrompts {
public:
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    enum Icon { Information, Warning, Error, Question };

    struct FileFilter {
        std::string label;  // e.g. "RSS Dateien (*.rss,*.xml,*.rdf)"
        std::string pattern;  // e.g. "*.rss;*.xml;*.rdf"
    };

    virtual ~IPrompts() = default;

    // An OK box.
    virtual void Message(const std::string& text, Icon icon = Warning) = 0;
    // A Yes/No question: Yes or No.
    virtual Answer AskYesNo(const std::string& text) = 0;
    // A Yes/No/Cancel question: Yes, No or Cancel.
    virtual Answer AskYesNoCancel(const std::string& text) = 0;
    // A file to open; empty when cancelled.
    virtual std::string ChooseOpenFile(const std::vector<FileFilter>& filters, const std::string& startFolder) = 0;
    // One or more files to open, in the order chosen; empty when cancelled.
    virtual std::vector<std::string> ChooseOpenFiles(
        const std::vector<FileFilter>& filters, const std::string& startFolder) = 0;
    // A file to save to; empty when cancelled.
    virtual std::string ChooseSaveFile(
        const std::vector<FileFilter>& filters, const std::string& startFolder, const std::string& proposedName) = 0;
    // A folder; empty when cancelled.
    virtual std::string ChooseFolder(const std::string& title, const std::string& startFolder) = 0;
    // A colour as 0x00BBGGRR; false when cancelled.
    virtual bool ChooseColour(unsigned long& colour) = 0;

    // What the change prompt answered: Ja is {Ok, box, 1}, Nein {Ok, box, 0}, Abbrechen {Cancel, 0, 0}.
    struct SaveFeedAnswer {
        Answer result = Cancel;
        int forAll = 0;  // "Aktion für alle Feeds durchführen" was ticked
        int save = 0;
    };
    // The change prompt for one unsaved feed: Ja, Nein, Abbrechen and the box that applies the
    // answer to every further feed; single disables the box. Without a dialog of its own an
    // implementation falls back to a Yes/No/Cancel question.
    virtual SaveFeedAnswer AskSaveFeed(const std::string& message, bool single)
    {
        (void)single;
        switch (AskYesNoCancel(message)) {
        case Yes:
            return {Ok, 0, 1};
        case No:
            return {Ok, 0, 0};
        default:
            return {};
        }
    }
    // The exit confirmation: Ok for Ja, Cancel for Nein. Its "Nächstes mal nicht mehr nachfragen"
    // box sets askOnExit to the opposite of its state at every click, whichever button follows.
    virtual Answer AskOnExit(const std::string& message, int& askOnExit)
    {
        (void)askOnExit;
        return AskYesNo(message) == Yes ? Ok : Cancel;
    }
    // Whether a feed with errors is uploaded all the same: Yes or No. Its box "Für diesen Feed
    // nicht mehr fragen" sets dontAskAgain; the caller keeps it only with Yes.
    virtual Answer AskUploadWithErrors(const std::string& message, bool& dontAskAgain)
    {
        (void)dontAskAgain;
        return AskYesNo(message);
    }
    // A Yes/No question, No the default, with a check box below it ("Nicht mehr fragen"):
    // boxTicked is its state when the question was answered.
    virtual Answer AskYesNoWithBox(const std::string& message, const std::string& boxText, bool& boxTicked)
    {
        (void)boxText;
        (void)boxTicked;
        return AskYesNo(message);
    }
};

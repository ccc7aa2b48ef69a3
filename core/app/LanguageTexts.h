#pragma once

#include <span>
#include <string_view>

// The sections of a language file, in file order: windows first, keyed by control id,
// then the program's texts, keyed by text key. Sections 9, 15, 16, 19 and 25 stay empty.
enum LanguageSection : int {
    kSectionOptionsGeneral = 0,
    kSectionOptionsDesign = 1,
    kSectionWelcome = 2,
    kSectionFeedInfoView = 3,
    kSectionArticleList = 4,
    kSectionFeedView = 5,
    kSectionFeed = 6,
    kSectionFeedOptional = 7,
    kSectionFeedImage = 8,
    kSectionArticle1 = 10,
    kSectionArticle2 = 11,
    kSectionArticle3 = 12,
    kSectionArticleEnclosure = 13,
    kSectionNavigationPane = 14,
    kSectionHtmlEditor = 17,
    kSectionExport = 18,
    kSectionSaveFeed = 20,
    kSectionFtpUpload = 21,
    kSectionFtpUploadServer = 22,
    kSectionFtpUploadProxy = 23,
    kSectionFtpTransfer = 24,
    kSectionWizardPage1 = 26,
    kSectionWizardPage2 = 27,
    kSectionWizardPage3 = 28,
    kSectionWizardPage4 = 29,
    kSectionWizardPage5 = 30,
    kSectionWizardPage6 = 31,
    kSectionWizardPage7 = 32,
    kSectionWizardPage8 = 33,
    kSectionFeedInfo = 34,
    kSectionStyleSheet = 35,
    kSectionPreview = 36,
    kSectionAskOnExit = 37,
    kSectionOptionsFeed = 38,
    kSectionOptionsFtp = 39,
    kSectionTexts = 40,
};

// The maker's addresses are language texts, so that a language file can point elsewhere.
enum AddressKey : int {
    kVersionFileKey = 20001,
    kWebSiteKey = 20002,
    kSupportForumKey = 20003,
    kSupportMailKey = 20004,
};

struct LanguageText {
    int m_key;
    std::string_view m_german;
};

struct LanguageWindowText {
    int m_section;
    int m_windowId;  // 0: the caption of a dialog
    std::string_view m_german;
};

// Every text key the program shows with its built-in German text, and the German texts of the
// windows that language files translate. Language files are checked against these tables.
class CLanguageTexts {
public:
    static constexpr int kSectionCount = 41;

    // By ascending key.
    static std::span<const LanguageText> Texts();
    static std::span<const LanguageWindowText> WindowTexts();
    // A name of a section for people reading a language file.
    static std::string_view SectionName(int section);
    // The built-in German text of a key; empty for a key the program doesn't have.
    static std::string_view German(int key);
    // The built-in German text of a window in a section; empty when the table has none.
    static std::string_view WindowGerman(int section, int windowId);
};

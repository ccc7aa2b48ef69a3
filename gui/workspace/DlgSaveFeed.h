#pragma once

#include "core/app/LanguageTexts.h"
#include "core/app/Prompts.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
struct CAppContext;

// Asks whether a changed feed is to be saved first: Ja, Nein, Abbrechen, and a box that makes
// the answer hold for every further feed of the same operation.
class CDlgSaveFeed : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionSaveFeed;
    static constexpr int kMessageId = 1096;
    static constexpr int kForAllId = 1095;
    static constexpr int kYesId = 1;
    static constexpr int kNoId = 1097;
    static constexpr int kCancelId = 2;

    explicit CDlgSaveFeed(const CAppContext& context, QWidget* parent = nullptr);

    // Shows the prompt modally and returns what was answered.
    static IPrompts::SaveFeedAnswer Ask(
        const CAppContext& context, QWidget* parent, const std::string& message, bool single);

    // Set by the caller before the dialog is shown.
    std::string m_message;
    int m_single = 0;
    // Set when Ja or Nein ends the dialog.
    int m_forAll = 0;
    int m_save = 0;

    IPrompts::SaveFeedAnswer Answer() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnYes();
    void OnNo();

    const CAppContext& m_context;
    QLabel* m_pMessage = nullptr;
    QCheckBox* m_pForAll = nullptr;
    QPushButton* m_pYes = nullptr;
    QPushButton* m_pNo = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bInitialised = false;
};

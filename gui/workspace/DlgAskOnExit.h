#pragma once

#include "core/app/LanguageTexts.h"
#include "core/app/Prompts.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
struct CAppContext;

// Asks whether the program is really to end, with a box that turns the question off.
class CDlgAskOnExit : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionAskOnExit;
    static constexpr int kMessageId = 1096;
    static constexpr int kDontAskId = 1123;
    static constexpr int kYesId = 1;
    static constexpr int kNoId = 2;

    // askOnExit is the setting the box writes to at every click.
    CDlgAskOnExit(const CAppContext& context, int& askOnExit, QWidget* parent = nullptr);

    // Shows the question modally: Ok for Ja, Cancel for Nein. An empty message shows the
    // built-in question.
    static IPrompts::Answer Ask(
        const CAppContext& context, QWidget* parent, const std::string& message, int& askOnExit);

    // The question; the built-in one unless the caller replaces it before showing.
    std::string m_message;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int& m_askOnExit;
    QLabel* m_pMessage = nullptr;
    QCheckBox* m_pDontAsk = nullptr;
    bool m_bInitialised = false;
};

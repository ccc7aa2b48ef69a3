#pragma once

#include "core/app/LanguageChoice.h"
#include "gui/workspace/OptionsPage.h"

#include <vector>

class QComboBox;

// Options page "Allgemein": tool tips, the exit question, the language of the interface and the
// file types the program opens. The tool tips and the language change at once everywhere; a
// ticked file type is registered at once.
class CFormGeneral : public COptionsPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionOptionsGeneral;
    static constexpr int kToolTipsId = 1067;
    static constexpr int kAskOnExitId = 1122;
    static constexpr int kLanguagesId = 1014;
    static constexpr int kRssId = 1074;
    static constexpr int kXmlId = 1075;
    static constexpr int kRdfId = 1076;
    static constexpr int kNoLanguagesKey = 16019;

    explicit CFormGeneral(IWorkspaceHost& host, QWidget* parent = nullptr);

signals:
    // The tool tips of every open page are to be switched on or off.
    void ToolTipsSwitched(bool show);

protected:
    void Fill() override;
    void FillTexts() override;

private:
    void OnToolTips(bool checked);
    void OnLanguageChosen(int index);
    void OnFileType(int type, bool checked);

    QCheckBox* m_pToolTips;
    QCheckBox* m_pAskOnExit;
    QComboBox* m_pLanguages;
    QCheckBox* m_pFileTypes[3];
    std::vector<LanguageListEntry> m_languages;
};

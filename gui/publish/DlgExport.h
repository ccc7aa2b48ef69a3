#pragma once

#include "core/app/LanguageTexts.h"
#include "core/publish/BuiltInExport.h"
#include "core/publish/TemplateExport.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class IWorkspaceHost;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Exports one feed of the workspace through a template of the program's "templates" folder, or
// as Atom 1.0 or JSON Feed 1.1 (listed after the templates, below a separator), into a file the
// user names. The dialog stays open for further exports until OK or Abbrechen; each one is
// confirmed with the file's name, or its failure explained. The template or format chosen last
// is kept in the configuration (CMasterConfig::m_exportTemplate) and chosen again the next time.
class CDlgExport : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionExport;
    enum ControlId {
        kTemplateGroupId = 1031,
        kTemplateListId = 1106,
        kTargetGroupId = 1088,
        kTargetId = 1107,
        kBrowseId = 1026,
        kExportId = 1108,
        kOkId = 1,
        kCancelId = 2,
    };

    CDlgExport(IWorkspaceHost& host, const CFeedDocument& feed, QWidget* parent = nullptr);

    // Runs the dialog modally for the feed; nothing happens for an index that names no live feed.
    static void Run(IWorkspaceHost& host, int feedIndex, QWidget* parent);

    QComboBox* TemplateList() const { return m_pTemplates; }
    QLineEdit* Target() const { return m_pTarget; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QPushButton* ExportButton() const { return m_pExport; }
    QPushButton* OkButton() const { return m_pOk; }
    // The extension of the selected template or format, dot included (".html").
    const std::string& TemplateExtension() const { return m_templateExtension; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a row of the list stands for: a template, a built-in format, or neither (the separator).
    struct Choice {
        const CTemplateExport::TemplateFile* m_template = nullptr;
        std::optional<CBuiltInExport::Format> m_format;
        std::string m_configName;
        std::string m_extension;
    };
    const Choice* ChoiceAt(int index) const;
    void OnTemplateActivated(int index);
    // Exportieren needs a template or format and a target.
    void UpdateExportButton();
    void OnBrowse();
    void OnExport();

    IWorkspaceHost& m_host;
    const CFeedDocument& m_feed;
    std::vector<CTemplateExport::TemplateFile> m_templates;
    std::vector<Choice> m_choices;  // by row of the list
    std::string m_templateExtension;
    QGroupBox* m_pTemplateGroup;
    QComboBox* m_pTemplates;
    QGroupBox* m_pTargetGroup;
    QLineEdit* m_pTarget;
    QPushButton* m_pBrowse;
    QPushButton* m_pExport;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bShown = false;
};

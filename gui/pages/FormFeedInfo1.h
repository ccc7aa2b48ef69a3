#pragma once

#include "gui/pages/FormPage.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The page "Feed Info": read-only facts about the current feed, its file, its folder, the
// numbers of its articles and archived articles, its format, and the channel elements it keeps
// without editing them.
class CFormFeedInfo1 : public CFormPage {
    Q_OBJECT
public:
    enum ControlId {
        kFileNameId = 1033,
        kFolderId = 1023,
        kArticlesId = 1024,
        kArchivedId = 1025,
        kFormatId = 1006,
        kExtensionsId = 1140,
    };

    explicit CFormFeedInfo1(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;
    // The channel's elements the editor does not model, as the file names them; shown only
    // where there are any (they are kept as they are, not edited).
    QListWidget* ExtensionList() const { return m_pExtensions; }

private:
    QLineEdit* AddFact(QGridLayout& grid, int row, int id, int labelId, int helpKey);

    QLineEdit* m_pFileName;
    QLineEdit* m_pFolder;
    QLineEdit* m_pArticles;
    QLineEdit* m_pArchived;
    QRadioButton* m_pFormat;
    QLabel* m_pExtensionsLabel;
    QListWidget* m_pExtensions;
};

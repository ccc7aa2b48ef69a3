#pragma once

#include "pages/FormPage.h"

class QGridLayout;
class QLineEdit;
class QRadioButton;

// The page "Feed Info": read-only facts about the current feed, its file, its folder, the
// numbers of its articles and archived articles, and its format.
class CFormFeedInfo1 : public CFormPage {
    Q_OBJECT
public:
    enum ControlId {
        kFileNameId = 1033,
        kFolderId = 1023,
        kArticlesId = 1024,
        kArchivedId = 1025,
        kFormatId = 1006,
    };

    explicit CFormFeedInfo1(IWorkspaceHost& host, QWidget* parent = nullptr);

    void RefreshFromFeed() override;

private:
    QLineEdit* AddFact(QGridLayout& grid, int row, int id, int labelId, int helpKey);

    QLineEdit* m_pFileName;
    QLineEdit* m_pFolder;
    QLineEdit* m_pArticles;
    QLineEdit* m_pArchived;
    QRadioButton* m_pFormat;
};

#pragma once

#include "core/feed/BulkChange.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class CFeedArticleList;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;
struct CAppContext;

// "Artikel gemeinsam bearbeiten": what one bulk change does to the selected articles: fields
// set to one value (each only when its box is ticked), the publication date moved by days,
// hours and minutes, and a find and replace in titles and descriptions, plain or by a regular
// expression, with the matches among the selected articles counted as the find text is typed.
class CDlgBulkChange : public QDialog {
    Q_OBJECT
public:
    enum Field { kAuthor, kCategory, kEnclosureType, kComments, kFieldCount };

    // The articles of the list with these ids are the ones the matches are counted in.
    CDlgBulkChange(
        const CAppContext& context, const CFeedArticleList& list, std::vector<uint32_t> ids, QWidget* parent = nullptr);

    // The change as the dialog stands.
    CBulkChange Change() const;

    QCheckBox* FieldBox(Field field) const { return m_boxes[field]; }
    QLineEdit* FieldEdit(Field field) const { return m_edits[field]; }
    QLineEdit* DomainEdit() const { return m_pDomain; }
    QSpinBox* Days() const { return m_pDays; }
    QSpinBox* Hours() const { return m_pHours; }
    QSpinBox* Minutes() const { return m_pMinutes; }
    QLineEdit* FindEdit() const { return m_pFind; }
    QLineEdit* ReplaceEdit() const { return m_pReplace; }
    QCheckBox* RegexBox() const { return m_pRegex; }
    QCheckBox* InTitlesBox() const { return m_pInTitles; }
    QCheckBox* InDescriptionsBox() const { return m_pInDescriptions; }
    QLabel* Preview() const { return m_pPreview; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

    // Counts the matches now (typing counts them after a short pause); OK is off while the
    // expression does not compile.
    void UpdatePreview();

private:
    QString Text(int key) const;

    const CAppContext& m_context;
    const CFeedArticleList& m_list;
    std::vector<uint32_t> m_ids;
    std::array<QCheckBox*, kFieldCount> m_boxes {};
    std::array<QLineEdit*, kFieldCount> m_edits {};
    QLineEdit* m_pDomain = nullptr;
    QSpinBox* m_pDays = nullptr;
    QSpinBox* m_pHours = nullptr;
    QSpinBox* m_pMinutes = nullptr;
    QLineEdit* m_pFind = nullptr;
    QLineEdit* m_pReplace = nullptr;
    QCheckBox* m_pRegex = nullptr;
    QCheckBox* m_pInTitles = nullptr;
    QCheckBox* m_pInDescriptions = nullptr;
    QLabel* m_pPreview = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    QTimer* m_pPreviewTimer = nullptr;
};

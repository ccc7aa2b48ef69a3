/*
 * Builds an options page that writes each change by the user straight into the configuration,
 * without an apply step. The constructor creates and connects the controls and then hands over to
 * the base class, which translates the page, calls FillTexts and Fill and opens it for writing.
 * The handlers listen to signals Qt sends only for user actions, so filling the controls by code
 * does not come back as a change; m_bInitialised is a second guard.
 */
#include "gui/workspace/FormFeedSetting.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Index i here belongs to m_pAutoFill[i] and to ids[i] in the constructor, so the three orders
// must stay equal: index 1 is the language box, 1128, and m_autoFillLanguage.
int CMasterConfig::*const kAutoFill[] = {
    &CMasterConfig::m_autoFillEditor,
    &CMasterConfig::m_autoFillLanguage,
    &CMasterConfig::m_autoFillDocs,
};

}  // namespace

CFormFeedSetting::CFormFeedSetting(IWorkspaceHost& host, QWidget* parent) : COptionsPage(host, kLanguageSection, parent)
{
    QGroupBox* general = MakeGroup(1031);
    m_pFeedPath = new QLineEdit(this);
    SetControlId(m_pFeedPath, kFeedPathId);
    m_pSearch = MakeButton(kSearchId);
    m_pAutoLastModified = MakeCheckBox(kAutoLastModifiedId);
    // Made without MakeCheckBox because its text comes from a text key; it stays blank until
    // FillTexts runs.
    m_pNewArticleGuid = new QCheckBox(this);
    SetControlId(m_pNewArticleGuid, kNewArticleGuidId);
    auto* generalLayout = new QGridLayout(general);
    generalLayout->addWidget(MakeLabel(1027, m_pFeedPath), 0, 0, 1, 2);
    generalLayout->addWidget(m_pFeedPath, 1, 0);
    generalLayout->addWidget(m_pSearch, 1, 1);
    generalLayout->addWidget(m_pAutoLastModified, 2, 0, 1, 2);
    generalLayout->addWidget(m_pNewArticleGuid, 3, 0, 1, 2);
    generalLayout->setColumnStretch(0, 1);

    QGroupBox* editor = MakeGroup(1088);
    m_pFont = new QComboBox(this);
    SetControlId(m_pFont, kFontId);
    m_pFont->setEditable(true);
    // A typed name stays in the edit field only; with Qt's default policy, Enter would add it to
    // the list of installed families.
    m_pFont->setInsertPolicy(QComboBox::NoInsert);
    m_pFont->addItems(QFontDatabase::families());
    auto* editorLayout = new QHBoxLayout(editor);
    editorLayout->addWidget(MakeLabel(1028, m_pFont));
    editorLayout->addWidget(m_pFont, 1);

    QGroupBox* autoFill = MakeGroup(1125);
    auto* autoFillLayout = new QHBoxLayout(autoFill);
    const int ids[] = {kAutoFillEditorId, kAutoFillLanguageId, kAutoFillDocsId};
    for (int i = 0; i < 3; ++i) {
        m_pAutoFill[i] = MakeCheckBox(ids[i]);
        autoFillLayout->addWidget(m_pAutoFill[i]);
        // The member pointer is copied for the handler, which outlives the loop and its counter.
        int CMasterConfig::*setting = kAutoFill[i];
        connect(m_pAutoFill[i], &QCheckBox::clicked, this, [this, setting](bool checked) {
            if (m_bInitialised)
                Config().*setting = checked ? 1 : 0;
        });
    }
    autoFillLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(editor);
    layout->addWidget(autoFill);
    layout->addStretch(1);

    connect(m_pFeedPath, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_bInitialised)
            Config().m_feedPath = text.toStdString();
    });
    connect(m_pSearch, &QPushButton::clicked, this, &CFormFeedSetting::OnSearch);
    connect(m_pAutoLastModified, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_bInitialised)
            Config().m_autoLastModified = checked ? 1 : 0;
    });
    connect(m_pNewArticleGuid, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_bInitialised)
            Config().m_newArticleGuid = checked ? 1 : 0;
    });
    // A family chosen from the list, or a name typed: the HTML editor takes it the next time.
    connect(m_pFont, &QComboBox::activated, this, [this](int index) {
        if (m_bInitialised)
            Config().m_htmlFont = m_pFont->itemText(index).toStdString();
    });
    // lineEdit() is null for a combo box that is not editable, so setEditable(true) has to come
    // before this.
    connect(m_pFont->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_bInitialised)
            Config().m_htmlFont = text.toStdString();
    });

    // Has to stay last: it calls Fill, which uses every control made above, and then lets the
    // handlers write.
    FinishInitialUpdate();
}

// Compares without regard to case and takes the first hit in list order. With "Arial", "Courier
// New" and "Verdana", the setting "cour" gives 1 and "Foo" gives -1; an empty setting matches the
// first family.
int CFormFeedSetting::FontIndex(const QStringList& families, const QString& font)
{
    for (int i = 0; i < families.size(); ++i) {
        if (families[i].startsWith(font, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void CFormFeedSetting::Fill()
{
    const CMasterConfig& config = Config();
    m_pFeedPath->setText(Q(config.m_feedPath));
    m_pAutoLastModified->setChecked(config.m_autoLastModified != 0);
    m_pNewArticleGuid->setChecked(config.m_newArticleGuid != 0);
    for (int i = 0; i < 3; ++i)
        m_pAutoFill[i]->setChecked(config.*kAutoFill[i] != 0);
    QStringList families;
    for (int i = 0; i < m_pFont->count(); ++i)
        families << m_pFont->itemText(i);
    const int font = FontIndex(families, Q(config.m_htmlFont));
    // A font that is not installed is still shown by its name, with the stored setting untouched.
    if (font >= 0)
        m_pFont->setCurrentIndex(font);
    else
        m_pFont->setEditText(Q(config.m_htmlFont));
}

void CFormFeedSetting::FillTexts()
{
    m_pNewArticleGuid->setText(Text(kNewArticleGuidKey));
}

void CFormFeedSetting::OnSearch()
{
    if (!m_bInitialised || !Context().m_pPrompts)
        return;
    const std::string folder = Context().m_pPrompts->ChooseFolder(std::string(), Config().m_feedPath);
    // An empty folder means nothing was chosen, so the old path stays.
    if (folder.empty())
        return;
    // setText does not emit textEdited, so the setting has to be written separately.
    m_pFeedPath->setText(Q(folder));
    Config().m_feedPath = folder;
}

/*
 * Runs an options page on which some choices do more than change the configuration: tool tips are
 * announced by a signal, a language is switched through the host, and a ticked file type is
 * registered through it. The language files are listed once, in the constructor, and a row of the
 * combo box is also an index into m_languages. If that list is empty, the box is disabled and
 * shows a single message instead.
 */
#include "gui/workspace/FormGeneral.h"

#include "core/app/AppContext.h"
#include "core/app/GCFileTypeAccess.h"
#include "core/app/MasterConfig.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Same order as ids in the constructor and as m_pFileTypes: index 0 is Rss in all three.
constexpr CGCFileTypeAccess::FileType kTypes[] = {
    CGCFileTypeAccess::Rss, CGCFileTypeAccess::Xml, CGCFileTypeAccess::Rdf};

// Returns a reference, so that Fill reads and OnFileType writes through the same mapping. Any type
// other than Rss and Xml ends at m_shellRdf.
int& Setting(CMasterConfig& config, int type)
{
    switch (type) {
    case CGCFileTypeAccess::Rss:
        return config.m_shellRss;
    case CGCFileTypeAccess::Xml:
        return config.m_shellXml;
    default:
        return config.m_shellRdf;
    }
}

}  // namespace

CFormGeneral::CFormGeneral(IWorkspaceHost& host, QWidget* parent) : COptionsPage(host, kLanguageSection, parent)
{
    QGroupBox* general = MakeGroup(1035);
    m_pToolTips = MakeCheckBox(kToolTipsId);
    m_pAskOnExit = MakeCheckBox(kAskOnExitId);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(m_pToolTips);
    generalLayout->addWidget(m_pAskOnExit);

    QGroupBox* language = MakeGroup(1036);
    m_pLanguages = new QComboBox(this);
    SetControlId(m_pLanguages, kLanguagesId);
    auto* languageLayout = new QHBoxLayout(language);
    languageLayout->addWidget(MakeLabel(1050, m_pLanguages));
    languageLayout->addWidget(m_pLanguages, 1);

    QGroupBox* fileTypes = MakeGroup(1085);
    auto* fileTypesLayout = new QHBoxLayout(fileTypes);
    const int ids[] = {kRssId, kXmlId, kRdfId};
    for (int i = 0; i < 3; ++i) {
        m_pFileTypes[i] = MakeCheckBox(ids[i]);
        fileTypesLayout->addWidget(m_pFileTypes[i]);
        const int type = kTypes[i];
        connect(m_pFileTypes[i], &QCheckBox::clicked, this, [this, type](bool checked) { OnFileType(type, checked); });
    }
    fileTypesLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(language);
    layout->addWidget(fileTypes);
    layout->addStretch(1);

    // Must come before FinishInitialUpdate, because FillTexts and Fill both test whether
    // m_languages is empty. Adding the entries in list order is what makes row and index agree.
    m_languages = CLanguageChoice::ListLanguages(Context().m_programFolder);
    for (const LanguageListEntry& entry : m_languages)
        m_pLanguages->addItem(Q(entry.m_languageLocal));
    m_pLanguages->setEnabled(!m_languages.empty());

    connect(m_pToolTips, &QCheckBox::clicked, this, &CFormGeneral::OnToolTips);
    connect(m_pAskOnExit, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_bInitialised)
            Config().m_askOnExit = checked ? 1 : 0;
    });
    connect(m_pLanguages, &QComboBox::activated, this, &CFormGeneral::OnLanguageChosen);

    FinishInitialUpdate();
}

void CFormGeneral::FillTexts()
{
    // Runs again after each language switch, so the old message is cleared before the translated
    // one is added.
    if (m_languages.empty()) {
        m_pLanguages->clear();
        m_pLanguages->addItem(Text(kNoLanguagesKey));
    }
}

void CFormGeneral::Fill()
{
    const CMasterConfig& config = Config();
    m_pToolTips->setChecked(config.m_showToolTips != 0);
    m_pAskOnExit->setChecked(config.m_askOnExit != 0);
    // Setting needs a configuration it may change, so the const reference above can't be passed.
    for (int i = 0; i < 3; ++i)
        m_pFileTypes[i]->setChecked(Setting(Config(), kTypes[i]) != 0);
    if (!m_languages.empty())
        m_pLanguages->setCurrentIndex(CLanguageChoice::CurrentIndex(m_languages, Context().m_pLanguageTable));
}

// The setting is stored before the signal goes out, so a receiver that reads the configuration
// finds the new value.
void CFormGeneral::OnToolTips(bool checked)
{
    if (!m_bInitialised)
        return;
    Config().m_showToolTips = checked ? 1 : 0;
    emit ToolTipsSwitched(checked);
}

void CFormGeneral::OnLanguageChosen(int index)
{
    // With three languages, the indexes 0 to 2 pass. With none, the message row has index 0 and is
    // turned away here, as 0 is not below the size 0.
    if (!m_bInitialised || index < 0 || static_cast<size_t>(index) >= m_languages.size())
        return;
    // Taken before the switch, so that the list can go back to this row if it fails.
    const int current = CLanguageChoice::CurrentIndex(m_languages, Context().m_pLanguageTable);
    // Choosing the current row again does nothing, but only while a language table is loaded;
    // without one, the choice still goes to the host.
    if (index == current && Context().m_pLanguageTable)
        return;
    // A file that can't be loaded leaves the language as it was, and the list says so.
    if (!Host().SwitchLanguage(m_languages[static_cast<size_t>(index)].m_path))
        m_pLanguages->setCurrentIndex(current);
}

void CFormGeneral::OnFileType(int type, bool checked)
{
    if (!m_bInitialised)
        return;
    Setting(Config(), type) = checked ? 1 : 0;
    // Unticking leaves the association as it is: it only stops start-up from renewing it.
    if (checked)
        Host().FileTypes().RegisterFileType(static_cast<CGCFileTypeAccess::FileType>(type));
}

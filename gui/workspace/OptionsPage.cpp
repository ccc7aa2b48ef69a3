/*
 * Gives the options pages their common life cycle and control factories. Controls are created with
 * the built-in German text and their control id, then translated for the page's section; after
 * that the subclass supplies its own texts and the settings. m_bInitialised is true only once this
 * is done, and subclasses test it before they write.
 */
#include "gui/workspace/OptionsPage.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

COptionsPage::COptionsPage(IWorkspaceHost& host, int section, QWidget* parent)
    : QWidget(parent), m_host(host), m_section(section)
{
}

// Called by the subclass's constructor, not by this class's, where the pure virtual Fill could not
// be reached yet. Translation comes first because FillTexts may read translated texts, such as
// group titles.
void COptionsPage::FinishInitialUpdate()
{
    TranslateWindow(this, m_section, Context().m_pLanguageTable);
    FillTexts();
    Fill();
    m_bInitialised = true;
}

void COptionsPage::ApplyLanguage()
{
    // Keeps handlers set off by the refill from writing to the configuration.
    m_bInitialised = false;
    TranslateWindow(this, m_section, Context().m_pLanguageTable);
    FillTexts();
    // A language file may name an edit box as well as a label: the boxes show the settings again,
    // so that no language text is taken for a setting.
    Fill();
    m_bInitialised = true;
}

CMasterConfig& COptionsPage::Config() const
{
    return m_host.Config();
}

const CAppContext& COptionsPage::Context() const
{
    return m_host.Context();
}

QString COptionsPage::Text(int key) const
{
    return Q(Context().LangText(key));
}

QString COptionsPage::German(int id) const
{
    return Q(std::string(CLanguageTexts::WindowGerman(m_section, id)));
}

QLabel* COptionsPage::MakeLabel(int id, QWidget* buddy)
{
    auto* label = PlainLabel(new QLabel(German(id), this));
    SetControlId(label, id);
    // The label's mnemonic key moves the focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

QGroupBox* COptionsPage::MakeGroup(int id)
{
    auto* group = new QGroupBox(German(id), this);
    SetControlId(group, id);
    return group;
}

QCheckBox* COptionsPage::MakeCheckBox(int id)
{
    auto* box = new QCheckBox(German(id), this);
    SetControlId(box, id);
    return box;
}

QRadioButton* COptionsPage::MakeRadioButton(int id)
{
    auto* button = new QRadioButton(German(id), this);
    SetControlId(button, id);
    return button;
}

QPushButton* COptionsPage::MakeButton(int id)
{
    auto* button = new QPushButton(German(id), this);
    SetControlId(button, id);
    return button;
}

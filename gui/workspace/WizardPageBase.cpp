/*
 * Gives the wizard's pages their common frame, controls and link check. A page's constructor calls
 * the Add methods in the order the controls should appear, then FinishPage, which closes the
 * layout and translates the page. The sheet is held by reference and supplies the context, the
 * feed and the counter text, so it must outlive the page.
 */
#include "gui/workspace/WizardPageBase.h"

#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/Prompts.h"
#include "core/feed/FeedDocument.h"
#include "core/validate/UriCheck.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"
#include "gui/workspace/XPropertySheet.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr QSize kWatermarkSize(164, 314);

}  // namespace

CWizardPageBase::CWizardPageBase(CXPropertySheet& sheet, int section, int subtitleKey)
    : m_sheet(sheet), m_section(section), m_pLayout(new QVBoxLayout(this))
{
    // QWizard draws its header for a page with a subtitle and the watermark for one without, so
    // each page sets up just one of them.
    if (subtitleKey) {
        setTitle(Q(Context().LangText(CXPropertySheet::kTitleKey)));
        setSubTitle(Q(Context().LangText(subtitleKey)));
    } else {
        setPixmap(QWizard::WatermarkPixmap, QIcon(QStringLiteral(":/wizard/watermark.svg")).pixmap(kWatermarkSize));
    }
}

const CAppContext& CWizardPageBase::Context() const
{
    return m_sheet.Context();
}

bool CWizardPageBase::ConfirmLink(QLineEdit* edit) const
{
    const std::string link = edit->text().trimmed().toStdString();
    // Accepted without asking: an empty link, an absolute address, or any text when there are no
    // prompts to ask with.
    if (link.empty() || CUriCheck::Check(link).m_kind == CUriCheck::Kind::kAbsolute || !Context().m_pPrompts)
        return true;
    std::string question = Context().LangText(kNotAnAddressKey);
    // The 2 is the length of the placeholder: "Use %s?" with the link "abc" becomes "Use abc?". A
    // text without a placeholder is asked as it stands.
    if (const size_t at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, link);
    if (Context().m_pPrompts->AskYesNo(question) == IPrompts::Yes)
        return true;
    // Focus and selection let the next keystroke replace the refused link.
    edit->setFocus();
    edit->selectAll();
    return false;
}

CFeedDocument& CWizardPageBase::Feed() const
{
    // The pages live no longer than the sheet, and the sheet's feed is discarded only as it closes.
    return *m_sheet.Feed();
}

QLabel* CWizardPageBase::AddText(int id)
{
    QLabel* label = AddTextLabel(Q(std::string(CLanguageTexts::WindowGerman(m_section, id))));
    SetControlId(label, id);
    return label;
}

QLabel* CWizardPageBase::AddLanguageText(int key)
{
    return AddTextLabel(Q(Context().LangText(key)));
}

QLabel* CWizardPageBase::AddTextLabel(const QString& text)
{
    auto* label = PlainLabel(new QLabel(text, this));
    label->setWordWrap(true);
    m_pLayout->addWidget(label);
    m_pLayout->addSpacing(12);
    return label;
}

QLineEdit* CWizardPageBase::AddLineEdit(int id)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    // Relies on the base constructor having set the subtitle already.
    edit->setAccessibleName(subTitle());
    m_pLayout->addWidget(edit);
    return edit;
}

QPlainTextEdit* CWizardPageBase::AddTextEdit(int id)
{
    auto* edit = new QPlainTextEdit(this);
    SetControlId(edit, id);
    edit->setAccessibleName(subTitle());
    // Tab moves on to the buttons, as in every other box of the wizard.
    edit->setTabChangesFocus(true);
    // The box shares spare height with the stretch that FinishPage adds.
    m_pLayout->addWidget(edit, 1);
    return edit;
}

void CWizardPageBase::AddCounter()
{
    m_pCounter = PlainLabel(new QLabel(Q(std::string(CLanguageTexts::WindowGerman(m_section, kCounterId))), this));
    SetControlId(m_pCounter, kCounterId);
    m_pCounter->setAlignment(Qt::AlignRight);
    m_pLayout->addWidget(m_pCounter);
}

void CWizardPageBase::ShowCounter()
{
    // Null on pages that never called AddCounter.
    if (m_pCounter)
        m_pCounter->setText(m_sheet.CounterText());
}

void CWizardPageBase::FinishPage()
{
    // Takes up the spare height below the controls, so they stay at the top.
    m_pLayout->addStretch(1);
    TranslateWindow(this, m_section, Context().m_pLanguageTable);
}

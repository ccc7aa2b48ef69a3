/*
 * Offers the proxy types as radio buttons with a host and port beside them. The proxy type doubles
 * as the button's id in the group, so SetProxyType and ProxyType translate directly between type
 * and radio. Both a click and SetProxyType end in EnableGiven, which opens or closes the host and
 * port controls.
 */
#include "gui/publish/DlgFTPProxyPage.h"

#include "core/app/AppContext.h"
#include "core/app/MasterConfig.h"
#include "core/publish/FTPConnection.h"
#include "gui/common/DigitEdit.h"
#include "gui/common/HelpTips.h"
#include "gui/common/PlainText.h"
#include "gui/common/QtText.h"
#include "gui/common/TranslateWindow.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

QString WindowText(int id)
{
    return Q(std::string(CLanguageTexts::WindowGerman(kSectionFtpUploadProxy, id)));
}

struct Choice {
    int id;
    int type;
    int helpKey;
};

// The radios appear in the order of these rows.
constexpr Choice kChoices[] = {
    {CDlgFTPProxyPage::kSystemId, CFTPConnection::kProxySystem, 36001},
    {CDlgFTPProxyPage::kNoneId, CFTPConnection::kProxyNone, 36002},
    {CDlgFTPProxyPage::kGivenId, CFTPConnection::kProxyGiven, 36003},
};

}  // namespace

// No radio is selected here and host and port start enabled; the owner sets the first state with
// SetProxyType.
CDlgFTPProxyPage::CDlgFTPProxyPage(const CAppContext& context, QWidget* parent)
    : QWidget(parent), m_pHelpTips(new CHelpTips(this)), m_pTypes(new QButtonGroup(this))
{
    // Without a configuration no tool tips are shown.
    const bool tips = context.m_pConfig && context.m_pConfig->m_showToolTips;
    auto* layout = new QVBoxLayout(this);
    for (const Choice& choice : kChoices) {
        auto* radio = new QRadioButton(WindowText(choice.id), this);
        SetControlId(radio, choice.id);
        m_pTypes->addButton(radio, choice.type);
        m_pHelpTips->Add(radio, choice.helpKey);
        layout->addWidget(radio);
    }

    m_pHostLabel = PlainLabel(new QLabel(WindowText(kHostLabelId), this));
    m_pHost = new QLineEdit(this);
    m_pPortLabel = PlainLabel(new QLabel(WindowText(kPortLabelId), this));
    m_pPort = new CDigitEdit(this);
    SetControlId(m_pHostLabel, kHostLabelId);
    SetControlId(m_pHost, kHostId);
    SetControlId(m_pPortLabel, kPortLabelId);
    SetControlId(m_pPort, kPortId);
    m_pHostLabel->setBuddy(m_pHost);
    m_pPortLabel->setBuddy(m_pPort);
    m_pPort->setMaxLength(5);
    // Leaves room for six digits, one more than can be typed, plus 16 pixels.
    m_pPort->setMaximumWidth(m_pPort->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    const std::pair<QLabel*, int> helps[] = {{m_pHostLabel, 36004}, {m_pPortLabel, 36005}};
    for (const auto& [label, key] : helps) {
        m_pHelpTips->Add(label, key);
        // The edit gets its label's tip through the buddy, so setBuddy must have run before this
        // loop.
        if (tips)
            label->buddy()->setToolTip(PlainTip(Q(context.LangText(key))));
    }

    auto* proxy = new QGridLayout;
    proxy->addWidget(m_pHostLabel, 0, 0);
    proxy->addWidget(m_pHost, 0, 1);
    proxy->addWidget(m_pPortLabel, 0, 2);
    proxy->addWidget(m_pPort, 0, 3);
    proxy->setColumnStretch(1, 1);
    layout->addSpacing(8);
    layout->addLayout(proxy);
    layout->addStretch(1);

    // idClicked comes from user clicks alone, which is why SetProxyType calls EnableGiven itself.
    connect(m_pTypes, &QButtonGroup::idClicked, this,
        [this](int type) { EnableGiven(type == CFTPConnection::kProxyGiven); });

    TranslateWindow(this, kLanguageSection, context.m_pLanguageTable);
    m_pHelpTips->Apply(tips, context);
}

// A type without a radio clears the selection, so ProxyType then returns -1, and leaves host and
// port enabled.
void CDlgFTPProxyPage::SetProxyType(int type)
{
    if (QAbstractButton* radio = m_pTypes->button(type)) {
        radio->setChecked(true);
        EnableGiven(type == CFTPConnection::kProxyGiven);
        return;
    }
    // No radio at all: the group lets go of its choice only while it isn't exclusive.
    m_pTypes->setExclusive(false);
    for (QAbstractButton* radio : m_pTypes->buttons())
        radio->setChecked(false);
    // Exclusive again, so that the next click selects one radio and releases the others.
    m_pTypes->setExclusive(true);
    EnableGiven(true);
}

int CDlgFTPProxyPage::ProxyType() const
{
    return m_pTypes->checkedId();
}

QRadioButton* CDlgFTPProxyPage::Radio(int id) const
{
    // The group's ids are proxy types, so a control id has to be searched for. The leading :: is
    // needed because the class's enum ControlId hides the function of that name. The cast holds
    // since the constructor adds nothing but QRadioButtons to the group.
    for (QAbstractButton* radio : m_pTypes->buttons()) {
        if (::ControlId(radio) == id)
            return static_cast<QRadioButton*>(radio);
    }
    return nullptr;
}

void CDlgFTPProxyPage::EnableGiven(bool enable)
{
    // The casts give the braced list a single element type, without which the loop wouldn't
    // compile.
    for (QWidget* control : {static_cast<QWidget*>(m_pHostLabel), static_cast<QWidget*>(m_pHost),
             static_cast<QWidget*>(m_pPortLabel), static_cast<QWidget*>(m_pPort)})
        control->setEnabled(enable);
}

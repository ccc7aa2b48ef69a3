/*
 * Lets the user set the two theme colours singly or as a scheme. A palette pick or the colour
 * dialog leads to SetColour, which keeps the other colour, and a scheme supplies both; all of them
 * end in SetColours, which stores the colours, redraws the swatches, passes them to the theme and
 * clears the scheme. OnSchemeChosen therefore puts its scheme number back afterwards.
 */
#include "gui/workspace/FormStyle.h"

#include "core/app/AppContext.h"
#include "core/app/ColourSchemes.h"
#include "core/app/MasterConfig.h"
#include "core/app/Prompts.h"
#include "gui/common/TranslateWindow.h"
#include "gui/common/WorkspaceHost.h"
#include "gui/workspace/ColourPalette.h"
#include "gui/workspace/XColorizedTheme.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kSwatchSize(64, 16);
// Indexed by Field, as are fieldIds, paletteIds and the member arrays: kBackground is 0,
// kHighlight is 1.
constexpr int kGroupIds[] = {1010, 1011};

}  // namespace

CFormStyle::CFormStyle(IWorkspaceHost& host, QWidget* parent) : COptionsPage(host, kLanguageSection, parent)
{
    const int fieldIds[] = {kBackgroundId, kHighlightId};
    const int paletteIds[] = {kBackgroundPaletteId, kHighlightPaletteId};
    auto* layout = new QVBoxLayout(this);
    for (const Field field : {kBackground, kHighlight}) {
        QGroupBox* group = MakeGroup(kGroupIds[field]);
        m_pFields[field] = new QPushButton(this);
        SetControlId(m_pFields[field], fieldIds[field]);
        m_pFields[field]->setIconSize(kSwatchSize);
        m_pPaletteButtons[field] = MakeButton(paletteIds[field]);
        m_pPalettes[field] = new CColourPalette(m_pPaletteButtons[field]);
        auto* row = new QHBoxLayout(group);
        row->addWidget(m_pFields[field]);
        row->addWidget(m_pPaletteButtons[field]);
        row->addStretch(1);
        layout->addWidget(group);

        connect(m_pFields[field], &QPushButton::clicked, this, [this, field] { ChooseOwnColour(field); });
        connect(m_pPaletteButtons[field], &QPushButton::clicked, this,
            [this, field] { m_pPalettes[field]->ShowBelow(m_pPaletteButtons[field]); });
        connect(m_pPalettes[field], &CColourPalette::ColourPicked, this,
            [this, field](const QColor& colour) { SetColour(field, CXColorizedTheme::Reference(colour)); });
    }

    m_pSchemes = new QComboBox(this);
    SetControlId(m_pSchemes, kSchemesId);
    auto* schemeRow = new QHBoxLayout;
    schemeRow->addWidget(MakeLabel(1014, m_pSchemes));
    schemeRow->addWidget(m_pSchemes, 1);
    layout->addLayout(schemeRow);
    layout->addStretch(1);

    connect(m_pSchemes, &QComboBox::activated, this, &CFormStyle::OnSchemeChosen);
    FinishInitialUpdate();
}

void CFormStyle::FillTexts()
{
    const std::span<const CColourSchemes::Scheme> schemes = CColourSchemes::All();
    // The first call adds the entries with their scheme number as item data. Later calls only
    // rename them, which keeps the selection and the numbers; row i must therefore remain
    // schemes[i].
    if (m_pSchemes->count() == 0) {
        for (const CColourSchemes::Scheme& scheme : schemes)
            m_pSchemes->addItem(Text(scheme.m_nameKey), scheme.m_number);
    } else {
        for (int i = 0; i < m_pSchemes->count(); ++i)
            m_pSchemes->setItemText(i, Text(schemes[static_cast<size_t>(i)].m_nameKey));
    }
    // A colour field shows nothing but its colour: it is named after its group.
    for (const Field field : {kBackground, kHighlight}) {
        // Adding the button to the group's layout made the group its parent. The title is already
        // in the current language here, because the page is translated before FillTexts is called.
        if (auto* group = qobject_cast<QGroupBox*>(m_pFields[field]->parentWidget()))
            m_pFields[field]->setAccessibleName(group->title());
    }
}

void CFormStyle::Fill()
{
    ShowColours();
    SelectScheme();
}

void CFormStyle::ShowColours()
{
    // In the order of Field, since the loop uses the field as index.
    const unsigned long colours[] = {Config().m_backgroundColour, Config().m_effectColour};
    for (const Field field : {kBackground, kHighlight}) {
        QPixmap swatch(kSwatchSize);
        swatch.fill(CXColorizedTheme::Colour(colours[field]));
        m_pFields[field]->setIcon(QIcon(swatch));
    }
}

// Relies on schemes being numbered from 1 in row order: scheme 3 selects row 2. With ten entries,
// -1, 0 or 11 selects no row.
void CFormStyle::SelectScheme()
{
    const int scheme = Config().m_colourScheme;
    m_pSchemes->setCurrentIndex(scheme > 0 && scheme <= m_pSchemes->count() ? scheme - 1 : -1);
}

// Changes one colour and passes the other on as stored: for kHighlight the background comes from
// the configuration.
void CFormStyle::SetColour(Field field, unsigned long colour)
{
    const CMasterConfig& config = Config();
    SetColours(field == kBackground ? colour : config.m_backgroundColour,
        field == kHighlight ? colour : config.m_effectColour);
}

// Common end of every colour change. It always leaves the scheme at -1, so a caller that applies a
// scheme must set the number after this call. Clearing the combo box by code does not emit
// activated, so OnSchemeChosen is not called again.
void CFormStyle::SetColours(unsigned long background, unsigned long highlight)
{
    if (!m_bInitialised)
        return;
    CMasterConfig& config = Config();
    config.m_backgroundColour = background;
    config.m_effectColour = highlight;
    ShowColours();
    Host().Theme().SetThemeColours(config.m_backgroundColour, config.m_effectColour);
    // The colours are the user's own now.
    config.m_colourScheme = -1;
    m_pSchemes->setCurrentIndex(-1);
}

void CFormStyle::ChooseOwnColour(Field field)
{
    if (!m_bInitialised)
        return;
    // The dialog starts from the stored colour; if it returns false, or there are no prompts,
    // nothing is changed.
    unsigned long colour = field == kBackground ? Config().m_backgroundColour : Config().m_effectColour;
    if (Context().m_pPrompts && Context().m_pPrompts->ChooseColour(colour))
        SetColour(field, colour);
}

void CFormStyle::OnSchemeChosen(int index)
{
    // Looks the scheme up by the number in the item data, not by row; a number without a scheme
    // ends the handler.
    const std::optional<CColourSchemes::Scheme> scheme = CColourSchemes::ByNumber(m_pSchemes->itemData(index).toInt());
    if (!m_bInitialised || !scheme)
        return;
    SetColours(scheme->m_background, scheme->m_highlight);
    // Only after SetColours, which has just written -1. Choosing scheme 4 stores -1, then 4, and
    // SelectScheme shows row 3 again.
    Config().m_colourScheme = scheme->m_number;
    SelectScheme();
}

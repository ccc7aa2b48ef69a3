#pragma once

#include "gui/workspace/OptionsPage.h"

class CColourPalette;
class QComboBox;
class QPushButton;

// Options page "Design": the background and highlight colours of the theme, picked from the
// standard colours, in the colour dialog or as one of ten schemes. Every change shows at once in
// every window; a colour of one's own clears the scheme.
class CFormStyle : public COptionsPage {
    Q_OBJECT
public:
    static constexpr int kLanguageSection = kSectionOptionsDesign;
    static constexpr int kBackgroundPaletteId = 1008;
    static constexpr int kHighlightPaletteId = 1009;
    static constexpr int kBackgroundId = 30013;
    static constexpr int kHighlightId = 30015;
    static constexpr int kSchemesId = 1012;

    enum Field { kBackground, kHighlight };

    explicit CFormStyle(IWorkspaceHost& host, QWidget* parent = nullptr);

    QComboBox* Schemes() const { return m_pSchemes; }
    QPushButton* ColourField(Field field) const { return m_pFields[field]; }
    QPushButton* PaletteButton(Field field) const { return m_pPaletteButtons[field]; }
    CColourPalette* Palette(Field field) const { return m_pPalettes[field]; }

protected:
    void Fill() override;
    void FillTexts() override;

private:
    // The user's own colour in a field: stored, shown, applied; the scheme is cleared.
    void SetColour(Field field, unsigned long colour);
    void SetColours(unsigned long background, unsigned long highlight);
    void ShowColours();
    void ChooseOwnColour(Field field);
    void OnSchemeChosen(int index);
    void SelectScheme();

    QPushButton* m_pFields[2];
    QPushButton* m_pPaletteButtons[2];
    CColourPalette* m_pPalettes[2];
    QComboBox* m_pSchemes;
};

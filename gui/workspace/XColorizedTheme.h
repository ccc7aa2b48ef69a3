#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

// The colour theme of the whole program. The configured background (the fill colour) and
// highlight (the accent colour) become the application's palette and a style sheet for the bars,
// the navigation tree and the pages; every open window takes them at once. Text on each colour is
// black or white, whichever is readable there, so that no scheme and no colour a user picks makes
// text illegible.
class CXColorizedTheme : public QObject {
    Q_OBJECT
public:
    // The colours drawn, each surface with the text that stands on it.
    struct Colours {
        QColor fill;
        QColor fillText;
        QColor accent;
        QColor accentText;
        QColor tint;  // the navigation tree and the page list: the fill lightened
        QColor tintText;
        QColor base;  // edit boxes
        QColor baseText;
    };

    explicit CXColorizedTheme(QObject* parent = nullptr);

    // Stores both colours (0x00BBGGRR) and applies them to the application and every window.
    void SetThemeColours(unsigned long background, unsigned long highlight);
    unsigned long FillColour() const { return m_fillColour; }
    unsigned long AccentColour() const { return m_accentColour; }

    static Colours ColoursFor(unsigned long background, unsigned long highlight);
    static QPalette Palette(const Colours& colours);
    static QString StyleSheet(const Colours& colours);

    static QColor Colour(unsigned long reference);
    static unsigned long Reference(const QColor& colour);

private:
    unsigned long m_fillColour = 0;
    unsigned long m_accentColour = 0;
};

/*
 * Turns two colour numbers, a background and a highlight, into the look of the whole application.
 * SetThemeColours has ColoursFor derive a full set of fills and matching text colours, then builds
 * both the palette and the style sheet from that one set, so the two agree. Colour and Reference
 * convert between Qt colours and the packed numbers the colour schemes use.
 */
#include "gui/workspace/XColorizedTheme.h"

#include "core/app/ColourSchemes.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace {

// Set on the application object, so the mark is shared by all instances of the theme.
constexpr const char* kFusionProperty = "themeStyleInstalled";

// Between two colours: 0 gives the first, 1 the second.
QColor Mix(const QColor& from, const QColor& to, double share)
{
    // Rounds to the nearest whole value: from 100 to 200 with share 0.25 gives 125. A share
    // between 0 and 1 keeps the result within the two channels.
    auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QColor TextOn(const QColor& background)
{
    // Goes through the packed number because ReadableText works on those.
    return CXColorizedTheme::Colour(CColourSchemes::ReadableText(CXColorizedTheme::Reference(background)));
}

}  // namespace

CXColorizedTheme::CXColorizedTheme(QObject* parent) : QObject(parent) {}

QColor CXColorizedTheme::Colour(unsigned long reference)
{
    // Red sits in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255. Higher bits are
    // ignored.
    return QColor(static_cast<int>(reference & 0xFF), static_cast<int>((reference >> 8) & 0xFF),
        static_cast<int>((reference >> 16) & 0xFF));
}

unsigned long CXColorizedTheme::Reference(const QColor& colour)
{
    // The inverse of Colour: 64, 128 and 255 give 0xFF8040 again. Alpha is dropped.
    return static_cast<unsigned long>(colour.red()) | (static_cast<unsigned long>(colour.green()) << 8)
        | (static_cast<unsigned long>(colour.blue()) << 16);
}

CXColorizedTheme::Colours CXColorizedTheme::ColoursFor(unsigned long background, unsigned long highlight)
{
    Colours colours;
    colours.fill = Colour(background);
    colours.fillText = TextOn(colours.fill);
    colours.accent = Colour(highlight);
    colours.accentText = TextOn(colours.accent);
    // A pale form of the fill: a channel of 55 becomes 195. Its text colour is worked out anew, as
    // what reads well on the fill may not on the tint.
    colours.tint = Mix(colours.fill, Qt::white, 0.7);
    colours.tintText = TextOn(colours.tint);
    // Input areas stay black on white whatever the scheme.
    colours.base = Qt::white;
    colours.baseText = Qt::black;
    return colours;
}

QPalette CXColorizedTheme::Palette(const Colours& colours)
{
    // Qt derives the roles not set below from the fill.
    QPalette palette(colours.fill);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, colours.fill);
        palette.setColor(group, QPalette::Button, colours.fill);
        palette.setColor(group, QPalette::Base, colours.base);
        palette.setColor(group, QPalette::AlternateBase, colours.tint);
        palette.setColor(group, QPalette::Highlight, colours.accent);
        palette.setColor(group, QPalette::HighlightedText, colours.accentText);
        // The edge shades run from lighter to darker than the fill: a channel of 155 gives Light
        // 215, Midlight 185, Mid 116 and Dark 85.
        palette.setColor(group, QPalette::Light, Mix(colours.fill, Qt::white, 0.6));
        palette.setColor(group, QPalette::Midlight, Mix(colours.fill, Qt::white, 0.3));
        palette.setColor(group, QPalette::Mid, Mix(colours.fill, Qt::black, 0.25));
        palette.setColor(group, QPalette::Dark, Mix(colours.fill, Qt::black, 0.45));
        palette.setColor(group, QPalette::Shadow, Mix(colours.fill, Qt::black, 0.7));
        // Disabled text is meant to recede; it keeps half of the contrast.
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(
            group, QPalette::WindowText, disabled ? Mix(colours.fillText, colours.fill, 0.5) : colours.fillText);
        palette.setColor(
            group, QPalette::ButtonText, disabled ? Mix(colours.fillText, colours.fill, 0.5) : colours.fillText);
        // Black on white becomes a grey of 128 when disabled.
        palette.setColor(group, QPalette::Text, disabled ? Mix(colours.baseText, colours.base, 0.5) : colours.baseText);
    }
    return palette;
}

QString CXColorizedTheme::StyleSheet(const Colours& colours)
{
    const QString fill = colours.fill.name();
    const QString fillText = colours.fillText.name();
    const QString accent = colours.accent.name();
    const QString accentText = colours.accentText.name();
    const QString tint = colours.tint.name();
    const QString tintText = colours.tintText.name();
    // The same blend as the palette's Mid, so drawn lines match the widgets' edges.
    const QString edge = Mix(colours.fill, Qt::black, 0.25).name();
    // The numbered places are filled by position, so the argument list must keep the order fill,
    // its text, accent, its text, tint, its text, edge.
    return QStringLiteral("QToolBar { background: %1; border: none; border-bottom: 1px solid %7; }"
                          "QMenuBar { background: %1; color: %2; }"
                          "QMenuBar::item:selected { background: %3; color: %4; }"
                          "QStatusBar { background: %1; color: %2; border-top: 1px solid %7; }"
                          "QDockWidget { color: %2; }"
                          "QDockWidget::title { background: %1; padding: 4px; border-bottom: 1px solid %7; }"
                          "QTreeView, QListView#optionsPages { background: %5; color: %6;"
                          " selection-background-color: %3; selection-color: %4; }")
        .arg(fill, fillText, accent, accentText, tint, tintText, edge);
}

void CXColorizedTheme::SetThemeColours(unsigned long background, unsigned long highlight)
{
    m_fillColour = background;
    m_accentColour = highlight;
    const Colours colours = ColoursFor(background, highlight);
    // Fusion draws with the palette on every desktop; native styles may keep colours of their own.
    // Once the style sheet is set, the application's style only wraps it: a mark tells it is in.
    if (!qApp->property(kFusionProperty).toBool()) {
        // Installed on the first call only; a later change of colours needs just the new palette
        // and style sheet below.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        qApp->setProperty(kFusionProperty, true);
    }
    QApplication::setPalette(Palette(colours));
    qApp->setStyleSheet(StyleSheet(colours));
}

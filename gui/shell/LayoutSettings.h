#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The per-user settings kept outside the configuration file: the chosen language file, the
// docking layout and placement of the main window, and header states of list views. The only
// user of QSettings in the program, under organisation "Morvane Software Solutions" and
// application "Tidewright".
class CLayoutSettings {
public:
    static constexpr const char* kOrganisation = "Morvane Software Solutions";
    static constexpr const char* kApplication = "Tidewright";
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kLayoutGroup = "Tidewright";
    static constexpr const char* kStateKey = "State";
    static constexpr const char* kGeometryKey = "Geometry";
    static constexpr const char* kHtmlEditorGroup = "HTML Editor";

    // The file name of the chosen language file; empty when none was chosen.
    static std::string Language();
    static void SetLanguage(const std::string& fileName);

    // The main window's docking layout (QMainWindow::saveState) and placement (saveGeometry);
    // empty when none was stored.
    static QByteArray MainWindowState();
    static QByteArray MainWindowGeometry();
    static void SetMainWindowLayout(const QByteArray& state, const QByteArray& geometry);

    // The HTML editor's window placement (saveGeometry); empty when none was stored.
    static QByteArray HtmlEditorGeometry();
    static void SetHtmlEditorGeometry(const QByteArray& geometry);

    // The column state of a list control, in the group of its section name ("Article XListCtrl"):
    // the number of columns, and three arrays of one 32-bit integer per column in column index
    // order, as bytes: the header's order, each column's width (0 hidden), visibility (1 or 0).
    static constexpr const char* kColumnCountKey = "Column Count";
    static constexpr const char* kColumnOrderKey = "Column Order";
    static constexpr const char* kColumnWidthKey = "Column Width";
    static constexpr const char* kColumnVisibleKey = "Column Visible";
    struct ColumnState {
        int count = 0;
        QByteArray order;
        QByteArray width;
        QByteArray visible;
    };
    // Missing values are 0 and empty.
    static ColumnState ListColumns(const QString& section);
    static void SetListColumns(const QString& section, const ColumnState& state);
};

#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The per-user settings kept outside the configuration file: the chosen language file, the
// docking layout and placement of the main window, header states of list views, and the folders
// the file dialogs were last left in. The only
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

    // File dialogs start where the user left the last one of their kind: opening feeds, saving
    // feeds under a new name, picking style sheets, picking images.
    static constexpr const char* kFoldersGroup = "Folders";
    static constexpr const char* kOpenFeedFolder = "Open Feed";
    static constexpr const char* kSaveFeedFolder = "Save Feed";
    static constexpr const char* kStyleSheetFolder = "Style Sheet";
    static constexpr const char* kImageFolder = "Image";
    // The folder last used by that kind of dialog while it still exists, ending in "/"; else
    // the fallback.
    static std::string StartFolder(const char* kind, const std::string& fallback);
    // Remembers the folder of a file chosen in that kind of dialog; an empty choice (cancelled)
    // changes nothing.
    static void RememberFolderOf(const char* kind, const std::string& chosenFile);

    // The HTML editor's window placement (saveGeometry); empty when none was stored.
    static QByteArray HtmlEditorGeometry();
    static void SetHtmlEditorGeometry(const QByteArray& geometry);

    // The height the problem list was last shown at; 0 when none was stored.
    static constexpr const char* kProblemListHeightKey = "Problem List Height";
    static int ProblemListHeight();
    static void SetProblemListHeight(int height);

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

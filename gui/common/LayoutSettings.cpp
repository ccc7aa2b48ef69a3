/*
 * Loads and stores per-user values in QSettings, with nothing cached between calls: each method
 * opens the store through Settings() and drops it when done. Values are addressed as "group/key",
 * except for the language, which sits at the top level, and the list columns, which open their
 * group first. A missing value comes back as empty or 0, so callers need no separate test for a
 * first start.
 */
#include "gui/common/LayoutSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// QSettings can't be copied, so the object has to be returned directly from the return expression,
// as here, and not through a named variable.
QSettings Settings()
{
    return QSettings(
        QSettings::NativeFormat, QSettings::UserScope, CLayoutSettings::kOrganisation, CLayoutSettings::kApplication);
}

// QSettings reads the slash as a group separator: "State" becomes "Tidewright/State".
QString LayoutKey(const char* key)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(CLayoutSettings::kLayoutGroup), QLatin1String(key));
}

}  // namespace

std::string CLayoutSettings::Language()
{
    return Settings().value(QLatin1String(kLanguageKey)).toString().toStdString();
}

void CLayoutSettings::SetLanguage(const std::string& fileName)
{
    Settings().setValue(QLatin1String(kLanguageKey), QString::fromStdString(fileName));
}

QByteArray CLayoutSettings::MainWindowState()
{
    return Settings().value(LayoutKey(kStateKey)).toByteArray();
}

QByteArray CLayoutSettings::MainWindowGeometry()
{
    return Settings().value(LayoutKey(kGeometryKey)).toByteArray();
}

void CLayoutSettings::SetMainWindowLayout(const QByteArray& state, const QByteArray& geometry)
{
    // One object serves both writes, so the state and the geometry go into the same open store.
    QSettings settings = Settings();
    settings.setValue(LayoutKey(kStateKey), state);
    settings.setValue(LayoutKey(kGeometryKey), geometry);
}

std::string CLayoutSettings::StartFolder(const char* kind, const std::string& fallback)
{
    const QString folder =
        Settings().value(QLatin1String(kFoldersGroup) + QLatin1Char('/') + QLatin1String(kind)).toString();
    // A stored folder may have been deleted or be on an unmounted disk, so it counts only while it
    // is a directory now.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return fallback;
    QString start = QDir(folder).absolutePath();
    // The root folder "/" already ends in a slash and must not get a second one; "/home/feeds"
    // becomes "/home/feeds/".
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    return start.toStdString();
}

void CLayoutSettings::RememberFolderOf(const char* kind, const std::string& chosenFile)
{
    if (chosenFile.empty())
        return;
    // Only the folder is kept: "/home/feeds/news.xml" stores "/home/feeds". A relative name is
    // resolved against the current directory.
    Settings().setValue(QLatin1String(kFoldersGroup) + QLatin1Char('/') + QLatin1String(kind),
        QFileInfo(QString::fromStdString(chosenFile)).absolutePath());
}

QByteArray CLayoutSettings::HtmlEditorGeometry()
{
    return Settings()
        .value(QLatin1String(kHtmlEditorGroup) + QLatin1Char('/') + QLatin1String(kGeometryKey))
        .toByteArray();
}

void CLayoutSettings::SetHtmlEditorGeometry(const QByteArray& geometry)
{
    Settings().setValue(QLatin1String(kHtmlEditorGroup) + QLatin1Char('/') + QLatin1String(kGeometryKey), geometry);
}

int CLayoutSettings::ProblemListHeight()
{
    // The list height shares the group of the main window's layout, but it is written separately
    // from SetMainWindowLayout.
    return Settings()
        .value(QLatin1String(kLayoutGroup) + QLatin1Char('/') + QLatin1String(kProblemListHeightKey), 0)
        .toInt();
}

void CLayoutSettings::SetProblemListHeight(int height)
{
    Settings().setValue(QLatin1String(kLayoutGroup) + QLatin1Char('/') + QLatin1String(kProblemListHeightKey), height);
}

CLayoutSettings::ColumnState CLayoutSettings::ListColumns(const QString& section)
{
    QSettings settings = Settings();
    // The group prefixes the four keys below and ends with the local settings object, so no
    // endGroup is needed.
    settings.beginGroup(section);
    ColumnState state;
    state.count = settings.value(QLatin1String(kColumnCountKey), 0).toInt();
    state.order = settings.value(QLatin1String(kColumnOrderKey)).toByteArray();
    state.width = settings.value(QLatin1String(kColumnWidthKey)).toByteArray();
    state.visible = settings.value(QLatin1String(kColumnVisibleKey)).toByteArray();
    return state;
}

// Stores the arrays unchecked; CXHeaderCtrl::LoadState tests their length against the column count
// when it reads them back.
void CLayoutSettings::SetListColumns(const QString& section, const ColumnState& state)
{
    QSettings settings = Settings();
    settings.beginGroup(section);
    settings.setValue(QLatin1String(kColumnCountKey), state.count);
    settings.setValue(QLatin1String(kColumnOrderKey), state.order);
    settings.setValue(QLatin1String(kColumnWidthKey), state.width);
    settings.setValue(QLatin1String(kColumnVisibleKey), state.visible);
}

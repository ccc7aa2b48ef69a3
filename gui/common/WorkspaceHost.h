#pragma once

#include <optional>
#include <string>

class CFeedHistory;
class CGCFileTypeAccess;
class CMasterConfig;
class CWorkspace;
class CXColorizedTheme;
class QWidget;
struct CAppContext;

// What the main window, the navigation tree and the pages need of the application that runs
// them. The application implements it; the windows never see the application object itself.
class IWorkspaceHost {
public:
    // The nodes of a feed in the navigation tree: the feed's own, and its three children.
    enum FeedNode { kFeedNode = -1, kArticlesNode = 0, kArchiveNode = 1, kFeedInfoNode = 2 };

    virtual ~IWorkspaceHost() = default;

    // The settings.
    virtual CMasterConfig& Config() = 0;
    // The feeds.
    virtual CWorkspace& Workspace() = 0;
    virtual const CAppContext& Context() const = 0;
    // The index into the feed list of the feed whose pages are shown; negative when none.
    // Only the navigation tree sets it.
    virtual int CurrentFeed() const = 0;
    virtual void SetCurrentFeed(int feedIndex) = 0;
    // Selects that node of the feed in the navigation tree, which shows its pages, and scrolls it
    // into view. False when the feed has no node (gone, or no window yet).
    virtual bool SelectFeedNode(int feedIndex, FeedNode node) = 0;
    // Switches to another language file at run time. False when it can't be loaded.
    virtual bool SwitchLanguage(const std::string& path) = 0;
    // Where the configuration is written at shut-down.
    virtual std::string ConfigPath() const = 0;
    // Runs the HTML editor on a description, modal over parent: the edited HTML on OK,
    // nothing on Cancel.
    virtual std::optional<std::string> EditHtml(const std::string& html, QWidget* parent) = 0;
    // The undo histories of the feeds and the one observer of their changes; every change of a
    // feed is made through its editors.
    virtual CFeedHistory& History() = 0;
    // The colour theme of the whole program; the options window changes it at once.
    virtual CXColorizedTheme& Theme() = 0;
    // The file associations; the options window registers a type when its box is ticked.
    virtual const CGCFileTypeAccess& FileTypes() const = 0;
    // The translator the about box credits.
    virtual const std::string& TranslatorName() const = 0;
    virtual const std::string& TranslatorMail() const = 0;
};

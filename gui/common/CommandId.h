#pragma once

// The commands of the main window. Each is a QAction whose objectName is its id; menus, the
// toolbar, the tree's context menus and the tests find them by it.
enum CommandId : int {
    kWizard = 32809,
    kNewFeed = 32802,
    kOpenFeed = 32782,
    kSave = 32791,
    kSaveAs = 32806,
    kDelete = 32792,
    kUpload = 32793,
    kExport = 32821,
    kPreview = 32888,
    kCheckFeed = 32895,
    kExit = 57665,
    kUndo = 57643,
    kRedo = 57644,
    kCut = 57635,
    kCopy = 57634,
    kPaste = 57637,
    kClear = 57632,
    kSelectAll = 57642,
    kToggleToolBar = 32857,
    kToggleNavigation = 32772,
    kToggleStatusBar = 59393,
    kHtmlEditor = 32850,
    kOptions = 32894,
    kSupportForum = 32817,
    kCheckUpdates = 32818,
    kAbout = 57664,
};

#pragma once

#include <string>

class CFeedDocument;

// How an edit in the editing pages marks its feed changed. Each rule sets the flags it names,
// stamps the last-build date when its rule and the setting ask for it, and returns true when
// the feed's node in the navigation tree must show the unsaved-changes mark anew.
class CFeedChange {
public:
    // What a stamp of the last-build date needs: the AutoLMDate setting and the zone suffix.
    struct Stamp {
        bool autoLastModified = true;
        std::string zoneSuffix;
    };

    // Channel pages: the first change after a save sets the changed flag and stamps the date.
    static bool Channel(CFeedDocument& feed, const Stamp& stamp);
    // The channel title: every keystroke sets the flag, relabels and stamps, so the tree
    // follows the title.
    static bool ChannelTitle(CFeedDocument& feed, const Stamp& stamp);
    // The change date itself: the flag and the label, never a stamp.
    static bool ChannelChangeDate(CFeedDocument& feed);
    // Article list and article pages: the flag of the list shown (changed for the articles,
    // archive changed for the archive); every change in the articles stamps the date.
    static bool Article(CFeedDocument& feed, int listKind, const Stamp& stamp);
    // Clone: as Article; in the archive the date is stamped too when the feed had no changes.
    static bool ArticleClone(CFeedDocument& feed, int listKind, const Stamp& stamp);
    // Archive and restore: both flags set and the date stamped, from either list.
    static bool ArticleMoved(CFeedDocument& feed, const Stamp& stamp);
    // The style-sheet page: the first change sets the changed flag; never a stamp.
    static bool StyleSheet(CFeedDocument& feed);
};

#pragma once

#include "core/feed/FeedLocation.h"
#include "core/feed/FeedPublishing.h"
#include "core/feed/FeedViewState.h"

#include <string>

// One feed of the workspace as the configuration file lists it: where its files are, how it is
// published and how the tree shows it. A feed not read yet has the entry's name for a title.
struct CWorkspaceEntry {
    std::string m_name;  // the element's name: "Feed1"
    CFeedLocation m_location;
    CFeedPublishing m_publishing;
    CFeedViewState m_view;
};

#pragma once

// How the workspace shows a feed.
struct CFeedViewState {
    int m_expanded = 1;  // the feed's node in the navigation tree
};

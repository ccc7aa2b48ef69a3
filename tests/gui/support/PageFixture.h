#pragma once

#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/app/Application.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An application on temporary folders with scripted prompts, as the host of editing pages. Feeds
// are added with AddFeed; the HTML editor is answered from m_htmlAnswers (nothing queued: Cancel)
// and records what it was given in m_htmlAsked.
class PageFixture : public ::testing::Test {
protected:
    PageFixture()
    {
        app.m_context.m_userDataFolder = userData.Path();
        app.m_context.m_defaultFeedFolder = feeds.Path();
        app.m_context.m_zoneSuffix = " +0100";
        app.m_context.m_pPrompts = &prompts;
        app.m_config.m_feedPath = feeds.Path();
        app.m_editHtml = [this](const std::string& html) -> std::optional<std::string> {
            m_htmlAsked.push_back(html);
            if (m_htmlAnswers.empty())
                return std::nullopt;
            std::optional<std::string> answer = m_htmlAnswers.front();
            m_htmlAnswers.erase(m_htmlAnswers.begin());
            return answer;
        };
    }

    // A live, unchanged feed with the new-feed defaults, in the feed folder, made current.
    CFeedDocument& AddFeed(const std::string& title)
    {
        auto feed = std::make_unique<CFeedDocument>(app.m_context, title, true);
        feed->m_channel.m_version = CFeedDocument::kVersion20;
        app.m_currentFeed = app.m_workspace.Add(std::move(feed));
        return *app.m_workspace.LiveFeed(app.m_currentFeed);
    }

    TempFolder userData;
    TempFolder feeds;
    ScriptedPrompts prompts;
    CApplication app;
    std::vector<std::string> m_htmlAsked;
    std::vector<std::optional<std::string>> m_htmlAnswers;
};

#pragma once

#include "core/app/LanguageTexts.h"
#include "core/feed/FeedDocument.h"
#include "gui/app/Application.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The built-in text of a key, such as the maker's addresses.
inline std::string Builtin(int key)
{
    return std::string(CLanguageTexts::German(key));
}

// An application object on temporary folders (program, user data, feeds) with scripted prompts,
// before any start-up step has run.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
    {
        app.m_context.m_programFolder = program.Path();
        app.m_context.m_userDataFolder = userData.Path();
        app.m_context.m_defaultFeedFolder = feeds.Path();
        app.m_context.m_pPrompts = &prompts;
    }

    static std::string Rss(const std::string& title)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" + title
            + "</title><link>http://example.org/</link><description>About " + title
            + "</description><item><title>First</title></item></channel></rss>\n";
    }

    // A feed file in the feed folder; returns its path.
    std::string WriteFeedFile(const std::string& name, const std::string& title) const
    {
        return feeds.Write(name, Rss(title));
    }

    // A configuration file listing these feed files, as a previous run left it.
    void WriteConfig(const std::vector<std::string>& feedPaths)
    {
        CApplication previous;
        previous.m_context = app.m_context;
        previous.m_context.m_pConfig = &previous.m_config;
        previous.m_context.m_pLog = &previous.m_log;
        for (const std::string& path : feedPaths) {
            auto feed = std::make_unique<CFeedDocument>(previous.m_context, std::string(), false);
            const std::size_t slash = path.rfind('/');
            feed->m_location.m_folder = path.substr(0, slash + 1);
            feed->m_location.m_fileName = path.substr(slash + 1);
            previous.m_config.m_feedList.push_back(std::move(feed));
        }
        ASSERT_TRUE(previous.m_config.Save(app.ConfigPath(), previous.m_context));
    }

    // A language file in the program's "languages" folder: a valid header, then the 41 sections
    // with the given entries (section -> key=value lines). Returns its path.
    std::string WriteLanguageFile(const std::string& name, const std::map<int, std::vector<std::string>>& entries,
        const std::string& languageIds = "409", const std::string& translator = "Tess Ter",
        const std::string& languageLocal = "Testisch") const
    {
        std::string text = "language=Test\nlanguagelocal=" + languageLocal + "\ntranslatorname=" + translator
            + "\ntranslatoremail=tess@example.org\nlanguageid=" + languageIds + "\n\n; test file\n;\n";
        for (int section = 0; section <= 40; ++section) {
            text += "[Tidewright::Section " + std::to_string(section) + "]\n";
            const auto found = entries.find(section);
            if (found != entries.end()) {
                for (const std::string& line : found->second)
                    text += line + "\n";
            }
        }
        return program.Write("languages/" + name, text);
    }

    int Count(const std::string& kind) const
    {
        int count = 0;
        for (const auto& asked : prompts.Log())
            count += asked.kind == kind ? 1 : 0;
        return count;
    }

    int LiveFeeds() const
    {
        int count = 0;
        for (const auto& feed : app.m_config.m_feedList)
            count += feed->m_removed ? 0 : 1;
        return count;
    }

    TempFolder program;
    TempFolder userData;
    TempFolder feeds;
    ScriptedPrompts prompts;
    CApplication app;
};

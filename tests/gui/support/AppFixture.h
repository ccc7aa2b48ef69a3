#pragma once

#include "core/app/LanguageTexts.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "gui/app/Application.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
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
        previous.m_context.m_userDataFolder = app.m_context.m_userDataFolder;
        std::vector<CWorkspaceEntry> entries;
        for (const std::string& path : feedPaths) {
            CWorkspaceEntry& entry = entries.emplace_back();
            const std::size_t slash = path.rfind('/');
            entry.m_location.m_folder = path.substr(0, slash + 1);
            entry.m_location.m_fileName = path.substr(slash + 1);
        }
        ASSERT_TRUE(previous.m_config.Save(app.ConfigPath(), previous.m_context, entries));
    }

    // The start-up's second half, as the window starts it: the configuration's feeds read in the
    // worker thread and handed over.
    void RestoreFeeds()
    {
        app.StartRestore();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !app.m_workspace.Restoring(); }, 60000));
    }

    CFeedDocument& Feed(int index) const
    {
        CFeedDocument* feed = app.m_workspace.LiveFeed(index);
        if (!feed)
            throw std::logic_error("no live feed at " + std::to_string(index));
        return *feed;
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

    TempFolder program;
    TempFolder userData;
    TempFolder feeds;
    ScriptedPrompts prompts;
    CApplication app;
};

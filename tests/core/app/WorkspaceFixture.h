#pragma once

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/AppLog.h"
#include "core/app/FileTrash.h"
#include "core/app/MasterConfig.h"
#include "core/app/Workspace.h"
#include "core/feed/FeedDocument.h"
#include "support/ScriptedPrompts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A trash of its own: a file moved there lands in a folder of the test.
class FolderTrash : public IFileTrash {
public:
    bool MoveToTrash(const std::string& path) override
    {
        std::error_code error;
        std::filesystem::rename(path, m_folder.Path() + std::filesystem::path(path).filename().string(), error);
        if (!error)
            m_moved.push_back(path);
        return !error;
    }

    const TempFolder& Folder() const { return m_folder; }
    const std::vector<std::string>& Moved() const { return m_moved; }

private:
    TempFolder m_folder;
    std::vector<std::string> m_moved;
};

// Runs of the program on one user data folder with its log, a feed folder, scripted prompts and a
// trash: as many as a test needs, each with its context, configuration and workspace (a feed
// keeps the context it was made with).
class WorkspaceFixture : public ::testing::Test {
protected:
    struct Run {
        CAppContext context;
        CMasterConfig config;
        std::unique_ptr<CWorkspace> workspace;
    };

    WorkspaceFixture() : m_log(m_data.Path(), kTidewrightVersion) {}

    Run& NewRun()
    {
        auto run = std::make_unique<Run>();
        run->context.m_userDataFolder = m_data.Path();
        run->context.m_defaultFeedFolder = m_feeds.Path();
        run->context.m_pLog = &m_log;
        run->context.m_pPrompts = &m_prompts;
        run->context.m_pConfig = &run->config;
        run->config.m_passwordProtector.SetSecretServiceEnabled(false);
        run->workspace = std::make_unique<CWorkspace>(run->context);
        run->workspace->SetTrash(&m_trash);
        m_runs.push_back(std::move(run));
        return *m_runs.back();
    }

    // The start-up's restore, each feed read and handed over in turn.
    static void Restore(Run& run, const std::vector<CWorkspaceEntry>& entries)
    {
        run.workspace->BeginRestore(entries);
        for (const auto& [index, entry] : run.workspace->PendingEntries())
            run.workspace->Restored(index, CWorkspace::ReadEntry(run.context, entry));
    }

    // A start-up with this configuration file: its settings, then its feeds.
    Run& Start(const std::string& configText)
    {
        const std::string path = m_data.Write(CMasterConfig::kFileName, configText);
        Run& run = NewRun();
        Restore(run, run.config.Load(path, run.context));
        return run;
    }

    // A readable RSS 2.0 file in the feed folder: "Hafenbericht" with one item.
    std::string WriteFeed(const std::string& name) const
    {
        return m_feeds.Write(name, TempFolder::Read(std::string(TIDEWRIGHT_TEST_DATA) + "/app/feed-simple.xml"));
    }

    // A feed of the list, its file in the feed folder (not written).
    static CFeedDocument& AddFeed(Run& run, const std::string& file, const std::string& folder)
    {
        auto feed = std::make_unique<CFeedDocument>(run.context, file, false);
        feed->m_location.m_folder = folder;
        feed->m_location.m_fileName = file;
        return *run.workspace->LiveFeed(run.workspace->Add(std::move(feed)));
    }
    CFeedDocument& AddFeed(Run& run, const std::string& file) const { return AddFeed(run, file, m_feeds.Path()); }

    static CFeedDocument& Feed(Run& run, int index)
    {
        if (CFeedDocument* feed = run.workspace->LiveFeed(index))
            return *feed;
        throw std::logic_error("no live feed at " + std::to_string(index));
    }

    std::string ConfigPath() const { return m_data.Path() + CMasterConfig::kFileName; }

    std::vector<std::string> Asked() const
    {
        std::vector<std::string> kinds;
        for (const auto& prompt : m_prompts.Log())
            kinds.push_back(prompt.kind);
        return kinds;
    }

    TempFolder m_data;
    TempFolder m_feeds;
    CAppLog m_log;
    ScriptedPrompts m_prompts;
    FolderTrash m_trash;
    std::vector<std::unique_ptr<Run>> m_runs;
};

// An entry of a configuration file's feed list.
inline std::string Entry(
    const std::string& name, const std::string& folder, const std::string& file, const std::string& archive = "")
{
    return "<" + name + "><Path>" + folder + "</Path><File>" + file + "</File><FileAr>" + archive + "</FileAr></" + name
        + ">";
}

inline std::string ConfigText(const std::string& feeds, const std::string& rest = "")
{
    return "<Tidewright><FeedList>" + feeds + "</FeedList>" + rest + "</Tidewright>";
}

// An archive file with this many articles.
inline std::string ArchiveText(int articles)
{
    std::string text = "<?xml version='1.0'?><rss version=\"2.0\"><channel>";
    for (int i = 1; i <= articles; ++i)
        text += "<item><title>Alt " + std::to_string(i) + "</title></item>";
    return text + "</channel></rss>";
}

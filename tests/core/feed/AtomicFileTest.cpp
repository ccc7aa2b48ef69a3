#include "core/feed/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A run killed during a save leaves its temporary file; the next save into that folder removes
// those of ours that are over a day old, and nothing else.
TEST(AtomicFileTest, StaleTemporaryFilesAreRemovedByTheNextSave)
{
    TempFolder folder;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(25);
    auto write = [&](const std::string& name, bool stale) {
        const std::string path = folder.Write(name, "x");
        if (stale)
            fs::last_write_time(path, old);
    };
    write(".feed.xml.tmp1234567", true);
    write(".other.rss.tmp42", true);
    write(".feed.xml.tmp7654321", false);  // a save still running elsewhere
    write(".feed.xml.tmp", true);
    write(".feed.xml.tmp12a", true);
    write("feed.xml.tmp123", true);
    write(".tmp123", true);
    write("notes.txt", true);
    fs::create_directory(folder.Path() + ".dir.tmp5");
    fs::create_symlink("notes.txt", folder.Path() + ".link.tmp6");
    fs::last_write_time(folder.Path() + ".dir.tmp5", old);

    CAtomicFile file(folder.Path() + "feed.xml");
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());

    EXPECT_EQ(Names(folder.Path()),
        (std::vector<std::string> {".dir.tmp5", ".feed.xml.tmp", ".feed.xml.tmp12a", ".feed.xml.tmp7654321",
            ".link.tmp6", ".tmp123", "feed.xml", "feed.xml.tmp123", "notes.txt"}));
}

}  // namespace

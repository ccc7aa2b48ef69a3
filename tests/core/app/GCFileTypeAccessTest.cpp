#include "core/app/GCFileTypeAccess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kEntry = CGCFileTypeAccess::kDesktopEntryId;

// The text with every "%ENTRY%" replaced by the id of the desktop entry.
std::string WithEntry(std::string text)
{
    const std::string mark = "%ENTRY%";
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), kEntry);
    return text;
}

// Runs a fixed command line and returns what it printed.
std::string Output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The desktop tools' own answers, read through the same XDG folders.
std::string XdgMimeDefault(const char* mimeType)
{
    return Output(std::string("xdg-mime query default ") + mimeType);
}

// gio reports a default only when the entry is valid and its Exec names an existing program.
std::string GioDefault(const char* mimeType)
{
    const std::string text = Output(std::string("gio mime ") + mimeType);
    const std::string line = text.substr(0, text.find('\n'));
    if (line.rfind("Default application", 0) != 0)
        return {};
    return line.substr(line.rfind(' ') + 1);
}

// Points every XDG folder of this process (and the tools it starts) into a temporary home,
// with no desktop environment that would take the tools elsewhere than mimeapps.list.
class GCFileTypeAccessTest : public testing::Test {
protected:
    void SetUp() override
    {
        Set("HOME", m_home.Path());
        Set("XDG_DATA_HOME", m_home.Path() + "data");
        Set("XDG_CONFIG_HOME", m_home.Path() + "config");
        Set("XDG_DATA_DIRS", m_home.Path() + "system-data");
        Set("XDG_CONFIG_DIRS", m_home.Path() + "system-config");
        Set("XDG_CURRENT_DESKTOP", "X-Generic");
        for (const char* name : {"KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                 "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP", "XDG_MENU_PREFIX"})
            Set(name, std::nullopt);
    }
    void TearDown() override
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void Set(const char* name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // An executable that records the file it was asked to open beside itself.
    std::string Program(const std::string& relative)
    {
        const std::string path = m_home.Write(relative, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.opened\"\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    std::string MimeApps() const { return TempFolder::Read(m_home.Path() + "config/mimeapps.list"); }

    TempFolder m_home;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(GCFileTypeAccessTest, RegistersOnACleanHome)
{
    const std::string program = Program("bin/tidewright");
    const CGCFileTypeAccess fileTypes(program);
    EXPECT_FALSE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));

    ASSERT_TRUE(fileTypes.RegisterFileType(CGCFileTypeAccess::Rss));
    ASSERT_TRUE(fileTypes.RegisterFileType(CGCFileTypeAccess::Rdf));

    EXPECT_TRUE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_TRUE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rdf));
    EXPECT_FALSE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Xml));
    const std::string expected = WithEntry("[Default Applications]\n"
                                           "application/rss+xml=%ENTRY%;\n"
                                           "application/rdf+xml=%ENTRY%;\n"
                                           "\n"
                                           "[Added Associations]\n"
                                           "application/rss+xml=%ENTRY%;\n"
                                           "application/rdf+xml=%ENTRY%;\n");
    EXPECT_EQ(MimeApps(), expected);
    const std::string entry = TempFolder::Read(m_home.Path() + "data/applications/" + kEntry);
    EXPECT_NE(entry.find("\nExec=" + program + " %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/rss+xml;application/rdf+xml;\n"), std::string::npos) << entry;
    // The installed icon's name: the entry takes the place of the installed one.
    EXPECT_NE(entry.find("\nIcon=" + std::string(kTidewrightAppId) + "\n"), std::string::npos) << entry;

    EXPECT_EQ(XdgMimeDefault("application/rss+xml"), kEntry);
    EXPECT_EQ(XdgMimeDefault("application/rdf+xml"), kEntry);
    EXPECT_EQ(XdgMimeDefault("application/xml"), "");
    EXPECT_EQ(GioDefault("application/rss+xml"), kEntry);

    // Registering again changes nothing.
    ASSERT_TRUE(fileTypes.RegisterFileType(CGCFileTypeAccess::Rss));
    EXPECT_EQ(MimeApps(), expected);
}

TEST_F(GCFileTypeAccessTest, KeepsEveryOtherLineOfMimeApps)
{
    // Comments, other groups, other keys, spacing around "=", a CRLF line, the same key in
    // another group and a last line without line end all stay as they are.
    const std::string before = "# chosen by hand\n"
                               "[Default Applications]\n"
                               "text/html=browser.desktop;\n"
                               "application/rss+xml = reader.desktop;other.desktop;\n"
                               "\n"
                               "[Added Associations]\n"
                               "text/html=browser.desktop;\r\n"
                               "# feeds next\n"
                               "\n"
                               "[Removed Associations]\n"
                               "application/xml=editor.desktop;\n"
                               "[X-Custom]\n"
                               "application/rss+xml=not-a-default.desktop\n"
                               "  key  =  spaced value  ";
    fs::create_directories(m_home.Path() + "dotfiles");
    m_home.Write("dotfiles/mimeapps.list", before);
    fs::create_directories(m_home.Path() + "config");
    fs::create_symlink("../dotfiles/mimeapps.list", m_home.Path() + "config/mimeapps.list");

    const CGCFileTypeAccess fileTypes(Program("bin/tidewright"));
    EXPECT_FALSE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));  // another program holds it
    ASSERT_TRUE(fileTypes.RegisterFileType(CGCFileTypeAccess::Rss));

    const std::string after = WithEntry("# chosen by hand\n"
                                        "[Default Applications]\n"
                                        "text/html=browser.desktop;\n"
                                        "application/rss+xml=%ENTRY%;reader.desktop;other.desktop;\n"
                                        "\n"
                                        "[Added Associations]\n"
                                        "text/html=browser.desktop;\r\n"
                                        "application/rss+xml=%ENTRY%;\n"
                                        "# feeds next\n"
                                        "\n"
                                        "[Removed Associations]\n"
                                        "application/xml=editor.desktop;\n"
                                        "[X-Custom]\n"
                                        "application/rss+xml=not-a-default.desktop\n"
                                        "  key  =  spaced value  ");
    EXPECT_EQ(MimeApps(), after);
    // A managed dotfile stays a link; its target got the change.
    EXPECT_TRUE(fs::is_symlink(m_home.Path() + "config/mimeapps.list"));
    EXPECT_TRUE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_EQ(XdgMimeDefault("application/rss+xml"), kEntry);
    EXPECT_EQ(XdgMimeDefault("text/html"), "");  // browser.desktop is not installed here
}

TEST_F(GCFileTypeAccessTest, MovedProgramRegistersAgain)
{
    const std::string oldPath = Program("old/tidewright");
    ASSERT_TRUE(CGCFileTypeAccess(oldPath).RegisterFileType(CGCFileTypeAccess::Rss));
    fs::create_directories(m_home.Path() + "new");
    const std::string newPath = m_home.Path() + "new/tidewright";
    fs::rename(oldPath, newPath);

    const CGCFileTypeAccess moved(newPath);
    EXPECT_FALSE(moved.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_EQ(GioDefault("application/rss+xml"), "");  // the entry runs a program that is gone

    ASSERT_TRUE(moved.RegisterFileType(CGCFileTypeAccess::Rss));
    EXPECT_TRUE(moved.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_FALSE(CGCFileTypeAccess(oldPath).IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_EQ(GioDefault("application/rss+xml"), kEntry);
}

TEST_F(GCFileTypeAccessTest, PathWithReservedCharactersOpensTheFile)
{
    // Blanks, both quotes, a dollar and a backslash in the program's folder.
    const std::string program = Program("my \"best\" tool's $HOME\\x/tidewright");
    const CGCFileTypeAccess fileTypes(program);
    ASSERT_TRUE(fileTypes.RegisterFileType(CGCFileTypeAccess::Rss));
    EXPECT_TRUE(fileTypes.IsFileTypeRegistered(CGCFileTypeAccess::Rss));
    EXPECT_EQ(GioDefault("application/rss+xml"), kEntry);

    // Starting the entry the way a file manager does hands the file to this very program.
    const std::string feed = m_home.Write("feed.rss", "<rss/>");
    Output("gio launch '" + CGCFileTypeAccess::DesktopEntryPath() + "' '" + feed + "'");
    std::string opened;
    for (int i = 0; i < 200 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        opened = TempFolder::Read(program + ".opened");
    }
    EXPECT_EQ(opened, feed);
}

TEST(GCFileTypeAccessExecTest, QuotesOnlyWhereNeeded)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tw/tidewright", "/opt/tw/tidewright %f"},
        {"/opt/my tools/tidewright", "\"/opt/my tools/tidewright\" %f"},
        // Quoting escapes " ` $ \ with a backslash; the key file then doubles every backslash.
        {"/a\"b`c$d\\e/tw", "\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e/tw\" %f"},
        {"/opt/100%/tw", "/opt/100%%/tw %f"},
    };
    for (const auto& [path, exec] : cases)
        EXPECT_EQ(CGCFileTypeAccess::ExecValue(path), exec) << path;
}

}  // namespace

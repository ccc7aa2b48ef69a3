#include "core/app/PasswordProtector.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Sets (or with nullopt removes) an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class PasswordProtectorTest : public ::testing::Test {
protected:
    PasswordProtectorTest()
    {
        m_protector.SetSecretServiceEnabled(false);
        m_protector.SetKeyFolder(m_folder.Path());
    }

    TempFolder m_folder;
    CPasswordProtector m_protector;
};

TEST_F(PasswordProtectorTest, RoundTripThroughKeyFileOnlyTheUserCanRead)
{
    const std::string plain = "Geheim äöü €!";
    const std::string stored = m_protector.ProtectPassword(plain);
    EXPECT_NE(stored, plain);
    EXPECT_EQ(stored.find("Geheim"), std::string::npos);
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_NE(m_protector.ProtectPassword(plain), stored) << "every value gets its own nonce";
    EXPECT_EQ(m_protector.UnprotectPassword(stored), plain);
    EXPECT_EQ(m_protector.Source(), CPasswordProtector::KeySource::KeyFile);
    EXPECT_EQ(ModeOf(m_protector.KeyFilePath()), 0600u);
    EXPECT_EQ(std::filesystem::file_size(m_protector.KeyFilePath()), 32u);

    // The next run reads the same key.
    CPasswordProtector nextRun;
    nextRun.SetSecretServiceEnabled(false);
    nextRun.SetKeyFolder(m_folder.Path());
    EXPECT_EQ(nextRun.UnprotectPassword(stored), plain);
}

TEST_F(PasswordProtectorTest, EmptyPasswordNeedsNoKey)
{
    EXPECT_EQ(m_protector.ProtectPassword(""), "");
    EXPECT_EQ(m_protector.UnprotectPassword(""), "");
    EXPECT_FALSE(std::filesystem::exists(m_protector.KeyFilePath()));
    EXPECT_EQ(m_protector.Source(), CPasswordProtector::KeySource::None);
}

// The older form: reversed, each Windows-1252 code raised by 3, written into the file as UTF-8.
TEST_F(PasswordProtectorTest, OlderScrambledFormIsRead)
{
    struct Case {
        const char* stored;
        const char* plain;
    };
    const Case cases[] = {
        {"plhkhj", "geheim"}, {"\xC3\xA7s", "p\xC3\xA4"},  // "çs" holds "pä": 0xE4 + 3 = 0xE7
        {"\xE2\x82\xAC", "}"},  // "€" is code 0x80 = '}' + 3
        {"\x01", "\xC3\xBE"},  // 0x01 - 3 wraps to 0xFE, "þ"
        {"$4#q\xC3\xA7wlsdN", "Kapit\xC3\xA4n 1!"},  // not Base64: "$" and "#"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPasswordProtector::UnscrambleLegacy(c.stored), c.plain) << c.stored;
        EXPECT_EQ(m_protector.UnprotectPassword(c.stored), c.plain) << c.stored;
    }
}

TEST_F(PasswordProtectorTest, ValueOfAnotherUserIsTakenAsOlderForm)
{
    const std::string stored = m_protector.ProtectPassword("geheim");
    TempFolder otherHome;
    CPasswordProtector other;
    other.SetSecretServiceEnabled(false);
    other.SetKeyFolder(otherHome.Path());
    other.ProtectPassword("x");  // its own key
    EXPECT_EQ(other.UnprotectPassword(stored), CPasswordProtector::UnscrambleLegacy(stored));
    // Reading without a key of its own never creates one.
    TempFolder noKeyHome;
    CPasswordProtector fresh;
    fresh.SetSecretServiceEnabled(false);
    fresh.SetKeyFolder(noKeyHome.Path());
    EXPECT_EQ(fresh.UnprotectPassword(stored), CPasswordProtector::UnscrambleLegacy(stored));
    EXPECT_FALSE(std::filesystem::exists(fresh.KeyFilePath()));
}

TEST_F(PasswordProtectorTest, DamagedOrLooseKeyFile)
{
    // A key file of the wrong size is useless: a new key replaces it.
    const std::string keyPath = m_folder.Write(CPasswordProtector::kKeyFileName, "short");
    const std::string stored = m_protector.ProtectPassword("geheim");
    EXPECT_EQ(std::filesystem::file_size(keyPath), 32u);
    EXPECT_EQ(ModeOf(keyPath), 0600u);

    // A key file others may read is tightened when it is read.
    chmod(keyPath.c_str(), 0644);
    CPasswordProtector nextRun;
    nextRun.SetSecretServiceEnabled(false);
    nextRun.SetKeyFolder(m_folder.Path());
    EXPECT_EQ(nextRun.UnprotectPassword(stored), "geheim");
    EXPECT_EQ(ModeOf(keyPath), 0600u);
}

TEST_F(PasswordProtectorTest, NoPlaceForTheKeyStoresNothing)
{
    const std::string blocker = m_folder.Write("blocker", "a file where the key folder should be");
    CPasswordProtector protector;
    protector.SetSecretServiceEnabled(false);
    protector.SetKeyFolder(blocker + "/keys");
    EXPECT_EQ(protector.ProtectPassword("geheim"), "");
    EXPECT_EQ(protector.Source(), CPasswordProtector::KeySource::None);
}

// Without a session bus that answers, the key file is used: no autolaunch, no wait for one.
TEST_F(PasswordProtectorTest, SecretServiceOutOfReachFallsBackFast)
{
    TempFolder runtime;
    const std::optional<std::string> addresses[] = {std::nullopt, "unix:path=" + runtime.Path() + "no-bus"};
    for (const auto& address : addresses) {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.Path());
        TempFolder home;
        CPasswordProtector protector;
        protector.SetKeyFolder(home.Path());
        const std::string stored = protector.ProtectPassword("geheim");
        EXPECT_EQ(protector.Source(), CPasswordProtector::KeySource::KeyFile);
        EXPECT_EQ(protector.UnprotectPassword(stored), "geheim");
        EXPECT_TRUE(std::filesystem::exists(home.Path() + CPasswordProtector::kKeyFileName));
    }
}

}  // namespace

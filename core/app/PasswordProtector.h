#pragma once

#include <array>
#include <string>

// Stores passwords for the current user: encrypted (libsodium secretbox, random nonce kept with
// the ciphertext) and written as Base64. The per-user key lives in the desktop's Secret Service
// when one answers, else in the file "Tidewright.key" (mode 0600) in the key folder; never in the
// configuration file. The key is looked up once and only when a password needs it.
class CPasswordProtector {
public:
    // Where the key came from; None until a password needed it, or when none could be had.
    enum class KeySource { None, SecretService, KeyFile };

    static constexpr const char* kKeyFileName = "Tidewright.key";
    // Values of the older scrambled form: reversed, each 8-bit code raised by this amount.
    static constexpr int kLegacyShift = 3;

    CPasswordProtector();
    ~CPasswordProtector();
    CPasswordProtector(const CPasswordProtector&) = delete;
    CPasswordProtector& operator=(const CPasswordProtector&) = delete;

    // The folder of the key file, ending in "/".
    void SetKeyFolder(const std::string& folder);
    const std::string& KeyFolder() const { return m_keyFolder; }
    std::string KeyFilePath() const { return m_keyFolder + kKeyFileName; }
    // Off: the Secret Service is never asked (tools and tests that must not touch the keyring).
    void SetSecretServiceEnabled(bool enabled) { m_secretServiceEnabled = enabled; }
    KeySource Source() const { return m_source; }

    // The stored form of a password; empty for an empty password, and empty when no key can be
    // had or kept (the password is then not stored rather than stored weakly).
    std::string ProtectPassword(const std::string& plain);
    // The password of a stored value. A value that is not Base64 or does not decrypt with this
    // user's key is read in the older scrambled form.
    std::string UnprotectPassword(const std::string& stored);

    // The older scrambled form: characters reversed, each Windows-1252 code lowered by
    // kLegacyShift, wrapping within 8 bits. Text is UTF-8 on both sides.
    static std::string UnscrambleLegacy(const std::string& stored);

private:
    static constexpr size_t kKeyBytes = 32;

    // Finds the key; with create, makes and keeps a new one when none exists yet.
    bool EnsureKey(bool create);
    bool LookUpSecretService();
    bool StoreInSecretService();
    bool ReadKeyFile();
    bool WriteKeyFile();

    std::string m_keyFolder;
    bool m_secretServiceEnabled = true;
    bool m_lookedUp = false;
    bool m_haveKey = false;
    KeySource m_source = KeySource::None;
    std::array<unsigned char, kKeyBytes> m_key {};
};

/*
 * Encrypts passwords for storage as Base64 text and decrypts them again, using one secret key per
 * user. Protecting and unprotecting both go through EnsureKey, which takes the key from memory,
 * then the secret service, then a key file, and creates one only when a password has to be
 * protected. Stored text that the key can't open is read as the older scrambled form. The key, its
 * source and whether a lookup was done are shared state, so SetKeyFolder has to come before the
 * first use if the key file is to be found.
 */
#include "core/app/PasswordProtector.h"

#include "core/app/TextEncoding.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Lookup and store both pass this pair; changing either half would leave a key already stored
// unfound.
constexpr const char* kAttributeName = "application";
constexpr const char* kAttributeValue = "tidewright";

const SecretSchema* KeySchema()
{
    // Built once and kept for the life of the process. The zeroed struct also ends the attribute
    // list, because the entry after the first has a null name.
    static const SecretSchema schema = [] {
        SecretSchema s {};
        s.name = "net.tidewright.PasswordKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = kAttributeName;
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Without a session bus GDBus would try to autolaunch one, which can take long; a bus that is
// named but dead refuses the connection at once.
bool SessionBusNamed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // With no address set, a socket named "bus" in the runtime folder counts as the session bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string ToBase64(const unsigned char* data, size_t size)
{
    // The length macro counts the terminating zero: 48 bytes give 64 characters and a size of 65,
    // cut back to 64 below.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

// Strict: the whole text must be padded Base64.
bool FromBase64(const std::string& text, std::vector<unsigned char>& data)
{
    // Room for the largest result, rounded up: 64 characters reserve 51 bytes, of which at most 48
    // are used. With no end pointer passed, the decoder fails on trailing characters.
    data.resize(text.size() / 4 * 3 + 3);
    size_t length = 0;
    if (sodium_base642bin(data.data(), data.size(), text.data(), text.size(), nullptr, &length, nullptr,
            sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return false;
    data.resize(length);
    return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    // One write may take only part of the data, so the loop moves on by what was written. A result
    // of zero counts as failure, or the loop might never end.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes a new name in the folder survive a power failure; syncing the file alone covers only its
// contents. Failure is ignored, as the key file is already in place.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

CPasswordProtector::CPasswordProtector()
{
    if (sodium_init() < 0)
        std::abort();  // no safe random source: nothing can be protected
}

CPasswordProtector::~CPasswordProtector()
{
    sodium_memzero(m_key.data(), m_key.size());
}

void CPasswordProtector::SetKeyFolder(const std::string& folder)
{
    std::string withSlash = folder;
    if (!withSlash.empty() && withSlash.back() != '/')
        withSlash += '/';
    if (withSlash == m_keyFolder)
        return;
    m_keyFolder = withSlash;
    // A key from the secret service doesn't depend on the folder and stays. A key from a file, or
    // a search that found none, is forgotten so that the next EnsureKey looks in the new folder.
    if (m_source == KeySource::KeyFile || !m_haveKey) {
        sodium_memzero(m_key.data(), m_key.size());
        m_haveKey = false;
        m_lookedUp = false;
        m_source = KeySource::None;
    }
}

std::string CPasswordProtector::ProtectPassword(const std::string& plain)
{
    // An empty result means either an empty password or no key that could be kept; an empty
    // password never causes a key to be created.
    if (plain.empty() || !EnsureKey(true))
        return {};
    // Layout: nonce, authentication tag, encrypted text. A password of 8 bytes takes 24 + 16 + 8 =
    // 48 bytes.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    // A fresh nonce for every call is what keeps the encryption sound under one key. It isn't
    // secret and goes in front, where UnprotectPassword reads it.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), box.data(), m_key.data());
    return ToBase64(box.data(), box.size());
}

std::string CPasswordProtector::UnprotectPassword(const std::string& stored)
{
    if (stored.empty())
        return {};
    std::vector<unsigned char> box;
    // Anything that isn't Base64 or is shorter than nonce and tag together (40 bytes) can't be the
    // new form, so the key isn't even looked up for it.
    if (!FromBase64(stored, box) || box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES
        || !EnsureKey(false))
        return UnscrambleLegacy(stored);
    std::string plain(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag check tells the two forms apart when older text happens to be valid Base64: it fails
    // to open and is then unscrambled.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
            box.data() + crypto_secretbox_NONCEBYTES, box.size() - crypto_secretbox_NONCEBYTES, box.data(),
            m_key.data())
        != 0)
        return UnscrambleLegacy(stored);
    return plain;
}

std::string CPasswordProtector::UnscrambleLegacy(const std::string& stored)
{
    // The older form was written from 8-bit codes and converted to Unicode on the way into the
    // file; go back to those codes first. Text that is not of that code page is taken byte-wise.
    std::string codes;
    if (!CTextEncoding::Utf8ToWindows1252(stored, codes))
        codes = stored;
    // Undoes the scrambling by reversing the order and subtracting the shift from each code; codes
    // below the shift wrap round modulo 256.
    std::string shifted(codes.rbegin(), codes.rend());
    for (char& code : shifted)
        code = static_cast<char>(static_cast<unsigned char>(code) - kLegacyShift);
    return CTextEncoding::Windows1252ToUtf8(shifted);
}

// Leaves a usable key in m_key or returns false. The stores are searched once per folder, so after
// a failed search a call with create set goes straight to making a key.
bool CPasswordProtector::EnsureKey(bool create)
{
    if (m_haveKey)
        return true;
    if (!m_lookedUp) {
        m_lookedUp = true;
        if (LookUpSecretService()) {
            m_source = KeySource::SecretService;
            m_haveKey = true;
            return true;
        }
        if (ReadKeyFile()) {
            m_source = KeySource::KeyFile;
            m_haveKey = true;
            return true;
        }
    }
    if (!create)
        return false;
    // The new key counts only once a store has accepted it; a password encrypted with an unsaved
    // key would be unreadable in the next run.
    crypto_secretbox_keygen(m_key.data());
    if (StoreInSecretService()) {
        m_source = KeySource::SecretService;
        m_haveKey = true;
        return true;
    }
    // On success m_key may hold a key another process had already written, not the one generated
    // above.
    if (WriteKeyFile()) {
        m_source = KeySource::KeyFile;
        m_haveKey = true;
        return true;
    }
    sodium_memzero(m_key.data(), m_key.size());
    return false;
}

bool CPasswordProtector::LookUpSecretService()
{
    if (!m_secretServiceEnabled || !SessionBusNamed())
        return false;
    GError* error = nullptr;
    // The null at the end closes the attribute list. An error and a missing entry are treated
    // alike: no key from here.
    gchar* text = secret_password_lookup_sync(KeySchema(), nullptr, &error, kAttributeName, kAttributeValue, nullptr);
    if (error)
        g_error_free(error);
    if (!text)
        return false;
    std::vector<unsigned char> key;
    // The length is checked before copying, since m_key has room for exactly kKeyBytes.
    const bool valid = FromBase64(text, key) && key.size() == kKeyBytes;
    if (valid)
        std::copy(key.begin(), key.end(), m_key.begin());
    sodium_memzero(key.data(), key.size());
    secret_password_free(text);
    return valid;
}

bool CPasswordProtector::StoreInSecretService()
{
    if (!m_secretServiceEnabled || !SessionBusNamed())
        return false;
    std::string text = ToBase64(m_key.data(), m_key.size());
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT,
        "Tidewright password key", text.c_str(), nullptr, &error, kAttributeName, kAttributeValue, nullptr);
    if (error)
        g_error_free(error);
    // The Base64 text is the key in another form, so it is wiped as well.
    sodium_memzero(text.data(), text.size());
    return stored;
}

bool CPasswordProtector::ReadKeyFile()
{
    if (m_keyFolder.empty())
        return false;
    // Opening fails if the file itself is a symbolic link. The checks that follow use the open
    // descriptor, so they apply to the very file that is read.
    const int fd = open(KeyFilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat info {};
    bool valid = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == static_cast<off_t>(kKeyBytes);
    if (valid && (info.st_mode & 077) != 0)
        fchmod(fd, 0600);  // someone loosened it: only the user may read the key
    size_t got = 0;
    while (valid && got < kKeyBytes) {
        const ssize_t n = read(fd, m_key.data() + got, kKeyBytes - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            valid = false;
        else
            got += static_cast<size_t>(n);
    }
    close(fd);
    // A partial read has already overwritten part of m_key, so failure leaves it zeroed;
    // WriteKeyFile saves its own copy for this reason.
    if (!valid)
        sodium_memzero(m_key.data(), m_key.size());
    return valid;
}

bool CPasswordProtector::WriteKeyFile()
{
    if (m_keyFolder.empty())
        return false;
    std::error_code error;
    // Only a folder created here is restricted to the user; an existing one keeps its permissions.
    if (std::filesystem::create_directories(m_keyFolder, error))
        std::filesystem::permissions(m_keyFolder, std::filesystem::perms::owner_all, error);
    // The temporary file lies beside the target because link and rename can't cross file systems.
    // mkostemp fills in the X's in place, so temp then holds the real name.
    std::string temp = m_keyFolder + kKeyFileName + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0)
        return false;
    // Contents reach the disk before the final name exists, so a crash can't leave that name on a
    // half-written key.
    const bool written = WriteAll(fd, m_key.data(), m_key.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written) {
        unlink(temp.c_str());
        return false;
    }
    const std::string target = KeyFilePath();
    // A link never replaces a key another process wrote meanwhile: passwords it protected
    // would become unreadable. The existing key wins unless it is unusable.
    bool placed = link(temp.c_str(), target.c_str()) == 0;
    if (!placed && errno == EEXIST) {
        // ReadKeyFile reads into m_key and zeroes it on failure, so the new key is set aside and
        // put back if the existing file proves unusable.
        std::array<unsigned char, kKeyBytes> mine = m_key;
        if (ReadKeyFile()) {
            sodium_memzero(mine.data(), mine.size());
            unlink(temp.c_str());
            return true;
        }
        m_key = mine;
        sodium_memzero(mine.data(), mine.size());
    }
    // After a link both names refer to one file, and removing the temporary name leaves the key.
    // Otherwise rename replaces the unusable file, or does the placing where hard links aren't
    // supported.
    if (placed)
        unlink(temp.c_str());
    else if (rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(m_keyFolder);
    return true;
}

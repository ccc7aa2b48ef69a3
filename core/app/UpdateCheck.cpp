#include "core/app/UpdateCheck.h"

#include "core/TidewrightVersion.h"
#include "core/app/AppContext.h"
#include "core/app/LanguageTexts.h"
#include "core/app/TextKeys.h"
#include "core/feed/XmlDocument.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::vector<long> VersionParts(const std::string& text)
{
    std::vector<long> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // strtol as atoi would read it ("14a" is 14, "x" is 0), but without overflow.
        parts.push_back(std::strtol(part.c_str(), nullptr, 10));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

bool IsWebAddress(const std::string& address)
{
    std::string start = address.substr(0, 8);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return start.rfind("http://", 0) == 0 || start == "https://";
}

// Returning less than offered makes curl abort the transfer: the cap holds even when the
// server sends no length or a false one.
size_t CollectBody(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > CUpdateCheck::kMaxVersionFileSize)
        return 0;
    try {
        body->append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

CUpdateCheck::CUpdateCheck(const CAppContext& context)
    : m_context(context), m_versionFile(context.LangText(kVersionFileKey)),
      m_downloadPage(context.LangText(kWebSiteKey)), m_runningVersion(context.m_versionText)
{
}

std::optional<std::string> CUpdateCheck::FetchNewestVersion() const
{
    try {
        const std::optional<std::string> text = Fetch(m_versionFile);
        if (text)
            return ReadVersionFile(*text);
    } catch (...) {
        m_context.Log("Exception : Check Updates Config");
    }
    return std::nullopt;
}

CUpdateCheck::Result CUpdateCheck::Check() const
{
    Result result;
    const std::optional<std::string> newest = FetchNewestVersion();
    // Without an answer nothing is known about a newer version: saying there is none would
    // report the failure as success.
    if (!newest) {
        result.m_outcome = Outcome::Unreachable;
        return result;
    }
    result.m_newestVersion = *newest;
    if (result.m_newestVersion.empty()) {
        result.m_outcome = Outcome::NoVersion;
        return result;
    }
    if (CompareVersions(m_runningVersion, result.m_newestVersion) < 0) {
        result.m_outcome = Outcome::NewerAvailable;
        // The page is handed to the desktop to open: a language file may point it at another
        // web page, but not at a local file or a program's own scheme.
        result.m_downloadPage = m_downloadPage;
        if (!IsWebAddress(result.m_downloadPage))
            result.m_downloadPage = CLanguageTexts::German(kWebSiteKey);
    } else {
        result.m_outcome = Outcome::UpToDate;
    }
    return result;
}

std::string CUpdateCheck::QuestionText(const Result& result) const
{
    return m_context.LangText(TextKey::kNewVersion) + " " + result.m_newestVersion + "\n\n"
        + m_context.LangText(TextKey::kDownloadNewVersion);
}

std::string CUpdateCheck::NoNewVersionText() const
{
    return m_context.LangText(TextKey::kNoNewVersion);
}

std::string CUpdateCheck::UnreachableText() const
{
    return m_context.LangText(kUnreachableKey);
}

std::string CUpdateCheck::ResultText(const Result& result) const
{
    return result.m_outcome == Outcome::Unreachable ? UnreachableText() : NoNewVersionText();
}

int CUpdateCheck::CompareVersions(const std::string& left, const std::string& right)
{
    const std::vector<long> a = VersionParts(left);
    const std::vector<long> b = VersionParts(right);
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const long x = i < a.size() ? a[i] : 0;
        const long y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::string CUpdateCheck::ReadVersionFile(const std::string& text)
{
    CXmlDocument document;
    if (!document.LoadMemory(text))
        return {};
    const CXmlNode products = document.SelectSingleNode("Morvane/Products");
    if (!products)
        return {};
    return products.Attribute("Tidewright").value_or(std::string());
}

std::optional<std::string> CUpdateCheck::Fetch(const std::string& address, long timeoutSeconds)
{
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl)
        return std::nullopt;
    std::string body;
    CURL* handle = curl.get();
    // The address comes from a language file: only web addresses are fetched, never file://
    // or another scheme, neither directly nor through a redirect.
    if (curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK
        || curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return std::nullopt;
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    const std::string userAgent = std::string("Tidewright/") + kTidewrightVersion;
    curl_easy_setopt(handle, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(handle) != CURLE_OK)
        return std::nullopt;
    return body;
}

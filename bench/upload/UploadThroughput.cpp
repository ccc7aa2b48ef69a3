// Sends one file through the program's transfer engine, for bench/upload_throughput.sh, which
// times it against the curl command-line tool:
//   tidewright_upload_bench FILE ftp://127.0.0.1:PORT/remote/name
// Anonymous, passive, no proxy: the way curl sends it by default.

#include "core/app/AppContext.h"
#include "core/publish/FTPConnection.h"
#include "core/publish/FTPTransfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// Exits with 64 for wrong arguments or an unusable address, 1 when the file was not sent and 0
// when it was, so a calling script can tell a failed run from a fast one.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE ftp://HOST:PORT/PATH\n", argv[0]);
        return 64;
    }
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    // No default-port flag is passed, so an address without an explicit port ends here as a usage
    // error. The path is fetched decoded: "/a%20b" arrives as "/a b".
    if (curl_url_set(url.get(), CURLUPART_URL, argv[2], 0) != CURLUE_OK
        || curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK
        || curl_url_get(url.get(), CURLUPART_PORT, &port, 0) != CURLUE_OK
        || curl_url_get(url.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) {
        std::fprintf(stderr, "not an address with host, port and path: %s\n", argv[2]);
        return 64;
    }
    CFTPConnection connection;
    connection.m_kind = CFTPConnection::kFtpPassive;
    connection.m_server = host;
    connection.m_port = std::atoi(port);
    connection.m_proxyType = CFTPConnection::kProxyNone;
    // Copied before the three strings libcurl allocated are freed below; the transfer works on
    // this copy.
    const std::string remote = path;
    curl_free(host);
    curl_free(port);
    curl_free(path);

    CFTPTransfer transfer(connection, argv[1], remote);
    transfer.Start(nullptr);
    // The outcome is known only once Wait returns, so the process lasts as long as the transfer.
    const CFTPTransfer::Result result = transfer.Wait();
    if (result.m_outcome != CFTPTransfer::Result::kSent) {
        std::fprintf(stderr, "%s\n", result.ErrorText(CAppContext()).c_str());
        return 1;
    }
    return 0;
}

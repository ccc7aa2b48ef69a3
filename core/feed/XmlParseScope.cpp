/*
 * Puts libxml2's process-wide and per-thread settings under one set of rules for the length of a
 * parse. The constructor runs the one-time setup, swaps in a silent error handler and raises a
 * per-thread counter; the destructor undoes the last two. The entity loader installed by the setup
 * reads that counter on each request, and either refuses or passes the request to the previous
 * loader. The static helpers supply parse options, interpret errors and open input files.
 */
#include "core/feed/XmlParseScope.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::once_flag g_initialised;
xmlExternalEntityLoader g_defaultLoader = nullptr;
// A counter rather than a flag, so that the end of an inner scope doesn't lift the refusal of the
// outer one. A scope must end on the thread that created it.
thread_local int t_scopes = 0;

xmlParserInputPtr EntityLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    if (t_scopes > 0)
        return nullptr;
    return g_defaultLoader ? g_defaultLoader(url, id, context) : nullptr;
}

void IgnoreGenericError(void*, const char*, ...) {}

}  // namespace

void CXmlParseScope::Initialise()
{
    std::call_once(g_initialised, [] {
        xmlInitParser();
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(EntityLoader);
    });
}

CXmlParseScope::CXmlParseScope()
{
    Initialise();
    // Each scope restores the handler it found, so nested scopes must end in reverse order.
    m_genericHandler = xmlGenericError;
    m_genericContext = xmlGenericErrorContext;
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    ++t_scopes;
}

CXmlParseScope::~CXmlParseScope()
{
    --t_scopes;
    xmlSetGenericErrorFunc(m_genericContext, m_genericHandler);
}

int CXmlParseScope::Options()
{
    return XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT;
}

void CXmlParseScope::Record(std::string& message, const _xmlError* error)
{
    if (!error || error->level < XML_ERR_ERROR || !message.empty())
        return;
    message = error->message ? error->message : "XML error";
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    if (error->line > 0)
        message += " (line " + std::to_string(error->line) + ")";
}

CXmlParseScope::Limit CXmlParseScope::LimitOf(const _xmlError* error)
{
    if (!error)
        return Limit::kNone;
    const std::string_view message = error->message ? error->message : "";
    switch (error->code) {
    case XML_ERR_ENTITY_LOOP:
        return Limit::kEntities;
    case XML_ERR_INTERNAL_ERROR:
        // This code and the next also stand for failures that aren't limits, so the wording of the
        // message decides.
        return message.find("depth") != std::string_view::npos ? Limit::kDepth : Limit::kNone;
    case XML_ERR_NO_MEMORY:
        return message.find("huge text") != std::string_view::npos ? Limit::kText : Limit::kNone;
    default:
        return Limit::kNone;
    }
}

size_t CXmlParseScope::MaxDepth()
{
    // The tree builder refuses an element when more than the library's maximum are open above it.
    static_assert(kMaxTextBytes == XML_MAX_TEXT_LENGTH);
    return static_cast<size_t>(xmlParserMaxDepth) + 1;
}

int CXmlParseScope::OpenRegularFile(const std::string& path, std::string& error)
{
    // Without O_NONBLOCK the open itself waits for a writer when a FIFO stands there.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "can't open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "not a regular file: " + path;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    // The flag was only needed for the open; reads on the descriptor then block as usual.
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

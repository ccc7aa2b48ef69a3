/*
 * Keeps libxml2 from loading external entities and printing generic errors while a scope object
 * lives on the current thread. The entity loader is replaced once for the whole process and
 * consults a per-thread count, so threads without a scope still get the default loader. Record
 * turns the first real error into text.
 */
#include "feed/XmlParseScope.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace {

std::once_flag g_initialised;
xmlExternalEntityLoader g_defaultLoader = nullptr;
thread_local int t_scopes = 0;

xmlParserInputPtr EntityLoader(const char* url, const char* id, xmlParserCtxtPtr context)
{
    // A count rather than a flag: when an inner scope ends (2 to 1), loading stays blocked.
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
        // Fetched before the replacement, or EntityLoader would end up calling itself.
        g_defaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(EntityLoader);
    });
}

CXmlParseScope::CXmlParseScope()
{
    Initialise();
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
    // NOENT substitutes entities and NONET bars only network access, so local files are held off
    // by EntityLoader.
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

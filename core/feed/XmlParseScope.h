#pragma once

#include <cstddef>
#include <string>

struct _xmlError;

// What every parse of ours shares. The library is set up once; while a scope lives, the
// entity loader refuses every outside resource (external entities, DTDs, from disk or network)
// on this thread, and errors raised outside a parser context are dropped instead of printed.
// Scopes nest; other users of the library keep its default loader.
class CXmlParseScope {
public:
    CXmlParseScope();
    ~CXmlParseScope();
    CXmlParseScope(const CXmlParseScope&) = delete;
    CXmlParseScope& operator=(const CXmlParseScope&) = delete;

    // Sets the library up once per process; documents built without parsing call it too.
    static void Initialise();

    // Entities are substituted, so text reads with internal entities resolved; the library's
    // amplification limits stay on (no XML_PARSE_HUGE) and refuse entity bombs. No DTD is
    // loaded, the network is never used.
    static int Options();

    // Keeps the first error of a parse in message, with its line.
    static void Record(std::string& message, const _xmlError* error);

    // The library's limits on what one parse takes, which refuse a file without a fault in its
    // XML: nesting deeper than MaxDepth() elements, one text of more than kMaxTextBytes, and
    // entities that expand to far more than the file holds.
    enum class Limit { kNone, kDepth, kText, kEntities };
    static constexpr size_t kMaxTextBytes = 10000000;
    static Limit LimitOf(const _xmlError* error);
    static size_t MaxDepth();

    // A read-only descriptor of a regular file, or -1 with the reason in error: a pipe or
    // device standing at a feed's path would block the parse or never end.
    static int OpenRegularFile(const std::string& path, std::string& error);

private:
    void (*m_genericHandler)(void*, const char*, ...);
    void* m_genericContext;
};

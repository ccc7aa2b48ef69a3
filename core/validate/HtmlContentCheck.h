#pragma once

#include "core/feed/XmlParseScope.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What HTML in a feed holds that readers shouldn't get, found by libxml2's HTML parser as a
// browser would read it: scripts, event handlers, embedded objects, script links, addresses
// readers can't resolve, and entities escaped twice. One object serves many texts.
class CHtmlContentCheck {
public:
    enum class Kind { kScript, kEventHandler, kEmbeddedObject, kScriptLink, kRelativeUrl, kDoubleEscaped };
    struct Finding {
        Kind m_kind;
        std::string m_detail;  // "<script>", "onclick", the address, "&amp;"
    };

    // The findings of an HTML text (a description), the first of each kind, in that order.
    const std::vector<Finding>& CheckHtml(std::string_view html);
    // The first HTML element a plain text (a title) holds, as "<b>"; empty when none.
    std::string MarkupIn(std::string_view text);
    // The first entity that stands in a text as text ("&amp;" where "&" was meant); empty when none.
    static std::string EscapedEntity(std::string_view text);

private:
    static void OnStartElement(void* context, const unsigned char* name, const unsigned char** attributes);
    static void OnEndElement(void* context, const unsigned char* name);
    static void OnText(void* context, const unsigned char* text, int length);
    void Parse(std::string_view html);
    void Add(Kind kind, std::string detail);
    void CheckText();
    std::string_view Resolved(std::string_view html);
    const std::string* EntityValue(std::string_view name);

    const CXmlParseScope m_scope;  // keeps the parser's complaints about broken HTML quiet
    std::string_view m_source;
    bool m_markupOnly = false;  // only the first element counts (a title)
    std::string m_firstElement;
    std::string m_text;  // the text since the last tag, its entities resolved
    bool m_inRawText = false;  // in a script or style element, whose text no reader shows
    std::vector<Finding> m_findings;
    std::string m_resolved;
    std::vector<std::pair<std::string, std::string>> m_entities;  // name, and the text it stands for
};

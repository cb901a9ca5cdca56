// Text forms of parsed HTML tags, one line per tag: "KIND Name(type) f=flags l=line" and the
// fields the tag's attributes set, for the page tool and the parser's tests.
#pragma once

#include "HTMLDocument.h"

#include <string>

namespace QORAPI {

// The name of a tag type ("Bold", "TableData"), "Unknown" for other values.
const char* GetHTMLTagTypeName(HTMLTagType type);
// A text with characters outside printable ASCII written as \n, \t, \r or \u{hex}.
std::string EscapeHTMLText(const GUIString& text);
std::string DumpHTMLTag(const HTMLTag& tag);
// Every tag of the document, one a line, each line ended by '\n'.
std::string DumpHTMLDocument(const HTMLDocument& document);

} // namespace QORAPI

// The lobby's HTML pages from any bytes (up to 64 KB): parsed as a text, each byte one character,
// and as a page file through its byte mapping; every tag's attributes are read and list labels
// made while the tags are appended, and the dump reads every field back. A text run holds at most
// the longest text, so the text runs together never hold more characters than the input had.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "HTMLParser.h"
#include "HTMLTagDump.h"

using namespace QORAPI;

namespace {

void Check(const HTMLDocument& document, const size_t size)
{
    size_t characters = 0;
    for (const SmartPtr<HTMLTag>& tag : document.mTags) {
        if (tag->mType == HTMLTagType_Text)
            characters += static_cast<const HTMLTextTag&>(*tag).mText.length();
        if (tag->mLineNum < 1)
            std::abort();
    }
    if (characters > size)
        std::abort();
    DumpHTMLDocument(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    {
        std::wstring text;
        for (size_t i = 0; i < size; ++i)
            text.push_back(static_cast<wchar_t>(data[i]));
        HTMLParser parser;
        parser.ParseFromText(text);
        Check(*parser.mDocument, size);
    }
    static const std::string path = "/tmp/vh_html_parser_fuzz_" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    HTMLParser parser;
    if (!parser.ParseFromFile(GUIString(path)))
        std::abort();
    Check(*parser.mDocument, size);
    std::remove(path.c_str());
    return 0;
}

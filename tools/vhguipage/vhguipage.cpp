// vhguipage tags FILE|-: the tags of a page as the toolkit's HTML parser reads them, one a line
// ("KIND Name(type) f=flags l=line" and the fields its attributes set). "-" reads standard input
// with the byte mapping of page files.
#include "HTMLParser.h"
#include "HTMLTagDump.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vhguipage tags FILE|-\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace QORAPI;
    if (argc != 3 || std::strcmp(argv[1], "tags") != 0)
        return Usage();
    HTMLParser parser;
    if (std::strcmp(argv[2], "-") == 0) {
        std::wstring text;
        for (int c = std::getchar(); c != EOF; c = std::getchar())
            text.push_back(static_cast<wchar_t>(MapHTMLByte(static_cast<uint32_t>(c))));
        parser.ParseFromText(text);
    } else if (!parser.ParseFromFile(GUIString(std::string(argv[2])))) {
        std::fprintf(stderr, "vhguipage: cannot open %s\n", argv[2]);
        return 1;
    }
    const std::string dump = DumpHTMLDocument(*parser.mDocument);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}

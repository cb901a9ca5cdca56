// vhguipage tags FILE|-: the tags of a page as the toolkit's HTML parser reads them, one a line
// ("KIND Name(type) f=flags l=line" and the fields its attributes set). "-" reads standard input
// with the byte mapping of page files.
// vhguipage layout FILE|- WIDTH: the page generated into a flow and laid out WIDTH pixels wide,
// as the segment dump of the flow (lines, segments, floats and table cells).
#include "FontWindow.h"
#include "HTMLDisplayGen.h"
#include "HTMLParser.h"
#include "HTMLTagDump.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "SegmentDump.h"
#include "Window.h"
#include "WindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vhguipage tags FILE|-\n       vhguipage layout FILE|- WIDTH\n");
    return 2;
}

bool Parse(QORAPI::HTMLParser& parser, const char* const path)
{
    using namespace QORAPI;
    if (std::strcmp(path, "-") == 0) {
        std::wstring text;
        for (int c = std::getchar(); c != EOF; c = std::getchar())
            text.push_back(static_cast<wchar_t>(MapHTMLByte(static_cast<uint32_t>(c))));
        parser.ParseFromText(text);
        return true;
    }
    if (parser.ParseFromFile(GUIString(std::string(path))))
        return true;
    std::fprintf(stderr, "vhguipage: cannot open %s\n", path);
    return false;
}

int Layout(QORAPI::HTMLParser& parser, const char* const widthText)
{
    using namespace QORAPI;
    char* end = nullptr;
    const long width = std::strtol(widthText, &end, 10);
    if (end == widthText || *end != '\0' || width < 1 || width > 100000) {
        std::fprintf(stderr, "vhguipage: WIDTH must be a number from 1 to 100000\n");
        return 2;
    }
    PlatGUISetScale(1.0f);
    WindowManager manager;
    const SmartPtr<FontWindow> window(new FontWindow());
    manager.SetDefaultWindow(window.get());
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    {
        HTMLDisplayGen gen;
        gen.Generate(parser.mDocument.get(), flow.get(), nullptr);
    }
    SegmentContextGuard::Number(flow.get());
    flow->SetMaxWidth(static_cast<int>(width));
    flow->SetViewport(nullptr, 0, 0);
    const std::string dump = DumpFlow(*flow);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    manager.SetDefaultWindow(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace QORAPI;
    const bool tags = argc == 3 && std::strcmp(argv[1], "tags") == 0;
    const bool layout = argc == 4 && std::strcmp(argv[1], "layout") == 0;
    if (!tags && !layout)
        return Usage();
    HTMLParser parser;
    if (!Parse(parser, argv[2]))
        return 1;
    if (layout)
        return Layout(parser, argv[3]);
    const std::string dump = DumpHTMLDocument(*parser.mDocument);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}

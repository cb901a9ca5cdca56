// vhguipage tags FILE|-: the tags of a page as the toolkit's HTML parser reads them, one a line
// ("KIND Name(type) f=flags l=line" and the fields its attributes set). "-" reads standard input
// with the byte mapping of page files.
// vhguipage layout FILE|- WIDTH: the page generated into a flow and laid out WIDTH pixels wide,
// as the segment dump of the flow (lines, segments, floats and table cells).
// vhguipage png FILE|- WIDTH OUT.png: the same laid-out page painted on white at scale 1 into an
// RGB picture WIDTH (at most 4096) pixels wide and as high as the page (at most 8192), written
// to OUT.png.
#include "FontWindow.h"
#include "HTMLDisplayGen.h"
#include "HTMLParser.h"
#include "HTMLTagDump.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "SegmentDump.h"
#include "Surface.h"
#include "Window.h"
#include "WindowManager.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: vhguipage tags FILE|-\n       vhguipage layout FILE|- WIDTH\n"
                         "       vhguipage png FILE|- WIDTH OUT.png\n");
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

// The largest picture the png mode writes (128 MiB of pixels at most); a longer page is cut at the
// height.
constexpr int kMaxPictureWidth = 4096;
constexpr int kMaxPictureHeight = 8192;

// Paints the laid-out flow on white into a WIDTH x height picture and writes it as a PNG.
int WritePicture(QORAPI::MultiLineElement& flow, const int width, const char* const out)
{
    using namespace QORAPI;
    const int height = std::clamp(flow.GetHeight(), 1, kMaxPictureHeight);
    const SmartPtr<PlatNativeImage> image(new PlatNativeImage(nullptr, width, height, 1.0f));
    auto* const graphics = static_cast<PlatGraphics*>(image->GetGraphics());
    const SmartPtr<ColorScheme> scheme(new ColorScheme());
    graphics->mColorScheme = scheme.get();
    graphics->SetColor(0xFFFFFF);
    graphics->FillRect(0, 0, width, height);
    ElementPaintInfo info;
    info.mClipX = 0;
    info.mClipY = 0;
    info.mClipWidth = width;
    info.mClipHeight = height;
    flow.Paint(*graphics, 0, 0, info);
    SurfaceBase& surface = *image->GetSurface();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = surface.GetPixel(x, y);
            rgb.push_back(static_cast<uint8_t>(pixel >> 16));
            rgb.push_back(static_cast<uint8_t>(pixel >> 8));
            rgb.push_back(static_cast<uint8_t>(pixel));
        }
    if (stbi_write_png(out, width, height, 3, rgb.data(), width * 3) == 0) {
        std::fprintf(stderr, "vhguipage: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// Generates the page into a flow laid out WIDTH wide; prints its dump, or paints it into OUT.
int Layout(QORAPI::HTMLParser& parser, const char* const widthText, const char* const out)
{
    using namespace QORAPI;
    char* end = nullptr;
    const long width = std::strtol(widthText, &end, 10);
    if (end == widthText || *end != '\0' || width < 1 || width > 100000) {
        std::fprintf(stderr, "vhguipage: WIDTH must be a number from 1 to 100000\n");
        return 2;
    }
    if (out != nullptr && width > kMaxPictureWidth) {
        std::fprintf(stderr, "vhguipage: a picture is at most %d wide\n", kMaxPictureWidth);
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
    int result = 0;
    if (out != nullptr) {
        result = WritePicture(*flow, static_cast<int>(width), out);
    } else {
        const std::string dump = DumpFlow(*flow);
        std::fwrite(dump.data(), 1, dump.size(), stdout);
    }
    manager.SetDefaultWindow(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace QORAPI;
    const bool tags = argc == 3 && std::strcmp(argv[1], "tags") == 0;
    const bool layout = argc == 4 && std::strcmp(argv[1], "layout") == 0;
    const bool png = argc == 5 && std::strcmp(argv[1], "png") == 0;
    if (!tags && !layout && !png)
        return Usage();
    HTMLParser parser;
    if (!Parse(parser, argv[2]))
        return 1;
    if (layout || png)
        return Layout(parser, argv[3], png ? argv[4] : nullptr);
    const std::string dump = DumpHTMLDocument(*parser.mDocument);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}

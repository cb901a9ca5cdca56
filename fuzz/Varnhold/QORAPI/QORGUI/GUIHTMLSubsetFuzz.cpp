// Local pages from any bytes (up to 64 KB) read by the HTML subset parser into a text area that
// stands in no window (so no picture file is read): the parse always succeeds, every segment is
// one the parser makes, and the text written never holds more than eight bytes an input byte (a
// tab of preformatted text pads to the next multiple of eight). The area is laid out at two
// widths afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FontWindow.h"
#include "HTMLParser2.h"
#include "PlatNativeImage.h"
#include "TextArea.h"
#include "TextSegment.h"
#include "WindowManager.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    static bool ready = false;
    static WindowManager* manager = nullptr;
    static SmartPtr<FontWindow> window;
    if (!ready) {
        PlatGUISetScale(1.0f);
        manager = new WindowManager();
        window = new FontWindow();
        manager->SetDefaultWindow(window.get());
        ready = true;
    }
    static const std::string path = "/tmp/vh_gui_html_subset_fuzz_" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const SmartPtr<TextArea> area(new TextArea());
    HTMLParser2 parser(area.get());
    if (!parser.Parse(path.c_str()))
        std::abort();
    size_t characters = 0;
    for (const SmartPtr<TextSegmentBase>& segment : area->mSegments) {
        if (auto* const text = dynamic_cast<TextSegment*>(segment.get()))
            characters += text->mText.length();
        else if (dynamic_cast<TextImage*>(segment.get()) != nullptr)
            std::abort();
    }
    if (characters > 8 * size + 8)
        std::abort();
    for (const int width : {1, 400}) {
        area->SetPosSize(0, 0, width, 100);
        area->RecalcWordWrap(false);
    }
    std::remove(path.c_str());
    return 0;
}

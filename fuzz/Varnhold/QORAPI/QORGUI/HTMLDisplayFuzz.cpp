// The lobby's HTML pages from any bytes (up to 16 KB) through display: parsed, generated into a
// flow (fonts from the platform), laid out at three widths, painted into a small in-memory
// picture, wholly selected and copied, and searched forwards and backwards. A layout is never
// negative in size and a copy never holds more than a string does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FontWindow.h"
#include "HTMLDisplayGen.h"
#include "HTMLParser.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "Window.h"
#include "WindowManager.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16384)
        return 0;
    static bool ready = false;
    static WindowManager* manager = nullptr;
    static SmartPtr<FontWindow> window;
    static SmartPtr<PlatNativeImage> picture;
    if (!ready) {
        PlatGUISetScale(1.0f);
        manager = new WindowManager();
        window = new FontWindow();
        manager->SetDefaultWindow(window.get());
        picture = new PlatNativeImage(nullptr, 64, 64, 1.0f);
        ready = true;
    }
    std::wstring text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<wchar_t>(data[i]));
    HTMLParser parser;
    parser.ParseFromText(text);
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    {
        HTMLDisplayGen gen;
        gen.mFontSizeIndex = size > 0 ? data[0] % 5 : 2;
        gen.Generate(parser.mDocument.get(), flow.get(), nullptr);
    }
    for (const int width : {1, 300, 2000}) {
        SegmentContextGuard::Number(flow.get());
        flow->SetMaxWidth(width);
        flow->SetViewport(nullptr, 0, 0);
        if (flow->GetWidth() < 0 || flow->GetHeight() < 0)
            std::abort();
    }
    ElementPaintInfo paint;
    paint.mClipX = 0;
    paint.mClipY = 0;
    paint.mClipWidth = 64;
    paint.mClipHeight = 64;
    paint.mSelStartIndex = 0;
    paint.mSelEndIndex = 0x7FFFFFF;
    flow->Paint(*picture->GetGraphics(), 0, 0, paint);
    ElementSelectionInfo all;
    all.mStartIndex = 0;
    all.mEndIndex = 0x7FFFFFF;
    GUIString copied;
    flow->GetSelText(copied, all);
    for (const bool backwards : {false, true}) {
        ElementFindInfo find;
        find.mFindStr = GUIString("a b");
        find.mStartIndex = -1;
        find.mEndIndex = 0x7FFFFFF;
        find.mBackwards = backwards;
        flow->FindStr(find);
    }
    return 0;
}

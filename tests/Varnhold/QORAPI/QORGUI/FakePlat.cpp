#include "FakePlat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace QORAPI {

namespace {

FakePlat* sCurrent = nullptr;

// The box font: an em height of p pixels, a line of p + p / 4 (descent p / 4).
struct BoxFont
{
    int mEm;
};

std::set<const void*>& BoxFonts()
{
    static std::set<const void*> sFonts;
    return sFonts;
}

bool IsBox(const PlatFont* const font)
{
    return BoxFonts().count(font) != 0;
}

PlatFont* FontCreate(const char* const face, const int height, const int bold, const int italic,
                     const int underline, const int antialiased)
{
    if (face != nullptr && std::strcmp(face, "Box") == 0) {
        sCurrent->mBoxHeights.push_back(height);
        BoxFont* const font = new BoxFont{height < 0 ? -height : height};
        BoxFonts().insert(font);
        return reinterpret_cast<PlatFont*>(font);
    }
    return PlatGUIDefaultFunctions().mFontCreate(face, height, bold, italic, underline,
                                                 antialiased);
}

void FontDestroy(PlatFont* const font)
{
    if (IsBox(font)) {
        BoxFonts().erase(font);
        delete reinterpret_cast<BoxFont*>(font);
        return;
    }
    PlatGUIDefaultFunctions().mFontDestroy(font);
}

void FontGetMetrics(const PlatFont* const font, PlatFontMetrics* const metrics)
{
    if (!IsBox(font)) {
        PlatGUIDefaultFunctions().mFontGetMetrics(font, metrics);
        return;
    }
    const int em = reinterpret_cast<const BoxFont*>(font)->mEm;
    *metrics = PlatFontMetrics{};
    metrics->descent = em / 4;
    metrics->height = em + em / 4;
    metrics->ascent = em;
}

int FontMeasure(const PlatFont* const font, const char* const text, const int length)
{
    if (!IsBox(font))
        return PlatGUIDefaultFunctions().mFontMeasure(font, text, length);
    return length * FakePlat::BoxAdvance(reinterpret_cast<const BoxFont*>(font)->mEm);
}

void FontDraw(const PlatFont* const font, const char* const text, const int length, const int x,
              const int y, const uint32_t color, const int opaque, const uint32_t background,
              const PlatFontClip* const clip, const PlatFontTarget* const target)
{
    if (!IsBox(font)) {
        PlatGUIDefaultFunctions().mFontDraw(font, text, length, x, y, color, opaque, background,
                                            clip, target);
        return;
    }
    const int em = reinterpret_cast<const BoxFont*>(font)->mEm;
    const int right = std::min({clip->right, target->width, x + length * FakePlat::BoxAdvance(em)});
    const int bottom = std::min({clip->bottom, target->height, y + em + em / 4});
    for (int row = std::max({y, clip->top, 0}); row < bottom; ++row) {
        uint32_t* const pixels = reinterpret_cast<uint32_t*>(target->pixels + row * target->pitch);
        for (int column = std::max({x, clip->left, 0}); column < right; ++column)
            pixels[column] = (color & 0xFFFFFF) | 0xFF000000;
    }
}

::PlatCursor* CursorCreateScaled(const uint32_t* const pixels, const int32_t width,
                                 const int32_t height, const int32_t hotX, const int32_t hotY,
                                 const float scale)
{
    FakePlat& plat = *sCurrent;
    if (plat.mCursorsFail || pixels == nullptr || width < 1 || height < 1)
        return nullptr;
    auto cursor = std::make_unique<FakeCursor>();
    cursor->mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
    cursor->mWidth = width;
    cursor->mHeight = height;
    cursor->mHotX = hotX;
    cursor->mHotY = hotY;
    cursor->mScale = scale;
    plat.mCursors.push_back(std::move(cursor));
    return reinterpret_cast<::PlatCursor*>(plat.mCursors.back().get());
}

void CursorDestroy(::PlatCursor* const handle)
{
    if (FakeCursor* const cursor = sCurrent->CursorOf(handle))
        cursor->mDestroyed = true;
}

void CursorSet(::PlatCursor* const handle)
{
    sCurrent->mShownCursor = sCurrent->CursorOf(handle);
    ++sCurrent->mCursorSets;
}

int CursorSetSystem(const int32_t shape)
{
    sCurrent->mShownCursor = nullptr;
    sCurrent->mSystemShape = shape;
    ++sCurrent->mSystemSets;
    return 1;
}

// Latin-1: one byte a character below 256, '?' for the others (two bytes for the double-byte
// characters of the double-byte page).
int32_t WideToText(const wchar_t* const text, const int32_t count, char* const buffer,
                   const int32_t bytes)
{
    const int32_t n = count < 0 ? static_cast<int32_t>(std::wcslen(text)) : count;
    if (buffer == nullptr)
        return n;
    const int32_t made = std::min(n, bytes);
    for (int32_t i = 0; i < made; ++i)
        buffer[i] = text[i] < 256 ? static_cast<char>(text[i]) : '?';
    if (made < bytes)
        buffer[made] = '\0';
    return made;
}

bool IsMbbLead(const uint32_t byte)
{
    return sCurrent->mDoubleByte && byte >= 0x81 && byte <= 0xFE;
}

int32_t TextToWide(const char* const text, const int32_t bytes, wchar_t* const buffer,
                   const int32_t units)
{
    const int32_t n = bytes < 0 ? static_cast<int32_t>(std::strlen(text)) : bytes;
    if (buffer == nullptr)
        return n;
    std::vector<wchar_t> wide;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (IsMbbLead(byte) && i + 1 < n) {
            wide.push_back(static_cast<wchar_t>(byte * 256 + static_cast<uint8_t>(text[i + 1])));
            ++i;
        } else {
            wide.push_back(static_cast<wchar_t>(byte));
        }
    }
    const int32_t count = static_cast<int32_t>(wide.size());
    if (buffer == nullptr)
        return count;
    const int32_t made = std::min(count, units);
    std::copy(wide.begin(), wide.begin() + made, buffer);
    if (made < units)
        buffer[made] = L'\0';
    return made;
}

int WaitEvent(PlatInputEvent* const event, const uint32_t timeout)
{
    FakePlat& plat = *sCurrent;
    ++plat.mWaits;
    std::unique_lock<std::mutex> lock(plat.mEventMutex);
    if (plat.mWaitForWake)
        plat.mEventSignal.wait(lock, [&] { return !plat.mEvents.empty(); });
    if (plat.mEvents.empty()) {
        plat.mNow += timeout;
        return 0;
    }
    *event = plat.mEvents.front();
    plat.mEvents.pop_front();
    return 1;
}

// As the platform does: a wake event joins the queue, so a wake before the wait is not lost.
void Wake()
{
    FakePlat& plat = *sCurrent;
    ++plat.mWakes;
    PlatInputEvent wake{};
    wake.type = kPlatEventWake;
    {
        const std::lock_guard<std::mutex> lock(plat.mEventMutex);
        plat.mEvents.push_back(wake);
    }
    plat.mEventSignal.notify_all();
}

void GetClientSize(PlatWindow*, int32_t* const width, int32_t* const height)
{
    *width = sCurrent->mClientWidth;
    *height = sCurrent->mClientHeight;
}

void Minimize(PlatWindow* const window)
{
    sCurrent->mMinimized.push_back(window);
}

uint32_t Modifiers()
{
    return sCurrent->mModifierBits;
}

uint64_t TimeMilliseconds64()
{
    return sCurrent->mNow;
}

void Sleep(const uint32_t milliseconds)
{
    sCurrent->mNow += milliseconds;
}

void CursorShow(const int show)
{
    sCurrent->mCursorShows.push_back(show);
}

char* ClipboardGetText()
{
    if (!sCurrent->mClipboard)
        return nullptr;
    return strdup(sCurrent->mClipboard->c_str());
}

void ClipboardFree(char* const text)
{
    free(text);
}

int ClipboardSetText(const char* const text)
{
    sCurrent->mClipboard = std::string(text != nullptr ? text : "");
    return 1;
}

int OpenURL(const char* const address)
{
    sCurrent->mOpenedURLs.emplace_back(address != nullptr ? address : "");
    return sCurrent->mOpenURLResult;
}

const PlatGUIFunctions kFakeFunctions = {FontCreate,
                                         FontDestroy,
                                         FontGetMetrics,
                                         FontMeasure,
                                         FontDraw,
                                         CursorCreateScaled,
                                         CursorDestroy,
                                         CursorSet,
                                         CursorSetSystem,
                                         WideToText,
                                         TextToWide,
                                         IsMbbLead,
                                         WaitEvent,
                                         Wake,
                                         GetClientSize,
                                         Minimize,
                                         Modifiers,
                                         TimeMilliseconds64,
                                         Sleep,
                                         CursorShow,
                                         ClipboardGetText,
                                         ClipboardFree,
                                         ClipboardSetText,
                                         OpenURL};

} // namespace

FakePlat::FakePlat() : mPrevious(PlatGUISetFunctions(&kFakeFunctions))
{
    sCurrent = this;
}

FakePlat::~FakePlat()
{
    PlatGUISetFunctions(mPrevious);
    sCurrent = nullptr;
}

FakePlat& FakePlat::Current()
{
    return *sCurrent;
}

FakeCursor* FakePlat::CursorOf(::PlatCursor* const handle) const
{
    for (const auto& cursor : mCursors)
        if (reinterpret_cast<::PlatCursor*>(cursor.get()) == handle)
            return cursor.get();
    return nullptr;
}

} // namespace QORAPI

namespace QORAPI {

void FakePlat::Push(const PlatInputEvent& event)
{
    {
        const std::lock_guard<std::mutex> lock(mEventMutex);
        mEvents.push_back(event);
        mEvents.back().window = mWindow;
    }
    mEventSignal.notify_all();
}

void FakePlat::PushMouse(const uint32_t type, const int32_t x, const int32_t y,
                         const uint32_t button, const uint32_t clicks)
{
    PlatInputEvent e{};
    e.type = type;
    e.data1 = x;
    e.data2 = y;
    e.button = button;
    e.clicks = clicks;
    Push(e);
}

void FakePlat::PushKey(const uint32_t type, const int32_t virtualKey, const uint32_t modifiers)
{
    PlatInputEvent e{};
    e.type = type;
    e.data2 = virtualKey;
    e.data3 = static_cast<int32_t>(modifiers);
    Push(e);
}

void FakePlat::PushText(const char* const text)
{
    PlatInputEvent e{};
    e.type = kPlatEventTextInput;
    std::strncpy(e.text, text, kPlatEventTextSize - 1);
    Push(e);
}

void FakePlat::PushWheel(const int32_t x, const int32_t y, const float delta)
{
    PlatInputEvent e{};
    e.type = kPlatEventMouseWheel;
    e.data1 = x;
    e.data2 = y;
    e.wheel = delta;
    Push(e);
}

void FakePlat::PushSimple(const uint32_t type)
{
    PlatInputEvent e{};
    e.type = type;
    Push(e);
}

size_t FakePlat::PendingEvents()
{
    const std::lock_guard<std::mutex> lock(mEventMutex);
    return mEvents.size();
}

} // namespace QORAPI

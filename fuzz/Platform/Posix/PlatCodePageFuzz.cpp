// The code-page conversions on any text: the first input byte picks the page, the rest is read as
// multibyte text and as wide units. A measured conversion and a stored one agree, a short buffer is
// never overrun, and text made from wide units converts to wide units and back to the same text.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PlatCodePage.h"

namespace {

void MultibyteToWide(const char* text, int32_t bytes)
{
    const int32_t needed = PlatTextToWide(text, bytes, nullptr, 0);
    if (needed < 0 || needed > bytes)
        std::abort();
    std::vector<wchar_t> wide(static_cast<size_t>(needed) + 1);
    if (PlatTextToWide(text, bytes, wide.data(), needed + 1) != needed)
        std::abort();
    // A buffer one unit short stores fewer units and nothing beyond it.
    if (needed > 0) {
        std::vector<wchar_t> shorter(static_cast<size_t>(needed)); // never null, even for 0 units
        const int32_t stored = PlatTextToWide(text, bytes, shorter.data(), needed - 1);
        if (stored < 0 || stored > needed - 1)
            std::abort();
    }
}

void WideToMultibyte(const uint8_t* data, size_t size)
{
    std::vector<wchar_t> wide(size / 2);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const int32_t units = static_cast<int32_t>(wide.size());
    const int32_t needed = PlatWideToText(wide.data(), units, nullptr, 0);
    if (needed < 0)
        std::abort();
    std::vector<char> text(static_cast<size_t>(needed) + 1);
    if (PlatWideToText(wide.data(), units, text.data(), needed + 1) != needed)
        std::abort();
    if (needed > 0) {
        std::vector<char> shorter(static_cast<size_t>(needed)); // never null, even for 0 bytes
        const int32_t stored = PlatWideToText(wide.data(), units, shorter.data(), needed - 1);
        if (stored < 0 || stored > needed - 1)
            std::abort();
    }
    // The text of the page converts back to wide units that convert to the same text again.
    std::vector<wchar_t> back(static_cast<size_t>(needed) + 1);
    const int32_t backUnits = PlatTextToWide(text.data(), needed, back.data(), needed + 1);
    std::vector<char> again(static_cast<size_t>(needed) + 1);
    if (PlatWideToText(back.data(), backUnits, again.data(), needed + 1) != needed ||
        std::memcmp(again.data(), text.data(), static_cast<size_t>(needed)) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PlatSetCodePage(kCodePageTables[data[0] % kCodePageTableCount].mCodePage);
    MultibyteToWide(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1));
    WideToMultibyte(data + 1, size - 1);
    return 0;
}

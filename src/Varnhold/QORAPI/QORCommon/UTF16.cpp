#include "UTF16.h"

namespace QORAPI {

std::vector<uint16_t> WStringToUTF16(const std::wstring& text)
{
    std::vector<uint16_t> units;
    units.reserve(text.size());
    for (const wchar_t character : text) {
        const uint32_t value = static_cast<uint32_t>(character);
        if (value >= 0x10000 && value <= 0x10FFFF) {
            const uint32_t offset = value - 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(value));
        }
    }
    return units;
}

void AppendUTF16Unit(std::wstring& text, uint16_t unit)
{
    if (unit >= 0xDC00 && unit <= 0xDFFF && !text.empty()) {
        const uint32_t high = static_cast<uint32_t>(text.back());
        if (high >= 0xD800 && high <= 0xDBFF) {
            text.back() = static_cast<wchar_t>(((high - 0xD800) << 10) + (unit - 0xDC00) + 0x10000);
            return;
        }
    }
    text.push_back(static_cast<wchar_t>(unit));
}

} // namespace QORAPI

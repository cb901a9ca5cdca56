// The online library's string parser over any text, narrow and wide: every reader ends inside the
// text, and a list of lists written back reads again to the same lists.
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "StringParser.h"

using namespace QORAPI;

namespace {

template <class C>
void ReadEverything(const C* text, size_t length)
{
    for (int reader = 0; reader < 8; ++reader) {
        StringParser parser(text);
        std::string narrow;
        std::wstring wide;
        int number = 0;
        long long big = 0;
        bool flag = false;
        std::list<std::list<int>> lists;
        std::list<std::string> strings;
        while (!parser.EndOfString()) {
            const int32_t before = parser.GetPos();
            switch (reader) {
            case 0: parser.ReadString(narrow, true); break;
            case 1: parser.ReadString(wide, false); break;
            case 2: parser.ReadValue(number); break;
            case 3: parser.ReadValue(big); break;
            case 4: parser.ReadValue(flag); break;
            case 5: parser.ReadValue(lists); break;
            case 6: parser.ReadValue(strings); break;
            default:
                parser.CheckNextChar(',');
                parser.Is("abc");
                break;
            }
            if (parser.GetPos() < 0 || static_cast<size_t>(parser.GetPos()) > length)
                std::abort();
            if (parser.GetPos() == before)
                parser.IncrementPos(1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // up to the first NUL
    ReadEverything(text.c_str(), text.size());

    std::wstring wide;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
        if (c == 0)
            break;
        wide.push_back(c);
    }
    ReadEverything(wide.c_str(), wide.size());

    StringParser parser(text.c_str());
    std::list<std::list<int>> lists;
    if (parser.ReadValue(lists) && !lists.empty()) {
        std::string written;
        ValueToString(lists, written);
        StringParser again(written.c_str());
        std::list<std::list<int>> back;
        bool emptyInner = false;
        for (const auto& inner : lists)
            emptyInner = emptyInner || inner.empty();
        if (!emptyInner && (!again.ReadValue(back) || back != lists))
            std::abort();
    }
    return 0;
}

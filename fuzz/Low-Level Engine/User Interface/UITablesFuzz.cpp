// The seven interface table readers on any image: the first input byte picks the table, the rest
// is its file, handed in as a memory file. A reader refuses a count the image cannot hold, keeps
// the rows before a short read, and every row it gives reads as text within its fields.
#include "UIDbTables.h"
#include "VHFuzzSupport.h"

#include <cstring>
#include <memory>

namespace {

template <typename Rows>
void ReadAll(FSMemoryFile& file, const char* name)
{
    Rows rows;
    rows.Read(file, name);
    for (long i = -1; i <= static_cast<long>(rows.GetRowCount()); ++i) {
        const auto* const row = rows.GetRow(i);
        if (row == nullptr)
            continue;
        // Every text field of a row given out ends within its bytes.
        auto ended = *row;
        UITerminateTexts(ended);
        if (!rows.IsIndex(i) || std::memcmp(&ended, row, sizeof ended) != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data + 1, size - 1));
    switch (data[0] % 7) {
    case 0: ReadAll<UIFontRows>(*file, kUIFontsFile); break;
    case 1: ReadAll<UIFormRows>(*file, kUIFormsFile); break;
    case 2: ReadAll<UIBackgroundRows>(*file, kUIBackgroundsFile); break;
    case 3: ReadAll<UIControlRows>(*file, kUIControlsFile); break;
    case 4: ReadAll<UIEventRows>(*file, kUIControlEventsFile); break;
    case 5: ReadAll<UIEventRows>(*file, kUIFormEventsFile); break;
    default: ReadAll<UIHotKeyRows>(*file, kUIHotKeysFile); break;
    }
    return 0;
}

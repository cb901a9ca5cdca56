// The saved and network forms of UString and UWideString read from any bytes: a run of strings is
// loaded (or imported) until the input refuses, and each string read saves and loads back equal.
// The first input byte picks the form: 0 UString saved, 1 UWideString saved, 2 UWideString network.
#include <cstdlib>
#include <memory>
#include <vector>

#include "UString.h"
#include "UWideString.h"
#include "VHFuzzSupport.h"

namespace {

template <typename Text>
void LoadRun(const uint8_t* data, size_t size)
{
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    for (;;) {
        Text text;
        if (text.Load(*file) != keseOK)
            return;
        FSMemoryFile saved(256, true, 1);
        if (text.Save(saved) != keseOK)
            std::abort();
        unsigned long length = 0;
        saved.GetLength(length);
        if (length != text.GetBytesUsedToSave())
            std::abort();
        saved.SetPosition(0, 0, false);
        Text back;
        if (back.Load(saved) != keseOK || !(back == text))
            std::abort();
    }
}

void ImportRun(const uint8_t* data, size_t size)
{
    size_t at = 0;
    for (;;) {
        UWideString text;
        unsigned int consumed = 0;
        if (text.Import(data + at, static_cast<unsigned long>(size - at), consumed) != keseOK) {
            if (consumed != 0 || !text.IsEmpty())
                std::abort();
            return;
        }
        if (consumed == 0 || consumed > size - at)
            std::abort();
        at += consumed;
        std::vector<unsigned char> exported(text.GetExportSize());
        text.Export(exported.data());
        UWideString back;
        unsigned int again = 0;
        if (back.Import(exported.data(), static_cast<unsigned long>(exported.size()), again) !=
                keseOK ||
            again != exported.size() || !(back == text))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
    case 0: LoadRun<UString>(data + 1, size - 1); break;
    case 1: LoadRun<UWideString>(data + 1, size - 1); break;
    default: ImportRun(data + 1, size - 1); break;
    }
    return 0;
}

// The chat log's saved-game block read from any bytes through the chat log form's manager: a
// block that loads holds at most 40 lines, and saving it and reading it back gives the same
// bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FSMemoryFile.h"
#include "VHFuzzSupport.h"
#include "VHUIEChatLog.h"

namespace {

std::vector<unsigned char> Bytes(FSMemoryFile& file)
{
    unsigned long length = 0;
    file.GetLength(length);
    std::vector<unsigned char> bytes(length);
    file.SetPosition(0, 0, false);
    unsigned long count = 0;
    if (length != 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FSMemoryFile* const input = VHFuzz::MemoryFile(data, size);
    const ESResult result = VHUIECLEFormManager::Load(0, 231, *input);
    delete input;
    if (VHUIECLEFormManager::GetEntryCount() > kVHChatLogLines)
        std::abort();
    if (result != keseOK)
        return 0;
    FSMemoryFile first(64, true, 1);
    if (VHUIECLEFormManager::Save(0, 231, first) != keseOK)
        std::abort();
    const std::vector<unsigned char> saved = Bytes(first);
    first.SetPosition(0, 0, false);
    if (VHUIECLEFormManager::Load(0, 231, first) != keseOK)
        std::abort();
    FSMemoryFile second(64, true, 1);
    if (VHUIECLEFormManager::Save(0, 231, second) != keseOK || Bytes(second) != saved)
        std::abort();
    return 0;
}

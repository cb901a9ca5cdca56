// A saved selection read from any bytes: the group's record (formation type, member count and
// ids) and the saved-group index. Without a world the ids name no units, so the repaired group is
// empty; what it saves loads, repairs and saves once more to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHSelectedGroup.h"

namespace {

std::vector<unsigned char> SavedBytes(const VHSelectedGroup& group)
{
    FSMemoryFile file(64, true, 1);
    if (group.Save(0, 0, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A new selection read from the bytes and repaired (one reference, the caller's), or null.
VHSelectedGroup* Loaded(const unsigned char* data, size_t size)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    VHSelectedGroup* const group = new VHSelectedGroup(nullptr);
    if (group->Load(0, 0, file) != keseOK || group->RepairPointers(0, 0) != keseOK) {
        group->Dereference();
        return nullptr;
    }
    return group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHSelectedGroup* const group = Loaded(data, size);
    if (group == nullptr)
        return 0;
    const std::vector<unsigned char> first = SavedBytes(*group);
    group->Dereference();
    VHSelectedGroup* const again = Loaded(first.data(), first.size());
    if (again == nullptr || SavedBytes(*again) != first)
        std::abort();
    again->Dereference();
    return 0;
}

// An attack subgroup's, an attack group's or the attack commander's saved record read from any
// bytes; the first byte picks which (2: the commander with its groups; 4: the commander's record
// followed by its groups' running state; 6: an air subgroup, 8: an air transport with its
// transport part; otherwise even: a land subgroup, odd: a group with its subgroups and orders). A record that fails to
// load leaves no member, path point, subgroup or order that the bytes could not hold; one that
// loads saves, and what it saves loads and saves once more to the same bytes. Everything read is
// let go of again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"

namespace {

template <class Record>
std::vector<unsigned char> Saved(const Record& record)
{
    FSMemoryFile file(256, true, 256);
    if (record.Save(0, 231, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A memory file holding a copy of the bytes.
FSMemoryFile* FileOf(const unsigned char* data, size_t size)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    return new FSMemoryFile(buffer, static_cast<unsigned long>(size), 64, true);
}

// Reads the bytes into a new subgroup of the kind; the saved form when they load, else empty.
template <class Kind, int64_t kKind>
bool ReadSubGroup(const unsigned char* data, size_t size, std::vector<unsigned char>& saved)
{
    VHCPAttackSubGroup* const subGroup = new Kind(nullptr, kKind);
    FSMemoryFile* const file = FileOf(data, size);
    const bool loaded = subGroup->Load(0, 231, *file) == keseOK;
    delete file;
    if (subGroup->mUnits.size() > size || subGroup->mPath.size() > size)
        std::abort();
    if (loaded)
        saved = Saved(*subGroup);
    subGroup->Shutdown();
    subGroup->Dereference();
    return loaded;
}

// Reads the bytes into a new group of no commander; the saved form when they load, else empty.
bool ReadGroup(const unsigned char* data, size_t size, std::vector<unsigned char>& saved)
{
    VHCPAttackGroup* const group = new VHCPAttackGroup(nullptr);
    FSMemoryFile* const file = FileOf(data, size);
    const bool loaded = group->Load(0, 231, *file) == keseOK;
    delete file;
    if (group->mSubGroups.size() > size || group->mOrders.size() > size)
        std::abort();
    if (loaded)
        saved = Saved(*group);
    delete group;
    return loaded;
}

// Reads the bytes into a commander of no combat manager; the saved form when they load.
bool ReadCommander(const unsigned char* data, size_t size, std::vector<unsigned char>& saved)
{
    VHCPAttackCommander commander(nullptr);
    FSMemoryFile* const file = FileOf(data, size);
    const bool loaded = commander.Load(0, 231, *file) == keseOK;
    delete file;
    if (commander.mGroups.size() > size)
        std::abort();
    if (loaded)
        saved = Saved(commander);
    return loaded;
}

// Reads the commander's record and then its groups' running state from the same bytes; both
// saved again when both load.
bool ReadCommanderAndRunning(const unsigned char* data, size_t size,
                             std::vector<unsigned char>& saved)
{
    VHCPAttackCommander commander(nullptr);
    FSMemoryFile* const file = FileOf(data, size);
    const bool loaded =
        commander.Load(0, 231, *file) == keseOK && commander.LoadRunning(*file) == keseOK;
    delete file;
    if (commander.mGroups.size() > size)
        std::abort();
    if (!loaded)
        return false;
    FSMemoryFile out(256, true, 256);
    if (commander.Save(0, 231, out) != keseOK || commander.SaveRunning(out) != keseOK)
        std::abort();
    saved.assign(out.GetData(), out.GetData() + out.GetDataLength());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (VHRegisterAttackSubGroupClasses(), true);
    (void)registered;
    if (size < 1)
        return 0;
    const auto read = data[0] == 2         ? ReadCommander
                      : data[0] == 4       ? ReadCommanderAndRunning
                      : data[0] == 6       ? ReadSubGroup<VHCPASGAir, 2>
                      : data[0] == 8       ? ReadSubGroup<VHCPASGAirTransport, 4>
                      : (data[0] & 1) != 0 ? ReadGroup
                                           : ReadSubGroup<VHCPASGLand, 0>;
    std::vector<unsigned char> first;
    if (!read(data + 1, size - 1, first))
        return 0;
    std::vector<unsigned char> second;
    if (!read(first.data(), first.size(), second) || second != first)
        std::abort();
    return 0;
}

// A saved attack goal read from any bytes: the first byte picks the kind (attack unit or attack
// ground), the rest is the goal's record at the newest version. A goal that loads saves again, and
// what it saves loads and saves once more to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHUnitGoal.h"

namespace {

std::vector<unsigned char> SavedBytes(VHUnitGoal& goal)
{
    FSMemoryFile file(64, true, 1);
    if (goal.Save(2, 0, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

std::unique_ptr<VHUnitGoal> Loaded(unsigned char kind, const unsigned char* data, size_t size)
{
    std::unique_ptr<VHUnitGoal> goal(VHUnitGoal::CreateGoal(kind));
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    if (goal == nullptr || goal->Load(2, 0, file) != keseOK)
        return nullptr;
    return goal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char kind = (data[0] & 1) != 0 ? kVHGoalAttackGround : kVHGoalAttackUnit;
    std::unique_ptr<VHUnitGoal> goal = Loaded(kind, data + 1, size - 1);
    if (goal == nullptr)
        return 0;
    const std::vector<unsigned char> first = SavedBytes(*goal);
    std::unique_ptr<VHUnitGoal> again = Loaded(kind, first.data(), first.size());
    if (again == nullptr || SavedBytes(*again) != first)
        std::abort();
    return 0;
}

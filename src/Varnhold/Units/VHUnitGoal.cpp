#include "VHUnitGoal.h"
#include "VHUnitGoalRepair.h"

#include "FSFile.h"
#include "GEGeometry.h"
#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

int64_t VHUnitGoal::sGoalCounter = 0;
const char* const VHUnitGoal::sData = "VHUnitGoal-Data";

// The condition that every goal answers true: the unit need not face its target.
constexpr unsigned long kVHConditionFacingNotRequired = 9014;

VHUnitGoal::VHUnitGoal(unsigned char kind, bool playerInitiated)
    : mIsActive(true), mKind(kind), mPlayerInitiated(playerInitiated), mPathPlanned(false),
      mResumeAction(kVHActionIdle), mStartTime(0),
      mCreationTime(static_cast<int64_t>(VHSimulation().GetGameTime())),
      mGoalNumber(++sGoalCounter), mPathAttempts(0)
{}

VHUnitGoal::~VHUnitGoal() = default;

void VHUnitGoal::AddCreatedUnit(VHComplexUnit*) {}

// Active groups adjust the point for the unit's place in the group once they exist.
void VHUnitGoal::GetDestination(VHComplexUnit*, GE3DPoint& point)
{
    GetGoalLocation(point);
}

bool VHUnitGoal::IsActive(unsigned long*)
{
    return mIsActive;
}

void VHUnitGoal::DumpOutOfSynch(std::FILE*) {}

void VHUnitGoal::GetDebugLine(UWideString&) {}
void VHUnitGoal::GetDebugText(UWideString&) {}

bool VHUnitGoal::IsLoadGoal()
{
    return false;
}

long VHUnitGoal::GetMaxPathAttempts()
{
    return 3;
}

long VHUnitGoal::GetStartAction()
{
    return 0;
}

int64_t VHUnitGoal::GetStartTime()
{
    return mStartTime;
}

int64_t VHUnitGoal::GetCreationTime()
{
    return mCreationTime;
}

void VHUnitGoal::SetOwner(VHComplexUnit*) {}
void VHUnitGoal::Step(VHComplexUnit*) {}

namespace {

// Reads a u32 into a 64-bit member, zero-extended; the member keeps its value on a failed read.
ESResult ReadWord(FSFile& file, int64_t& member)
{
    unsigned int value = 0;
    const ESResult result = file.Read(value);
    if (result == keseOK)
        member = static_cast<int64_t>(value);
    return result;
}

ESResult WriteWord(FSFile& file, int64_t member)
{
    const unsigned int value = static_cast<unsigned int>(static_cast<uint64_t>(member));
    return file.Write(value);
}

} // namespace

// The common record; fields that older versions lack keep their values.
ESResult VHUnitGoal::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = ReadWord(file, mResumeAction);
    if (major == 0 && minor < 15)
        return result;
    if (result == keseOK)
        result = file.Read(mPlayerInitiated);
    // Every record of a later major version holds the number, as Save always writes it.
    if ((major == 0 && minor < 100) || result != keseOK)
        mGoalNumber = 0;
    else
        result = ReadWord(file, mGoalNumber);
    if (major == 0 && minor < 135)
        return result;
    if (result != keseOK)
        return result;
    uint8_t planned = 0;
    if ((result = file.Read(planned)) != keseOK)
        return result;
    UnpackPathByte(planned);
    if ((major > 0 || minor >= 157) && (result = ReadWord(file, mStartTime)) != keseOK)
        return result;
    if ((major > 0 || minor >= 164) && (result = ReadWord(file, mCreationTime)) != keseOK)
        return result;
    return keseOK;
}

void VHUnitGoal::PathTaken(VHComplexUnit*) {}
void VHUnitGoal::Abandon(VHComplexUnit*) {}

ESResult VHUnitGoal::RepairPointers(unsigned long, unsigned long)
{
    return keseOK;
}

void VHUnitGoal::Start(VHComplexUnit* unit)
{
    unit->StartAction(GetStartAction());
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// The newest layout is always written, whatever the version arguments say.
ESResult VHUnitGoal::Save(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = keseOK;
    if ((result = WriteWord(file, mResumeAction)) != keseOK ||
        (result = file.Write(mPlayerInitiated)) != keseOK ||
        (result = WriteWord(file, mGoalNumber)) != keseOK ||
        (result = file.Write(PackPathByte())) != keseOK ||
        (result = WriteWord(file, mStartTime)) != keseOK ||
        (result = WriteWord(file, mCreationTime)) != keseOK)
        return result;
    return keseOK;
}

// The path byte: bit 0 says whether a path was planned; bits 1 to 7 hold the failed path
// attempts, held at 127 (every limit a goal compares them with is far below). Without them a
// loaded unit that had run out of attempts would try again where the saving game gave up, and the
// loaded game would no longer go on as saved. Records whose byte is 0 or 1 read as no attempts.
uint8_t VHUnitGoal::PackPathByte() const
{
    const int64_t attempts = mPathAttempts < 0 ? 0 : (mPathAttempts > 127 ? 127 : mPathAttempts);
    return static_cast<uint8_t>((static_cast<uint8_t>(attempts) << 1) | (mPathPlanned ? 1 : 0));
}

void VHUnitGoal::UnpackPathByte(uint8_t byte)
{
    mPathPlanned = (byte & 1) != 0;
    mPathAttempts = static_cast<int64_t>(byte >> 1);
}

void VHUnitGoal::SetPathAttempts(long attempts)
{
    mPathAttempts = attempts;
}

void VHUnitGoal::SetStartTime(long time)
{
    mStartTime = time;
}

bool VHUnitGoal::EvaluateCondition(VHComplexUnit*, unsigned long condition)
{
    return condition == kVHConditionFacingNotRequired;
}

void VHUnitGoal::RemovedFromQueue(VHComplexUnit*) {}
void VHUnitGoal::Work(VHComplexUnit*) {}

bool VHUnitGoal::IsAutoWaypoint() const
{
    return false;
}

long VHUnitGoal::GetCalamity() const
{
    return 0;
}

VHUnit* VHUnitGoal::GetTargetUnit() const
{
    return nullptr;
}

VHComplexUnit* VHGoalComplexUnitOfID(uint32_t id)
{
    RTSUnit* const found = gWorld != nullptr && id != 0xFFFFFFFFu ? gWorld->GetUnit(id) : nullptr;
    return found != nullptr ? static_cast<VHUnit*>(found)->mComplexUnit : nullptr;
}

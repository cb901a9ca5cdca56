/*
 * Supplies the answers the game gets while no mod host is installed, and the switch between that
 * null host and an installed one. Callers reach the current host through VHMod, which falls back
 * to a static VHModHost whose methods return neutral values, hand back a value passed in or do
 * nothing. VHSetModHost swaps the pointer and resets the event mask, so a call to
 * VHSetModHandledEvents has to come after it to narrow the mask. An installed host inherits these
 * answers for whatever it does not override.
 */
#include "VHModHost.h"

#include <atomic>

namespace {

VHModHost gNullModHost;
// Null means that none is installed; VHMod turns that into gNullModHost, so callers get a usable
// reference either way.
std::atomic<VHModHost*> gModHost{nullptr};

} // namespace

VHModHost::~VHModHost() = default;

bool VHModHost::HasUnitClassFactory(long)
{
    return false;
}

VHUnitClass* VHModHost::CreateUnitClass(long, const VHDTRecords::VHUnitClassRecord*)
{
    return nullptr;
}

// Zero doubles as "no number", so a caller cannot tell a mod's own 0 from none; GetOwnNumber
// avoids this by taking a fallback.
double VHModHost::GetUnitNumber(long, long)
{
    return 0.0;
}

long VHModHost::GetEpochCount()
{
    return kVHBaseEpochCount;
}

// Equal to GetEpochCount here, which is what makes the number of added epochs 14 - 14 = 0.
long VHModHost::GetOwnEpochCount()
{
    return kVHBaseEpochCount;
}

long VHModHost::GetEpochSource(long)
{
    return -1;
}

// Has the last word in VHModHandles: even if the event's bit is set in the mask, this false stops
// the announcement.
bool VHModHost::HandlesEvent(long)
{
    return false;
}

void VHModHost::AnnounceUnitDamaged(VHUnit*, VHUnit*, long) {}
void VHModHost::AnnounceUnitKilled(VHComplexUnit*, VHComplexUnit*) {}

long VHModHost::GetFirstEpoch()
{
    return 0;
}

void VHModHost::AnnounceUnitActionChanging(VHComplexUnit*, long) {}
void VHModHost::AnnounceUnitActionChanged(VHComplexUnit*, long) {}

bool VHModHost::GetPrerequisites(long, std::vector<long>&)
{
    return false;
}
// The flag is left as the caller set it, so it must hold the game's own value before the call.
void VHModHost::GetHasNoEpoch(long, bool&) {}

void VHModHost::GetDependents(long, std::vector<long>&) {}

bool VHModHost::HandlesTechCost()
{
    return false;
}

// Hands the cost back unchanged, so asking without testing HandlesTechCost first still gives the
// game's price.
long VHModHost::AskTechCost(VHTechTreeNode*, long, long, long cost)
{
    return cost;
}

bool VHModHost::HandlesResearchCompleted()
{
    return false;
}

void VHModHost::AnnounceResearchCompleted(VHPlayer*, long) {}

bool VHModHost::HandlesEpochAdvanced()
{
    return false;
}

void VHModHost::AnnounceEpochAdvanced(VHPlayer*, long) {}

void VHModHost::ApplyEpochLooks(VHPlayer*, long) {}

bool VHModHost::GetEpochName(long, std::string&)
{
    return false;
}

long VHModHost::GetEpochNameID(long)
{
    return -1;
}

// The minor version is ignored: with no layout mod, each saved game counts the base 14 epochs.
long VHModHost::GetSavedEpochCount(unsigned long)
{
    return kVHBaseEpochCount;
}

void VHModHost::Log(const char*) {}

void VHModHost::AnnounceShotFired(VHComplexUnit*, VHUnit*) {}

long VHModHost::AskDamageDealt(VHComplexUnit*, VHUnit*, long damage)
{
    return damage;
}

void VHModHost::AnnounceResearchQueued(VHComplexUnit*, long) {}
void VHModHost::AnnounceResearchCancelled(VHComplexUnit*, long) {}

bool VHModHost::HandlesCanConvert()
{
    return false;
}

bool VHModHost::AskCanAfford(VHPlayer*, VHTechTreeNode*, long, float, long, bool answer)
{
    return answer;
}

// True is the neutral answer here, unlike in the Handles questions: false would hold back the
// payment.
bool VHModHost::AskPayment(VHPlayer*, VHTechTreeNode*, long, float)
{
    return true;
}

void VHModHost::AnnounceUnitPlaced(VHUnit*) {}
void VHModHost::AnnounceUnitCompleted(VHComplexUnit*) {}
void VHModHost::AnnounceUnitRemoved(VHUnit*) {}

bool VHModHost::HasUnitProperties()
{
    return false;
}

bool VHModHost::AskCanConvert(VHComplexUnit*, VHComplexUnit*, bool*, bool result)
{
    return result;
}

bool VHModHost::HandlesConversionChance()
{
    return false;
}

double VHModHost::AskConversionChance(VHComplexUnit*, VHComplexUnit*, double chance)
{
    return chance;
}

bool VHModHost::HandlesUnitConverted()
{
    return false;
}

void VHModHost::AnnounceUnitConverted(VHComplexUnit*, VHComplexUnit*) {}

void VHModHost::DropUnitProperties(long, long) {}

bool VHModHost::GetJoinChecksums(std::string&)
{
    return false;
}

long VHModHost::SendHostSettings(uint8_t, const char*)
{
    return 0;
}

void VHModHost::EndHostSettings() {}

void VHModHost::WriteJoinRequest(std::vector<uint8_t>&) {}

// 0 is the accepting code; another value would turn the joining player away.
short VHModHost::ReadJoinRequest(const std::vector<uint8_t>&, const char*)
{
    return 0;
}

void VHModHost::WriteJoinRefusal(std::vector<uint8_t>&, short) {}

std::string VHModHost::ReadJoinRefusal(const std::vector<uint8_t>&)
{
    return std::string();
}

void VHModHost::AnnounceProjectileHit(VHComplexUnit*) {}

void VHModHost::AnnounceCargoLoaded(VHComplexUnit*, VHComplexUnit*) {}

void VHModHost::AnnounceCargoUnloaded(VHComplexUnit*, VHComplexUnit*) {}

void VHModHost::AddDataDirectories(FSPath*) {}

bool VHModHost::GetWindowTitle(std::string&)
{
    return false;
}

// The pointer is loaded once into a local, so the null test and the dereference see the same host
// even if VHSetModHost runs on another thread in between. The reference is not counted: the host
// must outlive its use by callers.
VHModHost& VHMod()
{
    VHModHost* const host = gModHost.load();
    return host != nullptr ? *host : gNullModHost;
}

std::atomic<uint64_t> gVHModHandledEvents{0};

void VHSetModHost(VHModHost* host)
{
    gModHost.store(host);
    // All 64 bits are set for a new host, so no event is missed before the mask is narrowed; null
    // clears them and VHModHandles stops at the mask. Relaxed order gives no ordering with the
    // pointer store above, but a bit seen too early only leads to HandlesEvent, which the null
    // host answers with false.
    gVHModHandledEvents.store(host != nullptr ? ~uint64_t{0} : 0, std::memory_order_relaxed);
}

// Replaces the whole mask instead of adding to it, so the caller passes the full set: handlers for
// events 0 and 4 alone give 1 + 16 = 17.
void VHSetModHandledEvents(const uint64_t events)
{
    gVHModHandledEvents.store(events, std::memory_order_relaxed);
}

void VHModHost::AnnounceCivilizationApplied(VHPlayer*) {}

void VHModHost::AnnounceTriggerFired(long) {}

void VHModHost::AddComputerCivilizations(long, std::vector<std::string>&) {}

void VHModHost::ComputerCivilizationApplied(VHPlayer*, const char*) {}

bool VHModHost::AddsCivilizationCategories()
{
    return false;
}

void VHModHost::MakeCivilizationCategories(long, long) {}

bool VHModHost::ApplyCivilizationLevel(unsigned long, VHUnitClassUpgrade*, unsigned long, long,
                                       float, VHPlayer*)
{
    return false;
}

long VHModHost::GetCivilizationLevelNameID(unsigned long, unsigned long)
{
    return -1;
}

void VHModHost::MakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>&) {}

// On false the name and the upgrades are untouched, so only a true result makes them meaningful.
bool VHModHost::LoadDeclaredCivilization(const char*, UWideString&, std::vector<unsigned short>&)
{
    return false;
}

void VHModHost::ReadCivilizationBlock(FSFile&, std::vector<unsigned short>&) {}

void VHModHost::SplitNamedUpgrades(std::vector<unsigned short>&, std::vector<unsigned short>&) {}

// True for each category, since without added categories the numbered upgrades keep their meaning;
// false would have them dropped.
bool VHModHost::IsFixedCivilizationCategory(unsigned long)
{
    return true;
}

void VHModHost::StartBuilderTags(long) {}

// Writing nothing counts as success, because the caller takes any other code as the file's write
// error.
ESResult VHModHost::WriteCivilizationBlock(FSFile&, const std::vector<unsigned short>&)
{
    return keseOK;
}

UWideString VHModHost::GetSaveWarning(FSFileSpec&)
{
    return UWideString();
}

ESResult VHModHost::WriteSaveBlock(FSFile&)
{
    return keseOK;
}

// The text is cleared in both cases, so nothing from an earlier call lingers: 231 is accepted, 232
// is refused with an empty text.
bool VHModHost::TakesSaveLayout(const unsigned long minor, FSFile&, UWideString& refusal)
{
    refusal = UWideString();
    return minor <= 231;
}

bool VHModHost::HasSavedState()
{
    return false;
}

void VHModHost::ReadSavedState(FSFile&) {}

void VHModHost::KeepSavedState(bool) {}

uint32_t VHModHost::GetPropertyChecksum()
{
    return 0;
}

void VHModHost::DumpProperties(std::FILE*) {}

void VHModHost::ClearPropertyValues() {}

void VHModHost::KeepLoadedUnits() {}

double VHModHost::GetOwnNumber(const char*, long, const char*, const double fallback)
{
    return fallback;
}

bool VHModHost::FirstOwnNumberKey(long, long&)
{
    return false;
}

bool VHModHost::HasUnitReplacements()
{
    return false;
}

void VHModHost::ApplyEventAttributeToo(VHPlayer*, unsigned long, long) {}

void VHModHost::ApplyLookButton(VHPlayer*, unsigned long, long) {}

// A code other than keseOK, as no unit was converted.
ESResult VHModHost::ConvertEventUnits(VHPlayer*, long, long)
{
    return 3;
}

VHGraphicObject* VHModHost::GetPlayerLook(VHPlayer*, long, long)
{
    return nullptr;
}

void VHModHost::SetLookScale(VHPlayer*, long) {}

std::vector<std::string> VHModHost::GetDataFolders()
{
    return {};
}

bool VHModHost::FindDataFile(const char*, std::string&)
{
    return false;
}

long VHModHost::FindString(const char*)
{
    return -1;
}

void VHModHost::AnnouncePlayersCreated() {}
void VHModHost::AnnouncePlayerTick() {}

float VHModHost::AskUnitOpacity(const VHUnit*, const float opacity)
{
    return opacity;
}

void VHModHost::AnnounceCommandButtons(void*, const VHUnit*) {}
void VHModHost::AnnounceEditorGamePage(long, void*, void*, uint64_t*, void*) {}

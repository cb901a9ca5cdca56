/*
 * Answers the model's scenario calls by passing them on to the event database, the effect list
 * gEventEffects and the current scenario manager. The class adds no fields, so one static object
 * serves as the host, and the calls that need a manager fetch it anew and do nothing without one.
 * VHInstallScenario registers that object together with the factory for managers.
 */
#include "VHSMScenarioHost.h"

#include "VHEvent.h"
#include "VHSMCampaignMedia.h"
#include "VHSMArea.h"
#include "VHScenarioManager.h"

namespace {

VHSMScenarioHost sHost;

VHScenarioManagerBase* CreateManager()
{
    return new VHScenarioManager();
}

} // namespace

ESResult VHSMScenarioHost::LoadEvents(FSFileSpec* events, FSFileSpec* effects)
{
    // Both specs are dereferenced below, so a missing one is answered here.
    if (events == nullptr || effects == nullptr)
        return keseNotFound;
    return VHEvent::LoadEvents(*events, *effects);
}

bool VHSMScenarioHost::HasEvent(long row)
{
    return VHEvent::IsEvent(row);
}

void VHSMScenarioHost::GetEventEffects(long row, std::vector<VHScenarioEffect>& effects)
{
    // Cleared before the row is tested, so that an unknown row gives an empty list and not the
    // caller's old entries.
    effects.clear();
    if (!VHEvent::IsEvent(row))
        return;
    // The row indexes sEvents directly, so the IsEvent test has to come first; a negative row
    // would turn into a huge size_t.
    for (const uint32_t index : VHEvent::sEvents[static_cast<size_t>(row)].mEffectIndices) {
        VHScenarioEffect effect;
        // An index past the end of gEventEffects is skipped, so the list can be shorter than
        // mEffectIndices.
        if (GetEffect(index, effect))
            effects.push_back(effect);
    }
}

bool VHSMScenarioHost::GetEffect(const unsigned long index, VHScenarioEffect& effect)
{
    // On false the caller's effect is left untouched.
    if (index >= gEventEffects.size())
        return false;
    const VHEventEffect& e = gEventEffects[index];
    effect.mType = e.mKind;
    effect.mUnitClass = e.mUnitClass;
    effect.mNewUnitClass = e.mNewUnitClass;
    effect.mMediaIndex = e.mMediaIndex;
    effect.mTechnology = e.mTechnology;
    effect.mAttribute = e.mAttribute;
    effect.mSoundID = e.mSoundID;
    effect.mButton = e.mButton;
    effect.mAreaEffect = e.mAreaEffect;
    effect.mUnitSet = e.mUnitSet;
    return true;
}

ESResult VHSMScenarioHost::ApplyAttributeToClass(const unsigned long index, VHPlayer* const player,
                                                 const long unitClass)
{
    return VHApplyEventAttributeToClass(player, index, unitClass);
}

void VHSMScenarioHost::TriggerEvent(long row, long playerNumber, long id, VHPlayer* player,
                                    VHComplexUnit* unit)
{
    VHEvent::Trigger(row, playerNumber, id, player, unit);
}

void VHSMScenarioHost::GetScenarioAreas(std::vector<VHSMArea*>& areas)
{
    const VHScenarioManager* const manager = VHGetScenarioManager();
    // Appends, unlike GetEventEffects: areas already in the caller's list stay.
    if (manager != nullptr)
        areas.insert(areas.end(), manager->mAreas.begin(), manager->mAreas.end());
}

void VHSMScenarioHost::SetLastChatText(const UWideString& text)
{
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->mChatText = text;
}

ESResult VHSMScenarioHost::ListScenarioMedia(const UString& scenario, const UWideString& campaign,
                                             std::vector<VHScenarioMediaFile>& files,
                                             UWideString& missing)
{
    return VHSMListCampaignMedia(scenario, campaign, files, missing);
}

void VHInstallScenario()
{
    VHSetScenarioManagerFactory(&CreateManager);
    VHSetScenarioHost(&sHost);
}

void VHRemoveScenario()
{
    // Withdrawn in the reverse order of the installation.
    VHSetScenarioHost(nullptr);
    VHSetScenarioManagerFactory(nullptr);
}

ESResult VHSMScenarioHost::ConvertUnits(const long playerNumber, const long from, const long to,
                                        const long technology)
{
    // The effect exists only for this call and takes no place in gEventEffects; class numbers and
    // technology are narrowed to 32 bits.
    VHEventEffect effect;
    effect.mUnitClass = static_cast<int32_t>(from);
    effect.mNewUnitClass = static_cast<int32_t>(to);
    effect.mUnitSet = -1;
    effect.mKind = 19;
    effect.mTechnology = static_cast<int32_t>(technology);
    return VHConvertEventUnits(playerNumber, effect);
}

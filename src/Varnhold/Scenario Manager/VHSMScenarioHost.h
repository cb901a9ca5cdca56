// The scenario layer's side of the model's scenario seam, and its installation: the game's
// manager is the real scenario manager, and the map analysis reads its areas.
#pragma once

#include "VHScenarioHost.h"

class VHSMScenarioHost : public VHScenarioHost
{
public:
    // The database's events (VHEvent).
    ESResult LoadEvents(FSFileSpec* events, FSFileSpec* effects) override;
    bool HasEvent(long row) override;
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override;
    bool GetEffect(unsigned long index, VHScenarioEffect& effect) override;
    // VHApplyEventAttributeToClass.
    ESResult ApplyAttributeToClass(unsigned long index, VHPlayer* player, long unitClass) override;
    void TriggerEvent(long row, long playerNumber, long id, VHPlayer* player,
                      VHComplexUnit* unit) override;
    // The game's scenario manager's areas, none without one.
    void GetScenarioAreas(std::vector<VHSMArea*>& areas) override;
    // Chat conditions read the chat text of the game's scenario manager.
    void SetLastChatText(const UWideString& text) override;
    // VHSMListCampaignMedia.
    ESResult ListScenarioMedia(const UString& scenario, const UWideString& campaign,
                               std::vector<VHScenarioMediaFile>& files,
                               UWideString& missing) override;
    // VHConvertEventUnits of an effect that is all zero but the two classes, unit set -1, kind 19
    // and the technology.
    ESResult ConvertUnits(long playerNumber, long from, long to, long technology) override;
};

// Installs the scenario host and the maker of every game's scenario manager; Remove undoes both.
void VHInstallScenario();
void VHRemoveScenario();

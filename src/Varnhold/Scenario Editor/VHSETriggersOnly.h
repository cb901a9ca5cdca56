// The triggers-only files of the editor's Control+S and Control+L: "ScenarioTriggers.scn" holds
// exactly the scenario manager's saved form (version 0, 231) and "ScenarioTriggers.txt" a
// readable report of every trigger with warnings about unused records and costly looping
// triggers. Both are written only once the saved form is whole, each through a file that replaces
// the old one when written; a load is tried on a scratch manager first, so that a damaged file
// leaves the edited scenario as it was.
//
// The effect fields read (VHSMEffect): family mType, object kind mObjectAction, player kind
// mPlayerAction; the objects mGroupObjects, mObject, mSpotObject, mTaskTarget, mGameObject and
// mAIObject; the areas mTaskArea, mAIArea, mGameArea and mSpotArea.
#pragma once

#include <string>

#include "ESResult.h"
#include "UIEvent.h"
#include "UString.h"

class FSMemoryFile;
class VHScenarioManager;

constexpr const char* kVHSETriggersFile = "ScenarioTriggers.scn";
constexpr const char* kVHSETriggersReport = "ScenarioTriggers.txt";

// The report of the manager's triggers and records: the lines of every trigger, then the
// warnings about unused records and costly looping triggers.
std::string VHSETriggerReport(const VHScenarioManager& manager);
// The report's lines of every trigger alone.
std::string VHSETriggerLines(const VHScenarioManager& manager);
// Both files into the folder (a full game-form path ending in a backslash); the result of the
// saved form's write (the report is written only after it).
ESResult VHSESaveTriggersOnly(VHScenarioManager& manager, const UString& folder);
// The file of the folder read into the manager, which is changed only when the whole file reads.
ESResult VHSELoadTriggersOnly(VHScenarioManager& manager, const UString& folder);

// The whole file `name` of the folder (a full path: volume and directory) in memory, and its
// length (0 when the file cannot be read).
ESResult VHSEReadWholeFile(const UString& folder, const char* name, FSMemoryFile& image,
                           unsigned long& length);

// Control+S and Control+L of the editor form: the files of the start-up folder; a failure is
// shown in a message box, and after a load the Triggers page lists the new records.
class VHUIESaveScenarioTriggersOnly : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
class VHUIELoadScenarioTriggersOnly : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};

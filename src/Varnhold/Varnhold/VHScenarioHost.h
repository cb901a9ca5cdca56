// The game model's seam to the scenario manager above it: the event table's rows and their
// effects, and running an event row for a player. The scenario manager installs its
// implementation at start-up; the null implementation has no event rows and runs nothing.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"

class FSFileSpec;
class VHComplexUnit;
class VHPlayer;
class VHSMArea;
class UWideString;

// The event rows that never run effects.
constexpr long kVHEventNone1 = 2001;
constexpr long kVHEventNone2 = 2002;

// One effect of an event row, as far as the tech tree reads it.
struct VHScenarioEffect
{
    long mType = 0;
    long mUnitClass = -1;
    long mNewUnitClass = -1;
    long mMediaIndex = -1;
    long mTechnology = -1;
    long mAttribute = 0;
    long mSoundID = -1;
    long mButton = -1;
    long mAreaEffect = -1;
    long mUnitSet = -1;
};

// A file that a campaign packs for one of its scenarios: its name on the data search path and
// its member name inside the campaign's archive (the name the campaign's game looks it up by).
struct VHScenarioMediaFile
{
    UString mFile;
    UString mMember;
};

class VHScenarioHost
{
public:
    virtual ~VHScenarioHost();

    // The database's event and effect tables from their files, at start-up (the null host reads
    // nothing and succeeds).
    virtual ESResult LoadEvents(FSFileSpec* events, FSFileSpec* effects);
    // Whether the event table has the row, and the effects of a row (empty when none).
    virtual bool HasEvent(long row);
    virtual void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects);
    // One row of the effect table by its index (false past the table; the null host has none).
    virtual bool GetEffect(unsigned long index, VHScenarioEffect& effect);
    // The attribute effect of that row applied to one class of the player instead of the row's
    // class or unit set: the mods' replacing classes. The null host applies nothing: keseNotFound.
    virtual ESResult ApplyAttributeToClass(unsigned long index, VHPlayer* player, long unitClass);
    // VHEvent::Trigger: runs every effect of the row for the player (rows below 0, 2001, 2002 and
    // rows past the table do nothing).
    virtual void TriggerEvent(long row, long playerNumber, long id, VHPlayer* player,
                              VHComplexUnit* unit);
    // The scenario manager's list of areas (slots may be null); none without a scenario.
    virtual void GetScenarioAreas(std::vector<VHSMArea*>& areas);
    // The scenario manager's last chat text (its triggers read it): every in-game chat line sets
    // it, seen or not.
    virtual void SetLastChatText(const UWideString& text);
    // The files that campaign `campaign` packs for the scenario file `scenario` (a data path such
    // as "Scenarios\Siege.scn"): the sound and picture of its media texts and the sounds of its
    // "Play Sound" and "Send Dialogue" effects, appended to `files` (each name once, letter case
    // aside). keseOK; keseNotFound when the scenario cannot be found or read; keseBadData with
    // one line per missing file in `missing`. The null host lists nothing and accepts.
    virtual ESResult ListScenarioMedia(const UString& scenario, const UWideString& campaign,
                                       std::vector<VHScenarioMediaFile>& files,
                                       UWideString& missing);
    // The convert-units effect (kind 19) of a player's units of class `from` into `to`, with
    // `technology` the technology of `to`: the mods' unit conversion. 0 when units were
    // converted, 3 when the player had none (the null host converts nothing: 3).
    virtual ESResult ConvertUnits(long playerNumber, long from, long to, long technology);
};

VHScenarioHost& VHScenario();
// Installs the scenario manager's host; null goes back to the null implementation.
void VHSetScenarioHost(VHScenarioHost* host);

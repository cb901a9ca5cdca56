// A scenario effect: a type (the family of the effect), one action number per type, and operands
// that the actions share. The effect refers to the manager's objects, areas and triggers by
// index, which the manager renumbers and remaps when those lists change. Execute dispatches by
// type and action to the action bodies; the record's saved form is a fixed sequence of fields.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"
#include "VHSMIndex.h"

class FSFile;
class VHComplexUnit;
class VHComputerPlayer;
class VHSMArea;
class VHSMObject;

// Types (mType).
constexpr uint64_t kVHSMEffectNone = 0;
constexpr uint64_t kVHSMEffectObject = 1;
constexpr uint64_t kVHSMEffectPlayer = 2;
constexpr uint64_t kVHSMEffectTrigger = 3;
constexpr uint64_t kVHSMEffectMedia = 4;
constexpr uint64_t kVHSMEffectGame = 5;
constexpr uint64_t kVHSMEffectAI = 6;

// Object actions (mObjectAction).
constexpr uint64_t kVHSMObjectCreate = 0;
constexpr uint64_t kVHSMObjectFreeze = 1;
constexpr uint64_t kVHSMObjectUnfreeze = 2;
constexpr uint64_t kVHSMObjectKill = 3;
constexpr uint64_t kVHSMObjectRemove = 4;
constexpr uint64_t kVHSMObjectTaskObject = 5;
constexpr uint64_t kVHSMObjectTaskArea = 6;
constexpr uint64_t kVHSMObjectStance = 7;
constexpr uint64_t kVHSMObjectUnitAttribute = 8;
constexpr uint64_t kVHSMObjectOwner = 9;
constexpr uint64_t kVHSMObjectClassName = 10;
constexpr uint64_t kVHSMObjectFaceObject = 11;
constexpr uint64_t kVHSMObjectClassAttribute = 12;

// Media actions (mMediaAction) whose effects carry a text.
constexpr uint64_t kVHSMMediaChangeText = 1;
constexpr uint64_t kVHSMMediaSendDialogue = 2;
constexpr uint64_t kVHSMMediaSendChat = 3;

// The stances that hand a unit to a new group of its owner.
constexpr uint64_t kVHSMStanceExplore = 0;
constexpr uint64_t kVHSMStanceTownPatrol = 4;

// The last player action (mPlayerAction 0 to 11).
constexpr uint64_t kVHSMLastPlayerAction = 11;

// Trigger actions (mTriggerAction).
constexpr uint64_t kVHSMTriggerOn = 0;
constexpr uint64_t kVHSMTriggerOff = 1;
constexpr uint64_t kVHSMTriggerFired = 2;
constexpr uint64_t kVHSMTriggerNotFired = 3;

// AI actions (mAIAction).
constexpr uint64_t kVHSMAIMilitaryTarget = 0;
constexpr uint64_t kVHSMAIMilitaryGroup = 1;
constexpr uint64_t kVHSMAIBuildObject = 2;
constexpr uint64_t kVHSMAIMaintainObject = 3;
constexpr uint64_t kVHSMAIToggle = 4;
constexpr uint64_t kVHSMAIVariable = 5;
constexpr uint64_t kVHSMAIFavoriteUnits = 6;

class VHSMEffect
{
public:
    VHSMEffect() { Reset(); }

    // Every field to its default; no group objects.
    void Reset();
    // Every field of the other record, the group objects included.
    void Copy(const VHSMEffect& other);
    // Carries the effect out once; callers go through its overridable slot.
    void Execute(bool includeInCinematic);
    static void ExecuteBody(VHSMEffect* effect, bool includeInCinematic);

    void RenumberAreas(uint64_t from, uint64_t to);
    void RemapAreas(const VHSMIndexMap& map);
    void RenumberObjects(uint64_t from, uint64_t to);
    void RemapObjects(const VHSMIndexMap& map);
    void RenumberTriggers(uint64_t from, uint64_t to);
    void RemapTriggers(const VHSMIndexMap& map);

    // The saved record. A load stops at the first failing read (the later fields keep their
    // values) and mends the action and attribute numbers of older files.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    // The object actions (their bodies come with the unit effects).
    void CreateUnits();
    void FreezeUnits(bool freeze);
    void KillUnits(bool kill);
    void TaskUnitsToObject();
    void TaskUnitsToArea();
    void SetUnitsStance();
    // Unit and class attributes; callers go through its overridable slot.
    void ChangeAttribute();
    static void ChangeAttributeBody(VHSMEffect* effect);
    void SetUnitsOwner();
    void SetClassName();
    void FaceObject();
    // One chosen player's action of a player effect.
    void ExecutePlayerAction(long player);
    // A player value set (mode 0) or changed (1 up, 2 down) by the amount; callers go through its
    // overridable slot.
    void SetPlayerAttribute(long player, unsigned long attribute, long mode, long amount);
    static void SetPlayerAttributeBody(VHSMEffect* effect, long player, unsigned long attribute,
                                       long mode, long amount);
    // The media actions; dialogues queued by a cinematic's effect belong to the cinematic.
    void ExecuteMediaAction(bool cinematic);
    void ExecuteGameAction();
    // The text with every value token ("/#OA", "/#PA", "/#OC" and a four-digit record id)
    // replaced by the value it names, read now. It may draw (a player selector), so it runs only
    // inside effects on the simulation thread.
    static void ExpandTokens(const UWideString& in, UWideString& out);
    // The computer-player actions.
    void ModifyAIMilitaryTarget();
    void CreateAIMilitaryGroup();
    void BuildObject();
    // Their own bodies, which the members reach through their overridable slots.
    void CreateAIMilitaryGroupBase();
    void BuildObjectBase();
    void MaintainObject();
    void SetAIToggle();
    // A computer player's tuning value set from the effect's operands; callers go through its
    // overridable slot.
    void SetAIVariable();
    static void SetAIVariableBody(VHSMEffect* effect);
    void SetFavoriteUnits();

    UWideString mName;
    UWideString mDescription;
    uint64_t mDuration;
    UWideString mMessageText;
    UWideString mReservedTextA;
    UWideString mReservedTextB;
    UWideString mClassName;
    UWideString mFileName;
    UWideString mTextLine;
    uint64_t mPlayerAttribute;
    uint64_t mDiplomacyStance;
    uint64_t mRecipients;
    uint64_t mNewOwner;
    uint64_t mPlayers;
    uint64_t mOtherPlayers;
    uint64_t mMediaAction;
    uint64_t mReservedValueA;
    uint64_t mPlayerAction;
    uint64_t mTriggerAction;
    uint64_t mType;
    uint64_t mObjectAction;
    int64_t mTechnology;
    uint64_t mGameEffectID;
    uint64_t mGameArea;
    uint64_t mGameObject;
    uint64_t mGameSetting;
    uint64_t mCycleTime;
    uint64_t mGameAction;
    uint64_t mTextTarget;
    uint64_t mUnitAttribute;
    int64_t mAttributePlayer;
    uint64_t mAttributeClass;
    // All 32 bits set: no unit.
    uint64_t mAttributeUnit;
    uint64_t mChangeMode;
    uint64_t mAttributeValue;
    uint64_t mObject;
    uint64_t mStance;
    uint64_t mTaskMode;
    uint64_t mTaskArea;
    uint64_t mTaskTarget;
    uint64_t mCivPoints;
    uint64_t mAmountMode;
    uint64_t mAmount;
    uint64_t mSpotArea;
    uint64_t mSpotObject;
    uint64_t mTrigger;
    bool mReservedFlagA;
    bool mClearText;
    bool mUseSpotArea;
    bool mUsePercent;
    bool mGrantTechnology;
    bool mUseGameArea;
    bool mReservedFlagB;
    uint64_t mAIAction;
    uint64_t mAIArea;
    uint64_t mAIVariable;
    bool mToggleValue;
    float mFloatValue;
    int64_t mValue1;
    int64_t mValue2;
    std::vector<uint64_t> mGroupObjects;
    uint64_t mReservedValueB;
    uint64_t mAIObject;
    uint64_t mAIToggle;
    bool mUseArea;
    bool mAddTask;
    uint64_t mID;
    bool mOptionA;
    bool mOptionB;
};

// The manager's object or area at an index; null when the index names none.
VHSMObject* VHSMResolveObject(uint64_t index);
VHSMArea* VHSMResolveArea(uint64_t index);
// The computer players among the players a selector chooses (computer players required), from
// the last chosen to the first; human players are left out.
std::vector<VHComputerPlayer*> VHSMChosenComputers(uint64_t selector);
// Explore, or patrol the nearest town's route from its nearest point: a new group of the unit's
// owner takes the unit and plans. False when no group was given an order.
bool VHSMGroupStance(VHComplexUnit* unit, uint64_t stance);
// The mean height of a tile's corners; 0 off the map.
float VHSMTileHeight(long x, long y);
// The path of a scenario's sound file: "Sounds\" (when asked) + the campaign's folder while a
// campaign's scenario plays + the name. False for an empty name or one that is not a single path
// component.
bool VHSMScenarioSoundPath(const UWideString& name, bool inSoundsFolder, UString& path);

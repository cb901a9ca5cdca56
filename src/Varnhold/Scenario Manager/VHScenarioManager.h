// The scenario manager of a game: the scenario's five ordered lists of records (triggers,
// conditions, effects, objects, areas), the timed effects that triggers schedule, the replay list
// of effects made again when a game starts, and the run loop's clock. Records refer to each other
// by index and carry ids that never change; every editing operation below keeps both right. The
// first entries of the conditions, effects and objects lists and the first two areas are fixed:
// never deleted, moved, sorted or saved. Each object has one object condition (kind 1), and those
// form one block at the end of the conditions list.
//
// Scenario state is simulation state: it changes only on the simulation thread inside the tick
// (and in the scenario editor while no simulation runs), and every random choice is the
// simulation's.
#pragma once

#include <cstdint>
#include <vector>

#include "UWideString.h"
#include "VHSMDialogMessage.h"
#include "VHSMIndex.h"
#include "VHScenarioManagerBase.h"

class VHSMArea;
class VHSMCondition;
class VHSMEffect;
class VHSMObject;
class VHSMTrigger;

// One scheduled effect: an index into the effects list and its due time in scenario ms.
struct VHSMTimedEffect
{
    uint64_t mEffect = 0;
    uint64_t mDueTime = 0;
    bool mIncludeInCinematic = false;
    bool mHasRun = false;
};

// A unit class's media that Prepare loaded for a player.
struct VHSMUnitClassMedia
{
    int64_t mPlayer = 0;
    int64_t mUnitClass = 0;
};

// The player selectors of scenario records.
constexpr uint64_t kVHSMWorld = 0;
constexpr uint64_t kVHSMAnyHuman = 1;
constexpr uint64_t kVHSMAnyComputer = 2;
constexpr uint64_t kVHSMAllHuman = 3;
constexpr uint64_t kVHSMAllComputer = 4;
constexpr uint64_t kVHSMAnyPlayer = 5;
constexpr uint64_t kVHSMAnyExcludeWorld = 6;
// Selector 7 and up names player (selector - 6).
constexpr uint64_t kVHSMFirstPlayer = 7;

class VHScenarioManager : public VHScenarioManagerBase
{
public:
    VHScenarioManager();
    ~VHScenarioManager() override;
    VHScenarioManager(const VHScenarioManager&) = delete;
    VHScenarioManager& operator=(const VHScenarioManager&) = delete;

    // Every list back to its fixed entries, the counters and the clock to 0.
    void Reset();

    // The saved chunk with the version pair of its file. Load starts from Reset; an empty chunk
    // gives a fresh manager, a replay effect read while a scenario (not a saved game) loads is
    // dropped, and a failure keeps the records read before it.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    // New records, named and numbered; the new record.
    VHSMTrigger* NewTrigger();
    VHSMCondition* NewCondition();
    VHSMEffect* NewEffect();
    VHSMObject* NewObject();
    VHSMArea* NewArea();

    // Copies of record n, named "<name_Copy>"; null when n is out of range.
    VHSMTrigger* DuplicateTrigger(unsigned long n);
    VHSMCondition* DuplicateCondition(unsigned long n);
    VHSMEffect* DuplicateEffect(unsigned long n);
    VHSMObject* DuplicateObject(unsigned long n);
    VHSMArea* DuplicateArea(unsigned long n);

    // Whether record n was deleted; the fixed entries never are.
    bool DeleteTrigger(unsigned long n);
    bool DeleteCondition(unsigned long n);
    bool DeleteEffect(unsigned long n);
    bool DeleteObject(unsigned long n);
    bool DeleteArea(unsigned long n);

    // Record n one place up or down, when it may move.
    void MoveTriggerUp(unsigned long n);
    void MoveTriggerDown(unsigned long n);
    void MoveConditionUp(unsigned long n);
    void MoveConditionDown(unsigned long n);
    void MoveEffectUp(unsigned long n);
    void MoveEffectDown(unsigned long n);
    void MoveObjectUp(unsigned long n);
    void MoveObjectDown(unsigned long n);
    void MoveAreaUp(unsigned long n);
    void MoveAreaDown(unsigned long n);
    // The body of MoveObjectDown, which callers reach through its overridable slot.
    static void MoveObjectDownBody(VHScenarioManager* manager, unsigned long n);

    // Stable sorts by name past the fixed entries (conditions before the object-condition block).
    void SortTriggers();
    void SortConditions();
    void SortEffects();
    void SortObjects();
    void SortAreas();

    VHSMCondition* FindConditionByID(uint64_t id) const;
    VHSMEffect* FindEffectByID(uint64_t id) const;
    VHSMObject* FindObjectByID(uint64_t id) const;
    long GetObjectIndex(const VHSMObject* object) const;
    // The effect of timed entry k, null out of range.
    VHSMEffect* GetTimedEffect(unsigned long k) const;
    // The first object condition: the first condition of kind 1, else the list's length.
    unsigned long GetFirstObjectCondition() const;

    // Name lists, appended to names; with mShowIDs each is prefixed with "[id]".
    void GetTriggerNames(std::vector<UWideString>& names) const;
    void GetAllConditionNames(std::vector<UWideString>& names);
    void GetUserConditionNames(std::vector<UWideString>& names) const;
    void GetAllEffectNames(std::vector<UWideString>& names) const;
    void GetUserEffectNames(std::vector<UWideString>& names) const;
    void GetObjectNames(std::vector<UWideString>& names) const;
    void GetUserObjectNames(std::vector<UWideString>& names) const;
    void GetAreaNames(std::vector<UWideString>& names) const;
    void GetUserAreaNames(std::vector<UWideString>& names) const;

    // Reference upkeep: entries a and b of a list swapped, or a deleted (b the deletion marker);
    // or an old-to-new map of a list's indices. Every record that refers into the list is told.
    void RemapAreas(const VHSMIndexMap& map);
    void RenumberAreas(uint64_t a, uint64_t b);
    void RemapConditions(const VHSMIndexMap& map);
    void RenumberConditions(uint64_t a, uint64_t b);
    void RemapEffects(const VHSMIndexMap& map);
    void RenumberEffects(uint64_t a, uint64_t b);
    void RemapObjects(const VHSMIndexMap& map);
    void RenumberObjects(uint64_t a, uint64_t b);
    void RemapTriggers(const VHSMIndexMap& map);
    void RenumberTriggers(uint64_t a, uint64_t b);
    // A unit replaced by another: every object's list follows it.
    void ReplaceUnit(uint64_t oldID, uint64_t newID);

    // A copy of an effect that changed an attribute, made again when the game starts (not while
    // the replay is pending).
    void AddV134Effect(const VHSMEffect& effect);
    void ApplyPendingEffects() override;
    // Loads the media of the unit classes that the triggers' create effects will make.
    void Prepare() override;

    // One pass of the run loop per simulation tick: the scenario clock advances by the tick
    // (slowed by the game speed in a cinematic); while a human player is still in the game, the
    // triggers evaluate every 500 ms of scenario time in list order and the timed effects that
    // are due fire, those not included in cinematics held back while one plays.
    void Update() override;

    // The text exchange file: the section blocks, the texts of text effects and chat conditions
    // and the player names (keseBadData when writing fails); read back from an open file whose
    // version line was read, validated first when asked (the messages in mTextErrors). Import
    // stops at the first token it cannot apply; the tokens before it stay applied.
    ESResult ExportText(FSFile& file);
    ESResult ImportTriggerText(FSFile& file, long version, bool validate);
    ESResult ValidateText(const std::vector<UWideString>& tokens, long version);
    ESResult ImportText(const std::vector<UWideString>& tokens, long version,
                        const std::vector<UWideString>& texts);

    // The dialog-message queue: a message appended; the next eligible one shown (the first, or
    // in a cinematic the first cinematic one), or the messages hidden when none is left. Runs in
    // the pass and when the screen reports that a shown message has finished.
    void AddMessage(const VHSMDialogMessage& message);
    void ShowDialogMessage() override;
    bool IsShowingDialogMessage() const override { return mDialogShowing; }
    // One step of the camera's glide to the start position, at most one scroll step, split
    // between the axes by the distance left; the glide stops when it is there.
    void MoveCameraToStart();
    // A cinematic: started (slower clock, letterbox, selections emptied, non-cinematic messages
    // dropped); ended (held-back effects and trigger waits moved by its length plus the bars'
    // 3000 ms, cinematic messages dropped, the camera put back), after which the world leaves
    // cinematic mode 3000 ms of scenario time later; and that last step alone.
    void StartCinematic();
    void EndCinematic() override;
    void ExitCinematic();

    void AddTimedEffect(uint64_t effect, uint64_t dueTime, bool includeInCinematic);
    void RemoveTimedEffects(uint64_t effect);
    void EraseTimedEffect(unsigned long k);
    void SetTimedEffectHasRun(const VHSMEffect* effect, bool hasRun);

    // The players a selector names (slot order, or shuffled for "any" selectors) and the one it
    // chose, -1 when it chose none; single narrows the list to the chosen player.
    long ChoosePlayer(uint64_t selector, std::vector<long>* players, bool single) const;

    VHSMUnitClassMedia* FindUnitClassMedia(int64_t player, int64_t unitClass);

    UWideString mTextFileName;
    UWideString mChatText;
    std::vector<VHSMUnitClassMedia> mUnitClassMedia;
    std::vector<VHSMTrigger*> mTriggers;
    std::vector<VHSMCondition*> mConditions;
    std::vector<VHSMEffect*> mEffects;
    std::vector<VHSMObject*> mObjects;
    std::vector<VHSMArea*> mAreas;
    std::vector<VHSMEffect*> mReplayEffects;
    std::vector<VHSMDialogMessage> mDialogMessages;
    std::vector<UWideString> mTextErrors;
    std::vector<VHSMTimedEffect> mTimedEffects;
    int64_t mGameOverResult = 0;
    float mSavedZoom = 0.0f;
    float mStartCameraX = 0.0f;
    float mStartCameraY = 0.0f;
    float mTime = 0.0f;
    float mTimeSinceEvaluation = 0.0f;
    float mCinematicStartTime = 0.0f;
    int64_t mSavedCameraMode = 0;
    uint64_t mNextTriggerID = 0;
    uint64_t mNextConditionID = 0;
    uint64_t mNextEffectID = 0;
    uint64_t mNextObjectID = 0;
    uint64_t mNextAreaID = 0;
    bool mReplayPending = true;
    bool mMoveCameraToStart = false;
    bool mShowIDs = false;
    bool mDialogShowing = false;
    bool mCinematicEnding = false;
    // The number of the trigger pass under way (0 outside one), by which objects know their
    // evaluations of the same pass.
    uint64_t mTriggerPass = 0;
    uint64_t mTriggerPasses = 0;
    // The scenario time at which an ending cinematic gives the game back.
    float mCinematicEndTime = 0.0f;

private:
    // The triggers' pass and the due timed effects.
    void EvaluatePass();
    void FinishCinematicEnding();
    void DeleteRecords();
    void CreateFixedEntries();
    void UnloadUnitClassMedia();
    // Appends the object condition of object index `object`, named by `name`.
    void AppendObjectCondition(uint64_t object, const UWideString& name);
    // Inserts a user condition before the object-condition block and remaps the triggers.
    void InsertCondition(VHSMCondition* condition);
    void AppendName(std::vector<UWideString>& names, uint64_t id, const UWideString& name) const;
};

// The game's scenario manager (gWorld's), null when it has none or only the bare base.
VHScenarioManager* VHGetScenarioManager();
// A text of the built-in table, empty when it has none.
UWideString VHSMText(long id);

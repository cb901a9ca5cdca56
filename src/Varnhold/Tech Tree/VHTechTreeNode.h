// A technology of a tech tree: a shared data record and the per-player state (researched,
// obsolete, available, prerequisite bits, the editor's obsolete mark). Its costs, build time,
// availability, research and obsolescence follow its tree's epoch range and its player.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "RTSTechTree.h"
#include "VHDTRecords.h"

class FSFile;
class UIHotKey;
class UWideString;
class VHButtonObject;
class VHComplexUnit;
class VHPlayer;
class VHTechTree;

constexpr long kVHTechKindNeverResearched1 = 3;
constexpr long kVHTechKindLater = 4;
constexpr long kVHTechKindNeverResearched2 = 5;
constexpr long kVHTechKindAtStart = 7;
constexpr unsigned long kVHTechRecordBytes = 264;

class VHTechTreeNode : public RTSTechTreeNode
{
public:
    VHTechTreeNode();
    VHTechTreeNode(const VHTechTreeNode& other);
    // The copy constructor's own body, which it reaches through its overridable slot.
    void CopyConstructBase(const VHTechTreeNode& other);
    ~VHTechTreeNode() override;
    // The per-player copy: the shared record and the per-player state.
    VHTechTreeNode& operator=(const VHTechTreeNode& other);
    // The copy's own body, which it reaches through its overridable slot.
    VHTechTreeNode& AssignBase(const VHTechTreeNode& other);

    bool GetIsAvailable() const override;
    bool GetIsObsolete() const override;
    virtual long GetCost(long resource, long producer, float multiplier) const;
    virtual long GetBuildTime() const;
    virtual void LoadMedia(VHPlayer* player);
    virtual long ResearchNode();
    virtual long ResearchNode(VHComplexUnit* unit);
    virtual void UnloadMedia(VHPlayer* player);

    // Reads one technology record and its producers (master tree only).
    ESResult Load(FSFile& file, VHTechTree* tree);
    void Unload();

    void SetPrerequisite(long id);
    void MakeAvailable();
    bool HasAllPrerequisites() const;
    bool IsResearchedAtStart(bool inStartEpoch) const;
    void SetObsolete(bool obsolete, bool quiet);
    void SetScenEditorObsoleted(bool mark, bool cascade);
    // Whether the technology needs `id` through its prerequisite chains (a broken link, which a
    // cycle also is, ends a chain).
    bool DependsOn(long id) const;
    bool Contains(long unitType) const;
    // Whether a player needs the media of the node's unit class (families 22 and 3, in play).
    bool NeedsUnitMedia() const;
    long GetUnitClass(unsigned long position) const;
    void GetCostString(UWideString& text, long producer, float multiplier) const;
    // The hot key of the node's hot-key index (0 and indexes past the table: none).
    UIHotKey* GetHotKey() const;
    // The node takes the button object of another button id.
    void SetButton(unsigned long button);

    long GetID() const { return static_cast<long>(mNodeID); }
    // Gives the node and its record an id.
    void SetID(long id);
    long GetKind() const { return mData != nullptr ? static_cast<long>(mData->mKind) : 0; }
    long GetEpochID() const { return static_cast<long>(mEpoch); }
    long GetPrerequisiteCount() const;

    uint8_t mScenEditorObsoleted = 0;
    uint8_t mUnitMediaLoaded = 0;
    VHTechTree* mTree = nullptr;
    VHButtonObject* mButton = nullptr;
    // The record's id, kept beside the per-player state so that lookups and the checksum do not
    // reach into the shared record; -1 without a record.
    int64_t mNodeID = -1;
    int64_t mEpoch = 0;
    int64_t mObsoleteEpoch = 13;
    // Bit 0: the node's epoch reached; bit i + 1: prerequisite i met (one byte each).
    std::vector<uint8_t> mPrerequisiteBits;
    // Cleared while a technology is queued or in production, so that it is queued only once.
    uint8_t mQueueable = 1;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void SetPrerequisiteBase(long id);
    bool IsResearchedAtStartBase(bool inStartEpoch) const;
    long ResearchNodeBase();
    long ResearchNodeForUnitBase(VHComplexUnit* unit);

protected:
    // The record's values common to epochs and technologies.
    void FillData(const VHDTRecords::VHTechTreeRecord& record);
    // The cost by the node rule with a multiplier.
    long NodeCost(long resource, long producer, double multiplier) const;
    ESResult ReadRecord(FSFile& file, unsigned char* record);

    // The media that the researched event's effects bring, loaded or released for the player.
    void ChangeEventMedia(VHPlayer* player, bool load);

private:
    bool DependsOnWalk(long id, std::vector<long>& path) const;
    void CascadeMark(bool mark, std::vector<long>& path);
};

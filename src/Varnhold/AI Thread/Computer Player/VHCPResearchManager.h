// The computer player's research manager. It keeps, per epoch, the technologies the other
// managers asked for and queues the first one it can at a producer of the player at each update;
// on its own clock (the player's research interval) it picks a technology of the epochs reached,
// those that improve citizens first, else one at random among those a building of the player
// produces, and asks for it when the player can well afford it; before an epoch advance it orders
// the cheapest items that count toward the next epoch. Its research switch (job 2) allows the
// picks of the clock; the asked-for technologies are worked either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "VHCPBlockIO.h"

class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComputerPlayer;
class VHTechTreeNode;

// One random research remembered: the shared counter's value after it counted it, and the id.
struct VHCPRMHistoryEntry
{
    int64_t mSequence = 0;
    long mID = 0;
};

class VHCPResearchManager
{
public:
    explicit VHCPResearchManager(VHComputerPlayer* player);
    virtual ~VHCPResearchManager();

    // Asks for a technology the manager researches (IsWanted): when no producer class of it is
    // registered with the unit manager, the first producer class that exists (not a town centre)
    // is ordered first, and without any the technology is not filed. A filed epoch advance goes to
    // the front of the list of the epoch before it, any other id to the back of its epoch's list,
    // with its price for one reserved with the resource manager. True when it was filed.
    bool Research(long id);
    // Research of a unit class's technology (none for a class that does not exist).
    bool ResearchUnitClass(long unitType);
    // Queues the technology at a producer now: a citizen-made node's unit is handed to the build
    // manager; otherwise the producer's units registered with the unit manager are looked at (of
    // two or more the first built one that is idle or waits for a garrison's cost, a single one
    // when built, whatever it does), and a class without any is ordered (for an epoch advance the
    // civilization manager's advance is called off and scheduled again). True when it queued.
    bool TryResearch(long id);
    // Produces count items toward the next epoch's requirement: the units and buildings of the
    // epochs reached that count toward their epoch, those the player can afford first, cheapest
    // first (equal costs by id), not yet researched; the list is padded by cycling through them
    // (the build manager then takes duplicates). Without any such node the next epoch receives
    // the count points directly. Returns how many items were ordered or points given (0 without
    // a tree, for a count below 1, or when the next epoch takes no points).
    virtual long ResearchCheapest(long count);
    // Its own body, which the member reaches through its overridable slot.
    long ResearchCheapestBase(long count);
    // Whether the technology is one the manager researches: a node of the player's tree (id at
    // least 1 and not 2027) that makes no unit and lists a producer, one of them (not a citizen
    // class) with a node of its own that is not an epoch advance.
    bool IsWanted(long id) const;
    // Whether the player could produce the node with its price in hand, the price's unscaled
    // total in `total`: every test of producing it at its first producer but the price, and each
    // stock of food to iron with the node's price for citizens added (scaled for the player)
    // holding the price at that producer. The stock itself is not touched.
    bool CanAfford(VHTechTreeNode* node, long& total) const;
    // The open technologies of random research: those of the epochs from the one reached down to
    // the first that are wanted and not researched, in epoch order from the latest.
    void BuildCandidates();
    // The random pick of the clock (only with the research switch on): a candidate the player can
    // produce whose research event improves citizens, else, after a shuffle of the candidates
    // with the simulation's generator, the first one a registered building of the player
    // produces; asked for when every cost of it is below the player's stock.
    void ChooseResearch();
    // The pick remembered, by the first computer player of the world only: at most 5, newest
    // first.
    void AddHistory(long id);
    // Whether research of an epoch after the one reached waits.
    bool HasLaterEpochIDs() const;
    // The candidates again; every asked-for item that counts toward its epoch and that the player
    // cannot afford is dropped, and as many of the cheapest are ordered instead.
    void ReplaceUnaffordable();
    // The civilization manager's reset: ReplaceUnaffordable.
    void Reset();
    // The next random research at now plus the research interval (the behaviour's seconds by the
    // difficulty's modifier, rounded to whole seconds), with its debug line.
    void SetNextRandomResearchTime(unsigned long now);
    // The research interval in whole seconds.
    int64_t GetResearchSeconds() const;
    virtual void Update(unsigned long now);
    // A technology researched; an epoch id (not while a saved game loads) ends the civilization
    // manager's advance: its advancing flag is cleared and the next advance is scheduled. The
    // requirement count of the epoch reached starts again from 0.
    virtual void EpochReached(long id);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing: the candidates, each epoch's list by the epoch's stable id, the next research
    // time, the epoch reached by its stable id and the research switch. Ids whose node is gone
    // or makes a unit are dropped; a loaded clock keeps its time.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // Its own body, which the member reaches through its overridable slot.
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The player's tree again, once the game is loaded.
    long Restore(unsigned long, unsigned long);
    // The bytes of the block as it would be written now.
    size_t SavedBytes() const;
    // The block written at `at` (SavedBytes of room), and read from bytes a Check passed; each
    // gives the place behind it.
    unsigned char* SaveAt(unsigned char* at) const;
    const unsigned char* ReadAt(const unsigned char* at);
    // Passes over a block, failing the reader when a count exceeds the bytes left.
    static void Check(VHCPBlockReader& in);
    // More ids than this in one saved list means a damaged block.
    static constexpr uint32_t kMostIDs = 1u << 20;

    std::vector<long> mCandidates;
    // Per epoch (game index), the technologies asked for, in the order Update tries them.
    std::vector<std::vector<long>> mResearchLists;
    std::vector<VHCPRMHistoryEntry> mHistory;
    VHComputerPlayer* mPlayer;
    uint64_t mNextResearchTime = 0;
    // The epoch reached as the last update saw it; -1 before the first.
    long mEpoch = -1;
    bool mStarted = false;
    bool mRecordHistory = false;
    bool mResearchEnabled = false;

private:
    // The list of a game epoch, made when the epoch count grew; null outside the epochs.
    std::vector<long>* ListOf(long epoch);
    // A producer class of the node ordered: a land building from the build manager, any other
    // class from the unit manager.
    void OrderProducer(long unitType);
    // Whether the event the node triggers when researched improves citizens: an effect of kind 2
    // on a citizen class with one of the attributes of their work.
    bool ImprovesCitizens(const VHTechTreeNode* node) const;
    // Whether the player can produce the node now at its first producer, its price included.
    bool CanProduceNow(const VHTechTreeNode* node) const;
};

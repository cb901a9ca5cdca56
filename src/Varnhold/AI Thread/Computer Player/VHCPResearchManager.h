// The computer player's research manager, least form: it researches a technology (an epoch
// among them) when asked, in a complete building of the player that produces it. Its research
// switch (job 2) is read by ChooseResearch, which comes with its full form.
#pragma once

#include <cstddef>

#include "ESResult.h"
#include "VHCPBlockIO.h"

class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComputerPlayer;
class VHTechTreeNode;

class VHCPResearchManager
{
public:
    explicit VHCPResearchManager(VHComputerPlayer* player);
    virtual ~VHCPResearchManager();

    // Queues the technology in the first complete building (unit order) that produces it; true
    // when it was queued.
    bool Research(long id);
    // Produces count items toward the next epoch's requirement: the units and buildings of the
    // epochs reached that count toward their epoch, those the player can afford first, cheapest
    // first (equal costs by id), not yet researched; the list is padded by cycling through them
    // (the build manager then takes duplicates). Without any such node the next epoch receives
    // the count points directly. Returns how many items were ordered or points given (0 without
    // a tree, for a count below 1, or when the next epoch takes no points).
    virtual long ResearchCheapest(long count);
    // Whether the technology is one the manager researches: a node of the player's tree (id at
    // least 1 and not 2027) that makes no unit and lists a producer, one of them (not a citizen
    // class) with a node of its own that is not an epoch advance.
    bool IsWanted(long id) const;
    // Whether the player could produce the node with its price in hand, the price's unscaled
    // total in `total`: every test of producing it at its first producer but the price, and each
    // stock of food to iron with the node's price for citizens added (scaled for the player)
    // holding the price at that producer. The stock itself is not touched.
    bool CanAfford(VHTechTreeNode* node, long& total) const;
    // Whether research of a later epoch waits; the least form holds none.
    bool HasLaterEpochIDs() const { return false; }
    void Reset() {}
    virtual void Update(unsigned long now);
    // A technology researched; an epoch id (not while a saved game loads) ends the civilization
    // manager's advance: its advancing flag is cleared and the next advance is scheduled. The
    // least form plans no research per epoch.
    virtual void EpochReached(long id);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing; Restore, once every unit is loaded, has nothing to repair in this form.
    // Its research switch.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    long Restore(unsigned long, unsigned long) { return 0; }
    // The bytes of the block: its switch.
    static constexpr size_t kSavedBytes = 1;
    // The block written at `at` and read from bytes known to hold it, for a section that makes
    // or takes room for it with others; each gives the place behind it.
    unsigned char* SaveAt(unsigned char* at) const
    {
        VHCPPutFlagAt(at, mResearchEnabled);
        return at + kSavedBytes;
    }
    const unsigned char* ReadAt(const unsigned char* at)
    {
        mResearchEnabled = VHCPFlagAt(at);
        return at + kSavedBytes;
    }

    VHComputerPlayer* mPlayer;
    bool mResearchEnabled = false;
};

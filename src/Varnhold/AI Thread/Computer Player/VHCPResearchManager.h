// The computer player's research manager, least form: it researches a technology (an epoch
// among them) when asked, in a complete building of the player that produces it. Its research
// switch (job 2) is read by ChooseResearch, which comes with its full form.
#pragma once

class VHComputerPlayer;

class VHCPResearchManager
{
public:
    explicit VHCPResearchManager(VHComputerPlayer* player);
    virtual ~VHCPResearchManager();

    // Queues the technology in the first complete building (unit order) that produces it; true
    // when it was queued.
    bool Research(long id);
    // Orders the count cheapest technologies of the current epoch that count toward the next
    // one; the least form orders them in id order.
    void ResearchCheapest(long count);
    // Whether research of a later epoch waits; the least form holds none.
    bool HasLaterEpochIDs() const { return false; }
    void Reset() {}
    virtual void Update(unsigned long now);
    // The least form plans no research per epoch.
    virtual void EpochReached(long epoch);

    VHComputerPlayer* mPlayer;
    bool mResearchEnabled = false;
};

// A military aid package: the defence commander's record of one town it defends (its own
// player's or an ally's), the attack subgroups it sent there (by id), the threat last measured
// there and a small state machine: recalled (0) it measures the threat every 35 s; above the aid
// threshold it gathers (1) every 20 s, reinforcing and spreading the subgroups over the worst
// threat points; when the threat passes it lets them go and is recalled. States 2 and 3 gather
// every 25 and 30 s. Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPDCTownThreat.h"

class FSFile;
class VHCPAttackSubGroup;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComputerPlayer;
class VHPlayer;
class VHTown;

class VHCPMilitaryAidPackage
{
public:
    // Fields 0, state 0; with a player and a simulation, the reassign time is now plus the
    // player's town guard update.
    explicit VHCPMilitaryAidPackage(VHComputerPlayer* player);
    virtual ~VHCPMilitaryAidPackage();
    VHCPMilitaryAidPackage(const VHCPMilitaryAidPackage&) = delete;
    // Copies everything but the location.
    VHCPMilitaryAidPackage& operator=(const VHCPMilitaryAidPackage& other);

    // Runs the state machine; the interval until the next update, also kept as the due time.
    uint64_t Update(unsigned long now);
    // The threat is at or below the aid threshold, or no subgroup serves the package.
    bool IsFinished() const;
    // Reinforces when the worst points ask for more subgroups and sends them to the points.
    void Gather();
    void Deploy(const std::vector<VHCPDCTownThreat>& worst);
    uint64_t UpdateRecalled(VHTown* town);
    uint64_t UpdateGathering(VHTown* town);
    uint64_t Fn859D7(VHTown* town);
    uint64_t Fn85922(VHTown* town);
    void SetState(int64_t state);
    void Fn8588A() { mState = 2; }
    void Fn85006() { mState = 3; }
    void Recall();
    // The town's first tile while the aided player has the town, else (0, 0).
    U2DPoint<long> GetLocation();
    void DropDeadSubGroups();
    void ReleaseSubGroups();
    // The defended town, or null.
    VHTown* GetTown() const;
    VHCPAttackSubGroup* GetSubGroup(uint64_t id) const;

    // ---- The saved form, inside the defence commander's: the subgroup ids, the location, the
    // aided player's index, the threat, the town, the state, the due time, the enemy and (minor
    // 212 on) the reassign time. The check pass of a read changes nothing. Restore turns the
    // index into the player (keseBadData for one outside the slots) and finds the town nearest
    // to the saved tile again; a package saved without a town (the tile (0, 0)) finds none.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out);
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    ESResult Restore();
    static constexpr unsigned long kFirstMinorWithReassignTime = 212;
    // The bytes of a record with no subgroups, and of each id.
    static constexpr size_t kFixedBytes = 10 * sizeof(uint32_t);
    static constexpr uint32_t kMostSubGroups = 4096;

    std::vector<uint64_t> mSubGroups;
    U2DPoint<long> mLocation;
    VHComputerPlayer* mPlayer = nullptr;
    VHPlayer* mAidedPlayer = nullptr;
    // Between Load and Restore: the aided player's saved index.
    uint32_t mSavedAidedPlayer = 0;
    float mThreat = 0.0f;
    int64_t mTownID = 0;
    int64_t mState = 0;
    unsigned long mNextUpdateTime = 0;
    unsigned long mReassignTime = 0;
    int64_t mEnemy = 0;

private:
    // Lets the subgroups go (state 0), keeping their ids.
    void LetGo();
    float MeasureThreat(VHTown* town);
};

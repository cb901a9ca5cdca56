// A resource centre of a computer player: nature's objects (mines, quarries, forests) that lie
// within the player's drop-off distance of one point, the drop site that serves them and the town
// building of the centre, and whether the player works it yet. The player owns its centres; the
// centre holds a counted reference to each of its units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHCPBuildManager;
class VHComplexUnit;
class VHComputerPlayer;
class VHUnit;

class VHCPResourceCenter
{
public:
    // A centre of the player holding the unit (none when null).
    explicit VHCPResourceCenter(VHComputerPlayer* player, VHUnit* first = nullptr);
    virtual ~VHCPResourceCenter();
    VHCPResourceCenter(const VHCPResourceCenter&) = delete;
    VHCPResourceCenter& operator=(const VHCPResourceCenter&) = delete;

    void AddUnit(VHUnit* unit);
    bool Contains(const VHUnit* unit) const;
    // The first member of the resource kind with some of it left; null when none has.
    VHUnit* FindResourceUnit(long kind) const;
    // The squared tile distance from the centre's point to the unit is below the player's
    // drop-off distance squared; the second form takes the point GetCenter gave (from (0, 0)).
    bool IsWithinRadius(const VHUnit* unit) const;
    bool IsWithinRadius(const VHUnit* unit, const U2DPoint<long>& centre) const;
    // The centre's point: the first free tile on the map of the ring round a lone member, or
    // without members round the drop site's footprint; with several members, of the tiles round
    // the middle of their box, nearest first; when every tile is taken, the first. Without any of
    // these the tile is left as it is.
    void GetCenter(U2DPoint<long>& tile) const;
    void SetActive(bool active, long value);
    bool IsActive() const { return mActive; }
    // Takes the unit as drop site when the centre has none and the unit is a drop site of the
    // owner (other than class 52) within the drop-off distance of one of the members.
    void AdoptDropSite(VHComplexUnit* unit);
    void SetUnit(VHComplexUnit* dropSite);
    void ReleaseUnit(VHComplexUnit* unit);
    VHComplexUnit* GetDropSite() const { return mDropSite; }
    const std::vector<VHUnit*>& GetUnits() const { return mUnits; }
    // How full the morale coverage of the drop site is: the level of its first morale-from-
    // buildings effect, counted again, plus the player's unfinished morale buildings within the
    // effect's radius of the drop site, over the effect's most level; 1 without a drop site, such
    // an effect or a most level.
    float GetMoraleFill() const;
    // How many members stand under an area effect of the kind for the player.
    long CountUnderAreaEffect(long kind, long player) const;
    // A site for the class near the centre; the first tile that the build manager's site test
    // passes. A tower (class 752 or the epoch's tower) guards the centre's gold and iron mines: on
    // the rings from 2 inside its range round each, nearest the drop site first but never the
    // three nearest, spaced from the player's towers. A morale building (class 37) goes beside a
    // morale building standing within reach of the drop site's morale effect where that effect
    // covers it (candidates in an order drawn from the simulation's generator), else on the
    // rings round the drop site inside the effect's reach from the outside in; either way clear
    // of the members by their size and two tiles. An area-effect building (classes 39, 60, 62)
    // goes on the rings round the members outside its effect, each ring in an order drawn from
    // the simulation's generator, until a ring reaches the effect (or its partner's); none while
    // one of them goes up within its effect's reach of the centre's point. A settlement (43): the
    // rings round the centre's point from 2 inside the drop-off distance. The other town
    // buildings (34, 54, 63, 64, 67, 68, 69, 586, 749), only with a drop site: the rings round the
    // centre's point (the home tile without members) from the drop-off distance and five more
    // down to 2. Any other class has no site here.
    bool FindBuildSite(long classId, U2DPoint<long>& site);
    // Whether the class's footprint placed at the tile has the area effect of the owner on some
    // tile (never for kind 0 or an unknown class).
    bool IsInAreaEffect(long x, long y, long classId, long kind) const;
    // The smallest radius (rounded) of the area effects the owner's values of the class name; 0
    // without one.
    long GetMinEffectRadius(long classId) const;

    // ---- The centre's saved block (VHCPResourceCenterBlock.cpp): a u32 count, that many u32 ids
    // of its members (those that exist), the u32 id of its town building (0xFFFFFFFF for none)
    // and, from minor 141 on, its active flag. Load keeps the ids until Restore, once every unit
    // is loaded, turns them into the world's units (ids that name none are dropped). Load reads
    // all or nothing; Restore gives 3 when a town building's id names no complex unit.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    // The bytes of the block, and the block written there (the pointer after it).
    size_t SavedSize(unsigned long major, unsigned long minor) const;
    unsigned char* SaveTo(unsigned long major, unsigned long minor, unsigned char* at) const;
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    // Reads one block into the centre given; with none, only checks its bytes.
    static void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in,
                     VHCPResourceCenter* into);
    long Restore(unsigned long major, unsigned long minor);
    // The saved ids a loaded block gives, held until Restore.
    void TakeSavedIds(std::vector<uint32_t>&& members, uint32_t townBuilding, bool active);
    static constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
    // Whether the layout of the version pair holds the active flag.
    static bool HasActiveFlag(unsigned long major, unsigned long minor)
    {
        return major != 0 || minor >= 141;
    }

    VHComputerPlayer* mPlayer;

private:
    bool FindMoraleSite(VHCPBuildManager& builder, U2DPoint<long>& site);
    bool FindTowerSite(VHCPBuildManager& builder, long classId, long tower, U2DPoint<long>& site);
    bool FindAreaEffectSite(VHCPBuildManager& builder, long classId, U2DPoint<long>& site);
    // The rings round the point from the first distance to the last (either way round).
    bool FindRingSite(VHCPBuildManager& builder, long classId, const U2DPoint<long>& point,
                      long first, long last, U2DPoint<long>& site) const;
    // A building of the footprint at the tile keeps each member's size and two tiles away (by
    // the truncated distance of their middles).
    bool IsClearOfMembers(const U2DPoint<long>& tile, long footprint) const;

    std::vector<uint32_t> mSavedMembers;
    uint32_t mSavedTownBuilding = kNoUnit;
    bool mAwaitingRestore = false;
    std::vector<VHUnit*> mUnits;        // counted
    VHComplexUnit* mDropSite = nullptr; // counted
    bool mActive = false;
};

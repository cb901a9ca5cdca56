// What all transports share: which units they carry, whether a unit may board now, where transport
// and passengers meet, which shore tile a water transport uses, where cargo may be put down and
// whether a put-down unit can go on to its destination. Loading and unloading themselves are the
// unit's (VHComplexUnit::LoadCargo, UnloadCargoAtTile, UnloadCargoNow). The kind adds no data to
// the unit class; its own operations follow the base class's virtual operations.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHUnitClass.h"

class VHComplexUnit;

// The text "This transport may not completely unload here." of the built-in text table.
constexpr long kVHUnloadFailedText = 31800;
// The revolution limit of the path lengths that loading and unloading measure.
constexpr unsigned long kVHTransportPathRevs = 16;

class VHUCTransport : public VHUnitClass
{
public:
    VHUCTransport(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}
    ~VHUCTransport() override;

    // The class flies over everything when its path flags are exactly the air bit.
    bool FliesOver() override { return mPathFlags == kVHPathAir; }
    // The base's creation, then the class's resource load.
    void UnitCreated(VHComplexUnit* unit) override;
    // A transport as such does nothing when it is badly hurt.
    void BadlyHurt(VHUnit* unit) override;
    // The transport update of the land kinds: the model step, effects, animation and rotting.
    void Update(VHComplexUnit* unit) override;
    // Its own body, which the member reaches through its overridable slot.
    void UpdateBase(VHComplexUnit* unit);
    // The unit's ripples while it has hit points and the effects detail shows them.
    void UpdateEffects(VHComplexUnit* unit) override;

    // The transport's own operations, in slot order.
    // The index of the unit of the list whose tile is nearest to the tile (the first of equals);
    // out becomes its tile. 0 and out unchanged for an empty list.
    virtual long FindGatheringTile(const std::vector<VHComplexUnit*>& units,
                                   const U2DPoint<long>& tile, U2DPoint<long>& out);
    // Where the transport (first tile) and its passengers (second tile) meet: here both at the
    // transport's tile.
    virtual void FindRendezvousTiles(const std::vector<VHComplexUnit*>& units,
                                     VHComplexUnit* transport, U2DPoint<long>& transportTile,
                                     U2DPoint<long>& passengerTile);
    // The tiles at which the transport unloads near a tile: all three become the tile.
    virtual void FindUnloadTiles(VHComplexUnit* transport, const U2DPoint<long>& tile,
                                 U2DPoint<long>& first, U2DPoint<long>& second,
                                 U2DPoint<long>& third);
    virtual long GetUnloadFailedTextID();
    // Whether the passenger fits in now; every concrete transport kind answers it, a kind without
    // an answer of its own has no room.
    virtual bool HasRoom(VHComplexUnit* transport, VHComplexUnit* passenger);
    // Whether units of the passenger's class may ride the transport's category at all.
    virtual bool CanCarry(VHComplexUnit* transport, VHComplexUnit* passenger);
    // Whether cargo may be put down at the tile: an existing tile, no cliff or space terrain, not
    // on an edge of the map's diamond.
    virtual bool CanUnloadAt(VHComplexUnit* transport, long x, long y);
    // Where the passenger goes to board near the point (the meeting tile's location); out becomes
    // that place (the point itself when none was found). True when a place was found.
    virtual bool FindBoardingLocation(VHComplexUnit* passenger, VHComplexUnit* transport,
                                      const GE3DPoint& point, GE3DPoint& out);
    // Moves the candidates that cannot board the transport now into the rejected list; the
    // others stay in order.
    virtual void FilterLoadable(std::vector<VHComplexUnit*>& candidates, VHComplexUnit* transport,
                                std::vector<VHComplexUnit*>& rejected);
    // Unloads the whole cargo at the tile.
    virtual void UnloadAt(VHComplexUnit* transport, long x, long y);

    // Whether the passenger may board the transport from where it stands (the load range).
    bool CanLoad(VHComplexUnit* transport, VHComplexUnit* passenger);
    // Whether the passenger, put down at the unload tile, can go on to the destination; p is the
    // transport's tile. The passenger is moved for the test and put back off the map.
    bool CanUnloadNear(VHComplexUnit* transport, VHComplexUnit* passenger, const U2DPoint<long>& p,
                       const U2DPoint<long>& unloadTile, const U2DPoint<long>& destination);
    // Corrects a meeting tile that the transport cannot unload at: the nearest usable tile within
    // radius 2, else the fallback (water transports) or the passenger's tile.
    void FindMeetingTiles(VHComplexUnit* transport, VHComplexUnit* passenger,
                          const U2DPoint<long>& fallback, U2DPoint<long>& meeting);
    // The eight neighbours of the tile: below, above, right, left, then the four diagonals.
    static void GetRingTiles(long x, long y, std::vector<U2DPoint<long>>& list);
    // The shore tile at which a transport going from `from` to `to` lands, nearest to the
    // reference; the result is the distance from `from` to it (0 when none).
    float FindBestShoreTile(VHComplexUnit* transport, const U2DPoint<long>& from,
                            const U2DPoint<long>& to, const U2DPoint<long>& reference, bool water,
                            U2DPoint<long>& out);
    void FindShoreTile(VHComplexUnit* transport, const U2DPoint<long>& from,
                       const U2DPoint<long>& to, const U2DPoint<long>& reference, bool water,
                       U2DPoint<long>& out);
    // The land tile next to a water or space tile at which cargo goes ashore.
    void FindLandingTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                         const U2DPoint<long>& reference, U2DPoint<long>& out);
};

// The unload tile tests of one scoring pass. A tile qualifies when it exists, holds no blocking
// unit for the transport's type and, with `water`, has a terrain that suits the transport.
// VHTestUnloadTile takes a qualifying tile within squared distance 25 of the reference.
bool VHTestUnloadTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                      const U2DPoint<long>& reference, bool water, U2DPoint<long>& out);
// Keeps the nearest qualifying tile of a pass; `best` is -1 before the pass has taken a tile.
// Among equally near tiles the one scored last wins.
bool VHUpdateBestUnloadTile(VHComplexUnit* transport, const U2DPoint<long>& tile,
                            const U2DPoint<long>& reference, bool water, long& best,
                            U2DPoint<long>& out);

// The game's tile: the engine tile with pooled unit-list nodes, the list of memories (doppelgangers)
// lying on it, the game's water and space rules for its terrain type, and its saved memories.
#pragma once

#include <cstdint>
#include <vector>

#include "RTSTile.h"
#include "UMemoryPool.h"

class VHDoppelganger;

// A pooled node of a tile's unit list.
class VHTUnitList : public RTSTUnitList
{};

extern UMemoryPool<VHTUnitList> gTileUnitListPool;

class VHTile : public RTSTile
{
public:
    explicit VHTile(float elevation = 0.0f);
    ~VHTile() override;

    unsigned long GetChecksum(unsigned long numPlayers) const override;
    // The engine part, then the count of memories and their records. A count the file cannot hold
    // is refused (keseBadData), and so is any count while no memory keeper exists.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file,
                  unsigned long numPlayers) override;
    void Dump(std::FILE* stream, unsigned long numPlayers) const override;
    ESResult Save(FSFile& file, unsigned long numPlayers) const override;
    void SetTerrainType(long type, const U2DPoint<long>& position, RTSMap* map) override;
    RTSTUnitList* AddUnit(VHUnit* unit, RTSTUnitList* next) override;
    void FreeUnitNode(RTSTUnitList* node) override;

    static void SetUnitListPoolSize(unsigned long chunkSize, unsigned long maxChunks);
    static void ReleaseUnitListPool();

    void AddDoppelganger(VHDoppelganger* doppelganger);
    void RemoveDoppelganger(VHDoppelganger* doppelganger);

    // Explored or seen by the player (or the player sees everything); seen now.
    bool IsVisibleTo(const VHPlayer* player) const;
    bool IsSeenBy(const VHPlayer* player) const;

    std::vector<VHDoppelganger*> mDoppelgangers;
    // The map analysis's value of the tile (water and resource closeness); the map itself does
    // not interpret it and does not save it.
    int8_t mTileValue = 0;
};

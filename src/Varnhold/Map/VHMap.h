// The game map: the engine map that is also the saved-game chunk of tag 4. It owns the pools of its
// tiles and of their visibility words, binds the terrain tables to the terrain mesh, keeps the base
// terrain and the cliff terrain, the unit and effect region tables, the rolling out-of-synch checksum,
// and the cliffs, painting, water, picking and ground queries of the map.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "FSPersistent.h"
#include "RTSMap.h"
#include "RTSRegionTable.h"
#include "TSCriticalSection.h"

class GEViewport;
class VHComplexUnit;
class VHEffect;
class VHTerrainTable;
class VHTile;

class VHEffectsTable : public RTSRegionTable<VHEffect*>
{
public:
    using RTSRegionTable<VHEffect*>::RTSRegionTable;
};

// The game map's elevation step: the float with bits 0x3ED105EB, just below 1 / sqrt(6).
constexpr float kVHMapElevationStep = 0.40824828f;
// The tag of the map chunk.
constexpr std::int64_t kVHMapTagID = 4;
// The rolling checksum covers blocks of this many tiles per side.
constexpr unsigned long kVHMapChecksumBlock = 64;

// Water sight circles change nothing while this is not 1.
extern long gSightUpdatesEnabled;

// The persistent side comes first: the engine map holds the whole mesh, so a base behind it would
// lie further from the object's start than the run-time type checks accept.
// A fading highlight of a tile rectangle drawn over the terrain, in its colour at its intensity;
// the renderer removes an entry whose intensity has reached 0.
struct VHMapHighlight
{
    U2DRectangle<long> mTiles;
    GEColor mColor;
    float mIntensity = 0.0f;
    uint32_t mValues[2] = {0, 0};
};

class VHMap : public FSPersistent, public RTSMap
{
public:
    VHMap();
    VHMap(long width, long height, unsigned long numPlayers, long terrain);
    ~VHMap() override;

    // Persistence (the chunk's versions go to Load; Save ignores them).
    void GetChecksum(ESChecksum& checksum) const override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override;

    // The game map's part of the engine map.
    void UpdateWater(long x, long y) override;
    RTSTile* CreateTile(float elevation) override;
    void ReserveTiles(unsigned long count) override;
    void PlaceUnitOnGround(VHUnit* unit) override;
    RTSTile* LoadTile(unsigned long major, unsigned long minor, FSFile& file, long x, long y,
                      ESResult& result) override;
    virtual void DumpOutOfSynch(std::FILE* stream) const;

    void Initialize();
    // Creates the band's tiles, the region tables and fills the map with the base terrain.
    virtual void CreateMap(long width, long height, unsigned long numPlayers);
    // Its own body, which the member reaches through its overridable slot.
    void CreateMapBase(long width, long height, unsigned long numPlayers);

    VHTile* GetTileAtLocation(const U2DPoint<long>& point) const;
    VHTile* GetTileAtLocation(long x, long y) const;
    unsigned long GetTileCount() const;
    // Resizes every tile's visibility words for a new player count (1 to 17; another count changes
    // nothing), keeping the counts of the players that remain.
    void SetPlayerCount(unsigned long numPlayers);

    // Terrain.
    void RegisterTerrainSets();
    void SetTileTerrain(long x, long y, long terrain, bool releaseOld);
    void PaintTerrain(long x, long y, long terrain);
    void PaintTerrainRect(long x0, long x1, long yHigh, long yLow, long terrain, long terrainType);
    void SetCliffColorSets(long x0, long x1, long yHigh, long yLow, long terrainType);
    void UpdateCliffs(long x0, long x1, long y0, long y1);
    void RemoveFlatCliffs(unsigned long x0, unsigned long x1, unsigned long y0, unsigned long y1);
    void SetCliffTexture(long cliffTerrain);

    // The checksum of the next block of tiles; the cursor then moves on.
    unsigned long ComputeChecksum();

    // Visibility: water-only sight circles of a player (centre, radius, shared sight) and the
    // scenario clean-up of explored memories before the editor saves.
    void AddSight(VHPlayer* player, float x, float y, float radius, bool shared);
    void RemoveSight(VHPlayer* player, float x, float y, float radius, bool shared);
    // Whether the local visible map follows a player's sight: the local player's own, or an ally's
    // when both share their line of sight (shared false: the local player's own only).
    static bool IsSightShownLocally(const VHPlayer* player, bool shared);
    // One tile's change on the local visible map and the minimap: the display count first, then,
    // after a full fence, the change counter the renderer watches.
    void ShowSightLocally(long x, long y, bool add);
    void PrepareSave();

    // The terrain record named by a mesh tile's texture index, or null.
    VHTerrainTable* TerrainOf(long x, long y) const;

    // Picking and ground queries.
    void GetScreenLine(const GE2DPoint& screen, GE3DLine& line) const;
    // The pick line of a screen point for a viewport: from the near to the far distance.
    static void GetScreenLine(const GEViewport& viewport, const GE2DPoint& screen, GE3DLine& line);
    // The same for a view projected orthographically or not, whatever the current view does.
    static void GetScreenLine(const GEViewport& viewport, bool orthographic,
                              const GE2DPoint& screen, GE3DLine& line);
    RTSTile* PickScreenTile(const GE2DPoint& screen, long& x, long& y, bool water) const;
    RTSTile* GetLocationAt(const GE2DPoint& screen, GE3DPoint& point, bool water) const;
    RTSTile* GetTileAt(const GE2DPoint& screen, long& x, long& y) const;
    void GetGroundPoint(const GE3DPoint& point, GE3DPoint& ground) const;
    bool GetTileLocation(long x, long y, GE3DPoint& point) const;
    RTSTile* GetClosestTile(const GE3DPoint* point, long* x, long* y) const;
    float GetTerrainPitch(const GETransformation& transformation) const;
    float GetTerrainRoll(const GETransformation& transformation) const;
    bool IsAreaOnMap(unsigned long x, unsigned long y, unsigned long size) const;

    VHEffectsTable* mEffectsTable;
    RTSRegionTable<VHComplexUnit*>* mUnitRegionTable;
    VHTile* mTilePool;
    uint32_t* mVisibilityPool;
    long mRandomMapFlags;
    // Non-zero when tiles below sea level stay dry land instead of turning into water.
    long mDryLowlands = 0;
    long mTerrain;
    unsigned long mNumTilesCreated;
    unsigned long mTilePoolSize;
    long mCliffTerrain;
    unsigned long mChecksumCursor;
    // The terrain whose textures the mesh's water draws with (-1 when the table has none).
    long mWaterTerrain;
    // Per terrain row, how many tiles of the map (and the water) use its textures. The map holds
    // one use of a terrain's textures while its count is above 0.
    std::vector<unsigned long> mTerrainUses;
    // Nonzero when the map holds space tiles (found when the tiles take their terrain types).
    long mSpaceMap = 0;
    // The terrain highlights; whoever adds, changes or removes entries holds the lock.
    std::vector<VHMapHighlight> mHighlights;
    TSCriticalSection mHighlightLock;

private:
    void MakeRegionTables();
    void ReleaseTileTextures();
    // A map made again or loaded again gives up the texture uses of its old tiles.
    void ForgetTileUses();
    // One more or one fewer use of a terrain's textures (a terrain row).
    void UseTerrain(long terrain);
    void ReleaseTerrain(long terrain);
    void AddWaterTerrainUse();
    void DropWaterTerrainUse();
    // Gives tile t the terrain r: one texture use moves from the old terrain to r.
    void Retexture(long x, long y, long terrain);
    // The colour set of a terrain type row, or -1 when the row names none.
    long ColorSetOf(long terrainType) const;
    void ChangeSight(VHPlayer* player, float x, float y, float radius, bool shared, bool add);
    float SlopeAlong(const GETransformation& transformation, int axis) const;
};

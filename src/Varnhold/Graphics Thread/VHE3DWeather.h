// Weather: a cloud of falling particles over an irregular set of map tiles, drawn as one small
// shared model per particle in draw pass 6. VHE3DWeather owns the tiles, keeps the effect centred
// on them, shifts the whole set one step towards a tile and holds the timing and density; rain
// (VHE3DRain) and snow (VHE3DSnow) make, move and draw the particles. The world's storms see a
// weather effect as their storm cell (VHE3DStorm): they move it along their route, set its
// intensity, keep it going while the storm lasts and end it. Particles live on the simulation
// side and draw from the effect random generator; the graphics thread draws copies made by Queue.
#pragma once

#include <cstdint>
#include <vector>

#include "GEColor.h"
#include "U2DPoint.h"
#include "VHEffect.h"
#include "VHStormEffect.h"

class GEModel;
class GERasterizer;

class VHE3DWeather : public VHEffect3D, public VHE3DStorm
{
public:
    // The most live particles a weather effect adds to, and the most it adds in one step.
    static constexpr unsigned long kMaxParticles = 1400;
    static constexpr unsigned long kMaxAddsPerStep = 65;

    // No unit; the tiles are copied and the effect moves to their centre.
    VHE3DWeather(long type, const std::vector<U2DPoint<long>>& tiles,
                 VHGraphicEffect* graphicEffect);
    // The bare effect of a saved game.
    explicit VHE3DWeather(long type);
    ~VHE3DWeather() override;

    // The storm cell: Move shifts every tile one step towards its place in a copy of the set
    // centred on the target (tiles that would leave the map stay) and writes the new bounds; the
    // bounds hold the largest row, the smallest column, the largest column, the smallest row.
    void Move(const U2DPoint<long>& target, U2DRectangle<long>& bounds) override;
    void GetBounds(U2DRectangle<long>& bounds) const override;
    U2DPoint<long> GetTilePosition() const override { return mCenter; }
    long GetLifeLeft() const override;
    void SetIntensity(float intensity) override { mIntensity = intensity; }
    void SetActive(bool active) override { mSustained = active; }
    // Production stops: the elapsed time becomes the life time.
    void Finish() override { mElapsed = static_cast<float>(mLifeTime); }
    long GetHandle() const override { return static_cast<long>(mEffectID); }

    // The queue of rain and snow: the model effect's test, nothing above the detail setting,
    // then the drawn copies of the particles and the effect in pass 6 under its texture.
    ESResult Queue(VHEffectQueue* queues) override;
    virtual void CopyDrawnParticles() = 0;
    ESResult PrepareQueue() override { return keseOK; }
    // The parameters, then the effect at the float mean of its tiles with the radius that
    // reaches every tile.
    ESResult SetUp() override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;

    // The integer centre (mean column and row) and the effect moved there; an empty set keeps
    // both.
    const U2DPoint<long>* GetCenter();
    // Reads the fall speed, start height, density and life time of the graphic effect; the
    // families add their particle model.
    virtual void ReadParameters();

    // The production count of this step: the particles still owed to the rate over time, with
    // (T, f) the time and fraction of the reduced rate at the start, scaled by the intensity and
    // capped at kMaxAddsPerStep.
    unsigned long ProductionCount(double startTime, double startFraction, uint64_t made) const;
    // Whether the graphic effect is within the effect detail setting: a weather effect made for a
    // storm above it exists (the storm's simulation needs its cell) but makes and plays nothing.
    bool IsShown() const { return mShown; }

    // The height of a terrain-mesh point of the map (0 off the mesh) and whether a tile is water.
    static float PointHeight(long x, long y);
    static bool IsWaterTile(long x, long y);

    std::vector<U2DPoint<long>> mTiles;
    U2DPoint<long> mCenter;
    GEModel* mParticleModel = nullptr;
    float mFallSpeed = 0.0f;
    float mStartHeight = 0.0f;
    float mDensity = 0.0f;
    float mIntensity = 1.0f;
    uint64_t mLifeTime = 5000;
    float mElapsed = 0.0f;
    bool mJustRestored = false;
    bool mSustained = false;

protected:
    // The particles' shared model: the texture of that name on every stage of its one material,
    // the given opacity and colour, normals and bounding volumes; null without a model manager.
    static GEModel* BuildParticleModel(const char* textureName, const char* modelName,
                                       const GE3DPoint* points, const GETextureCoordinate* uvs,
                                       unsigned long vertexCount,
                                       const unsigned long (*polygons)[3],
                                       unsigned long polygonCount, float opacity,
                                       const GEColor* color);
    // The saved tail the families share after their own fields: the effect's point, the radius
    // and the live particle count. The point is read and dropped (the transformation already
    // holds it), and the restored count is clamped to kMaxParticles.
    void SaveParticleTail(class VHRecordWriter& out, uint64_t live) const;
    void LoadParticleTail(class VHRecordReader& in, uint64_t& toRestore);
    // The repair after a load: the effect's own, the parameters, then as many particles as were
    // saved, spread at random heights; the rain loop starts again at the next step. The result of
    // the last add.
    template <class Particles, class Add>
    ESResult RestoreParticles(Particles& particles, uint64_t& toRestore, Add&& add)
    {
        const ESResult base = VHEffect::RepairPointers();
        if (base != keseOK)
            return base;
        ReadParameters();
        ESResult result = keseOK;
        for (uint64_t i = 0; i < toRestore; ++i) {
            result = add();
            if (result != keseOK)
                break;
        }
        for (auto& particle : particles)
            particle.mZ = GetRandom() * mStartHeight;
        toRestore = 0;
        mJustRestored = true;
        return result;
    }
    // The set-up of the particles' draw on the current screen (the graphic object's alpha
    // reference, depth mode 2, alpha blending, the material's colour, cloud lighting and scene
    // fog): the rasterizer, null when there is nothing to draw.
    GERasterizer* BeginParticleDraw() const;
    // The step's time: the tick is added to the elapsed time and a load is behind.
    void AdvanceTime();
    // A random tile of the set (false for an empty set) with its point inside it.
    bool PickPoint(U2DPoint<long>& tile, float& x, float& y) const;
    // The camera yaw every particle faces.
    static float CameraYaw();

    bool mShown = true;
};

// The makers of rain (42) and snow (61) along tiles and from saved games.
void VHRegisterWeatherClasses();

// The weather tests' world: the particle tests' flat 16 x 16 map (a diamond of 32 rows around
// (16, 16)) with the data root's weather rows and the game's own effect makers, and helpers that
// make weather along tiles and count the splashes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "VHE3DWaterSplash.h"
#include "VHE3DWeather.h"
#include "VHParticleTestSupport.h"
#include "VHTile.h"

namespace VHWeatherTest {

class WeatherScene : public VHParticleTest::ParticleScene
{
public:
    WeatherScene() : ParticleScene(VHDbDataRoot::WeatherEffectRows()) {}

    // The water splashes the manager holds.
    long Splashes() const
    {
        long count = 0;
        for (VHEffect* e = mManager->GetFirstEffect(); e != nullptr; e = e->mNext)
            count += e->mEffectType == VHE3DWaterSplash::kEffectType ? 1 : 0;
        return count;
    }

    // A block of tiles from (x0, y0) to (x1, y1), row by row.
    static std::vector<U2DPoint<long>> Block(long x0, long y0, long x1, long y1)
    {
        std::vector<U2DPoint<long>> tiles;
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                tiles.emplace_back(x, y);
        return tiles;
    }
    // Makes the tiles deep water.
    void Flood(const std::vector<U2DPoint<long>>& tiles)
    {
        for (const U2DPoint<long>& t : tiles)
            if (RTSTile* const tile = mWorld.GetMap()->GetTile(t.mX, t.mY))
                tile->mTerrainType = kRTSTerrainDeepWater;
    }
    // A weather effect of a row along tiles made by the manager (null when none was made).
    template <class Kind>
    Kind* Make(long row, const std::vector<U2DPoint<long>>& tiles)
    {
        VHEffectID id = 0;
        EXPECT_EQ(mManager->CreateWeatherEffect(tiles, Row(row), &id), keseOK);
        return dynamic_cast<Kind*>(mManager->GetEffect(id));
    }
};

} // namespace VHWeatherTest

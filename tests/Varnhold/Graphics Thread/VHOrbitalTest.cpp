// Orbiting model parts: the speed read from the part's name, the angle advanced by the tick length
// and kept within -pi..pi, and a unit's orbitals advanced once per tick.
#include <gtest/gtest.h>

#include <cmath>

#include "GEModel.h"
#include "VHComplexUnit.h"
#include "VHOrbital.h"
#include "VHSimulationHost.h"

namespace {

// Covers orbitals at three levels: a name parsed by Init, one orbital stepped by Update, and a
// unit's array stepped by UpdateOrbitals. Speeds are radians per second and ticks milliseconds, so
// one step is speed * tick / 1000. Both stepping tests create a TickClock first, because the tick
// length comes from the global simulation host.
constexpr float kPi = 3.14159265358979323846f;

// Leaves a null host behind, not the previous one, so two clocks must not overlap.
class TickClock : public VHSimulationHost
{
public:
    TickClock() { VHSetSimulationHost(this); }
    ~TickClock() override { VHSetSimulationHost(nullptr); }
    unsigned long GetTickLength() override { return mTickLength; }
    unsigned long mTickLength = 100;
};

TEST(VHOrbitalTest, TheNameGivesTheSpeedAndTheTurn)
{
    struct Case
    {
        const char* name;
        bool orbital;
        float speed;
    };
    // Names hold degrees, in any letter case. The direction word alone sets the sign, so ccw with
    // -45 still gives +pi/4. A missing number, or one without an underscore after it, gives speed
    // 0, yet the part still counts as orbital.
    const Case cases[] = {
        {"ORBITAL_CW_30_dish", true, -kPi / 6.0f},
        {"orbital_ccw_-45_ring", true, kPi / 4.0f},
        {"Orbital_Ccw_90_a_b", true, kPi / 2.0f},
        {"orbital_cw_12.5_x", true, -12.5f * kPi / 180.0f},
        {"orbital_cw_30", true, 0.0f},
        {"orbital_ccw_", true, 0.0f},
        {"orbital_cw_fast_x", true, 0.0f},
        {"orbital_x_30_y", false, 0.0f},
        {"wheel_30_x", false, 0.0f},
    };
    for (const Case& c : cases) {
        GEModel model(c.name);
        EXPECT_EQ(VHOrbital::IsOrbitalModel(&model), c.orbital) << c.name;
        VHOrbital orbital;
        orbital.Init(&model);
        EXPECT_EQ(orbital.mModel, &model) << c.name;
        EXPECT_NEAR(orbital.mSpeed, c.speed, 1e-6f) << c.name;
        EXPECT_EQ(orbital.mAngle, 0.0f) << c.name;
    }
}

TEST(VHOrbitalTest, AnglesAdvanceByTheTickAndStayWithinHalfATurnEitherWay)
{
    TickClock clock;
    struct Case
    {
        float speed;
        unsigned long tick;
    };
    for (const Case c : {Case{-kPi / 6.0f, 100}, Case{7.3f, 250}, Case{-50.0f, 100}}) {
        clock.mTickLength = c.tick;
        VHOrbital orbital;
        orbital.mSpeed = c.speed;
        orbital.Update();
        const float step = c.speed * static_cast<float>(c.tick) / 1000.0f;
        // Compared modulo a full turn because the angle may have wrapped: -50 over 100 ms steps -5
        // rad, held as about 1.283.
        EXPECT_NEAR(std::remainder(orbital.mAngle - step, 2.0f * kPi), 0.0f, 1e-5f) << c.speed;
        for (int i = 0; i < 100000; ++i) {
            orbital.Update();
            ASSERT_GE(orbital.mAngle, -kPi) << c.speed << " tick " << i;
            ASSERT_LE(orbital.mAngle, kPi) << c.speed << " tick " << i;
        }
    }
}

TEST(VHOrbitalTest, AUnitsOrbitalsAdvanceOncePerTick)
{
    TickClock clock;
    VHComplexUnit unit;
    VHOrbital first;
    first.mSpeed = 1.0f;
    VHOrbital second;
    second.mSpeed = -2.0f;
    VHOrbital* orbitals[] = {&first, &second};
    unit.mOrbitals = orbitals;
    unit.mNumOrbitals = 2;
    unit.UpdateOrbitals();
    EXPECT_FLOAT_EQ(first.mAngle, 0.1f);
    EXPECT_FLOAT_EQ(second.mAngle, -0.2f);
    unit.UpdateOrbitals();
    EXPECT_FLOAT_EQ(first.mAngle, 0.2f);
    // The unit outlives the orbitals declared after it, so the local array is detached before they
    // go.
    unit.mOrbitals = nullptr;
    unit.mNumOrbitals = 0;
}

} // namespace

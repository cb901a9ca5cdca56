// Turning the orbiting parts of units with game time.
#include "VHOrbital.h"

#include "VHComplexUnit.h"
#include "VHSimulationHost.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

} // namespace

// Tick length is in milliseconds, so the speed counts radians per second: a 50 ms tick at speed 2
// turns the part by 0.1.
void VHOrbital::Update()
{
    const float seconds = static_cast<float>(VHSimulation().GetTickLength()) / 1000.0f;
    mAngle += seconds * mSpeed;
    // Loops, because one step may exceed a full turn; 3.2 becomes about -3.08.
    while (mAngle < -kPi)
        mAngle += kTwoPi;
    while (mAngle > kPi)
        mAngle -= kTwoPi;
}

void VHComplexUnit::UpdateOrbitals()
{
    for (uint64_t i = 0; mOrbitals != nullptr && i < mNumOrbitals; ++i) {
        if (mOrbitals[i] != nullptr)
            mOrbitals[i]->Update();
    }
}

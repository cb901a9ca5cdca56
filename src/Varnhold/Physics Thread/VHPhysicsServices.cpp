// The tick's game services: the weather, shift mode, the civilization timer, the statistics
// report, the end of a game and the unit swaps at the end of a tick.
#include "GETransformation.h"
#include "NESynchronousCommunications.h"
#include "TMTime.h"
#include "VHAirTrafficControl.h"
#include "VHCampaignProgress.h"
#include "VHComplexUnit.h"
#include "VHContagionManager.h"
#include "VHEnvironmentManager.h"
#include "VHGameOptions.h"
#include "VHGameLayerHost.h"
#include "VHMGameControlMessages.h"
#include "VHMPlayerStateMessages.h"
#include "VHModOverridables.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHWorld.h"

namespace {

// The kind of a unit's pending swap is overridable: the member forwards through its slot.
VHModOverridable* const sGetUnitSwapKindSlot =
    VHModMemberSlot<&VHPhysics::GetUnitSwapKindBase>::Add("VHPhysics::GetUnitSwapKind",
                                                          kVHOverridableSimulation);

// Gives null when there is no world, so callers test the result before using it.
VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

} // namespace

void VHPhysics::UpdateWeather()
{
    if (gWorld == nullptr) {
        return;
    }
    // The time of day is a fraction of a day: 0.0016666667 is 1/600, so a full day takes 600 game
    // seconds. A negative carry holds the clock still until it is used up: a carry of -0.01 stops
    // the time of day for 6 game seconds, since each second adds about 0.00167.
    if (mDayNightCycle) {
        float advance = mGameSecondsPerTick * 0.0016666667f + mDayCycleCarry;
        if (advance >= 0.0f) {
            const float next = gWorld->mTimeOfDay + advance;
            // Reaching 1 starts the new day at exactly 0; the part above 1 is not carried over.
            gWorld->SetTimeOfDay(next >= 1.0f ? 0.0f : next);
            advance = 0.0f;
        }
        mDayCycleCarry = advance;
    }
    // One number is drawn each time a world exists, whether or not the day cycle runs, so the
    // cycle setting does not shift the sequence of the simulation's generator. A draw of 0.5
    // leaves the wind angle alone; 0.75 with a 50 ms tick adds 0.5 * 50 * 0.005 = 0.125.
    const double draw = GetRandom();
    gWorld->mWindAngle +=
        static_cast<float>((2.0 * draw - 1.0) * static_cast<double>(mGameMsPerTick) * 0.005);
    // The wind vector is derived from the angle each time instead of being turned a little
    // further, so rounding does not build up in it. Only the direction changes; the length stays
    // 0.001.
    GETransformation turn;
    turn.SetOrientationYPR(gWorld->mWindAngle, 0.0f, 0.0f);
    turn.Apply(GE3DPoint(0.0f, 0.001f, 0.0f), gWorld->mWindVector);
    VHEnvironmentManager* const environment = gWorld->GetEnvironmentManager();
    if (environment != nullptr) {
        environment->Tick(mGameTime);
    }
}

// Looks at the shift key once per 4000 ms of game time, and asks to leave shift mode through a
// message instead of clearing the local player's flag here.
void VHPhysics::CheckShiftMode()
{
    mShiftModeClock += mGameMsPerTick;
    if (mShiftModeClock < 4000.0f) {
        return;
    }
    // Subtracting keeps the remainder, so the checks do not drift: a clock of 4030 goes on from
    // 30.
    mShiftModeClock -= 4000.0f;
    VHPlayer* const local = LocalPlayer();
    bool held = false;
    // The order of the tests matters: GetShiftKeyState fills held, which is read only after the
    // call reports success. A key state that cannot be read therefore leaves shift mode on.
    if (local != nullptr && local->mShiftMode && GetShiftKeyState(held) && !held) {
        SendLocalInput(new VHMExitShiftMode(static_cast<uint32_t>(mGameTime)), 255);
    }
}

// Clients only make the civilization button blink; the host also watches the clock and sends the
// timer messages, so that they come from one machine.
void VHPhysics::UpdateCivTimer()
{
    VHPlayer* const local = LocalPlayer();
    const bool mayBuy = VHGameLayer().CanBuyCivilization();
    const bool undecided =
        local != nullptr && !local->mCivBuilderFlags[0] && !local->mCivBuilderFlags[1];
    if (!IsHost()) {
        mCivTimerActive = false;
        if (mayBuy && undecided) {
            SetCivBuilderButtonBlinking(true);
        }
        return;
    }
    if (!mayBuy) {
        mCivTimerActive = false;
        return;
    }
    // The host holds the blinking back while mWorkCount is not zero; the timer checks below run
    // regardless.
    if (mWorkCount == 0 && undecided) {
        SetCivBuilderButtonBlinking(true);
    }
    const unsigned long time = mGameTime;
    // The chain sends at most one message per call. Expiry carries 0 and both warnings carry 1,
    // and each warning's flag is set before sending so that later calls skip it.
    if (time > kVHCivTimerLimit) {
        mCivTimerActive = false;
        SendLocalInput(new VHMCivTimerExpired(0), 255);
    } else if (time > kVHCivTimerSecondWarning && !mCivTimerSecondWarningSent) {
        mCivTimerSecondWarningSent = true;
        SendLocalInput(new VHMCivTimerExpired(1), 255);
    } else if (time > kVHCivTimerFirstWarning && !mCivTimerFirstWarningSent) {
        mCivTimerFirstWarningSent = true;
        SendLocalInput(new VHMCivTimerExpired(1), 255);
    }
}

uint32_t VHPhysics::GetWallTime()
{
    return TMGetTime();
}

// On false, without a local player, both outputs are left as they were.
bool VHPhysics::GetLocalStatistics(long& first, long& second)
{
    VHPlayer* const local = LocalPlayer();
    if (local == nullptr) {
        return false;
    }
    first = static_cast<long>(local->mStatistics.GetLastValue(20));
    second = static_cast<long>(local->mStatistics.GetLastValue(21));
    return true;
}

void VHPhysics::ReportStatistics()
{
    const uint32_t now = GetWallTime();
    if (!mReportStarted) {
        // Each machine reports on a period of its own (2500 to 4999 ms) so that the reports of
        // the machines of a game spread out; the wall clock picks it, never the simulation's
        // generator.
        mReportStarted = true;
        // Starting the clock at now means that the first report waits a full period too. For a
        // wall time of 10123456 the remainder is 956, which gives a period of 3456 ms.
        mLastReport = now;
        mReportPeriod = (now % 2500) + 2500;
    }
    // The unsigned 32-bit difference stays right when the clock wraps: from 4294967000 to 3000 it
    // gives 3296.
    if (static_cast<uint32_t>(now - mLastReport) <= mReportPeriod) {
        return;
    }
    // The period restarts even when nothing is sent below, so a missing player or unchanged values
    // are looked at again only after another period.
    mLastReport = now;
    long first = 0;
    long second = 0;
    if (!GetLocalStatistics(first, second)) {
        return;
    }
    // An unchanged pair is not sent again. mReportedAny lets the first pair through even if it
    // equals the initial values of the two fields.
    if (mReportedAny && first == mReportedFirst && second == mReportedSecond) {
        return;
    }
    mReportedAny = true;
    mReportedFirst = first;
    mReportedSecond = second;
    SendLocalInput(
        new VHMReportStatistics(static_cast<int32_t>(first), static_cast<int32_t>(second)), 255);
}

// Gives each player still in the game the same result, 1 for victory and 2 for defeat, then
// settles what concerns the local player. Without a world only the flags and the host's pause
// remain.
void VHPhysics::EndGame(bool victorious)
{
    gB529065 = true;
    if (gWorld != nullptr) {
        for (unsigned long slot = 1; slot < gWorld->mNumPlayers && slot < kRTSWorldPlayerSlots;
             ++slot) {
            VHPlayer* const player = gWorld->GetPlayer(static_cast<long>(slot));
            // A player already out keeps the result received earlier.
            if (player == nullptr || player->mOutOfGame) {
                continue;
            }
            gWorld->RemovePlayerFromGame(victorious, slot);
            player->SetGameResult(victorious ? 1 : 2);
        }
        VHPlayer* const local = LocalPlayer();
        // A campaign's scenario is a saved game whose world options need not name the campaign:
        // the options the campaign screens set do.
        if (local != nullptr && local->mGameResult == 1) {
            RecordCampaignVictory();
        }
        // Tests the stored result, not the argument, so a local player who left the game before
        // this call and already has a result gets the button changes too.
        if (local != nullptr && local->mGameResult != 0) {
            SetCivBuilderButtonBlinking(false);
            SetOptionsButtonBlinking();
        }
        gWorld->mTeams.clear();
    }
    if (IsHost()) {
        PauseServer();
    }
    mGameEnded = true;
}

void VHPhysics::RecordCampaignVictory()
{
    // The campaign screens put the campaign's checksum and the scenario into the options; the
    // result is not the game end's concern.
    VHCampaignProgress::RecordVictory(gGameOptions);
}

// Takes a reference on each unit so that both outlive the wait until ProcessUnitSwaps, which
// releases them. Either side may be null.
void VHPhysics::QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    if (oldUnit != nullptr)
        oldUnit->Reference();
    if (newUnit != nullptr)
        newUnit->Reference();
    mUnitSwaps.push_back({oldUnit, newUnit});
}

long VHPhysics::GetUnitSwapKind(VHComplexUnit* unit) const
{
    return VHModMemberSlot<&VHPhysics::GetUnitSwapKindBase>::Call(sGetUnitSwapKindSlot, this, unit);
}

// Tells a unit's part in the first queued swap that names it: 0 for none, 1 or 2 for the old unit,
// 3 or 4 for the new one. The odd codes mean that both units exist and have the same owner; a swap
// with a missing partner gives 2 or 4.
long VHPhysics::GetUnitSwapKindBase(VHComplexUnit* unit) const
{
    for (const VHPUnitSwap& swap : mUnitSwaps) {
        if (swap.mOldUnit != unit && swap.mNewUnit != unit) {
            continue;
        }
        const bool sameOwner = swap.mOldUnit != nullptr && swap.mNewUnit != nullptr &&
                               swap.mOldUnit->mPlayer == swap.mNewUnit->mPlayer;
        if (swap.mOldUnit == unit) {
            return sameOwner ? 1 : 2;
        }
        return sameOwner ? 3 : 4;
    }
    return 0;
}

void VHPhysics::TellPlayersOfSwaps()
{
    if (gWorld == nullptr) {
        return;
    }
    for (long slot = 1; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr) {
            player->UnitsSwapped(mUnitSwaps);
            for (VHAirTrafficControl* const control : player->mAirTrafficControls) {
                // A player's control is made on first use, so an entry may still be null.
                if (control != nullptr)
                    control->ReplaceUnits(mUnitSwaps);
            }
        }
    }
}

void VHPhysics::ProcessUnitSwaps()
{
    if (mUnitSwaps.empty()) {
        return;
    }
    // Players and their air traffic controls get the whole list first, while the queue's
    // references still hold every unit in it.
    TellPlayersOfSwaps();
    for (std::size_t i = 0; i < mUnitSwaps.size(); ++i) {
        // Working by index on a copy keeps the loop valid if SwapUnit leads to another
        // QueueUnitSwap and the vector grows. Such an entry is handled in this same loop, but was
        // not in the list the players got.
        const VHPUnitSwap swap = mUnitSwaps[i];
        SwapUnit(swap.mOldUnit, swap.mNewUnit);
        // Released only after SwapUnit, as this may be the last reference to the unit.
        if (swap.mOldUnit != nullptr)
            swap.mOldUnit->Dereference();
        if (swap.mNewUnit != nullptr)
            swap.mNewUnit->Dereference();
    }
    mUnitSwaps.clear();
}

void VHPhysics::SwapCameraUnit(VHUnit* oldUnit, VHUnit* newUnit)
{
    VHPresentation().SwapCameraUnit(oldUnit, newUnit);
}

void VHPhysics::SwapContagion(VHUnit* oldUnit, VHUnit* newUnit)
{
    if (gWorld != nullptr && gWorld->GetContagionManager() != nullptr)
        gWorld->GetContagionManager()->SwapUnit(oldUnit, newUnit);
}

void VHPhysics::SwapEffects(VHUnit* oldUnit, VHUnit* newUnit)
{
    if (gWorld != nullptr && gWorld->GetEffectManager() != nullptr)
        gWorld->GetEffectManager()->ReplaceUnit(oldUnit, newUnit);
}

void VHPhysics::UpdateEffects()
{
    if (gWorld != nullptr && gWorld->GetEffectManager() != nullptr)
        gWorld->GetEffectManager()->Update();
}

// Passes the pair on to the camera, the contagion, the scenario and the effects in turn. A null on
// either side is handed on unchanged.
void VHPhysics::SwapUnit(VHUnit* oldUnit, VHUnit* newUnit)
{
    SwapCameraUnit(oldUnit, newUnit);
    SwapContagion(oldUnit, newUnit);
    SwapScenarioUnit(oldUnit, newUnit);
    SwapEffects(oldUnit, newUnit);
}

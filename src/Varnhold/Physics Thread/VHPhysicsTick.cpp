// The tick in its fixed order, the drain of one turn and the execution of its inputs, the idle
// work of a paused simulation and the units' update.
#include <cmath>
#include <cstdint>

#include "NEEngineMessages.h"
#include "NESynchronousCommunications.h"
#include "NESynchronousServer.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "UList.h"
#include "UPrefetch.h"
#include "VHAEManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHMap.h"
#include "VHMessage.h"
#include "VHModHost.h"
#include "VHPathManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHScenarioManagerBase.h"
#include "VHTestFixture.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

void VHPhysics::Tick()
{
    ReportStatistics();
    if (mTicksLeftInTurn == 0) {
        // Requests of the turn just finished are served before the next turn is drained: were
        // they served only after the drain, a machine that already holds the next turn would
        // save a tick later (or a turn later) than one that does not.
        ServeLoadSaveRequests();
        DrainInput();
        ServeLoadSaveRequests();
        if (mTicksLeftInTurn == 0) {
            return;
        }
    }
    TestFixtureTick();
    mGameTimeF += mGameMsPerTick;
    mGameTime = static_cast<unsigned long>(mGameTimeF);
    mTickRandom = std::lrint(GetRandom());
    mPreviousTickStartTime = mTickStartTime;
    mTickStartTime = TMGetTime();
    mTicksLeftInTurn -= 1;
    if (mGameEnded) {
        return;
    }
    UpdateActiveUnits();
    if (mCivTimerActive) {
        UpdateCivTimer();
    }
    if (ModHandlesPlayerTick()) {
        ModAnnouncePlayerTick();
    }
    UpdateWeather();
    UpdatePathManager();
    UpdateAreaEffectsClock();
    CheckShiftMode();
    UpdateUnits();
    UpdateEffects();
    UpdateCalamities(mGameMsPerTick);
    UpdateComputerPlayers();
    CheckEndOfGame();
    FlushWorld();
    UpdateTimingWindows();
    mTicksExecuted += 1;
    CheckCivBuilder();
    CompleteRouteSearches();
    AutoSaveTrigger();
}

bool VHPhysics::ModHandlesPlayerTick()
{
    return VHModHandles(kVHModEventPlayerTick);
}

void VHPhysics::ModAnnouncePlayerTick()
{
    VHMod().AnnouncePlayerTick();
}

// After the calamities and before the scenario: at most one computer player takes its turn.
void VHPhysics::UpdateComputerPlayers()
{
    VHComputerPlayers().UpdateComputerPlayers();
}

void VHPhysics::UpdateAreaEffectsClock()
{
    mAreaEffectsClock += mGameMsPerTick;
    if (mAreaEffectsClock >= 2000.0f) {
        AreaEffectsTick(2000);
        mAreaEffectsClock -= 2000.0f;
    }
}

void VHPhysics::AreaEffectsTick(unsigned long milliseconds)
{
    gAEManager.Tick(static_cast<float>(milliseconds));
}

// After the computer players and before the game-over check: the scenario's pass.
void VHPhysics::UpdateScenario()
{
    if (gWorld == nullptr)
        return;
    VHScenarioManagerBase* const manager =
        dynamic_cast<VHScenarioManagerBase*>(gWorld->GetScenarioManager());
    if (manager != nullptr)
        manager->Update();
}

namespace {

VHScenarioManagerBase* ScenarioManager()
{
    return gWorld != nullptr ? dynamic_cast<VHScenarioManagerBase*>(gWorld->GetScenarioManager())
                             : nullptr;
}

} // namespace

// The screen finished a dialog message: the scenario shows its next one.
void VHPhysics::ShowScenarioDialog()
{
    if (VHScenarioManagerBase* const manager = ScenarioManager())
        manager->ShowDialogMessage();
}

bool VHPhysics::IsScenarioShowingDialog()
{
    const VHScenarioManagerBase* const manager = ScenarioManager();
    return manager != nullptr && manager->IsShowingDialogMessage();
}

void VHPhysics::CheckEndOfGame()
{
    const bool hadResult = GetScenarioResult() != 0;
    UpdateScenario();
    if (gWorld == nullptr || gWorld->mInCinematic) {
        return;
    }
    const long result = GetScenarioResult();
    if (result != 0) {
        if (!hadResult) {
            EndGame(result == 1);
        }
        return;
    }
    const long over = gWorld->CheckGameOver();
    if (over != 0) {
        SetScenarioResult(over);
        EndGame(over == 1);
    }
}

void VHPhysics::UpdateTimingWindows()
{
    const uint32_t now = TMGetTime();
    mWorkSum += static_cast<uint32_t>(now - mTickStartTime);
    mWorkCount += 1;
    if (mWorkSum >= 1000) {
        mAverageWork = mWorkSum / mWorkCount;
        mWorkSum = mWorkCount = 0;
    }
    mPeriodSum += static_cast<uint32_t>(mTickStartTime - mPreviousTickStartTime);
    mPeriodCount += 1;
    if (mPeriodSum >= 1000) {
        mAveragePeriod = mPeriodSum / mPeriodCount;
        mPeriodSum = mPeriodCount = 0;
    }
}

void VHPhysics::CheckCivBuilder()
{
    if (!mCivBuilderCheck) {
        return;
    }
    mCivBuilderCheck = false;
    if ((IsCampaignScenario() || GetCivBuilderSettingFlag()) && LocalCivilizationHasPoints()) {
        SetCivBuilderButtonBlinking(true);
    }
}

void VHPhysics::DrainInput()
{
    TSCriticalSectionLock lock(*mServerMessageQueueLock);
    while (!mServerMessageQueue.empty()) {
        if (mTicksLeftInTurn > 0 && mIsRunning) {
            return;
        }
        NEMessage* const head = mServerMessageQueue.front();
        mServerMessageQueue.pop_front();
        if (head->mMessageType != kNEMPhysicsTick) {
            head->Dereference();
            continue;
        }
        NEMPhysicsTick* const marker = static_cast<NEMPhysicsTick*>(head);
        ++mTurnsDrained;
        if (marker->mChecksumRequest != 0 && (IsHost() || !IsRemovedFromGame())) {
            const bool dump = marker->mOutOfSynch != 0;
            const long checksum = GetOutOfSynchChecksum(dump, 1);
            if (!dump) {
                AnswerChecksum(static_cast<uint32_t>(checksum));
            }
        }
        if (gCommunications != nullptr) {
            gCommunications->mCommunicationsTicksExecuted += 1;
        }
        mPhysicsTickTotal += marker->mSimulationTicks;
        mTicksLeftInTurn = marker->mSimulationTicks;
        if (marker->mTickRate != 0) {
            SetSpeed(static_cast<float>(1.0 / static_cast<double>(marker->mTickRate)));
        }
        unsigned long count = marker->mInputCount;
        marker->Dereference();
        count = ReplayInputs(count);
        mDraining = true;
        for (unsigned long i = 0; i < count && !mServerMessageQueue.empty(); ++i) {
            NEMessage* const input = mServerMessageQueue.front();
            mServerMessageQueue.pop_front();
            if (input->mRouting == 255) {
                ++gU531CF0;
            }
            ExecuteInput(input);
            input->Dereference();
        }
        mDraining = false;
        // A game may be saved between the turn's orders and its first tick.
        CompleteRouteSearches();
    }
}

void VHPhysics::CompleteRouteSearches()
{
    // The route searches that orders and ticks start end where they started: a saved game keeps
    // no route search, so none may wait where a game can be saved.
    if (gPathManager != nullptr)
        gPathManager->CompleteAutoPaths();
}

void VHPhysics::TestFixtureTick()
{
    VHTestFixtureTick();
}

void VHPhysics::TicksRan()
{
    VHTestFixtureTicksRan();
}

unsigned long VHPhysics::ReplayInputs(unsigned long count)
{
    return VHTestFixtureReplayInputs(mServerMessageQueue, count);
}

void VHPhysics::ExecuteInput(NEMessage* input)
{
    if (input->mMessageType == kNEMRemovePlayer) {
        const NEMRemovePlayer* const remove = static_cast<const NEMRemovePlayer*>(input);
        if (gCommunications != nullptr) {
            gCommunications->ExecuteRemovePlayer(remove->mPlayer, remove->mConnectionDropped != 0,
                                                 remove->mOutOfSynch != 0, remove->mCancel != 0);
        }
        return;
    }
    VHMessage* const message = VHMessage::FromInput(input);
    if (message == nullptr) {
        input->Execute();
    } else if (VHMessage::IsSelectionType(message->mMessageType)) {
        message->ExecuteSelectionMessage();
    } else {
        message->ExecuteMessage();
    }
}

void VHPhysics::Idle()
{
    if (!VHPresentation().IsFreeCamera()) {
        return;
    }
    Lock();
    DrainInput();
    FlushWorld();
    Unlock();
}

void VHPhysics::RunOwedTicks()
{
    for (;;) {
        if (mTicksLeftInTurn == 0) {
            ServeLoadSaveRequests();
            DrainInput();
            ServeLoadSaveRequests();
            if (mTicksLeftInTurn == 0) {
                return;
            }
        }
        while (mTicksLeftInTurn > 0) {
            Tick();
        }
    }
}

void VHPhysics::FlushWorld()
{
    FlushQueuedPlacements();
    AddPendingUnits();
    ProcessUnitSwaps();
    RemoveKilledUnits();
}

void VHPhysics::FlushQueuedPlacements()
{
    if (gWorld != nullptr) {
        gWorld->FlushQueuedPlacements();
    }
}

void VHPhysics::AddPendingUnits()
{
    if (gWorld == nullptr) {
        return;
    }
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr) {
            player->AddPendingUnits(false, true);
        }
    }
}

void VHPhysics::RemoveKilledUnits()
{
    if (gWorld == nullptr) {
        return;
    }
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr) {
            player->RemoveKilledUnits();
        }
    }
}

void VHPhysics::UpdateActiveUnits()
{
    if (gWorld != nullptr) {
        gWorld->UpdateActiveUnits();
    }
}

void VHPhysics::UpdatePathManager()
{
    if (gPathManager != nullptr) {
        gPathManager->Update();
    }
}

namespace {

// The unit update walks the active units one after another, and at a few thousand units what
// their ticks read no longer fits the processor's near caches. The update asks for it in stages a
// few units ahead, each stage reading the pointers the one before brought in: the lines a moving
// unit's tick reads (its bases' members and the movement block that ends with
// mArrivedAtWaypoint, and the AI step's goal and step time); then its next waypoint, first
// contact, tile, active goal, and the map's tile table and mesh points under it; then, one node
// per stage, its contacts and the units they name. A prefetch changes no value, only when the
// bytes arrive.
constexpr std::size_t kUnitLinesAhead = 8;
constexpr std::size_t kUnitLinksAhead = 4;
constexpr std::size_t kUnitContactDepth = 3;
static_assert(kUnitContactDepth < kUnitLinksAhead, "each contact stage follows the links stage");

void PrefetchUnitLines(const VHComplexUnit* unit)
{
    const char* const begin = reinterpret_cast<const char*>(unit);
    const char* const end = reinterpret_cast<const char*>(&unit->mArrivedAtWaypoint);
    for (const char* line = begin; line <= end; line += 64)
        UPrefetch(line);
    UPrefetch(end);
    // Read by the AI step before anything else of the unit: its goal and the time of its next step,
    // the last attacker the goal's conditions ask about and the heal effect a change of action
    // gives back.
    UPrefetch(&unit->mActiveGoal);
    UPrefetch(&unit->mAIStepValue);
    UPrefetch(&unit->mLastAttacker);
    UPrefetch(&unit->mHealEffect);
}

void PrefetchUnitLinks(const VHComplexUnit* unit, const RTSMap* map)
{
    if (!unit->mWaypoints.empty())
        UPrefetch(&unit->mWaypoints.front());
    if (unit->mContacts.GetHead() != nullptr)
        UPrefetch(unit->mContacts.GetHead());
    if (unit->mTile != nullptr)
        UPrefetch(unit->mTile);
    if (unit->mActiveGoal != nullptr) {
        // The goal's base and the first members of its kind (an attack's target).
        UPrefetch(unit->mActiveGoal);
        UPrefetch(
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(unit->mActiveGoal) + 64));
    }
    if (map != nullptr) {
        const GETransformation& t = unit->mPhysicalModel.mTransformation;
        map->PrefetchNear(t.m[0][3], t.m[1][3]);
    }
}

// The contacts are list nodes scattered through memory, so each stage goes one node deeper: the
// stage at depth d finds node d through nodes that earlier stages brought in, and asks for it and
// for the unit the node before it names.
void PrefetchUnitContacts(const VHComplexUnit* unit, std::size_t depth)
{
    const UListNode<VHComplexUnit*>* node = unit->mContacts.GetHead();
    for (std::size_t d = 1; node != nullptr && d < depth; ++d)
        node = node->mNext;
    if (node == nullptr)
        return;
    const VHComplexUnit* const other = node->mValue;
    if (other != nullptr) {
        UPrefetch(&other->mUnitClass);
        UPrefetch(&other->mPhysicalModel.mTransformation.m[0][3]);
        UPrefetch(&other->mCollisionRadius);
    }
    if (node->mNext != nullptr)
        UPrefetch(node->mNext);
}

} // namespace

void VHPhysics::UpdateUnits()
{
    if (gWorld == nullptr) {
        return;
    }
    const unsigned long unit = gCollisionDetectionUnit == 0 ? 1 : gCollisionDetectionUnit;
    const unsigned long active = static_cast<unsigned long>(gWorld->mActiveUnits.size());
    gCollisionPeriod = (active + unit - 1) / unit;
    if (gCollisionPeriod < 1) {
        gCollisionPeriod = 1;
    }
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr) {
            player->UpdatePlayer();
        }
    }
    const RTSMap* const map = gWorld->GetMap();
    for (std::size_t i = gWorld->mActiveUnits.size(); i-- > 0;) {
        if (i >= gWorld->mActiveUnits.size()) {
            continue;
        }
        VHComplexUnit* const unit = gWorld->mActiveUnits[i];
        if (i >= kUnitLinesAhead)
            PrefetchUnitLines(gWorld->mActiveUnits[i - kUnitLinesAhead]);
        if (i >= kUnitLinksAhead)
            PrefetchUnitLinks(gWorld->mActiveUnits[i - kUnitLinksAhead], map);
        for (std::size_t depth = 1; depth <= kUnitContactDepth; ++depth) {
            if (i >= kUnitLinksAhead - depth)
                PrefetchUnitContacts(gWorld->mActiveUnits[i - (kUnitLinksAhead - depth)], depth);
        }
        if (!unit->mDisabled) {
            unit->AIStep();
        }
        if (unit->mUnitClass != nullptr) {
            unit->mUnitClass->Update(unit);
        }
    }
}

bool VHPhysics::IsCampaignScenario()
{
    return gWorld != nullptr && gWorld->mGameOptions.NamesCampaign();
}

bool VHPhysics::IsHost()
{
    return gCommunications != nullptr && gCommunications->IsServer();
}

void VHPhysics::SendLocalInput(NEMessage* message, uint8_t routing)
{
    message->mRouting = routing;
    if (gCommunications != nullptr) {
        gCommunications->ProcessLocalUserInput(message, routing);
    } else {
        message->Dereference();
    }
}

void VHPhysics::AnswerChecksum(uint32_t checksum)
{
    if (gCommunications == nullptr) {
        return;
    }
    NEMWorldDatabaseChecksumResponse* const response = new NEMWorldDatabaseChecksumResponse();
    response->mCommunicationsTick =
        static_cast<uint32_t>(gCommunications->mCommunicationsTicksExecuted);
    response->mChecksum = checksum;
    response->mSenderSlot = gWorld != nullptr && gWorld->GetCurrentPlayer() != nullptr
                                ? gWorld->GetCurrentPlayer()->mNetworkSlot
                                : 255;
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    if (server != nullptr) {
        server->LogChecksumResponse(response);
        response->Dereference();
    } else {
        response->mRouting = 255;
        gCommunications->ProcessLocalUserInput(response, 255);
    }
}

void VHPhysics::PauseServer()
{
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    if (server != nullptr) {
        server->PauseGame();
    }
}

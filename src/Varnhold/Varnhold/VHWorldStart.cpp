// Starting a game: a prepared game state becomes the running world, with its players, computer
// players, teams, minimap, camera, managers and media; the user interface follows the load
// progress from 15/30 to 29/30.
#include <atomic>

#include "TSReadWriteLock.h"
#include "UResourceFile.h"
#include "VHCalamityManager.h"
#include "VHAIContinentManager.h"
#include "VHAIForestRegrowthState.h"
#include "VHAIPendingRepairState.h"
#include "VHAISubSectorLayout.h"
#include "VHWorldAreaEffects.h"
#include "VHWorldUnitLists.h"
#include "VHComputerPlayerHost.h"
#include "VHDoppelgangerManager.h"
#include "VHEnvironmentManager.h"
#include "VHGameLayerHost.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"
#include "VHWorldGameState.h"

namespace {

// The game's start and its players are overridable: the members forward through their slots.
VHModOverridable* const sStartGameSlot =
    VHModMemberSlot<&VHWorld::StartGameBase>::Add("VHWorld::StartGame", kVHOverridableSimulation);
VHModOverridable* const sCreatePlayersSlot = VHModMemberSlot<&VHWorld::CreatePlayersBase>::Add(
    "VHWorld::CreatePlayers", kVHOverridableSimulation);

constexpr long kComputerNameText = 30241;
constexpr long kComputerResources = 999999;
// Saved games up to this minor version (of major 0) carry no colour indexes in their options.
constexpr unsigned long kLastMinorWithoutColorIndexes = 152;

void Progress(long step)
{
    VHPresentation().ReportLoadProgress(static_cast<float>(step) / 30.0f);
}

bool SameColor(const GEColor& a, const GEColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The units that a random map set down on their tiles show their classes' attached effects (a
// farm its field), as units made at a given place do: the map is made before the world has the
// effect manager that makes them.
void ShowAttachedEffects(const VHWorld& world)
{
    for (unsigned long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        const VHPlayer* const player = world.mPlayers[slot];
        for (RTSUnit* unit = player != nullptr ? player->mFirstUnit : nullptr; unit != nullptr;
             unit = unit->mNextInPlayer) {
            VHUnit* const shown = static_cast<VHUnit*>(unit);
            if (shown->mUnitClass != nullptr && shown->mUnitClass->mAttachedEffect != nullptr)
                VHPresentation().CreateAttachedEffect(shown, shown->mUnitClass->mAttachedEffect,
                                                      true);
        }
    }
}

} // namespace

unsigned long VHWorld::FindLocalPlayer(const VHWorldGameState& state, bool& centre) const
{
    centre = false;
    VHGameLayerHost& game = VHGameLayer();
    if (game.GetGameMode() < 2)
        return state.mLocalPlayer;
    // This machine's own network slot names its player; two players of one name must not give a
    // machine another's slot, so the name decides only when no network slot matches.
    long found = -1;
    const unsigned char ownSlot = game.GetOwnNetworkSlot();
    for (size_t i = 0; found < 0 && ownSlot != 255 && i < state.mPlayers.size(); ++i) {
        if (state.mPlayers[i] != nullptr && state.mPlayers[i]->mNetworkSlot == ownSlot)
            found = static_cast<long>(i);
    }
    const UWideString name = game.GetLocalPlayerName();
    for (size_t i = 0; found < 0 && i < state.mPlayers.size(); ++i) {
        if (state.mPlayers[i] != nullptr && state.mPlayers[i]->GetName() == name)
            found = static_cast<long>(i);
    }
    if (found < 0)
        return 0;
    centre = static_cast<unsigned long>(found) != state.mLocalPlayer;
    return static_cast<unsigned long>(found);
}

void VHWorld::CreateMiniMap(VHWorldGameState* state)
{
    if (gMiniMap == mMiniMap)
        gMiniMap = nullptr;
    delete mMiniMap;
    mMiniMap = VHPresentation().CreateMiniMap(mMap, state->mLocalPlayer);
    if (mMiniMap != nullptr)
        gMiniMap = mMiniMap;
}

ESResult VHWorld::StartGame(VHWorldGameState* state, bool lockHeld)
{
    return VHModMemberSlot<&VHWorld::StartGameBase>::Call(sStartGameSlot, this, state, lockHeld);
}

ESResult VHWorld::StartGameBase(VHWorldGameState* state, bool lockHeld)
{
    if (state == nullptr)
        return keseBadData;
    state->ReadLock();
    // A saved game or scenario may name more players than there are slots.
    if (state->mPlayers.size() > static_cast<size_t>(kRTSWorldPlayerSlots)) {
        state->ReadUnlock();
        return keseBadData;
    }
    if (!lockHeld)
        mLock->WriteLock();
    mStatisticsHistory.Reset();
    VHGameLayerHost& game = VHGameLayer();
    VHPresentationHost& presentation = VHPresentation();
    const unsigned long major = state->mMajorVersion;
    const unsigned long minor = state->mMinorVersion;
    Progress(15);

    mGameOptions = state->mOptions;
    mStartedFromFile = state->mLoadedGame;
    gSightUpdatesEnabled = 0;
    mInterfaceChecksum = state->mInterfaceValue;
    SetMap(state->mMap);
    state->mMap = nullptr;
    presentation.ReleaseScene();
    SetEffectManager(state->mEffectManager);
    state->mEffectManager = nullptr;
    const unsigned long playerCount = state->mFillWithComputerPlayers
                                          ? static_cast<unsigned long>(kRTSWorldPlayerSlots)
                                          : static_cast<unsigned long>(state->mPlayers.size());
    SetNumPlayers(playerCount);
    Progress(16);

    mInCinematic = false;
    mSavedGameSpeed = 0.0f;
    mMaxPlayers = state->mMaxPlayers;
    mTownIDCounter = state->mTownIDCounter;
    mHerdIDCounter = state->mHerdIDCounter;
    CreateInfluenceTable(mMap);
    Progress(17);

    bool centre = false;
    mLocalPlayer = FindLocalPlayer(*state, centre);
    state->mLocalPlayer = static_cast<unsigned long>(mLocalPlayer);
    game.SetLocalPlayer(static_cast<unsigned long>(mLocalPlayer));

    SetPopulationLimit(static_cast<unsigned long>(mGameOptions.mGameUnitLimit));
    Progress(18);
    // The map analysis starts afresh: continents and hills now, the rest once the units stand.
    if (gContinentManager != nullptr)
        gContinentManager->Clear(mMap);
    Progress(19);
    CreateMiniMap(state);
    Progress(20);

    CreatePlayers(state);
    if (!mStartedFromFile && !mGameOptions.mScenarioGame)
        ShowAttachedEffects(*this);
    mCurrentPlayer = GetPlayer(static_cast<long>(mLocalPlayer));
    Progress(21);

    SetNumPlayers(playerCount);
    VHComputerPlayers().CollectComputerPlayers();
    Progress(22);

    if (!state->mTeams.empty()) {
        for (const VHTeam& team : state->mTeams)
            mTeams.push_back(team);
        for (unsigned long slot = static_cast<unsigned long>(mNumPlayers);
             slot <= kVHTeamHighestSlot; ++slot)
            RemovePlayerFromTeams(slot);
    } else {
        RebuildTeams();
    }

    mNumberOfWondersToWin = static_cast<uint64_t>(mGameOptions.mWondersForVictory);
    mVictoryEnabled = mGameOptions.mVictoryAllowed;
    SetTimeOfDay(state->mTimeOfDay);
    mGameSpeed = state->mGameSpeed;
    GameSpeedChanged();
    gLocalPlayerOut = mCurrentPlayer != nullptr && mCurrentPlayer->mOutOfGame;

    SetScenarioManager(state->mScenarioManager);
    state->mScenarioManager = nullptr;
    SetEnvironmentManager(state->mEnvironmentManager);
    state->mEnvironmentManager = nullptr;
    mTeamsLocked = mGameOptions.mLockTeams;
    mUnitImprovementsAllowed = state->mUnitImprovements;
    mCheatCodesAllowed = mGameOptions.mCheatCodes;

    GE3DPoint cameraPoint = state->mCameraStart;
    bool atOnce = centre;
    if (gCommandLineRevealMap) {
        gCommandLineRevealMap = false;
        RevealMapToLocalPlayer();
        centre = true;
        atOnce = true;
    }
    if (centre && mMap != nullptr) {
        const double half = static_cast<double>(mMap->mGridSize) / 2.0;
        cameraPoint.x = static_cast<float>(half);
        cameraPoint.y = static_cast<float>(half);
        cameraPoint.z = 0.0f;
    }
    presentation.ResetCamera(cameraPoint, atOnce);

    state->RepairRestorables();
    // The memories read with the map's tiles, now that their units and players exist.
    if (gDoppelgangerManager != nullptr)
        gDoppelgangerManager->RepairLoaded(state->mMajorVersion, state->mMinorVersion);
    Progress(23);
    gSightUpdatesEnabled = 1;

    if (state->mLoadedGame)
        game.ReportLoad("Game loaded.", true, state->mChecksum);
    else
        game.ReportLoad("Game initialized.", false, 0);
    if (mMap != nullptr && mMap->mNumPlayers != mNumPlayers)
        mMap->SetPlayerCount(static_cast<unsigned long>(mNumPlayers));
    if (state->mRevealMap)
        RevealMap();

    // The mini-map's terrain picture is drawn from the map as the game starts (nothing else
    // draws it before the map changes), then its cells and its view.
    if (gMiniMap != nullptr) {
        gMiniMap->RedrawAll();
        gMiniMap->Redraw();
        gMiniMap->Refresh();
    }
    // A loaded game's units stand in the x-sorted list as they stood when it was saved (the
    // placements of the load order units of one tile column otherwise).
    if (state->mLoadedGame && !state->mSortedUnitIDs.empty())
        RestoreSortedOrder(state->mSortedUnitIDs);
    RestartUnits();
    // And each unit touches the units it touched, in the same order.
    if (state->mLoadedGame && gVHLoadedContactLists &&
        !VHRestoreWorldContactLists(*this, *gVHLoadedContactLists))
        ESReportMessage("The saved contact lists name units that are not on the map.\n");
    gVHLoadedContactLists.reset();
    if (gMiniMap != nullptr) {
        gMiniMap->Redraw();
        gMiniMap->Refresh();
    }
    Progress(24);

    // The rest of the map analysis reads the units on their tiles; the path manager starts afresh.
    // A loaded game's analysis leaves out what the saved one had not repaired or taken in yet,
    // and waits to repair it when the saved one would.
    if (state->mLoadedGame)
        VHAIHoldPendingRepairs(gVHAILoadedPendingRepairs, gVHAILoadedUnseenBlockers,
                               gVHAILoadedUnseenListsWaiting);
    if (gContinentManager != nullptr)
        gContinentManager->BuildRegions(mMap);
    if (state->mLoadedGame)
        VHAIRequeuePendingRepairs(gVHAILoadedPendingRepairs);
    // Its sub-sectors take the saved game's numbering and links, which the search follows.
    if (state->mLoadedGame && !gVHAILoadedSubSectorLayout.mSubSectors.empty() &&
        !VHAIApplySubSectorLayout(gVHAILoadedSubSectorLayout))
        ESReportMessage("The saved path sub-sectors do not match the rebuilt map analysis.\n");
    gVHAILoadedPendingRepairs.clear();
    gVHAILoadedUnseenBlockers.clear();
    gVHAILoadedUnseenListsWaiting = false;
    gVHAILoadedSubSectorLayout = VHAISubSectorLayout();
    // A loaded game's forests wait to regrow as the saved ones did.
    if (state->mLoadedGame)
        VHAIRestoreForestRegrowth(gVHAILoadedForestRegrowth);
    gVHAILoadedForestRegrowth.clear();
    if (gPathManager != nullptr)
        gPathManager->Reset();
    Progress(25);

    if (mEnvironmentManager != nullptr) {
        if (game.WeatherEffectsOn() && !game.IsCommunicationsLoading())
            mEnvironmentManager->SetEnabled(true);
        mEnvironmentManager->Prepare();
    }
    if (state->mCalamityRecord != mCalamityHelper && state->mCalamityRecord != nullptr)
        SetCalamityHelper(state->mCalamityRecord);
    state->mCalamityRecord = nullptr;
    // The calamities of a loaded game replace the running ones (a new game has none).
    VHCalamityManager::Get().RestorePending();
    // A new random map and a test of the editor's scenario start with an empty chat log; a saved
    // game keeps the log it brought, also one saved from a random map (its options keep kind 0).
    if ((mGameOptions.mGameKind == 0 && !state->mLoadedGame) || mGameOptions.mGameKind == 3)
        presentation.ClearChatLog();
    Progress(26);

    state->ReadUnlock();
    presentation.ReleaseScene();
    presentation.InitialiseScene();
    presentation.ResetPicker();
    if (gMiniMap != nullptr)
        gMiniMap->Redraw();
    // Only a loaded game puts a saved path service's searches back.
    if (gPathManager != nullptr && !state->mLoadedGame)
        gPathManager->mSavedState.reset();
    if (gPathManager != nullptr && mMap != nullptr)
        gPathManager->RequestPendingPaths(mMap);
    Progress(27);

    const unsigned long slots = SlotsInPlay();
    VHComputerPlayerHost& computer = VHComputerPlayers();
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr && computer.HasComputerPlayer(mPlayers[i]))
            computer.RefreshResourceCenters(mPlayers[i]);
    }
    VHSimulation().GameStarted();

    if (state->mLoadedGame && major == 0 && minor <= kLastMinorWithoutColorIndexes) {
        for (unsigned long i = 1; i < slots && i <= kVHGameOptionPlayerEntries; ++i) {
            if (mPlayers[i] != nullptr)
                mGameOptions.mPlayers[i - 1].mColorIndex =
                    VHColorTable::FindIndex(mPlayers[i]->mColor);
        }
    }

    LoadMedia();
    Progress(28);
    if (mScenarioManager != nullptr) {
        if (!game.IsEditorOpen())
            mScenarioManager->Prepare();
        mScenarioManager->ApplyPendingEffects();
    }
    Progress(29);

    RebuildActiveUnits();
    if (state->mLoadedGame && gVHLoadedActiveLists &&
        !VHRestoreWorldActiveLists(*this, *gVHLoadedActiveLists))
        ESReportMessage("The saved active unit lists name units that the game does not have.\n");
    gVHLoadedActiveLists.reset();
    if (state->mLoadedGame && !VHRestoreWorldPushes(*this, gVHLoadedPushes))
        ESReportMessage("The saved pushes name units that the game does not have.\n");
    gVHLoadedPushes.clear();
    if (state->mLoadedGame && !VHRestoreWorldIgnoredTargets(*this, gVHLoadedIgnoredTargets))
        ESReportMessage("The saved ignored targets name units that the game does not have.\n");
    gVHLoadedIgnoredTargets.clear();
    if (state->mLoadedGame && gVHLoadedAreaEffects &&
        !VHRestoreWorldAreaEffects(*this, *gVHLoadedAreaEffects))
        ESReportMessage(
            "The saved area effects name units or effects that the game does not have.\n");
    gVHLoadedAreaEffects.reset();
    if (game.IsEditorOpen() && mGameScreenActive)
        SetNumPlayers(static_cast<unsigned long>(mMaxPlayers));
    if (state->mLoadedGame) {
        for (unsigned long i = 0; i < SlotsInPlay(); ++i) {
            if (mPlayers[i] != nullptr)
                mPlayers[i]->FinishUnitsLoad(static_cast<long>(major), static_cast<long>(minor));
        }
    }
    mLoadingPlayerMedia = false;
    mUserPaused = false;
    mLagStatus = 0;
    if (state->mLoadedGame && state->mKeepsSavedGenerator)
        VHSimulation().GetGenerator().mState = state->mSavedGenerator;

    if (!lockHeld)
        mLock->WriteUnlock();
    game.FinishStart();
    return keseOK;
}

void VHWorld::CreatePlayers(VHWorldGameState* state)
{
    VHModMemberSlot<&VHWorld::CreatePlayersBase>::Call(sCreatePlayersSlot, this, state);
}

void VHWorld::CreatePlayersBase(VHWorldGameState* state)
{
    const bool loaded = state->mLoadedGame;
    const unsigned long major = state->mMajorVersion;
    const unsigned long minor = state->mMinorVersion;
    for (size_t i = 0; i < state->mPlayers.size(); ++i) {
        VHPlayer* const player = state->mPlayers[i];
        if (player == nullptr || !SetPlayer(static_cast<long>(i), player))
            continue;
        if (VHTechTree* const tree = player->GetTechTree()) {
            tree->SetPlayer(player);
            if (!tree->mLoadedFromSavedGame)
                tree->ResetEpochRange(static_cast<long>(mGameOptions.mStartingEpoch),
                                      static_cast<long>(mGameOptions.mEndingEpoch));
        }
        for (unsigned long u = 0;; ++u) {
            RTSUnit* const unit = player->GetPendingUnit(u);
            if (unit == nullptr)
                break;
            unit->UpdateTile(mMap);
            AddUnitEntry(unit, nullptr);
        }
        if (loaded)
            player->ReleasePendingUnits();
        else
            player->AddPendingUnits(false, true);
        // The saved tile counts hold the sight the units and alerts had when the game was saved;
        // the start gives it back (the alerts as their pointers are repaired, the units when the
        // world restarts them), so only what the player explored is kept.
        if (loaded && mMap != nullptr && player->mPlayerNumber >= 0 &&
            static_cast<unsigned long>(player->mPlayerNumber) < mMap->mNumPlayers)
            mMap->FogSeen(player);
        if (VHTechTree* const tree = player->GetTechTree())
            tree->ApplySavedState(gLoadingSavedGame, true);
        if (i != 0 && !mMediaLoaded)
            LoadUpgradeMedia(player);
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
            LoadUnitMedia(player, unit);
    }
    if (mPlayers[0] != nullptr)
        mPlayers[0]->AddPendingUnits(false, true);
    // The world holds the players now.
    state->mPlayers.assign(state->mPlayers.size(), nullptr);
    if (loaded) {
        VHComputerPlayerHost& computer = VHComputerPlayers();
        for (unsigned long i = 0; i < SlotsInPlay(); ++i) {
            if (mPlayers[i] == nullptr)
                continue;
            mPlayers[i]->RepairPointers(major, minor);
            if (computer.IsTakenBackByHuman(mPlayers[i]))
                ReplacePlayer(i, major, minor, mMap);
        }
    }
    FlushQueuedPlacements();
    if (state->mFillWithComputerPlayers)
        AddComputerPlayers(state);
    state->LoadRestorables(major, minor);
    // A new game's players, units and tech trees are in place: the mods are told before it starts.
    if (!loaded && VHModHandles(kVHModEventPlayersCreated))
        VHMod().AnnouncePlayersCreated();
}

void VHWorld::AddComputerPlayers(VHWorldGameState* state)
{
    VHGameLayerHost& game = VHGameLayer();
    GEColor standard[kRTSWorldPlayerSlots];
    bool known[kRTSWorldPlayerSlots] = {};
    bool used[kRTSWorldPlayerSlots] = {};
    for (long c = 0; c < kRTSWorldPlayerSlots; ++c)
        known[c] = game.GetStandardPlayerColor(static_cast<unsigned long>(c), standard[c]);
    const size_t count = state->mPlayers.size();
    for (size_t i = 0; i < count; ++i) {
        const VHPlayer* const player = GetPlayer(static_cast<long>(i));
        for (long c = 0; player != nullptr && c < kRTSWorldPlayerSlots; ++c) {
            if (known[c] && SameColor(standard[c], player->mColor)) {
                used[c] = true;
                break;
            }
        }
    }
    UWideString name("Computer");
    if (gResource != nullptr)
        gResource->GetString(kComputerNameText, name);
    for (size_t slot = count; slot < static_cast<size_t>(kRTSWorldPlayerSlots); ++slot) {
        if (mPlayers[slot] != nullptr)
            continue;
        VHPlayer* const player =
            VHComputerPlayers().CreateComputerPlayer(name, static_cast<unsigned long>(slot));
        if (player == nullptr)
            continue;
        for (long c = 0; c < kRTSWorldPlayerSlots; ++c) {
            if (known[c] && !used[c]) {
                used[c] = true;
                player->mColor = standard[c];
                player->mDarkColor.red = standard[c].red * 0.6f;
                player->mDarkColor.green = standard[c].green * 0.6f;
                player->mDarkColor.blue = standard[c].blue * 0.6f;
                break;
            }
        }
        player->SetAllResources(kComputerResources);
        SetPlayer(static_cast<long>(slot), player);
        if (slot != 0 && !mMediaLoaded)
            LoadUpgradeMedia(player);
    }
}

void VHWorld::RevealMapToLocalPlayer()
{
    VHPlayer* const local = GetPlayer(static_cast<long>(mLocalPlayer));
    if (mMap == nullptr || local == nullptr)
        return;
    mMap->ExploreUnseen(local);
    local->mWorldVisible = true;
}

void VHWorld::RevealMap()
{
    if (mMap == nullptr)
        return;
    const unsigned long slots = SlotsInPlay();
    const long rows = static_cast<long>(mMap->mGridSize);
    for (long y = 0; y < rows; ++y) {
        for (long x = mMap->GetRowFirst(y); x <= mMap->GetRowLast(y); ++x) {
            // The local display count is raised and lowered once, so that a tile never seen
            // turns to fog; the renderer learns of each change through the fog counter.
            if (GETMTile* const record = mMap->GetMeshTile(x, y)) {
                const uint16_t fog = record->GetFog();
                record->SetFog(static_cast<uint16_t>(fog == 0 ? 2 : fog + 1));
                std::atomic_thread_fence(std::memory_order_seq_cst);
                ++mMap->mTerrainMesh.mSightVersion;
                record->SetFog(static_cast<uint16_t>(record->GetFog() - 1));
                std::atomic_thread_fence(std::memory_order_seq_cst);
                ++mMap->mTerrainMesh.mSightVersion;
            }
            VHTile* const tile = static_cast<VHTile*>(mMap->GetTile(x, y));
            if (tile == nullptr)
                continue;
            for (unsigned long slot = 1; slot < slots; ++slot) {
                if (mPlayers[slot] == nullptr)
                    continue;
                mPlayers[slot]->AddOwnSight(tile, x, y);
                mPlayers[slot]->RemoveOwnSight(tile);
            }
        }
    }
}

// The world's player slots during a game: players leaving, dropping out, moving between network
// slots and a computer player handing its slot back to a human.
#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHHumanPlayer.h"
#include "VHMiniMap.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

unsigned long VHWorld::SlotsInPlay() const
{
    // The comparison runs in 64 bits before the count is narrowed, so a huge player count cannot
    // wrap to a small one. The result never exceeds the length of mPlayers, which lets the loops
    // here index that array directly.
    return mNumPlayers < static_cast<uint64_t>(kRTSWorldPlayerSlots)
               ? static_cast<unsigned long>(mNumPlayers)
               : static_cast<unsigned long>(kRTSWorldPlayerSlots);
}

// The callers skip slot 0 and worlds whose media are already loaded. ReplacePlayer unloads the
// same list of types for the player it takes out, so loading and unloading must stay in step.
void VHWorld::LoadUpgradeMedia(VHPlayer* player)
{
    for (const long type : kVHWorldUpgradeMediaTypes)
        player->SetUnitClassMedia(type, kVHWorldAllEpochs);
}

void VHWorld::LoadUnitMedia(VHPlayer* owner, RTSUnit* unit)
{
    VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
    VHUnitClass* const unitClass = gameUnit->GetUnitClass();
    if (unitClass == nullptr)
        return;
    const long type = static_cast<long>(unitClass->mUnitType);
    // The unit's own media step gives it what it shows: its physical model (which the renderer's
    // view test and the unit picker read), turrets, orbitals and wheels. A unit set down on the
    // map directly (a random map's or a scenario's) has had none; a foundation's step only asks
    // the pre-loader, so its class's media are made resident here as well.
    const bool foundation = gameUnit->IsFoundation();
    if (foundation)
        owner->SetUnitClassMedia(type, kVHWorldAllEpochs);
    gameUnit->LoadMedia(foundation);
    // A foundation gets no buttons here; only a finished land building does.
    if (unitClass->IsLandBuilding() && !foundation)
        owner->LoadUnitClassButtons(type);
}

// Returns 1 and leaves the pending edict untouched if there is one, 0 once the new one is stored.
// Edict 0 means that nothing is pending. The value keeps its low 16 bits only: 65537 is stored as
// 1.
long VHVoting::Propose(unsigned short edict, long value)
{
    if (mEdict != 0)
        return 1;
    mEdict = edict;
    mValue = static_cast<uint16_t>(value);
    mFlags[0] = 0;
    mFlags[1] = 0;
    return 0;
}

void VHWorld::MarkPlayerOut(unsigned long slot)
{
    VHPlayer* const player = GetPlayer(static_cast<long>(slot));
    if (player == nullptr)
        return;
    player->mOutOfGame = true;
    // The options have no entry for slot 0, so slot 1 is entry 0. For slot 0, or one past the last
    // entry, only the player's own flag changes.
    if (slot >= 1 && slot <= kVHGameOptionPlayerEntries)
        mGameOptions.mPlayers[slot - 1].mState = kVHGameOptionPlayerOut;
}

void VHWorld::RemovePlayerFromGame(bool victorious, unsigned long slot)
{
    VHPlayer* const player = GetPlayer(static_cast<long>(slot));
    if (player == nullptr)
        return;
    MarkPlayerOut(slot);
    RemovePlayerFromTeams(slot);
    // The loser of a scenario game keeps the view it had; a winner, or anyone leaving another kind
    // of game, sees the whole world.
    if (victorious || !mGameOptions.mScenarioGame)
        player->mWorldVisible = true;
    player->mLeftTime = static_cast<int64_t>(VHSimulation().GetGameTime());
    if (mScenarioManager != nullptr)
        mScenarioManager->EndCinematic();
    // Without a current player, the local slot number decides whether it is this machine's player
    // who left.
    if (player == mCurrentPlayer || (mCurrentPlayer == nullptr && slot == mLocalPlayer)) {
        if (gMiniMap != nullptr)
            gMiniMap->Redraw();
        gLocalPlayerOut = true;
    }
}

void VHWorld::RemoveDisconnectedPlayer(unsigned long slot)
{
    VHPlayer* const player = GetPlayer(static_cast<long>(slot));
    if (player == nullptr)
        return;
    // Only a player still playing is listed as dropped out in the statistics.
    if (!player->mOutOfGame)
        player->mDisconnected = true;
    // MarkPlayerOut sets mOutOfGame, so it must come after the test above; otherwise nobody would
    // be listed as dropped out.
    RemovePlayerFromTeams(slot);
    MarkPlayerOut(slot);
    player->mNetworkSlot = 255;
}

// Slot 0 is never searched, and if two players share a network slot the lower-numbered one is
// returned.
VHPlayer* VHWorld::GetPlayerBySlot(unsigned char networkSlot) const
{
    const unsigned long slots = SlotsInPlay();
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr && mPlayers[i]->mNetworkSlot == networkSlot)
            return mPlayers[i];
    }
    return nullptr;
}

void VHWorld::NotifyPlayersLoaded(unsigned long major, unsigned long minor)
{
    const unsigned long slots = SlotsInPlay();
    for (unsigned long i = 0; i < slots; ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->FinishUnitsLoad(static_cast<long>(major), static_cast<long>(minor));
    }
}

// The result has mMaxPlayers entries, which can differ from the number of players in play; earlier
// contents of the vector are overwritten.
void VHWorld::CopyPlayers(std::vector<VHPlayer*>& out) const
{
    out.resize(mMaxPlayers, nullptr);
    for (uint64_t i = 0; i < mMaxPlayers; ++i)
        out[i] = GetPlayer(static_cast<long>(i));
}

// Exchanges network slots between two players. If the player on network slot 3 moves to a player
// on 7, with toSlot 3, the target ends on 3 and the mover on 7.
void VHWorld::MovePlayerToSlot(unsigned char fromSlot, char toSlot, unsigned char playerSlot,
                               const UWideString& name, long)
{
    VHPlayer* const moving = GetPlayerBySlot(fromSlot);
    if (moving == nullptr || playerSlot >= mNumPlayers)
        return;
    VHPlayer* const target = GetPlayer(playerSlot);
    if (target == nullptr)
        return;
    // The slot and the name are kept before they are overwritten, because the moving player
    // receives both at the end.
    const uint8_t targetOldSlot = target->mNetworkSlot;
    const bool targetHuman = target->IsHuman();
    const UWideString targetName = target->GetName();
    target->mNetworkSlot = static_cast<uint8_t>(toSlot);
    if (targetHuman)
        target->SetName(name);
    VHPlayer* const local = GetPlayer(static_cast<long>(mLocalPlayer));
    // The moving player still has its old network slot here. If it is the local player and toSlot
    // equals that slot, the two match and this machine switches to the target. Giving the mover
    // its new slot any earlier would break the match.
    if (local != nullptr && target->mNetworkSlot == local->mNetworkSlot) {
        mLocalPlayer = playerSlot;
        mCurrentPlayer = target;
        if (gMiniMap != nullptr)
            gMiniMap->Redraw();
        target->RefreshTerrainVisibility();
        VHPresentation().UpdateBackgroundMedia();
    }
    moving->mNetworkSlot = targetOldSlot;
    VHGameLayer().TakeOwnSlot(playerSlot);
    if (moving->IsHuman())
        moving->SetName(targetName);
}

// Until the load has succeeded, a failure returns with the old player still in its slot. Later
// steps are not undone, so an error from the final RepairPointers comes back with the human
// already in place.
ESResult VHWorld::ReplacePlayer(unsigned long slot, unsigned long major, unsigned long minor,
                                VHMap* map)
{
    VHPlayer* const old = GetPlayer(static_cast<long>(slot));
    if (old == nullptr)
        return keseNotFound;
    FlushQueuedPlacements();
    // The human player takes over the computer player's state through its saved form.
    FSMemoryFile file(1000, true, 1);
    ESResult result = old->Save(major, minor, file);
    VHHumanPlayer* const human = new VHHumanPlayer();
    if (result == keseOK) {
        // Saving leaves the position behind the written data, so the file is rewound before it is
        // read.
        file.SetPosition(0, 0, false);
        result = human->Load(major, minor, file);
    }
    if (result != keseOK) {
        delete human;
        return result;
    }
    // The computer player's own units go as RemoveAllUnits takes them.
    old->AddPendingUnits(false, true);
    RTSUnit* next = nullptr;
    for (RTSUnit* unit = old->GetFirstUnit(); unit != nullptr; unit = next) {
        // The link is read first, since killing the unit may take it out of the list.
        next = unit->mNextInPlayer;
        static_cast<VHUnit*>(unit)->Kill(false, false, false);
        old->KillUnit(unit, false);
    }
    old->RemoveKilledUnits();
    old->ReleasePendingUnits();
    for (RTSWorldUnitEntry& entry : mUnitEntries) {
        if (entry.mUnit != nullptr)
            entry.mUnit->Release();
    }
    mUnitEntries.clear();
    const unsigned long slots = SlotsInPlay();
    // Alliances are kept on both sides: the human takes the old player's list, and each player
    // that listed the old one lists the human instead, so no list keeps a pointer to the replaced
    // player.
    human->mAllies = old->mAllies;
    for (unsigned long i = 0; i < slots; ++i) {
        VHPlayer* const other = mPlayers[i];
        if (other == nullptr || other == old)
            continue;
        bool listed = false;
        for (VHPlayer* const ally : other->mAllies)
            listed = listed || ally == old;
        if (listed) {
            other->RemoveAlly(old);
            other->mAllies.push_back(human);
        }
    }
    if (!mMediaLoaded && old->mPlayerNumber != 0) {
        for (const long type : kVHWorldUpgradeMediaTypes)
            old->UnloadUnitClassMedia(type);
    }
    // This pointer is switched along with the slot, or it would go on naming the replaced player.
    if (mCurrentPlayer == old)
        mCurrentPlayer = human;
    SetPlayer(static_cast<long>(slot), human);
    if (human->GetTechTree() != nullptr)
        human->GetTechTree()->SetPlayer(human);
    // The first null ends the pending units. The list is released only after the loop, as the
    // index walks it while each unit gets its tile and its world entry.
    for (unsigned long i = 0;; ++i) {
        RTSUnit* const unit = human->GetPendingUnit(i);
        if (unit == nullptr)
            break;
        static_cast<VHUnit*>(unit)->UpdateTile(map);
        AddUnitEntry(unit, nullptr);
    }
    human->ReleasePendingUnits();
    if (human->GetTechTree() != nullptr)
        human->GetTechTree()->ApplySavedState(gLoadingSavedGame, true);
    if (!mMediaLoaded && human->mPlayerNumber != 0)
        LoadUpgradeMedia(human);
    for (RTSUnit* unit = human->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
        LoadUnitMedia(human, unit);
    // Pointers are repaired last, when the human holds the slot and its units are entered in the
    // world.
    return human->RepairPointers(major, minor);
}

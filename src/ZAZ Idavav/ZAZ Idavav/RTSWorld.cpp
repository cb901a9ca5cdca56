/*
 * Owns the players and the map of a world and guards every slot access by index. Loops over
 * players stop at the smaller of the player count and the 17 slots, because SetNumPlayers stores
 * its count unchecked. Setting that count also renews each player's population share. Units wait
 * as entries between AddUnitEntry and FlushQueuedPlacements, which hands the placing to the
 * derived world.
 */
#include "RTSWorld.h"

#include "ESChecksum.h"
#include "ESVerify.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "UMFastMath.h"
#include "VHMap.h"
#include "VHPlayer.h"

RTSWorld::RTSWorld()
    : mPlayers{}, mLock(nullptr), mMap(nullptr), mGameSpeed(1.0f), mCameraYaw(0.0f),
      mCameraPitch(0.0f), mNumPlayers(0), mPopulationLimit(800), mPlayerPopulationLimit(0)
{
    mCameraDirection.x = 1.0f;
    if (TSScheduler::CreateReadWriteLock(mLock) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateReadWriteLock(this->mLock) == keseOK");
}

RTSWorld::~RTSWorld()
{
    TSScheduler::DestroyReadWriteLock(mLock);
    delete mMap;
    for (VHPlayer*& player : mPlayers) {
        delete player;
        player = nullptr;
    }
}

bool RTSWorld::SetPlayer(long index, VHPlayer* player)
{
    if (index < 0 || index >= kRTSWorldPlayerSlots)
        return false;
    // Storing the player a slot already holds must do nothing, or the object would be deleted and
    // its dangling pointer kept.
    if (mPlayers[index] != player) {
        delete mPlayers[index];
        mPlayers[index] = player;
    }
    return true;
}

VHPlayer* RTSWorld::GetPlayer(long index) const
{
    return index >= 0 && index < kRTSWorldPlayerSlots ? mPlayers[index] : nullptr;
}

void RTSWorld::SetNumPlayers(unsigned long count)
{
    mNumPlayers = count;
    UpdatePlayerPopulationLimit(true);
}

void RTSWorld::SetPopulationLimit(unsigned long limit)
{
    mPopulationLimit = limit;
}

// A null argument finds the highest empty slot in play.
long RTSWorld::GetPlayerIndex(const VHPlayer* player) const
{
    for (long i = static_cast<long>(mNumPlayers < kRTSWorldPlayerSlots ? mNumPlayers
                                                                       : kRTSWorldPlayerSlots) -
                  1;
         i >= 0; --i) {
        if (mPlayers[i] == player)
            return i;
    }
    return -1;
}

RTSUnit* RTSWorld::GetUnit(unsigned long id) const
{
    // The mask drops what lies above 32 bits where unsigned long is wider, so the slot is at most
    // 255: id 0x03000012 gives slot 3.
    const unsigned long slot = (id & 0xFFFFFFFFu) >> 24;
    if (slot >= mNumPlayers || slot >= static_cast<unsigned long>(kRTSWorldPlayerSlots))
        return nullptr;
    const VHPlayer* const player = mPlayers[slot];
    return player != nullptr ? player->GetUnit(id) : nullptr;
}

void RTSWorld::AddUnitEntry(RTSUnit* unit, RTSUnit* near)
{
    if (unit != nullptr)
        unit->Reference();
    mUnitEntries.push_back(RTSWorldUnitEntry{unit, near});
}

void RTSWorld::FlushQueuedPlacements()
{
    // Placing comes before releasing, since the reference taken by AddUnitEntry may be the last
    // one that keeps a unit alive.
    PlaceQueuedUnits();
    for (RTSWorldUnitEntry& entry : mUnitEntries) {
        if (entry.mUnit != nullptr)
            entry.mUnit->Release();
    }
    mUnitEntries.clear();
}

void RTSWorld::Clear()
{
    for (VHPlayer*& player : mPlayers) {
        delete player;
        player = nullptr;
    }
    delete mMap;
    mMap = nullptr;
}

// Unlike Clear, this empties the players but keeps the objects in their slots; the map is deleted
// in both.
void RTSWorld::Reset()
{
    for (VHPlayer* const player : mPlayers) {
        if (player != nullptr)
            player->Clear();
    }
    delete mMap;
    mMap = nullptr;
}

void RTSWorld::GetChecksum(ESChecksum& checksum) const
{
    for (unsigned long i = 0;
         i < mNumPlayers && i < static_cast<unsigned long>(kRTSWorldPlayerSlots); ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->GetChecksum(checksum);
    }
    if (mMap != nullptr)
        mMap->GetChecksum(checksum);
    checksum.AddChecksum(UString("RTSWorld"), static_cast<unsigned long>(mNumPlayers));
}

void RTSWorld::UpdatePlayerPopulationLimit(bool recount)
{
    const unsigned long slots = mNumPlayers < kRTSWorldPlayerSlots
                                    ? static_cast<unsigned long>(mNumPlayers)
                                    : static_cast<unsigned long>(kRTSWorldPlayerSlots);
    uint64_t active = 0;
    // Slot 0, the world's own player, takes no share. With a limit of 800 and three active players
    // in slots 1 to 3, each gets 800 / 3 = 266, rounded down; with none active the share is 0,
    // which also avoids dividing by zero.
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr && mPlayers[i]->IsActive())
            ++active;
    }
    mPlayerPopulationLimit = active > 0 ? mPopulationLimit / active : 0;
    if (!recount)
        return;
    for (unsigned long i = 1; i < slots; ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->RecountPopulation();
    }
}

void RTSWorld::SetCameraTransformation(const GETransformation& transformation)
{
    mCameraTransformation = transformation;
    const float(&m)[4][4] = transformation.m;
    mCameraPosition.x = m[0][3];
    mCameraPosition.y = m[1][3];
    mCameraPosition.z = m[2][3];
    // The rotation applied to (0, 1, 0): the second column.
    mCameraDirection.x = static_cast<float>(static_cast<double>(m[0][1]));
    mCameraDirection.y = static_cast<float>(static_cast<double>(m[1][1]));
    mCameraDirection.z = static_cast<float>(static_cast<double>(m[2][1]));
    // Both angles come from the direction set just above. A level direction has z 0, whose arc
    // cosine is half pi, so its pitch is about 0.
    mCameraYaw = static_cast<float>(UMArcTan2(-mCameraDirection.x, mCameraDirection.y));
    mCameraPitch = static_cast<float>(UMArcCos(-mCameraDirection.z) - 1.5707963705062866);
    CameraChanged(transformation);
}

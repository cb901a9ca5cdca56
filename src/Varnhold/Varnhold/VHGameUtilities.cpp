/*
 * Fetches text, plays sounds, projects points for the camera, words a load failure and sends
 * computer players against a target. The functions work on global managers and the current world;
 * those for sound, checksums and attacks test these for null and then do less or nothing.
 */
#include "VHGameUtilities.h"

#include <string>

#include "ESChecksum.h"
#include "ESErrorLog.h"
#include "GEViewport.h"
#include "TSReadWriteLock.h"
#include "VHComputerPlayerHost.h"
#include "PlatText.h"
#include "SESoundManager.h"
#include "UResourceFile.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

namespace {

constexpr size_t kExtensionLength = 4;

bool HasSoundExtension(const std::string& name)
{
    // A bare ".wav" does not count as having an extension. The test also keeps the subtraction
    // below from going under zero: "horn.wav" has 8 characters, so its ending starts at 4.
    if (name.size() <= kExtensionLength)
        return false;
    const char* const ending = name.c_str() + name.size() - kExtensionLength;
    return PlatStrICmp(ending, ".wav") == 0 || PlatStrICmp(ending, ".mp3") == 0;
}

// Loads and plays one file name as given.
void LoadAndPlay(const std::string& name, unsigned long category, long& sampleId, long& instanceId,
                 long oneShot)
{
    SESoundManager* const manager = gSoundManager;
    if (manager == nullptr)
        return;
    sampleId = manager->Load(UString(name.c_str()), category, 1);
    // Every negative id becomes -1, which VHLoadSound reads as a failure.
    if (sampleId < 0) {
        sampleId = -1;
        return;
    }
    instanceId =
        manager->Play(static_cast<unsigned long>(sampleId), 1.0f, 0.0f, 1.0f, false, nullptr);
    // A sample that loads but does not play is unloaded again and both ids return to -1, so the
    // caller holds nothing to free and VHLoadSound goes on to its next extension.
    if (instanceId < 0) {
        manager->Unload(static_cast<unsigned long>(sampleId));
        sampleId = -1;
        instanceId = -1;
    } else if (oneShot == 1) {
        manager->RegisterOneShotSound(static_cast<unsigned long>(sampleId),
                                      static_cast<unsigned long>(instanceId));
    }
}

// An affine row: three factors and an offset. The row (1, 0, 0, 5) turns a point with x = 2 into
// 7.
float Apply(const float (&row)[4], const GE3DPoint& point)
{
    return row[0] * point.x + row[1] * point.y + row[2] * point.z + row[3];
}

} // namespace

VHCameraProjection gCameraProjection;

UWideString VHGetText(long id)
{
    UWideString text;
    if (gResource != nullptr) {
        gResource->GetString(id, text);
    } else {
        const UResourceFile table;
        table.GetString(id, text);
    }
    return text;
}

long VHPlayForLocalPlayer(const VHPlayer* player, const VHSoundObject* sound)
{
    if (sound == nullptr || player == nullptr || gWorld == nullptr || gSoundManager == nullptr)
        return -1;
    // The sound plays only when the given player is this machine's local one, so simulation code
    // can call this for any player.
    if (gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) != player)
        return -1;
    // A negative id must stop here, since the cast below would turn it into a huge index.
    if (sound->GetSampleId() < 0)
        return -1;
    return gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume,
                               0.0f, 1.0f, false, nullptr);
}

void VHLoadSound(const UString& name, unsigned long category, long& sampleId, long& instanceId,
                 long oneShot)
{
    sampleId = -1;
    instanceId = -1;
    const std::string text = name.GetText() != nullptr ? name.GetText() : "";
    if (HasSoundExtension(text)) {
        LoadAndPlay(text, category, sampleId, instanceId, oneShot);
        return;
    }
    // A name without a known extension is tried as .wav first; .mp3 follows only if that left no
    // sample.
    LoadAndPlay(text + ".wav", category, sampleId, instanceId, oneShot);
    if (sampleId < 0)
        LoadAndPlay(text + ".mp3", category, sampleId, instanceId, oneShot);
}

void VHGetCameraPoint(const GE3DPoint& point, GE3DPoint& cameraPoint, float& depth)
{
    VHGetCameraPoint(gCameraProjection, gOrthographicView, point, cameraPoint, depth);
}

// Row 1 gives the depth, rows 0 and 2 the horizontal and vertical position. In perspective all are
// divided by the depth: with depth 4, values[0] = 2 and a row 0 result of 6, x is 0.25 * 2 * 6 =
// 3. In orthographic view nothing is divided and the returned depth is 1, not the point's
// distance.
void VHGetCameraPoint(const VHCameraProjection& camera, bool orthographic, const GE3DPoint& point,
                      GE3DPoint& cameraPoint, float& depth)
{
    const float* const values = orthographic ? camera.mOrthographic : camera.mPerspective;
    const float rawDepth = Apply(camera.mRows[1], point);
    const float h = orthographic ? 1.0f : rawDepth;
    // A point at depth 0 is left undivided instead of dividing by zero; the caller still receives
    // 0 as its depth.
    const float k = h == 0.0f ? 1.0f : 1.0f / h;
    cameraPoint.x = k * values[0] * Apply(camera.mRows[0], point);
    cameraPoint.y = k * values[0] * Apply(camera.mRows[2], point);
    cameraPoint.z = k * (rawDepth * values[1] + values[2]);
    depth = h;
}

UWideString VHReportLoadFailure(const char* message, bool lockWorld, const ESChecksum* saved)
{
    std::string text = message != nullptr ? message : "";
    if (saved == nullptr || gWorld == nullptr)
        return UWideString(text.c_str());
    // The fresh checksum takes the saved one's verbose mode, so both hold the same kind of data
    // when compared.
    ESChecksum current(saved->GetIsVerboseMode());
    if (lockWorld)
        gWorld->mLock->ReadLock();
    gWorld->GetChecksum(current);
    if (lockWorld)
        gWorld->mLock->ReadUnlock();
    text += " Game state checksum: " + std::to_string(current.GetTotalChecksum()) + " ";
    std::vector<UString> differences;
    if (saved->Compare(current, differences)) {
        text += " (checksum OK)";
    } else if (current.GetIsVerboseMode()) {
        text += " (wrong checksum, see error log)";
        ESDebugOut("%s (wrong checksum, see following errors)\r\n", text.c_str());
        // The single differences go to the log only; the returned text carries just the summary.
        for (const UString& difference : differences)
            ESDebugOut("%s", difference.GetText());
        ESDebugOut("End checksum errors");
    } else {
        text += " (wrong checksum, game saved in release so extended info not available)";
        ESDebugOut("%s", text.c_str());
    }
    return UWideString(text.c_str());
}

void VHAttackPlayers(long playerIndex, bool defend)
{
    if (gWorld == nullptr)
        return;
    VHPlayer* const target = gWorld->GetPlayer(playerIndex);
    if (target == nullptr)
        return;
    VHComputerPlayerHost& computers = VHComputerPlayers();
    std::vector<VHPlayer*> attackers;
    std::vector<VHPlayer*> defenders;
    // Slot 0 is skipped because it holds the world's own player.
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr || player->mOutOfGame || !computers.HasComputerPlayer(player))
            continue;
        const int64_t number = player->mPlayerNumber;
        // What counts is the target's stance towards the player, not the reverse, and anything
        // short of allied is hostile. The range test must come first, as the number indexes the
        // stance array.
        const bool hostile = number >= 0 && number < kVHPlayerNumbers &&
                             target->mDiplomaticStance[number] != kVHStanceAllied;
        // The target itself, if a computer plays it, lands among the defenders.
        if (player != target && hostile)
            attackers.push_back(player);
        else
            defenders.push_back(player);
    }
    // Orders go out only after all players are sorted, attacks before defences, from the highest
    // slot down: attackers in slots 1, 2 and 4 are called as 4, 2, 1.
    for (auto it = attackers.rbegin(); it != attackers.rend(); ++it)
        computers.AttackPlayer(*it, target);
    if (!defend)
        return;
    for (auto it = defenders.rbegin(); it != defenders.rend(); ++it)
        computers.DefendPlayer(*it, target);
}

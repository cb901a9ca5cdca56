/*
 * Keeps a player's timed alerts, newest at the front, and turns them into sounds, minimap pings,
 * chat lines and, for attacks, temporary sight of a tile. AddPlayerEvent creates an alert,
 * activates its sight, then merges it with a nearby one or announces it. TickEvents runs the
 * clocks down, ends sight and drops old alerts, while GetNextEvent steps through the recent ones.
 * Sight is counted, both with the player and in the local fog, so each activation needs one
 * deactivation, and mSightActive records which alerts hold it. Loading restores only that mark;
 * RepairEvents must then add the counts again.
 */
#include "VHPPlayerEvent.h"

#include <atomic>

#include "FSFile.h"
#include "GEColor.h"
#include "RTSMap.h"
#include "SESoundManager.h"
#include "UResourceFile.h"
#include "UWideString.h"
#include "VHDbTableFile.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSoundObject.h"
#include "VHWorld.h"

namespace {

// The sound table entries the list holds, in order; which of them each kind plays.
constexpr unsigned long kSoundEntries[VHPPlayerEventList::kSoundCount] = {134, 2000, 8, 397, 2000};
// These are positions in kSoundEntries and mSounds, not sound table entry numbers: kFlareSound is
// position 2, which holds entry 8.
constexpr unsigned long kMessageSound = 0;
constexpr unsigned long kFlareSound = 2;
constexpr unsigned long kAttackSound = 3;

// Alerts of one kind closer than this (squared tiles) to a recent one are merged.
constexpr int64_t kMergeDistanceSquared = 111;
// GetNextEvent cycles through positions 0 to 14 only. TickEvents removes run-out events only while
// more than 16 are held.
constexpr unsigned long kCycledEvents = 15;
constexpr size_t kKeptEvents = 16;

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

// Whether the local view counts the sight of the player's events.
bool LocalViewCounts(const VHPlayer* player)
{
    const VHPlayer* const local = LocalPlayer();
    if (local == nullptr || player == nullptr)
        return false;
    if (player == local)
        return true;
    // An ally's events count only when both sides share line of sight; one flag alone is not
    // enough.
    return player->IsAlliedWith(local) && local->mSharedLOS && player->mSharedLOS;
}

// The local visibility count of a tile moves by one, the minimap counts the cell, and the change
// counter grows after a full barrier, so that a reader that sees the new counter sees the count.
void ChangeLocalSight(long x, long y, bool add)
{
    if (gMiniMap != nullptr) {
        if (add)
            gMiniMap->CountCellOn(x, y);
        else
            gMiniMap->CountCellOff(x, y);
    }
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    GETMTile* const record = map != nullptr ? map->GetMeshTile(x, y) : nullptr;
    if (record == nullptr)
        return;
    // An unseen tile goes from 0 straight to 2, and later viewers add one. Two adds and two
    // removals run 0, 2, 3, 2, 1, so a tile that has been seen rests at 1 and not at 0.
    const uint16_t fog = record->GetFog();
    if (add)
        record->SetFog(static_cast<uint16_t>(fog == 0 ? 2 : fog + 1));
    else if (fog > 0)
        record->SetFog(static_cast<uint16_t>(fog - 1));
    std::atomic_thread_fence(std::memory_order_seq_cst);
    ++map->mTerrainMesh.mSightVersion;
}

} // namespace

VHPPlayerEvent::VHPPlayerEvent(const U2DPoint<long>& point, const U2DPoint<long>& sight, long kind,
                               float remaining, long textID)
    : mX(point.mX), mY(point.mY), mSightX(sight.mX), mSightY(sight.mY), mKind(kind),
      mRemaining(remaining), mTextID(textID)
{}

VHPPlayerEvent::~VHPPlayerEvent() = default;

float VHPPlayerEvent::GetDuration(long kind)
{
    return kind == kVHEventMessage ? 5000.0f : 15000.0f;
}

// Does not test mSightActive, so two calls in a row would count the sight twice. Kinds other than
// attack hold no sight and keep their mark unset.
void VHPPlayerEvent::Activate(VHPlayer* player)
{
    if (mKind != kVHEventAttack || player == nullptr)
        return;
    const U2DPoint<long> sight(static_cast<long>(mSightX), static_cast<long>(mSightY));
    player->AddSharedSightAt(sight);
    if (LocalViewCounts(player))
        ChangeLocalSight(sight.mX, sight.mY, true);
    mSightActive = 1;
}

void VHPPlayerEvent::Deactivate(VHPlayer* player)
{
    // Without a player there is no sight count to take back, so only the mark is dropped.
    if (player == nullptr) {
        mSightActive = 0;
        return;
    }
    // The mark makes a repeated call do nothing, which Update and TickEvents rely on when they end
    // an alert whose sight is already gone.
    if (mKind == kVHEventAttack && mSightActive != 0) {
        const U2DPoint<long> sight(static_cast<long>(mSightX), static_cast<long>(mSightY));
        player->RemoveSharedSightAt(sight);
        if (LocalViewCounts(player))
            ChangeLocalSight(sight.mX, sight.mY, false);
    }
    mSightActive = 0;
}

// Clears the mark without taking any count back, so it suits only events whose sight is not
// counted at the moment: new, hidden or just loaded ones.
void VHPPlayerEvent::Reactivate(VHPlayer* player)
{
    mSightActive = 0;
    Activate(player);
}

void VHPPlayerEvent::Update(VHPlayer* player, float elapsed)
{
    // An attack alert shows the attacker for its first 5000 ms: the step that reaches 10000 ms
    // left ends the sight.
    if (mKind == kVHEventAttack && mRemaining > 10000.0f && mRemaining - elapsed <= 10000.0f)
        Deactivate(player);
    // The time stops falling once it is negative: 30 ms left and a step of 50 gives -20, and it
    // stays there.
    if (mRemaining >= 0.0f)
        mRemaining -= elapsed;
    if (mKind == kVHEventAttack && mRemaining <= 0.0f && mSightActive != 0)
        Deactivate(player);
}

// The field order and widths must match Load. Seven 4-byte values and the one-byte mark make the
// 29 bytes that the list's Load uses to check its count.
ESResult VHPPlayerEvent::Save(unsigned long, unsigned long, FSFile& file) const
{
    ESResult result = file.Write(static_cast<int>(mX));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mY));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mKind));
    if (result == keseOK)
        result = file.Write(mRemaining);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned char>(mSightActive));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mSightX));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mSightY));
    if (result == keseOK)
        result = file.Write(static_cast<int>(mTextID));
    return result;
}

// Stops at the first failed read and leaves the remaining fields as they were, so a failed event
// is not usable and the list deletes it.
ESResult VHPPlayerEvent::Load(unsigned long, unsigned long, FSFile& file)
{
    int value = 0;
    ESResult result = file.Read(value);
    if (result == keseOK)
        mX = value;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mY = value;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mKind = value;
    if (result == keseOK)
        result = file.Read(mRemaining);
    if (result == keseOK)
        result = file.Read(mSightActive);
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mSightX = value;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mSightY = value;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mTextID = value;
    return result;
}

ESResult VHPPlayerEvent::RepairPointers(unsigned long, unsigned long)
{
    return keseOK;
}

VHPPlayerEventList::VHPPlayerEventList()
{
    for (unsigned long i = 0; i < kSoundCount; ++i) {
        mSounds[i] = VHSoundObject::Get(kSoundEntries[i]);
        if (mSounds[i] != nullptr)
            mSounds[i]->LoadMedia();
    }
}

VHPPlayerEventList::~VHPPlayerEventList()
{
    DeleteEvents();
    for (unsigned long i = 0; i < kSoundCount; ++i) {
        if (mSounds[i] != nullptr)
            mSounds[i]->UnloadMedia();
    }
}

// Frees the events without giving back any sight, since no player is at hand; Clear is the way to
// empty the list while the player's counts still matter.
void VHPPlayerEventList::DeleteEvents()
{
    for (VHPPlayerEvent* const event : mEvents)
        delete event;
    mEvents.clear();
    mNextEvent = nullptr;
}

void VHPPlayerEventList::AddEvent(const U2DPoint<long>& point, long kind, VHPlayer* player,
                                  long textID, bool force)
{
    // The sight point is a filler, as only attack alerts use theirs.
    AddPlayerEvent(point, U2DPoint<long>(-10000, -10000), kind, player, textID, force);
}

void VHPPlayerEventList::AddPlayerEvent(const U2DPoint<long>& point, const U2DPoint<long>& sight,
                                        long kind, VHPlayer* player, long textID, bool force)
{
    VHPPlayerEvent* close = nullptr;
    if (!force) {
        for (VHPPlayerEvent* const event : mEvents) {
            // Offsets of 10 and 3 tiles give 109 and merge; 10 and 4 give 116 and do not. The
            // search runs from the front, so it finds the newest match.
            const int64_t dx = event->mX - point.mX;
            const int64_t dy = event->mY - point.mY;
            if (event->mKind == kind && dx * dx + dy * dy < kMergeDistanceSquared) {
                close = event;
                break;
            }
        }
    }
    VHPPlayerEvent* const event =
        new VHPPlayerEvent(point, sight, kind, VHPPlayerEvent::GetDuration(kind), textID);
    event->Reactivate(player);
    mEvents.push_front(event);
    // Both events stay in the list, but the new one brings no sound, text or ping. It takes over
    // mNextEvent only if the older one was still waiting there.
    if (close != nullptr && close->mRemaining > 0.0f) {
        // A recent alert nearby already told the player.
        if (mNextEvent == close)
            mNextEvent = event;
        mCursor = 0;
        return;
    }
    // The nearby alert has run out, so the new one replaces it and is announced afresh. Every
    // reference to the old event must go before the delete.
    if (close != nullptr) {
        for (auto i = mEvents.begin(); i != mEvents.end(); ++i) {
            if (*i == close) {
                mEvents.erase(i);
                break;
            }
        }
        if (mNextEvent == close)
            mNextEvent = nullptr;
        close->Deactivate(player);
        delete close;
    }
    mCursor = 0;
    mNextEvent = event;
    if (player != nullptr && player == LocalPlayer() && gMiniMap != nullptr)
        gMiniMap->StopPing();
    Announce(event, player);
}

// Only the local player hears or sees an alert; events of other players are just kept in their
// lists.
void VHPPlayerEventList::Announce(VHPPlayerEvent* event, VHPlayer* player)
{
    if (player == nullptr || player != LocalPlayer())
        return;
    unsigned long sound = kSoundCount;
    if (event->mKind == kVHEventMessage)
        sound = kMessageSound;
    else if (event->mKind == kVHEventFlare)
        sound = kFlareSound;
    else if (event->mKind == kVHEventAttack)
        sound = kAttackSound;
    else
        return;
    // A sound still playing is neither cut off nor doubled. The new alert then goes without sound
    // but still gets its text or ping.
    SESoundManager* const manager = gSoundManager;
    const bool playing =
        manager != nullptr && mSoundInstance >= 0 && manager->GetIsPlaying(mSoundInstance);
    if (!playing && manager != nullptr && mSounds[sound] != nullptr &&
        mSounds[sound]->HasSample()) {
        mSoundInstance = manager->Play(static_cast<unsigned long>(mSounds[sound]->GetSampleId()),
                                       1.0f, 0.0f, 1.0f, false, nullptr);
    }
    if (event->mKind == kVHEventMessage) {
        if (event->mTextID != -1) {
            UWideString text;
            if (gResource != nullptr)
                gResource->GetString(static_cast<long>(event->mTextID), text);
            GEColor white;
            white.red = white.green = white.blue = 1.0f;
            VHPresentation().AddChatLogEntry(white, UWideString(""), text, 10000);
        }
        return;
    }
    if (gMiniMap != nullptr)
        gMiniMap->Ping(static_cast<long>(event->mX), static_cast<long>(event->mY));
    mPingTime = event->mKind == kVHEventFlare ? 20000.0f : 10000.0f;
}

// The newly announced event is answered first, once. It also moves the cursor on, and as it sits
// at position 0, the next call gives position 1 and not the same event again. With three events
// the positions run 0, 1, 2, 0.
VHPPlayerEvent* VHPPlayerEventList::GetNextEvent()
{
    if (mCursor > kCycledEvents - 1 || mCursor >= mEvents.size())
        mCursor = 0;
    if (mEvents.empty())
        return nullptr;
    VHPPlayerEvent* answer = mNextEvent;
    if (answer != nullptr)
        mNextEvent = nullptr;
    else
        answer = mEvents[mCursor];
    ++mCursor;
    return answer;
}

void VHPPlayerEventList::TickEvents(VHPlayer* player, float elapsed)
{
    mPingTime -= elapsed;
    if (mPingTime <= 0.0f && player != nullptr && player == LocalPlayer() && gMiniMap != nullptr)
        gMiniMap->StopPing();
    for (VHPPlayerEvent* const event : mEvents)
        event->Update(player, elapsed);
    // Stops at the first oldest event still running, so the list can stay above 16, even when
    // newer, shorter messages have already run out.
    while (mEvents.size() > kKeptEvents && mEvents.back()->mRemaining <= 0.0f) {
        VHPPlayerEvent* const oldest = mEvents.back();
        mEvents.pop_back();
        if (mNextEvent == oldest)
            mNextEvent = nullptr;
        oldest->Deactivate(player);
        delete oldest;
    }
}

// Must be paired with ShowEvents: the marks stay set while the counts are gone, so hiding twice in
// a row would take the same sight back twice.
void VHPPlayerEventList::HideEvents(VHPlayer* player)
{
    for (VHPPlayerEvent* const event : mEvents) {
        if (event->mSightActive != 0) {
            event->Deactivate(player);
            // Kept marked, so that ShowEvents gives the sight back.
            event->mSightActive = 1;
        }
    }
}

void VHPPlayerEventList::ShowEvents(VHPlayer* player)
{
    for (VHPPlayerEvent* const event : mEvents) {
        if (event->mSightActive != 0)
            event->Reactivate(player);
    }
}

void VHPPlayerEventList::Clear(VHPlayer* player)
{
    while (!mEvents.empty()) {
        VHPPlayerEvent* const oldest = mEvents.back();
        mEvents.pop_back();
        if (oldest->mSightActive != 0)
            oldest->Deactivate(player);
        delete oldest;
    }
    // The cursor needs no reset, because GetNextEvent returns it to 0 when it lies past the end.
    mNextEvent = nullptr;
}

// Loaded marks say which alerts held sight, but nothing has been counted yet. This needs gWorld
// and its current player in place, or the local fog is not raised.
void VHPPlayerEventList::RepairEvents(VHPlayer* player, unsigned long, unsigned long)
{
    for (VHPPlayerEvent* const event : mEvents) {
        if (event->mSightActive != 0)
            event->Reactivate(player);
    }
}

// Writes the events front to back, so Load's push_back restores the same order. The waiting event,
// the cursor and the ping time are not saved.
ESResult VHPPlayerEventList::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = file.Write(static_cast<unsigned int>(mEvents.size()));
    for (size_t i = 0; i < mEvents.size() && result == keseOK; ++i)
        result = mEvents[i]->Save(major, minor, file);
    return result;
}

ESResult VHPPlayerEventList::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    unsigned int count = 0;
    const ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    // An event takes 29 bytes; a count the file cannot hold is damaged.
    uint64_t remaining = 0;
    // The product is formed in 64 bits so that a huge count cannot wrap to a small size. Three
    // events need 87 bytes.
    if (VHDbRemainingBytes(&file, remaining) && uint64_t(count) * 29 > remaining)
        return keseBadData;
    // A failed event read ends the list and is the list's result: the rest of a record after it
    // would be read out of step.
    for (unsigned int i = 0; i < count; ++i) {
        VHPPlayerEvent* const event = new VHPPlayerEvent();
        const ESResult read = event->Load(major, minor, file);
        // Events read before the failure stay in the list, which still owns them.
        if (read != keseOK) {
            delete event;
            return read;
        }
        mEvents.push_back(event);
    }
    return result;
}

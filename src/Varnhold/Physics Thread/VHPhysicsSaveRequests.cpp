// Save and load requests served between turns, and the host's autosave at a wall-clock interval.
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "NEMessage.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "NESynchronousServer.h"
#include "VHMSessionMessages.h"
#include "VHPhysics.h"
#include "VHPreferences.h"
#include "VHWorld.h"

void VHPhysics::AutoSaveTrigger()
{
    const unsigned long interval = GetAutoSaveInterval();
    if (!IsHost() || interval == 0) {
        return;
    }
    mAutoSaveClock += mTimerInterval;
    if (mAutoSaveClock > interval && (gWorld == nullptr || !gWorld->mInCinematic) &&
        !IsScenarioShowingDialog()) {
        mAutoSaveClock = 0;
        PostAutoSave();
    }
}

void VHPhysics::AutoSave()
{
    if (GetAutoSaveCount() == 0) {
        return;
    }
    TMTime now{};
    TMGetTimeOfDay(now);
    char name[128];
    std::snprintf(name, sizeof name, "%s %4ld.%02ld.%02ld - %02ldh.%02ldm.%02lds%s", "AutoSave",
                  static_cast<long>(now.mYear), static_cast<long>(now.mMonth + 1),
                  static_cast<long>(now.mDay), static_cast<long>(now.mHour),
                  static_cast<long>(now.mMinute), static_cast<long>(now.mSecond), ".vhs");
    SendAutoSave(name);
}

void VHPhysics::ServeLoadSaveRequests()
{
    TSCriticalSectionLock lock(*mSaveGameLock);
    if (mLoadSaveRequests.empty() || mTicksLeftInTurn > 0) {
        return;
    }
    // Only the requests whose turns are all done: a request that came after a turn this
    // machine has not begun yet waits for that turn's end, so every machine saves the same tick.
    size_t ready = 0;
    while (ready < mLoadSaveRequests.size() && (ready >= mLoadSaveRequestTurns.size() ||
                                                mLoadSaveRequestTurns[ready] <= mTurnsDrained)) {
        ++ready;
    }
    if (ready == 0) {
        return;
    }
    long answer = 0;
    for (size_t i = 0; i < ready; ++i) {
        NEMessage* const message = mLoadSaveRequests[i];
        VHLoadOrSaveRequest* const request = dynamic_cast<VHLoadOrSaveRequest*>(message);
        if (request != nullptr) {
            answer = request->LoadOrSave();
        }
        message->Dereference();
    }
    mLoadSaveRequests.erase(mLoadSaveRequests.begin(),
                            mLoadSaveRequests.begin() + static_cast<std::ptrdiff_t>(ready));
    mLoadSaveRequestTurns.erase(
        mLoadSaveRequestTurns.begin(),
        mLoadSaveRequestTurns.begin() +
            static_cast<std::ptrdiff_t>(std::min(ready, mLoadSaveRequestTurns.size())));
    AnswerLoadOrSave(answer);
}

void VHPhysics::AnswerLoadOrSave(long requestId)
{
    VHAnswerLoadOrSave(requestId);
}

unsigned long VHPhysics::GetAutoSaveInterval()
{
    const long interval = gGamePreferences.mSettings.mAutoSaveMilliseconds;
    return interval > 0 ? static_cast<unsigned long>(interval) : 0;
}

unsigned long VHPhysics::GetAutoSaveCount()
{
    const long count = gAutoSaveCount != nullptr ? *gAutoSaveCount : 0;
    return count > 0 ? static_cast<unsigned long>(count) : 0;
}

void VHPhysics::SendAutoSave(const std::string& name)
{
    gGamePreferences.mSettings.mLastAutoSave = UWideString(name.c_str());
    gGamePreferences.Save();
    SendSaveRequest(name, true);
}

void VHPhysics::SendSaveRequest(const std::string& name, const bool trim)
{
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    if (server == nullptr) {
        return;
    }
    VHMLoadOrSaveGame* const request =
        new VHMLoadOrSaveGame(UWideString(name.c_str()), TMGetTime(), 0, true,
                              static_cast<int32_t>(server->mCommunicationsTicksExecuted),
                              trim ? 1 : 0);
    request->mSenderSlot = kNESlotHost;
    request->mRouting = kNERoutingEveryone;
    if (server->mMultiplayer == 0) {
        // No other machine has to save the same tick: the request is served after the turns
        // handed over so far, and the host goes on sending turns meanwhile (a send-to-all-and-wait
        // holds them back until the save is answered, a lag the game never makes up).
        QueueMessage(request);
        request->Dereference();
        return;
    }
    server->SendToAllAndWait(request, 15000, 12);
}

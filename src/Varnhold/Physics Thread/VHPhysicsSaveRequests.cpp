// Save and load requests served between turns, and the host's autosave at a wall-clock interval.
#include <cstdio>

#include "NEMessage.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "VHPhysics.h"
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
    long answer = 0;
    for (NEMessage* const message : mLoadSaveRequests) {
        VHLoadOrSaveRequest* const request = dynamic_cast<VHLoadOrSaveRequest*>(message);
        if (request != nullptr) {
            answer = request->LoadOrSave();
        }
        message->Dereference();
    }
    mLoadSaveRequests.clear();
    AnswerLoadOrSave(answer);
}

void VHPhysics::AnswerLoadOrSave(long) {}

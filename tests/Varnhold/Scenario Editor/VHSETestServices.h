// The editor's services for tests: they record what the editor queues for the user interface
// (actions, events, thread messages, shown objects, message boxes and the exit question) and
// answer the picker, the cargo test and the texts from tables the test fills. The load thread
// calls them from its own thread, so every record is taken under a lock.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "UIEvent.h"
#include "VHAction.h"
#include "VHSEAChangeLoadText.h"
#include "VHSEServices.h"
#include "VHUnit.h"

namespace VHSETest {

// Puts itself in place as the editor's services for as long as it lives, and keeps what it is
// given instead of acting on it. Most requests leave a line in one shared log, so a test can check
// their order across threads; posted actions, events and shown objects are also kept, each with a
// reference of its own. A posted action runs only when a test runs it, through RunActions,
// RunAndReleaseActions or a direct Virtual4 call. The answers come from public fields that the
// test sets before the editor asks.
class RecordingServices : public VHSEServices
{
public:
    RecordingServices() { VHSESetServices(this); }
    ~RecordingServices() override
    {
        // Unregisters before the references are dropped, so a destructor started by a release
        // below is not handed this object while it is being torn down.
        VHSESetServices(nullptr);
        for (VHAction* const action : mActions)
            action->Dereference();
        for (UIEvent* const event : mEvents)
            event->Dereference();
        for (UReferenceCounter* const object : mShown)
            object->Dereference();
    }
    // A copy would hold the same pointers without references of its own and release them a second
    // time.
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    void PickUnitsInRectangle(const GERectangle&, long unitClass,
                              std::vector<unsigned long>& ids) override
    {
        // The class asked for is only recorded, not applied: the answer is mPicked whatever the
        // rectangle or class, and it replaces what ids held.
        mPickedClasses.push_back(unitClass);
        ids = mPicked;
    }
    bool CarriesCargo(const VHUnit* unit) override { return mCargo.count(unit) != 0; }
    VHUnit* PickUnit(const GE2DPoint&) override
    {
        // Each call hands the caller a reference of its own; the field itself owns none, so the
        // test keeps the unit alive.
        if (mUnderPointer != nullptr)
            mUnderPointer->Reference();
        return mUnderPointer;
    }

    void PostAction(VHAction* action) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        // The reference keeps the action valid after the poster lets go of its own; the destructor
        // or RunAndReleaseActions gives it back.
        action->Reference();
        mActions.push_back(action);
        // Load texts are logged with their words, so progress steps can be told apart; other
        // actions all read "action".
        if (const auto* const text = dynamic_cast<const VHSEAChangeLoadText*>(action))
            mLog.push_back(std::string("text:") + text->GetText().GetText());
        else
            mLog.push_back("action");
        mChanged.notify_all();
    }
    void PostEvent(UIEvent* event, UIForm*) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        event->Reference();
        mEvents.push_back(event);
        mLog.push_back("event");
    }
    void PostInterfaceMessage(unsigned long id) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mLog.push_back("message:" + std::to_string(id));
        mChanged.notify_all();
    }
    void OpenCivilizationBuilder(VHCivilization* civilization) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        // Kept without a reference, unlike the shown objects, so the pointer is good only while
        // its owner keeps the civilization.
        mCivilizations.push_back(civilization);
        mLog.push_back("civilization builder");
    }
    void ShowLoadedObject(UReferenceCounter* object) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        object->Reference();
        mShown.push_back(object);
        mLog.push_back("shown");
    }
    UWideString GetText(long id) override
    {
        // An id without an entry gives an empty text, so a test fills in only the texts it checks.
        const auto found = mTexts.find(id);
        return found != mTexts.end() ? UWideString(found->second.c_str()) : UWideString();
    }
    bool IsEditingScenario() override { return mEditingScenario; }
    void DisplayMessage(const UWideString& text) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mLog.push_back(std::string("box:") + text.GetText());
    }
    void AskYesNoCancel(const UWideString& text, UIForm* form, void (*yes)(UIForm*),
                        void (*no)(UIForm*)) override
    {
        // Nothing is answered here. The test answers by calling mYes or mNo with mQuestionForm,
        // and calling neither leaves the question open. A later question replaces this one.
        mQuestion = text.GetText();
        mQuestionForm = form;
        mYes = yes;
        mNo = no;
    }
    // The graphics thread flips its paused flag at once, unless it is set never to answer.
    bool RequestGraphicsPause() override
    {
        Note("pause");
        // With mGraphicsAnswers false the request still returns true, but IsGraphicsPaused stays
        // false.
        mGraphicsPaused = mGraphicsAnswers;
        return true;
    }
    bool IsGraphicsPaused() override { return mGraphicsPaused; }
    void ResumeGraphics() override
    {
        Note("resume");
        mGraphicsPaused = false;
    }
    void RenewGraphicsScene() override
    {
        Note("renew scene");
        mGraphicsPaused = false;
    }
    void PrepareMapForSave() override { Note("prepare map"); }
    void RebuildActiveUnits() override { Note("rebuild active units"); }

    bool PlayerExists(long player) override { return mPlayers.count(player) != 0; }
    bool FindUnitClass(long unitClass, long player, UWideString& name) override
    {
        const auto found = mClassNames.find(unitClass);
        // Class 7 needs no table entry, yet its player must be in mPlayers like any other. On
        // failure the name is left as it was.
        if (!PlayerExists(player) || (unitClass != 7 && found == mClassNames.end()))
            return false;
        name = UWideString(unitClass == 7 ? "Archer" : found->second.c_str());
        return true;
    }
    void PreviewUnitClass(long unitClass, long player, const GE2DPoint& point, float angle) override
    {
        // Coordinates lose their fraction and the angle is logged in hundredths: class 7 of player
        // 1 at (3.5, 4.0) with angle 0.5 gives "preview 7 1 at 3,4 turned 50".
        Note("preview " + std::to_string(unitClass) + " " + std::to_string(player) + " at " +
             std::to_string(static_cast<long>(point.x)) + "," +
             std::to_string(static_cast<long>(point.y)) + " turned " +
             std::to_string(static_cast<long>(angle * 100.0f)));
    }
    void ReloadTechTree(long player, bool reload) override
    {
        Note("tech tree " + std::to_string(player) + (reload ? " reload" : ""));
    }
    bool LoadPlayerMedia(long player, bool load) override
    {
        Note((load ? "load player " : "unload player ") + std::to_string(player));
        return true;
    }
    void LoadEpochMedia(long player, long epoch, bool load) override
    {
        Note((load ? "load epoch " : "unload epoch ") + std::to_string(epoch) + " of " +
             std::to_string(player));
    }
    UWideString GetEpochName(long, long epoch) override
    {
        return UWideString(epoch == 0 ? "Stone Age" : "Copper Age");
    }

    void Note(const std::string& line)
    {
        // The lock is taken here and std::mutex is not recursive, so a method already holding it
        // must push to mLog directly.
        const std::lock_guard<std::mutex> hold(mLock);
        mLog.push_back(line);
    }
    std::vector<std::string> Log()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        // Returns a copy, which the caller can read while other threads go on logging.
        return mLog;
    }
    // Waits (on the record's change, not by sleeping) until a line was recorded.
    void WaitFor(const std::string& line)
    {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold,
                      [&] { return std::find(mLog.begin(), mLog.end(), line) != mLog.end(); });
    }
    // Runs the recorded actions in order (those they post run too), as the action pass would.
    void RunActions()
    {
        // Walks by index and reads the size again on each pass, since a running action may append
        // to the list and move its storage. Nothing is removed, so a second call runs the same
        // actions again.
        for (size_t i = 0;; ++i) {
            VHAction* action = nullptr;
            {
                const std::lock_guard<std::mutex> hold(mLock);
                if (i >= mActions.size())
                    return;
                action = mActions[i];
            }
            // Runs outside the lock, because an action that posts another comes back to
            // PostAction, which takes it.
            action->Virtual4();
        }
    }

    // Runs the recorded actions as RunActions does, then lets them go.
    void RunAndReleaseActions()
    {
        RunActions();
        std::vector<VHAction*> ran;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            // Emptying the list under the lock and releasing afterwards lets a destructor call
            // these services without blocking on mLock.
            ran.swap(mActions);
        }
        for (VHAction* const action : ran)
            action->Dereference();
    }

    std::map<long, std::string> mTexts;
    // The unit classes the load thread finds besides class 7 ("Archer"), by id.
    std::map<long, std::string> mClassNames;
    // Empty by default, so no player exists until the test adds one.
    std::set<long> mPlayers;
    std::vector<unsigned long> mPicked;
    std::vector<long> mPickedClasses;
    // Compared by address only; the units are not read.
    std::set<const VHUnit*> mCargo;
    VHUnit* mUnderPointer = nullptr;
    bool mEditingScenario = true;
    bool mGraphicsAnswers = true;
    bool mGraphicsPaused = false;
    std::string mQuestion;
    UIForm* mQuestionForm = nullptr;
    void (*mYes)(UIForm*) = nullptr;
    void (*mNo)(UIForm*) = nullptr;
    // Tests index this list without the lock, which needs a moment when no other thread is
    // posting.
    std::vector<VHAction*> mActions;
    std::vector<UIEvent*> mEvents;
    std::vector<UReferenceCounter*> mShown;
    std::vector<VHCivilization*> mCivilizations;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mLog;
};

} // namespace VHSETest

// The civilization choice screen (form 35) made in code over the civilization tables of the
// synthetic data root: the list comes from the civilization manager, a selection shows its
// upgrades once the posted load runs, OK without a selection or with a file that does not load
// shows its message and keeps the screen, and OK sends the upgrades as a request to the host
// through the communications object (routing 255) in single player as in multiplayer; the screen
// pauses only a game without other machines and its close ends the pause it made.
#include "VHUIECivilizationChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../Varnhold/VHCivilizationTestSupport.h"
#include "../Varnhold/VHWorldTestSupport.h"
#include "FSFileSpec.h"
#include "UIButton.h"
#include "UIForm.h"
#include "UILBString.h"
#include "UITextLabel.h"
#include "VHMPlayerStateMessages.h"
#include "VHSetupScreenTestSupport.h"
#include "VHUIFError.h"

namespace {

// Keeps each civilization request it is handed, with the routing it came with.
class RequestRecorder : public VHRecordingCommunications
{
public:
    RequestRecorder() : VHRecordingCommunications(true) {}
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t routing) override
    {
        if (const auto* request = dynamic_cast<const VHMCivUpgradesRequested*>(message)) {
            mRequests.push_back({request->mPlayer, request->mUpgrades, request->mName.GetText(),
                                 routing, request->mRouting});
        }
        Record(message);
        return keseOK;
    }
    struct Request
    {
        uint8_t mPlayer;
        std::vector<unsigned short> mUpgrades;
        std::string mName;
        uint8_t mRouting;
        uint8_t mMessageRouting;
    };
    std::vector<Request> mRequests;
};

class VHUIECivilizationChoiceTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mVolume = gStartupVolume;
        mDirectory = gStartupDirectory;
        mDataPath = gDataPath;
        FSInitialize(UString(mTables.mRoot.mGame.c_str()));
        gDataPath = mTables.mPath;
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mManager->AddForm(mGame = new UIForm(1));
        mManager->AddForm(mForm = new UIForm(kVHCivilizationChoiceForm));
        mForm->SetControlCount(6);
        for (const unsigned long id : {kVHCivChoiceCancel, kVHCivChoiceOk})
            Put(id,
                std::make_unique<UIButton>(id, nullptr, nullptr, nullptr, Cell(id), mForm, id, 0));
        for (const unsigned long id : {kVHCivChoiceList, kVHCivChoiceUpgrades})
            Put(id, std::make_unique<UILBString>(id, std::vector<UWideString>{}, nullptr, false,
                                                 Cell(id), mForm, id, 0));
        Put(kVHCivChoiceStatus,
            std::make_unique<UITextLabel>(kVHCivChoiceStatus, Cell(kVHCivChoiceStatus), mForm,
                                          kVHCivChoiceStatus, 0));
        mManager->Push(mGame);
        gCommunications = &mCommunications;
        for (const auto& [slot, event] :
             {std::pair<unsigned long, UIEvent*>{kUIFormOpenEvent, new VHUIEPDCSFormOpen()},
              {kUIFormCloseEvent, new VHUIEPDCSFormClose()}}) {
            mForm->SetFormEvent(slot, event);
            event->Dereference();
        }
        mManager->Push(mForm);
    }
    void TearDown() override
    {
        gCommunications = nullptr;
        Drain(false);
        for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
            mForm->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        mControls.clear();
        gDataPath = mDataPath;
        FSInitialize(mVolume + mDirectory);
        VHUserInterfaceTest::TearDown();
    }

    UILBString& List() const
    {
        return *dynamic_cast<UILBString*>(mForm->GetControl(kVHCivChoiceList));
    }
    UILBString& Upgrades() const
    {
        return *dynamic_cast<UILBString*>(mForm->GetControl(kVHCivChoiceUpgrades));
    }
    UITextLabel& Status() const
    {
        return *dynamic_cast<UITextLabel*>(mForm->GetControl(kVHCivChoiceStatus));
    }
    // Selects the list's line of that civilization and runs what the selection queued.
    void Select(const std::string& name)
    {
        for (uint64_t line = 0; line < List().GetLineCount(); ++line) {
            if (List().GetData(line).GetText() == std::string("1/") + name + "/" + name ||
                List().GetData(line).GetText() == std::string("2/") + name + "/" + name)
                List().ChangeSelectionIndex(line, true, false);
        }
        Drain();
    }
    void Drain(bool run = true) { VHRunQueuedTriggers(mManager, run); }
    void PressOk()
    {
        mForm->GetControl(kVHCivChoiceOk)->FireTriggerEvent(kUITriggerClicked);
        Drain();
    }
    std::vector<std::string> UpgradeLines() const
    {
        std::vector<std::string> lines;
        for (const UWideString& line : Upgrades().GetDataArray())
            lines.emplace_back(line.GetText());
        return lines;
    }
    std::string TakeMessage() { return VHTakeMessageBox(*mUI, *mManager); }
    long TopID() const { return mManager->GetTopForm()->GetID(); }

    VHCivilizationTest::LoadedTables mTables;
    UString mVolume;
    UString mDirectory;
    FSPath* mDataPath = nullptr;
    VHUIManager* mManager = nullptr;
    UIForm* mGame = nullptr;
    UIForm* mForm = nullptr;
    RequestRecorder mCommunications;
    std::vector<std::unique_ptr<UIControl>> mControls;

private:
    static GERectangle Cell(unsigned long id)
    {
        const float x = static_cast<float>(id * 60);
        return GERectangle::FromEdges(x, 0, x + 58, 40);
    }
    template <class T>
    void Put(unsigned long id, std::unique_ptr<T> control)
    {
        mForm->SetControl(id, control.get());
        mControls.push_back(std::move(control));
    }
};

TEST_F(VHUIECivilizationChoiceTest, TheListHoldsTheManagersCivilizationsWithoutASelection)
{
    std::vector<std::string> lines;
    for (const UWideString& line : List().GetDataArray())
        lines.emplace_back(line.GetText());
    EXPECT_EQ(lines, (std::vector<std::string>{"1/PremadeA/PremadeA", "2/PremadeB/PremadeB"}));
    EXPECT_FALSE(List().GetHasSelection());
    EXPECT_TRUE(UpgradeLines().empty());
}

TEST_F(VHUIECivilizationChoiceTest, ASelectionShowsItsUpgradesOnceTheLoadRuns)
{
    List().ChangeSelectionIndex(0, true, false);
    // Until the posted load runs the label asks the player to wait.
    EXPECT_EQ(Status().GetDisplayMode(), 1u);
    Drain();
    EXPECT_EQ(UpgradeLines(), (std::vector<std::string>{"65", "66"}));
    EXPECT_EQ(Status().GetDisplayMode(), 0u);
    // Another civilization replaces the preview.
    Select("PremadeB");
    EXPECT_EQ(UpgradeLines(), (std::vector<std::string>{"130"}));
}

TEST_F(VHUIECivilizationChoiceTest, AFileThatNoLongerLoadsClearsTheSelectionAndSaysSo)
{
    std::filesystem::remove(mTables.mRoot.mNative + "/Data/Civilizations/PremadeA.civ");
    Select("PremadeA");
    EXPECT_FALSE(List().GetHasSelection());
    EXPECT_TRUE(UpgradeLines().empty());
    EXPECT_EQ(Status().GetDisplayMode(), 1u);
    EXPECT_STREQ(Status().GetText().GetText(), "The file couldn't be opened.");
}

TEST_F(VHUIECivilizationChoiceTest, OkWithoutACivilizationOrWithABrokenFileKeepsTheScreen)
{
    PressOk();
    EXPECT_EQ(TakeMessage(),
              "Please select a civilization from the list on the left before pressing 'Ok'.");
    ASSERT_EQ(TopID(), kVHCivilizationChoiceForm);

    Select("PremadeB");
    std::filesystem::remove(mTables.mRoot.mNative + "/Data/Civilizations/PremadeB.civ");
    PressOk();
    EXPECT_EQ(TakeMessage(), "The file couldn't be opened.");
    EXPECT_EQ(TopID(), kVHCivilizationChoiceForm);
    EXPECT_TRUE(mCommunications.mRequests.empty());
}

TEST_F(VHUIECivilizationChoiceTest, OkRequestsTheUpgradesThroughTheCommunicationsObject)
{
    // A single-player game hands the request to its local server like a host's game does: the
    // upgrades are never bought by the interface itself.
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "host" : "client");
        mCommunications.mIsServer = server;
        mCommunications.mRequests.clear();
        if (TopID() != kVHCivilizationChoiceForm)
            mManager->Push(mForm);
        Select("PremadeA");
        PressOk();
        ASSERT_EQ(mCommunications.mRequests.size(), 1u);
        const RequestRecorder::Request& request = mCommunications.mRequests[0];
        EXPECT_EQ(request.mPlayer, 0);
        EXPECT_EQ(request.mUpgrades, (std::vector<unsigned short>{65, 66}));
        EXPECT_EQ(request.mName, "PremadeA");
        EXPECT_EQ(request.mRouting, 255);
        EXPECT_EQ(request.mMessageRouting, 255);
        EXPECT_EQ(TopID(), 1);
    }
}

TEST_F(VHUIECivilizationChoiceTest, EnterAndADoubleClickBuyAsOkDoes)
{
    Select("PremadeB");
    List().FireTriggerEvent(kUITriggerDoubleClicked);
    Drain();
    ASSERT_EQ(mCommunications.mRequests.size(), 1u);
    EXPECT_EQ(mCommunications.mRequests[0].mUpgrades, (std::vector<unsigned short>{130}));
    // Enter and the keypad's Enter are the form's two hot keys.
    EXPECT_EQ(mForm->GetHotKeys().size(), 2u);
}

TEST_F(VHUIECivilizationChoiceTest, OnlyAGameWithoutOtherMachinesPausesAndTheCloseResumesIt)
{
    struct Case
    {
        const char* mName;
        bool mMultiplayer;
        bool mPausedBefore;
        bool mBuy;
        bool mPausedWhileOpen;
        bool mPausedAfter;
    };
    const Case cases[] = {
        {"single player, cancelled", false, false, false, true, false},
        {"single player, bought", false, false, true, true, false},
        // A pause the player made before stays when the screen goes.
        {"paused before", false, true, false, true, true},
        // A multiplayer host keeps running, or it would drop the purchase it has to send.
        {"multiplayer host, bought", true, false, true, false, false},
    };
    VHWorld world;
    gWorld = &world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        VHWorldTest::RecordingGame game;
        game.mHosting = true;
        game.mPaused = c.mPausedBefore;
        mCommunications.mMultiplayer = c.mMultiplayer ? 1 : 0;
        mCommunications.mRequests.clear();
        if (TopID() == kVHCivilizationChoiceForm)
            mManager->Pop();
        mManager->Push(mForm);
        EXPECT_EQ(game.mPaused, c.mPausedWhileOpen);
        if (c.mBuy) {
            Select("PremadeA");
            PressOk();
            EXPECT_EQ(mCommunications.mRequests.size(), 1u);
        } else {
            mForm->GetControl(kVHCivChoiceCancel)->FireTriggerEvent(kUITriggerClicked);
            Drain();
        }
        EXPECT_EQ(TopID(), 1);
        EXPECT_EQ(game.mPaused, c.mPausedAfter);
    }
    gWorld = nullptr;
}

} // namespace

// The unit panel's command and production buttons: each command's message or pointer mode as a
// table, a right click acting as a click, production with and without Shift for units, research
// and buildings, the refusal sound with at most one chat line per refusal interval, and the help
// texts; on the recording rasterizer with the data root's textures, the face from the button
// record, the pressed art while held, the dither over what cannot be made, and the queued count.
#include "VHUIFMGStatusButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "GEText.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIManager.h"
#include "UITestInput.h"
#include "UITestTables.h"
#include "VHButtonObject.h"
#include "VHABuild.h"
#include "VHMUnitControlOrders.h"
#include "VHMResearchOrders.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUIFMainGame.h"
#include "VHUIFMainGameModes.h"

namespace {

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;

// Node ids that the constructor puts in the tree; 99999 in the help test is deliberately none of
// them.
constexpr long kResearch = 7000;
constexpr long kTrainSoldier = 7001;
constexpr long kHouse = 7002;

// Holds one command and production button on a main game form, with fakes recording messages,
// sounds, chat lines and the pointer kind. Googletest builds a new fixture for each test, so
// player flags and the clock start afresh, but the global world table has to be put back by hand.
class VHUIFMGStatusButtonTest : public testing::Test
{
protected:
    VHUIFMGStatusButtonTest()
    {
        // The third argument is the unit type the node makes; research makes none and passes -1.
        mTree.Add(kResearch, 0, -1, {kFixtureBarracks});
        mTree.Add(kTrainSoldier, 0, kFixtureSoldier, {kFixtureBarracks});
        // The house is listed under the builder producer, while the production test sets its
        // button with the citizen's type.
        mTree.Add(kHouse, 0, kFixtureHouse, {kVHBuilderProducer});
        mSavedTable = gWorldTable.mEntries;
        gWorldTable.mEntries.assign(76, VHDTRecords::VHWorldTableEntry{});
        // The refusal test steps its clock around this 3000: 1000 ms after a chat line no second
        // one appears, 3001 ms after it one does.
        gWorldTable.mEntries[75].mLongValue = 3000;
        mInput.mClock.SetMilliseconds(10000);
    }
    // The body runs before the members are destroyed, so the world that holds the player and its
    // selection still exists here.
    ~VHUIFMGStatusButtonTest() override
    {
        gWorldTable.mEntries = mSavedTable;
        mComms.Clear();
        Local()->mSyncedSelection->Clear();
    }
    // Player 1 is also the player the tech tree is built for, so units made for a test's buttons
    // must belong to player 1 too.
    VHUnitTest::FakePlayer* Local() { return mWorld.mWorld.mPlayers[1]; }
    // Returns the message types in sending order. The list is empty when nothing was sent, so one
    // comparison checks both what was sent and that nothing else was.
    std::vector<uint8_t> Types() const
    {
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }

    // Order matters from here on: the tree is initialised from the world, and the button takes the
    // form's address, so each must follow what it uses. Destruction runs the other way round.
    VHOrderTest::OrderWorld mWorld;
    VHOrderTest::NodeTree mTree{mWorld.Player(1)};
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHMainGameTest::PlacementSounds mSounds;
    UITestInput mInput;
    VHUIFMainGame mForm{11};
    VHUIFMGStatusButton mButton{78, GERectangle::FromEdges(0, 0, 40, 40), &mForm, 78};
    std::vector<VHDTRecords::VHWorldTableEntry> mSavedTable;
};

// Each row clicks one command and checks the messages sent and the form's UI state afterwards;
// rows that set a pointer kind check that as well.
TEST_F(VHUIFMGStatusButtonTest, EachCommandSendsItsOrderOrEntersItsMode)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    VHSelectedGroup* const selection = Local()->mSyncedSelection;
    // Every row runs with this one soldier of the local player selected.
    selection->AddUnit(soldier, false);
    const struct
    {
        long mCommand;
        // Expected message types; empty means the click sends nothing and at most changes the
        // form's mode.
        std::vector<uint8_t> mSent;
        long mState;
        // A value of -1 means the row does not check the pointer.
        long mPointer;
    } rows[] = {
        {2, {}, 3, kVHPointerLeaveTransport},
        {3, {kVHMStopActiveGroup}, 0, -1},
        {4, {}, 0, -1},
        {5, {}, 12, -1},
        {6, {}, 19, kVHPointerAttackGround},
        {7, {}, 2, -1},
        {9, {}, 8, -1},
        {10, {}, 9, -1},
        {12, {}, 10, -1},
        {13, {}, 15, -1},
        {14, {}, 14, -1},
        {15, {}, 13, -1},
        {18, {kVHMPatrol}, 0, -1},
        {19, {kVHMReplantFarms}, 0, -1},
        {22, {kVHMClearAirportCommands}, 0, -1},
        {23, {kVHMExplore}, 0, -1},
        {24, {}, 7, kVHPointerGarrison},
        {25, {kVHMLockUnlock}, 0, -1},
        {26, {kVHMLockUnlock}, 0, -1},
        {27, {}, 16, -1},
        {28, {kVHMSelfDestruct}, 0, -1},
        {31, {kVHMDisband}, 0, -1},
        {34, {}, 16, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mCommand);
        mComms.Clear();
        // Back to state 0 before each click, so a mode entered by the previous row cannot pass for
        // this row's result.
        mForm.SetUIState(0);
        // Overwrites the kind the previous row left, so the check below depends on this click.
        mView.mPointerKind = 99;
        mButton.SetCommandButton(row.mCommand);
        mButton.ButtonUp();
        EXPECT_EQ(Types(), row.mSent);
        EXPECT_EQ(mForm.GetUIState(), row.mState);
        if (row.mPointer >= 0) {
            EXPECT_EQ(mView.mPointerKind, static_cast<unsigned long>(row.mPointer));
            // The kind must also be held, because a status refresh recomputes a kind that is not
            // held from what lies under the pointer.
            EXPECT_TRUE(mForm.GetCursorKindHeld());
        }
    }
    // Commands 25 and 26 send the same message type, so the table cannot tell them apart; the flag
    // in the message is read here for 25.
    mButton.SetCommandButton(25);
    mComms.Clear();
    mButton.ButtonUp();
    ASSERT_EQ(mComms.mMessages.size(), 1u);
    EXPECT_EQ(static_cast<VHMLockUnlock*>(mComms.mMessages[0])->mFlag, 1);
    // A right click on a command button acts as a click.
    mComms.Clear();
    mButton.SetCommandButton(23);
    mButton.MouseRButtonUp();
    EXPECT_EQ(Types(), std::vector<uint8_t>{kVHMExplore});
}

// Training and research share one message type and differ in the node id and repeat value; a
// building only puts the form in its placing state.
TEST_F(VHUIFMGStatusButtonTest, ProductionOrdersOnceOrFiveWithShiftAndBuildingsArePlaced)
{
    VHComplexUnit* const barracks = mWorld.Unit(kFixtureBarracks, 1, 2, 2);
    VHComplexUnit* const citizen = mWorld.Unit(kFixtureCitizen, 1, 6, 6);
    const long barracksID = static_cast<long>(barracks->mUnitID);
    const struct
    {
        const char* mName;
        long mNode;
        long mProducerType;
        long mProducer;
        // 1 is Shift held, 0 no key.
        unsigned long mModifiers;
        // 1 asks for the five of a Shift click and 0 for a single order; -1 means no message is
        // expected.
        long mRepeat;
        long mState;
    } rows[] = {
        {"a soldier", kTrainSoldier, kFixtureBarracks, barracksID, 0, 0, 0},
        {"five soldiers", kTrainSoldier, kFixtureBarracks, barracksID, 1, 1, 0},
        {"research, Shift orders once", kResearch, kFixtureBarracks, barracksID, 1, 0, 0},
        {"a house is placed", kHouse, kFixtureCitizen, static_cast<long>(citizen->mUnitID), 0, -1,
         1},
        {"with Shift as well", kHouse, kFixtureCitizen, static_cast<long>(citizen->mUnitID), 1, -1,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        mComms.Clear();
        mForm.SetUIState(0);
        mView.mModifiers = row.mModifiers;
        mButton.SetTechButton(row.mNode, row.mProducerType, row.mProducer);
        mButton.ButtonUp();
        EXPECT_EQ(mForm.GetUIState(), row.mState);
        // Placed buildings send nothing on the click itself, so there is no order to inspect.
        if (row.mRepeat < 0) {
            EXPECT_TRUE(mComms.mMessages.empty());
            continue;
        }
        auto* const order = mComms.Only<VHMResearchTechnology>();
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->mTechnology, row.mNode);
        // The citizen's rows have already left the loop, so the barracks is the producer in every
        // order checked here.
        EXPECT_EQ(order->mTargetID, static_cast<uint32_t>(barracksID));
        EXPECT_EQ(order->mRepeat, row.mRepeat);
    }
}

TEST_F(VHUIFMGStatusButtonTest, RefusalsAlwaysSoundButWriteOneChatLinePerInterval)
{
    // This flag alone causes the refusal; the node is in the tree and lists the barracks as its
    // producer.
    Local()->mMayProduce = false;
    mButton.SetTechButton(kTrainSoldier, kFixtureBarracks, 1);
    mButton.ButtonUp();
    mInput.mClock.AdvanceMilliseconds(1000);
    mButton.ButtonUp();
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(mSounds.Played(), (std::vector<std::string>{"sound520", "sound520"}));
    EXPECT_EQ(mSounds.mServices.mLines.size(), 1u);
    // The interval is counted from the line written, not from the last refusal.
    mInput.mClock.AdvanceMilliseconds(2001);
    // The clock is now at 13001: 3001 ms after the line written at 10000, but only 2001 ms after
    // the refusal at 11000. Counting from the last refusal would write no line here.
    mButton.ButtonUp();
    EXPECT_EQ(mSounds.mServices.mLines.size(), 2u);
    // Each button keeps its own interval.
    VHUIFMGStatusButton other{79, GERectangle::FromEdges(40, 0, 80, 40), &mForm, 79};
    other.SetTechButton(kTrainSoldier, kFixtureBarracks, 1);
    // The clock has not moved since the first button wrote its line, so an interval shared between
    // buttons would suppress this one.
    other.ButtonUp();
    EXPECT_EQ(mSounds.mServices.mLines.size(), 3u);
}

// Expected texts are read from the resource file at the base plus the command number, so the test
// follows the string table instead of repeating its wording.
TEST_F(VHUIFMGStatusButtonTest, HelpTextsNameTheCommandOrTheNode)
{
    UWideString text;
    for (const long command : {0L, 3L, 28L}) {
        mButton.SetCommandButton(command);
        ASSERT_TRUE(mButton.GetHelpString(text));
        UWideString expected;
        UResourceFile().GetString(kVHCommandTextBase + command, expected);
        EXPECT_EQ(text, expected) << command;
    }
    // A node the tech tree lacks has an empty help text, still reported as present.
    mButton.SetTechButton(99999, kFixtureBarracks, 1);
    EXPECT_TRUE(mButton.GetHelpString(text));
    // The string still held the result for command 28 before the call, so this also shows that the
    // old text is replaced.
    EXPECT_TRUE(text == UWideString());
}

// Draws one button in several states and sorts the recorded bitmap calls into face and dither by
// their texture, then checks number, place, order, colour and texture coordinates.
TEST_F(VHUIFMGStatusButtonTest, TheFaceShowsTheRecordsArtAndTheDitherCoversWhatCannotBeMade)
{
    VHMainGameTest::DrawnWithTextures drawn(mForm);
    VHButtonObject stop;
    VHButtonObject behaviour;
    VHButtonObject soldier;
    for (VHButtonObject* const record : {&stop, &behaviour, &soldier})
        record->mFileName = UString("textures\\button_up");
    const std::vector<VHButtonObject*> savedButtons = VHButtonObject::sTable;
    // Fifty empty entries cover the indices 3 and 29 used below.
    VHButtonObject::sTable.assign(50, nullptr);
    VHButtonObject::sTable[3] = &stop;
    // The behaviour command gets a record with art too, so its missing face comes from the command
    // and not from a missing record.
    VHButtonObject::sTable[29] = &behaviour;
    VHTechTreeNode* const node = Local()->GetTechTree()->Get(kTrainSoldier);
    ASSERT_NE(node, nullptr);
    node->mButton = &soldier;
    {
        // The inner scope destroys the button before the use counts are read, and before the
        // records and textures it uses go away.
        VHUIFMGStatusButton button{80,      GERectangle::FromEdges(100, 50, 139, 89),
                                   &mForm,  80,
                                   nullptr, nullptr,
                                   nullptr, &drawn.mTextures};
        const GETexture* const dither = button.GetDither()->GetTexture(0);
        ASSERT_NE(dither, nullptr);
        const struct
        {
            const char* mName;
            long mCommand; // -1: the soldier's node
            bool mMayProduce;
            long mQueued;
            bool mHeld;
            bool mFace;
            bool mDither;
        } rows[] = {
            // A command can always be given, whatever the player may make.
            {"a command", 3, false, 0, false, true, false},
            {"the behaviour command has no face", 29, true, 0, false, false, false},
            {"a node that can be made, two queued", -1, true, 2, false, true, false},
            {"a node that cannot be made is dithered", -1, false, 0, false, true, true},
            {"a held command shows the pressed art", 3, true, 0, true, true, false},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.mName);
            Local()->mMayProduce = row.mMayProduce;
            if (row.mCommand >= 0)
                button.SetCommandButton(row.mCommand);
            else
                button.SetTechButton(kTrainSoldier, kFixtureBarracks, 1);
            button.SetQueuedCount(row.mQueued);
            // Nothing in the loop releases the button again, so the held row stands last.
            if (row.mHeld)
                button.ButtonDown();
            // Has to come after the row's settings and before the checks and the drawing, which
            // look at the state it has brought up to date.
            button.CopyData();
            EXPECT_EQ(button.GetCountShown(), row.mQueued != 0);
            if (row.mQueued != 0) {
                // The text is fixed, so a row with another non-zero count would need its own
                // expected text.
                EXPECT_EQ(button.GetCountText()->mText, UWideString("2"));
                // The count sits 3 pixels right of and 1 pixel below the button's corner at 100,
                // 50.
                EXPECT_FLOAT_EQ(button.GetCountText()->mLocation.x, 103.0f);
                EXPECT_FLOAT_EQ(button.GetCountText()->mLocation.y, 51.0f);
            }
            // Drops the previous row's calls, so the totals below count this row's drawing only.
            drawn.mRasterizer.ClearCalls();
            button.DrawPolygons();
            std::vector<const GERecordedCall*> faces;
            std::vector<const GERecordedCall*> dithers;
            for (const GERecordedCall* const call : drawn.mRasterizer.Calls("Draw(GEBitmap)")) {
                const GETexture* const texture = call->mTextures.at(0);
                // Calls with any other texture are ignored. The null test below keeps an
                // untextured call from matching a record that has no texture.
                if (texture == dither)
                    dithers.push_back(call);
                else if (texture != nullptr && texture == button.GetButtonRecord()->GetTexture())
                    faces.push_back(call);
            }
            // These two stop the test on a wrong count, so the indexing of faces and dithers below
            // stays in range.
            ASSERT_EQ(faces.size(), row.mFace ? 1u : 0u);
            ASSERT_EQ(dithers.size(), row.mDither ? 1u : 0u);
            const GETexture* const art =
                row.mFace ? button.GetButtonRecord()->GetTexture() : nullptr;
            // Both cover the button's 40 x 40 pixels, the dither drawn after the face.
            std::vector<const GERecordedCall*> drawnPictures = faces;
            drawnPictures.insert(drawnPictures.end(), dithers.begin(), dithers.end());
            for (const GERecordedCall* const call : drawnPictures) {
                ASSERT_EQ(call->mVertices.size(), 4u);
                // Edges lie half a pixel outside the outermost pixels: 100 - 0.5 = 99.5 and 139 +
                // 0.5 = 139.5, which spans 40.
                EXPECT_FLOAT_EQ(call->mVertices[0].mPoint.x, 99.5f);
                EXPECT_FLOAT_EQ(call->mVertices[0].mPoint.y, 49.5f);
                EXPECT_FLOAT_EQ(call->mVertices[3].mPoint.x, 139.5f);
                EXPECT_FLOAT_EQ(call->mVertices[3].mPoint.y, 89.5f);
            }
            if (row.mDither) {
                // Compares the addresses of the recorded calls, so it relies on the recorder
                // storing them in drawing order.
                EXPECT_LT(faces[0], dithers[0]);
            }
            if (!row.mFace)
                continue;
            ASSERT_NE(art, nullptr);
            const auto& face = faces[0]->mVertices;
            // The face keeps full colour even when the node cannot be made; the dither is what
            // marks it.
            EXPECT_FLOAT_EQ(face[0].mColor.red, 1.0f);
            EXPECT_FLOAT_EQ(face[0].mColor.blue, 1.0f);
            // The face art is read one texel in, the pressed art one texel up and to the left of
            // it.
            const float texel = 1.0f / static_cast<float>(art->GetWidth());
            EXPECT_FLOAT_EQ(face[0].mTextureCoordinate.u, row.mHeld ? 0.0f : texel);
            EXPECT_FLOAT_EQ(face[0].mTextureCoordinate.v, row.mHeld ? 0.0f : texel);
        }
        Local()->mMayProduce = true;
    }
    // Two rows took the stop record, so zero means each use was released, on changing the button
    // or on destroying it.
    EXPECT_EQ(stop.GetUseCount(), 0) << "the button gives its records back";
    EXPECT_EQ(soldier.GetUseCount(), 0);
    // The node and the global table outlive this function's local records, so neither may keep
    // pointing at them.
    node->mButton = nullptr;
    VHButtonObject::sTable = savedButtons;
}

} // namespace

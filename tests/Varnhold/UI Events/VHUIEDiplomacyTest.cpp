// The diplomacy screen: tribute buttons by their column, offers raised and lowered with the tax
// leaving and coming back as game messages, the stop at the stock and at 99999, Shift's larger
// step, Cancel and clear giving the offers back, OK paying them and sending the changed stances
// (none while diplomacy is locked) and custom chat choices, and the rows of absent players.
#include "VHUIEDiplomacy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UICheckBox.h"
#include "UITextLabel.h"
#include "VHInGameScreenTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::UnitWorld;

// Resource 3 sits at index 1 of the offer and stock arrays and of a row's tribute buttons, because
// those start at resource 2. That is the "- 2" wherever kWood serves as an index.
constexpr long kWood = 3;
// Row 0 is player 2's (player 1 is the local player); its wood button.
constexpr unsigned long kWoodButton = 19 + kVHRowFirstTribute + (kWood - 2);

// Player 1 faces player 2 on a hand-made form with two rows: row 0 is player 2's and row 1 has no
// player. The events run directly on that form and the running offers live in the state
// VHDiplomacyState finds for it, so clicks made by separate event objects add up. What the events
// send is read back as text from mMessages.
class VHUIEDiplomacyTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        mWorld = std::make_unique<UnitWorld>();
        // gWorld is written right after the UnitWorld is made, so the world has to exist before
        // these settings and before the screen is opened.
        gWorld->mLocalPlayer = 1;
        gWorld->mTeamsLocked = false;
        Local().mTributeRate = 0.1f;
        Local().mResources[kWood] = 1000;
        Local().mDiplomaticStance[2] = 1;
        mForm = MakeForm(kVHDiplomacyForm, 190);
        for (unsigned long slot = 12; slot <= 18; ++slot)
            Put(mForm, slot, std::make_unique<UITextLabel>(slot, Cell(slot), mForm, slot, 0));
        // Four labels, two check boxes and five tribute buttons make eleven slots a row, so row 0
        // fills 19 to 29 and row 1 fills 30 to 40.
        for (unsigned long row = 0; row < 2; ++row) {
            const unsigned long base = VHDiplomacyRowBase(row);
            for (const unsigned long c : {0ul, 2ul, 3ul, 4ul})
                Put(mForm, base + c,
                    std::make_unique<UITextLabel>(base + c, Cell(base + c), mForm, base + c, 0));
            for (const unsigned long c : {kVHRowCustomChat, kVHRowAllied})
                Put(mForm, base + c,
                    std::make_unique<UICheckBox>(base + c, UWideString(), nullptr, Cell(base + c),
                                                 mForm, base + c, 0, false));
            for (unsigned long t = 0; t < 5; ++t) {
                const unsigned long slot = base + kVHRowFirstTribute + t;
                Put(mForm, slot,
                    std::make_unique<UIButton>(slot, nullptr, nullptr, nullptr, Cell(slot), mForm,
                                               slot, 0));
            }
        }
        mManager->Push(mForm);
    }
    void TearDown() override
    {
        // The flag is static and outlives the fixture; left set, it would turn the next test's
        // steps of 100 into 500.
        VHUIEDSTributeClick::sShiftForTests = false;
        mWorld.reset();
        VHInGameScreenTest::TearDown();
    }
    VHPlayer& Local() { return *mWorld->mPlayers[1]; }
    void Open()
    {
        Run(new VHUIEDSOpen(), mForm);
        // Drops whatever opening sent, so a test's expected messages begin with its own first
        // action.
        mMessages.mSent.clear();
    }
    void Click(bool raise, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            UIEvent* const event = new VHUIEDSTributeClick(raise);
            event->ProcessEvent(mForm, reinterpret_cast<UIEntity*>(mForm->GetControl(kWoodButton)));
            event->Dereference();
        }
    }
    long Offer() { return VHDiplomacyState(*mForm).mOffers[0][kWood - 2]; }
    long Stock() { return VHDiplomacyState(*mForm).mStock[kWood - 2]; }
    UICheckBox* Box(unsigned long row, unsigned long column)
    {
        return dynamic_cast<UICheckBox*>(mForm->GetControl(VHDiplomacyRowBase(row) + column));
    }

    std::unique_ptr<UnitWorld> mWorld;
    UIForm* mForm = nullptr;
};

} // namespace

TEST(VHUIEDiplomacyTablesTest, TributeButtonsAndLimitsByTheirNumbers)
{
    const struct
    {
        unsigned long mControl;
        long mResource;
    } buttons[] = {{19, 0}, {24, 0}, {25, 2}, {29, 6}, {30, 0}, {36, 2}, {184, 0}, {183, 6}};
    // Within a row's eleven slots the last five are tribute buttons for resources 2 to 6, and 0
    // means no tribute button. (36 - 19) % 11 is 6, the first of them, so resource 2; (183 - 19) %
    // 11 is 10, so resource 6; 184 starts another row and gives 0.
    for (const auto& c : buttons)
        EXPECT_EQ(VHTributeResource(c.mControl), c.mResource) << c.mControl;
    // The stock is divided by one plus the rate and cut to a whole number: 1000 / 1.1 is 909.09,
    // so 909. With a rate of zero the limit is one below the stock.
    EXPECT_EQ(VHTributeLimit(1000, 0.1f), 909);
    EXPECT_EQ(VHTributeLimit(0, 0.1f), 0);
    EXPECT_EQ(VHTributeLimit(1000, 0.0f), 999);
}

TEST_F(VHUIEDiplomacyTest, AnOfferTakesItsAmountAndTheTaxAndStopsAtTheStock)
{
    Open();
    EXPECT_EQ(Stock(), 1000);
    Click(true);
    EXPECT_EQ(Offer(), 100);
    EXPECT_EQ(Stock(), 890);
    // The text holds the player, the resource, the amount with its tax (100 + 10) and a last
    // number that is 0 when resources leave and 1 when they come back.
    EXPECT_EQ(mMessages.mSent, (std::vector<std::string>{"resources 1 3 110 0"}));
    // Eight of these clicks reach 900 at a cost of 990, the ninth is cut to 909 and the rest
    // change nothing.
    Click(true, 12);
    EXPECT_EQ(Offer(), 909);
    EXPECT_GE(Stock(), 0);
    // A right click gives back the step and its tax; one on an empty offer sends nothing.
    mMessages.mSent.clear();
    Click(false);
    EXPECT_EQ(Offer(), 809);
    EXPECT_EQ(mMessages.mSent, (std::vector<std::string>{"resources 1 3 110 1"}));
    // Eight clicks take 809 down to 9 and the ninth takes only what is left, so the offer never
    // goes below zero.
    Click(false, 9);
    EXPECT_EQ(Offer(), 0);
    mMessages.mSent.clear();
    Click(false);
    EXPECT_TRUE(mMessages.mSent.empty());
}

TEST_F(VHUIEDiplomacyTest, ShiftStepsByFiveHundredUpToTheStockAndNeverPast99999)
{
    Local().mResources[kWood] = 100000;
    Open();
    VHUIEDSTributeClick::sShiftForTests = true;
    Click(true);
    EXPECT_EQ(Offer(), 500);
    // From 500, 180 steps reach 90500; the next is cut to the limit and the others add nothing.
    Click(true, 400);
    // 100000 / 1.1 of the stock, as 1000 stops at 909.
    EXPECT_EQ(Offer(), 90909);
    Click(false);
    EXPECT_EQ(Offer(), 90409);
    // Without a tax a large stock stops at 99999.
    Local().mTributeRate = 0.0f;
    Local().mResources[kWood] = 500000;
    // The screen is opened again to pick up the new rate and stock. 300 steps of 500 would pass
    // 99999 and the stock would cover them, so only the cap can stop the offer.
    mManager->Push(mForm);
    Open();
    Click(true, 300);
    EXPECT_EQ(Offer(), kVHMostTribute);
}

TEST_F(VHUIEDiplomacyTest, CancelGivesTheOffersBackWithTheirTax)
{
    Open();
    Click(true, 2);
    mMessages.mSent.clear();
    Run(new VHUIEDSCancel(), mForm);
    // Both steps come back in one message, 2 x 110, not one message per click.
    EXPECT_EQ(mMessages.mSent, (std::vector<std::string>{"resources 1 3 220 1"}));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(VHUIEDiplomacyTest, ClearGivesTheOffersBackAndKeepsTheScreenOpen)
{
    Open();
    Click(true);
    mMessages.mSent.clear();
    Run(new VHUIEDSClearTribute(), mForm);
    EXPECT_EQ(mMessages.mSent, (std::vector<std::string>{"resources 1 3 110 1"}));
    EXPECT_EQ(Offer(), 0);
    EXPECT_EQ(Stack(), (std::vector<long>{kVHDiplomacyForm}));
}

TEST_F(VHUIEDiplomacyTest, OKPaysTheOffersAndSendsWhatChanged)
{
    // A tribute text names the receiver and then the amounts from resource 2 on, so wood comes
    // second. No resources message is expected on OK, since the goods and the tax already left
    // with the click.
    const struct
    {
        const char* mName;
        bool mLocked;
        std::vector<std::string> mSent;
    } cases[] = {
        {"free", false, {"tribute 2 0 100 0 0 0", "stance 2 0", "custom 2 1"}},
        {"locked", true, {"tribute 2 0 100 0 0 0", "custom 2 1"}},
    };
    for (const auto& c : cases) {
        gWorld->mTeamsLocked = c.mLocked;
        Local().mResources[kWood] = 1000;
        // The first round leaves the allied box checked, so finding it clear in the second shows
        // that opening sets it from the stance.
        mManager->Push(mForm);
        Open();
        // At war with player 2: the allied box starts clear; the custom chat box too.
        EXPECT_FALSE(Box(0, kVHRowAllied)->GetChecked()) << c.mName;
        Click(true);
        mMessages.mSent.clear();
        Box(0, kVHRowAllied)->SetChecked(true);
        Box(0, kVHRowCustomChat)->SetChecked(true);
        Run(new VHUIEDSOKButton(), mForm);
        EXPECT_EQ(mMessages.mSent, c.mSent) << c.mName;
        EXPECT_TRUE(Stack().empty()) << c.mName;
    }
}

TEST_F(VHUIEDiplomacyTest, RowsOfPlayersOutOfTheGameShowOnlyTheirIcon)
{
    mWorld->mPlayers[2]->mOutOfGame = true;
    Open();
    const unsigned long base = VHDiplomacyRowBase(0);
    EXPECT_EQ(mForm->GetControl(base)->GetDisplayMode(), 1u);
    for (const unsigned long c : {1ul, 2ul, 5ul, 6ul})
        EXPECT_EQ(mForm->GetControl(base + c)->GetDisplayMode(), 0u) << c;
    // The row after the last slot stays empty.
    EXPECT_EQ(mForm->GetControl(VHDiplomacyRowBase(1))->GetDisplayMode(), 0u);
}

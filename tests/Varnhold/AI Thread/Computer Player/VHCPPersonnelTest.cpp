/*
 * Checks how a computer player's personnel office pools units, fills the slots of unit requests,
 * orders what is lacking, defers drafts and comes back from a saved block. The fixture sets up a
 * small world with one player and an office of its own; the tests place units, open requests and
 * then read slots, pool and orders. Orders go to the player's unit manager and drafts to its
 * attack commander, so some tests compare those counts with earlier ones. The tests give back
 * their reference to each request they open, and a loaded office needs Restore after loading to
 * turn saved unit ids into units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHCPAttackCommander.h"
#include "VHCPBlockIO.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHUCTransport.h"
#include "VHUnitClassTestSupport.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

// Type ids index gUnitClassTable directly, so they must not collide with classes already
// registered there; the constructor checks this for the transport.
constexpr long kSoldier = 501;
constexpr long kArcher = 502;
constexpr long kTransport = 503;
constexpr long kBarracks = 504;

using Bytes = std::vector<unsigned char>;

// The office under test is a second one beside the office the player's combat manager owns, but
// both work with the same player, and so with the same unit manager and attack commander. Tests
// that need the combat manager's own office fetch it from there.
class Personnel : public ::testing::Test
{
protected:
    Personnel() : mWorld(Rows(30, std::string(30, '.'))), mAnalysis(mWorld)
    {
        // Soldier and archer get the same values and differ only in type id, so whether a unit
        // fits a class slot is decided by that id alone.
        for (const long type : {kSoldier, kArcher}) {
            VHUnitClass* const soldier = mClasses.Unit(type, 5, true, false);
            soldier->mMaxVelocity = 1.0f;
            soldier->mAttack = 2;
        }
        // The transport is built by hand because the drafting tests need an object of the
        // transport class itself, not a plain unit class with other values.
        const VHUnitClassRecord record = VHUnitClassTest::Record(kTransport, 4);
        VHUnitClass* const transport = new VHUCTransport(1, &record, nullptr);
        transport->mUnitType = kTransport;
        transport->mMaxVelocity = 1.0f;
        // The entry must be free before it is filled, or the assignment would replace a class that
        // something else registered.
        EXPECT_EQ(gUnitClassTable[kTransport], nullptr);
        gUnitClassTable[kTransport] = transport;
        // Every class trains at barracks, which can be built.
        mClasses.Building(kBarracks, 1);
        // The classes have to be in gUnitClassTable before this point, since the tree takes the
        // pointers found there.
        for (const long type : {kSoldier, kArcher, kTransport})
            mTree.Add(0, gUnitClassTable[type], 0, {kBarracks});
        mTree.Add(0, gUnitClassTable[kBarracks]);
        mPlayer = AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 0);
        // Off the game screen drafts are put off, so the screen is on by default and tests of
        // deferral switch it off themselves.
        mWorld.mWorld.mGameScreenActive = true;
        mOffice = new VHCPPersonnel(mPlayer);
    }
    // The office goes in the destructor's body, before the members are destroyed, so the world and
    // the player it was made for still exist.
    ~Personnel() override { delete mOffice; }

    // Units stand in row 5, so each unit of a test needs a column of its own.
    VHComplexUnit* Place(long type, long column)
    {
        return mWorld.PlaceFor(mPlayer, type, column, 5);
    }
    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }
    VHCPAttackCommander* Commander() const
    {
        return mPlayer->GetCombatManager()->GetAttackCommander();
    }
    // The office's saved block.
    static Bytes Saved(const VHCPPersonnel& office, unsigned long minor = 231)
    {
        // Saving has two stages: the office fills a block writer, then the writer puts the
        // finished block into the file. A file without data gives an empty vector, which callers
        // can compare or assert on.
        VHCPBlockWriter out;
        office.Save(0, minor, out);
        FSMemoryFile file(64, true, 1);
        EXPECT_EQ(out.WriteTo(file), keseOK);
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    // Loads only. The pool entries and slots then carry saved unit ids, and the caller runs
    // Restore to find the units.
    static ESResult Loaded(const Bytes& bytes, VHCPPersonnel& office, unsigned long minor = 231)
    {
        FSMemoryFile file(64, true, 1);
        unsigned long written = 0;
        // An empty vector skips the write, whose data pointer might be null, so the loader is
        // still run on a file with no bytes.
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
        // Writing leaves the position behind the last byte, so the file is rewound; otherwise the
        // loader would find nothing to read.
        file.SetPosition(0, 0, false);
        return VHCPLoadBlock(office, 0, minor, file);
    }

    // The tree's records outlive the world, whose units read their nodes to the end.
    Tree mTree{1};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPPersonnel* mOffice = nullptr;
};

// The slot indices that hold the units, in slot order (-1 for an empty slot).
std::vector<long> Holders(const VHCPPersonnelRequest& request,
                          const std::vector<VHComplexUnit*>& units)
{
    std::vector<long> out;
    for (const VHCPPersonnelRequest::Unit& slot : request.mUnits) {
        // A slot holding a unit that is not in the list also reads -1, so the caller must pass
        // every unit that could be there to tell it from an empty slot.
        long index = -1;
        for (size_t k = 0; k < units.size(); ++k)
            if (slot.mUnit == units[k])
                index = static_cast<long>(k);
        out.push_back(index);
    }
    return out;
}

} // namespace

TEST_F(Personnel, ParticularSlotsComeBeforeClassSlotsAndBothAreFilledFromTheLast)
{
    VHComplexUnit* const a = Place(kSoldier, 1);
    VHComplexUnit* const b = Place(kSoldier, 2);
    VHComplexUnit* const c = Place(kSoldier, 3);
    VHComplexUnit* const archer = Place(kArcher, 4);
    VHCPPersonnelRequest request(mOffice);
    request.Setup(7, {kSoldier, kArcher, kSoldier}, {c->mUnitID});
    // Class slots from the last class to the first, then the particular units.
    ASSERT_EQ(request.mUnits.size(), 4u);
    EXPECT_EQ(request.mUnits[0].mClassID, kSoldier);
    EXPECT_EQ(request.mUnits[1].mClassID, kArcher);
    EXPECT_EQ(request.mUnits[2].mClassID, kSoldier);
    EXPECT_EQ(request.mUnits[3].mClassID, 0);
    EXPECT_EQ(request.mUnits[3].mUnitID, c->mUnitID);
    EXPECT_EQ(request.mFill, 0.0f);

    // c fills the slot that names it although class slots are open.
    EXPECT_TRUE(request.TryAssign(c));
    EXPECT_EQ(Holders(request, {a, b, c, archer}), (std::vector<long>{-1, -1, -1, 2}));
    EXPECT_EQ(c->mPersonnelSlot, kVHCPStateAssigned);
    // Open slots are searched from the last: a takes slot 2, and b passes the archer's slot 1 and
    // takes slot 0.
    EXPECT_TRUE(request.TryAssign(a));
    EXPECT_TRUE(request.TryAssign(b));
    EXPECT_EQ(Holders(request, {a, b, c, archer}), (std::vector<long>{1, -1, 0, 2}));
    EXPECT_FALSE(request.TryAssign(Place(kSoldier, 6))) << "no soldier slot left";
    // Three of the four slots are held, 3 / 4.
    EXPECT_FLOAT_EQ(request.mFill, 0.75f);
    EXPECT_TRUE(request.TryAssign(archer));
    EXPECT_EQ(request.mFill, 1.0f);
    EXPECT_EQ(request.mFilled, 4);

    // A removed unit takes its slot with it; the fill follows.
    EXPECT_TRUE(request.Remove(a));
    // A second removal finds no slot and reports false. The first erased a's slot instead of
    // emptying it, so 3 units in 3 slots still make a fill of 1; an emptied slot would have given
    // 0.75.
    EXPECT_FALSE(request.Remove(a));
    EXPECT_EQ(request.mUnits.size(), 3u);
    EXPECT_EQ(request.mFill, 1.0f);
}

TEST_F(Personnel, EachEmptyClassSlotOrdersOneUnitOnce)
{
    VHComplexUnit* const pooled = Place(kSoldier, 1);
    mOffice->AddNewUnit(pooled);
    ASSERT_TRUE(mOffice->InPool(pooled));
    // Soldiers are counted against this starting value, so orders that already stood before the
    // request do not disturb the result.
    const long before = Units()->GetRequested(kSoldier);

    VHCPPersonnelRequest* const request =
        mOffice->NewContinentRequest({kSoldier, kSoldier, kSoldier, kArcher}, {}, 4);
    EXPECT_FALSE(mOffice->InPool(pooled)) << "the pool fills a slot first";
    EXPECT_EQ(request->mFilled, 1);
    // Three soldier slots less the one filled from the pool leave two to order.
    EXPECT_EQ(Units()->GetRequested(kSoldier) - before, 2);
    EXPECT_EQ(Units()->GetRequested(kArcher), 1);
    // The order carries the request's continent.
    bool continentSeen = false;
    for (const VHCPUMRequest& order : Units()->GetRequests())
        continentSeen = continentSeen || (order.mUnitType == kArcher && order.mContinent == 4);
    EXPECT_TRUE(continentSeen);
    // Filling again orders nothing more.
    mOffice->FillRequest(request);
    EXPECT_EQ(Units()->GetRequested(kSoldier) - before, 2);
    EXPECT_EQ(mOffice->GetRequest(request->mID), request);
    request->Dereference();
}

TEST_F(Personnel, ARequestUnfilledForTenMinutesIsCancelled)
{
    mWorld.mSimulation.mTime = 1000;
    VHComplexUnit* const soldier = Place(kSoldier, 1);
    VHCPPersonnelRequest* const open = mOffice->NewContinentRequest({kArcher, kArcher}, {}, 0);
    VHCPPersonnelRequest* const held =
        mOffice->NewContinentRequest({kArcher}, {soldier->mUnitID}, 0);
    // The lifetime is 600000 ms, so a request made at 1000 expires at 1000 + 600000 = 601000.
    EXPECT_EQ(open->mExpireTime, 601000u);
    EXPECT_EQ(open->mCreatedTime, 1000u);
    EXPECT_EQ(Units()->GetRequested(kArcher), 3);

    // One millisecond before expiry nothing is cancelled, and at exactly 601000 it is. The second
    // call comes before mNextUpdateTime and still takes effect: Update does not check whether it
    // is due, which is left to the caller.
    mOffice->Update(600999);
    EXPECT_EQ(mOffice->mRequests.size(), 2u);
    EXPECT_EQ(mOffice->mNextUpdateTime, 600999u + kVHCPPersonnelInterval);
    mOffice->Update(601000);
    // The empty slots and their orders go; a request that still holds a unit stays registered
    // but takes no more.
    EXPECT_EQ(Units()->GetRequested(kArcher), 0);
    // The office has let go of the request, but the pointer stays valid through the test's own
    // reference until Dereference below.
    EXPECT_EQ(mOffice->GetRequest(open->mID), nullptr);
    ASSERT_EQ(mOffice->GetRequest(held->mID), held);
    // Of its two slots the empty archer slot is erased and the soldier's stays, so the fill is 1
    // of 1. The archer offered next therefore finds no place.
    EXPECT_EQ(held->mUnits.size(), 1u);
    EXPECT_EQ(held->mFill, 1.0f);
    EXPECT_FALSE(mOffice->OfferUnit(Place(kArcher, 2)));
    open->Dereference();
    held->Dereference();
}

TEST_F(Personnel, ARequestWithoutSlotsIsDroppedAtExpiry)
{
    VHCPPersonnelRequest* const request = mOffice->NewContinentRequest({}, {}, 0);
    EXPECT_TRUE(request->IsEmpty());
    // With no slots there is nothing to divide by: the fill stays 0 while the request is open and
    // becomes 1 when it expires, so whoever waits for a full request is not left waiting.
    EXPECT_EQ(request->mFill, 0.0f);
    mOffice->Update(kVHCPRequestLifetime);
    EXPECT_EQ(request->mFill, 1.0f);
    EXPECT_EQ(mOffice->GetRequest(request->mID), nullptr);
    request->Dereference();
}

TEST_F(Personnel, AParticularUnitThatHasGoneLosesItsSlotAndOneHeldElsewhereMoves)
{
    VHComplexUnit* const soldier = Place(kSoldier, 1);
    VHCPPersonnelRequest* const first =
        mOffice->NewContinentRequest({}, {soldier->mUnitID, 999999}, 0);
    // 999999 is no unit's id. Its slot is removed at once, since no later unit could ever fill it.
    EXPECT_EQ(first->mUnits.size(), 1u) << "the unknown unit's slot is erased";
    EXPECT_EQ(first->mUnits[0].mUnit, soldier);
    VHCPPersonnelRequest* const second = mOffice->NewContinentRequest({}, {soldier->mUnitID}, 0);
    // A unit has one holder at a time: naming it in a second request moves it, and the first
    // request loses the slot along with the unit.
    EXPECT_EQ(second->mUnits[0].mUnit, soldier);
    EXPECT_TRUE(first->IsEmpty()) << "taken away from the first request";
    first->Dereference();
    second->Dereference();
}

TEST_F(Personnel, DraftsWaitForTheGameScreenAndSkipTransports)
{
    // The office alone: the commander counts the drafts and makes no area group.
    Commander()->mRaisesGroups = false;
    VHComplexUnit* const soldier = Place(kSoldier, 1);
    VHComplexUnit* const transport = Place(kTransport, 2);
    // Drafts are measured as the growth of the commander's count, so units it took earlier do not
    // matter.
    const long taken = Commander()->mUnitsTaken;

    mWorld.mWorld.mGameScreenActive = false;
    EXPECT_FALSE(mOffice->DraftUnit(soldier));
    EXPECT_EQ(soldier->mPersonnelSlot, kVHCPStateDraftDeferred);
    EXPECT_EQ(mOffice->mDeferredDrafts.count(soldier->mUnitID), 1u);
    mOffice->DraftDeferred();
    EXPECT_EQ(mOffice->mDeferredDrafts.size(), 1u) << "nothing is retried off the game screen";

    mWorld.mWorld.mGameScreenActive = true;
    EXPECT_FALSE(mOffice->DraftUnit(transport));
    // While the analysis is clearing, a draft is put off just as it is off the game screen. The
    // set then holds three ids: the soldier, the transport and this second soldier.
    mAnalysis.mClearing = 1;
    EXPECT_FALSE(mOffice->DraftUnit(Place(kSoldier, 3)));
    EXPECT_EQ(mOffice->mDeferredDrafts.size(), 3u);
    mAnalysis.mClearing = 0;
    mOffice->DraftDeferred();
    EXPECT_TRUE(mOffice->mDeferredDrafts.empty()) << "emptied, the transport's id as well";
    EXPECT_EQ(soldier->mPersonnelSlot, kVHCPStateDrafted);
    // The transport's id has left the set but its state has not changed, so the state alone does
    // not show that a retry is pending.
    EXPECT_EQ(transport->mPersonnelSlot, kVHCPStateDraftDeferred);
    // Both soldiers were taken on the retry; the transport was passed over.
    EXPECT_EQ(Commander()->mUnitsTaken - taken, 2);

    // An inactive player drafts nothing, even a unit that was drafted before; once the player is
    // active again the same unit is accepted.
    mPlayer->mActive = false;
    EXPECT_FALSE(mOffice->DraftUnit(soldier));
    mPlayer->mActive = true;
    EXPECT_TRUE(mOffice->DraftUnit(soldier));
}

TEST_F(Personnel, ReleasingARequestGivesItsLivingUnitsBack)
{
    VHComplexUnit* const alive = Place(kSoldier, 1);
    VHComplexUnit* const dying = Place(kSoldier, 2);
    VHCPPersonnelRequest* const request =
        mOffice->NewContinentRequest({}, {alive->mUnitID, dying->mUnitID}, 0);
    ASSERT_EQ(request->mFilled, 2);
    // Zero hit points mark the unit as dying while the request still holds it, so the release has
    // to tell the two apart.
    dying->mHitPoints = 0;
    mOffice->ReleaseRequest(request->mID);
    EXPECT_EQ(mOffice->GetRequest(request->mID), nullptr);
    EXPECT_TRUE(request->IsEmpty());
    EXPECT_TRUE(mOffice->InPool(alive));
    EXPECT_FALSE(mOffice->InPool(dying));
    request->Dereference();
    EXPECT_TRUE(mOffice->RemoveUnit(alive));
    // Taking a unit out of the pool marks it as taken out, and a second removal finds nothing and
    // reports false.
    EXPECT_EQ(alive->mPersonnelSlot, kVHCPStateTakenOut);
    EXPECT_FALSE(mOffice->RemoveUnit(alive));
}

TEST_F(Personnel, ReleaseOfTypeDropsEmptySlotsAcrossRequestsInIdOrder)
{
    VHCPPersonnelRequest* const first = mOffice->NewContinentRequest({kArcher, kArcher}, {}, 0);
    VHCPPersonnelRequest* const second =
        mOffice->NewContinentRequest({kArcher, kSoldier, kArcher}, {}, 0);
    // Three slots are to go. The first request gives both of its archer slots, which leaves one
    // for the second, and that comes off the end of its slot list: archer, soldier, archer becomes
    // archer, soldier.
    mOffice->ReleaseOfType(kArcher, 3);
    EXPECT_TRUE(first->IsEmpty());
    ASSERT_EQ(second->mUnits.size(), 2u);
    EXPECT_EQ(second->mUnits[0].mClassID, kArcher);
    EXPECT_EQ(second->mUnits[1].mClassID, kSoldier);
    first->Dereference();
    second->Dereference();
}

TEST_F(Personnel, SwappedUnitsKeepTheirPlaces)
{
    VHComplexUnit* const pooled = Place(kSoldier, 1);
    VHComplexUnit* const held = Place(kSoldier, 2);
    VHComplexUnit* const upgraded = Place(kArcher, 3);
    VHComplexUnit* const replacement = Place(kArcher, 4);
    mOffice->AddNewUnit(pooled);
    VHCPPersonnelRequest* const request = mOffice->NewContinentRequest({}, {held->mUnitID}, 0);
    // One call carries both kinds of swap: a pair whose old unit is in the pool and a pair whose
    // old unit is held by a request.
    mOffice->UnitsSwapped({{pooled, upgraded}, {held, replacement}});
    EXPECT_FALSE(mOffice->InPool(pooled));
    EXPECT_TRUE(mOffice->InPool(upgraded));
    EXPECT_EQ(mOffice->CountInPool(kArcher), 1);
    ASSERT_EQ(request->mUnits.size(), 1u);
    EXPECT_EQ(request->mUnits[0].mUnit, replacement);
    // The slot takes the class of the new unit, so it stays consistent after an upgrade to another
    // type.
    EXPECT_EQ(request->mUnits[0].mClassID, kArcher);
    EXPECT_EQ(request->mFilled, 1);
    request->Dereference();
}

TEST_F(Personnel, TheSavedOfficeComesBackByteForByte)
{
    mWorld.mSimulation.mTime = 5000;
    VHComplexUnit* const a = Place(kSoldier, 1);
    VHComplexUnit* const b = Place(kArcher, 2);
    mOffice->AddNewUnit(a);
    mWorld.mWorld.mGameScreenActive = false;
    mOffice->AddNewUnit(b);
    VHCPPersonnelRequest* const town =
        mOffice->NewTownRequest({kSoldier, kArcher}, {}, 3, U2DPoint<long>(0, 0));
    VHCPPersonnelRequest* const continent = mOffice->NewContinentRequest({kSoldier}, {}, 9);
    const Bytes saved = Saved(*mOffice);
    ASSERT_FALSE(saved.empty());

    VHCPPersonnel loaded(mPlayer);
    ASSERT_EQ(Loaded(saved, loaded), keseOK);
    // Restore has to come before the second save, since loading alone leaves only unit ids in the
    // entries.
    EXPECT_EQ(loaded.Restore(0, 231), 0);
    EXPECT_EQ(Saved(loaded), saved);
    EXPECT_EQ(loaded.mNextRequestID, mOffice->mNextRequestID);
    EXPECT_EQ(loaded.mDeferredDrafts, mOffice->mDeferredDrafts);
    ASSERT_NE(loaded.GetRequest(town->mID), nullptr);
    EXPECT_EQ(loaded.GetRequest(town->mID)->mTownID, 3);
    EXPECT_EQ(loaded.GetRequest(continent->mID)->mContinent, 9);
    // Created at 5000, so 5000 + 600000.
    EXPECT_EQ(loaded.GetRequest(continent->mID)->mExpireTime, 605000u);

    // Every cut fails and leaves the office as it was made.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        SCOPED_TRACE(cut);
        VHCPPersonnel cutOffice(mPlayer);
        // Every proper prefix is tried, from no bytes at all to one byte short. A failed load must
        // leave no half-read pool, request or draft behind, and the next request id must still be
        // 0.
        EXPECT_NE(Loaded(Bytes(saved.begin(), saved.begin() + cut), cutOffice), keseOK);
        EXPECT_TRUE(cutOffice.mPool.empty());
        EXPECT_TRUE(cutOffice.mRequests.empty());
        EXPECT_TRUE(cutOffice.mDeferredDrafts.empty());
        EXPECT_EQ(cutOffice.mNextRequestID, 0);
    }
    town->Dereference();
    continent->Dereference();
}

TEST_F(Personnel, ACountBeyondTheBytesLeftIsDamage)
{
    Bytes saved = Saved(*mOffice);
    // An office with nothing in it saves 16 bytes. The offsets below rest on this size, so a
    // change of the layout has to be followed here.
    ASSERT_EQ(saved.size(), 16u);
    for (const size_t at : {size_t{0}, size_t{4}, size_t{12}}) {
        SCOPED_TRACE(at);
        Bytes damaged = saved;
        // Two bytes of 0xFF make a count of at least 65535, far more than the rest of a 16-byte
        // block can hold, so the loader must refuse it before it makes any entry.
        damaged[at] = 0xFF;
        damaged[at + 1] = 0xFF;
        VHCPPersonnel office(mPlayer);
        EXPECT_EQ(Loaded(damaged, office), keseBadData);
        EXPECT_TRUE(office.mPool.empty());
    }
}

TEST_F(Personnel, OldSavesExpireTenMinutesAfterTheRequestWasMade)
{
    mWorld.mSimulation.mTime = 7000;
    VHCPPersonnelRequest* const request = mOffice->NewContinentRequest({kSoldier}, {}, 0);
    // The expiry is set to a value that no creation time would give, so the result shows whether
    // it was read from the block or worked out again.
    request->mExpireTime = 123;
    for (const unsigned long minor : {221ul, 222ul}) {
        SCOPED_TRACE(minor);
        const Bytes saved = Saved(*mOffice, minor);
        VHCPPersonnel loaded(mPlayer);
        ASSERT_EQ(Loaded(saved, loaded, minor), keseOK);
        EXPECT_EQ(loaded.Restore(0, minor), 0);
        ASSERT_NE(loaded.GetRequest(request->mID), nullptr);
        // Minor 221 does not bring the expiry back, so it is worked out as 7000 + 600000 = 607000;
        // from 222 on the saved 123 returns.
        EXPECT_EQ(loaded.GetRequest(request->mID)->mExpireTime, minor == 221 ? 607000u : 123u);
    }
    request->Dereference();
}

TEST_F(Personnel, RestoreDropsGoneUnitsAndKeepsAUnitInItsFirstSlot)
{
    VHComplexUnit* const a = Place(kSoldier, 1);
    VHComplexUnit* const b = Place(kSoldier, 2);
    mOffice->AddNewUnit(a);
    VHCPPersonnelRequest* const request = mOffice->NewContinentRequest({}, {b->mUnitID}, 0);
    Bytes saved = Saved(*mOffice);
    // The pool names b in place of a, and the request holds b twice and a unit that does not
    // exist.
    VHCPPersonnel loaded(mPlayer);
    ASSERT_EQ(Loaded(saved, loaded), keseOK);
    // The saved ids are changed between loading and Restore, the one moment when they decide which
    // unit an entry will get.
    loaded.mPool.begin()->second.mSavedUnit = static_cast<uint32_t>(b->mUnitID);
    VHCPPersonnelRequest* const copy = loaded.GetRequest(request->mID);
    ASSERT_NE(copy, nullptr);
    VHCPPersonnelRequest::Unit extra = copy->mUnits[0];
    copy->mUnits.push_back(extra);
    extra.mSavedUnit = 999999;
    copy->mUnits.push_back(extra);
    EXPECT_EQ(loaded.Restore(0, 231), 0);
    EXPECT_TRUE(loaded.InPool(b));
    EXPECT_FALSE(loaded.InPool(a));
    // Three slots become one: the repeat of b and the unknown 999999 are erased and not kept as
    // empty slots, so no unit is ordered for them.
    ASSERT_EQ(copy->mUnits.size(), 1u);
    EXPECT_EQ(copy->mUnits[0].mUnit, b);
    EXPECT_EQ(copy->mFilled, 1);
    // Being in the pool and in a request at once, b ends up with the deferred state and not the
    // assigned one.
    EXPECT_EQ(b->mPersonnelSlot, kVHCPStateDraftDeferred);
    request->Dereference();
}

TEST(VHCPPermuteValuesTest, TheOrderDependsOnlyOnTheCountAndTheSeed)
{
    struct Case
    {
        std::string mValues;
        long mSeed;
        std::string mPermuted;
    };
    // No value or a single one comes back unchanged whatever the seed; the empty case guards
    // against picking an index from an empty range.
    const Case cases[] = {
        {"abcd", 0, "dcab"}, {"abcd", 1, "cdab"}, {"abc", 0, "bac"}, {"abc", 1, "acb"},
        {"a", 0, "a"},       {"a", 1, "a"},       {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mValues + " " + std::to_string(c.mSeed));
        std::vector<char> values(c.mValues.begin(), c.mValues.end());
        PermuteValues(values, c.mSeed);
        EXPECT_EQ(std::string(values.begin(), values.end()), c.mPermuted);
    }
    std::vector<U2DPoint<long>> tiles = {{1, 1}, {2, 2}, {3, 3}};
    PermuteValues(tiles, 0);
    // Three values with seed 0 put the second first, as "abc" became "bac", so the type of the
    // values plays no part in the order.
    EXPECT_EQ(tiles[0], U2DPoint<long>(2, 2));
}

TEST_F(Personnel, TheCombatManagerOwnsTheOfficeAndTellsItOfTheUnits)
{
    VHCPCombatManager& combat = *mPlayer->GetCombatManager();
    VHCPPersonnel& office = *combat.GetPersonnel();
    VHComplexUnit* const soldier = Place(kSoldier, 1);
    VHComplexUnit* const transport = Place(kTransport, 2);
    // Clearing first makes sure that the units found in the pool below got there through the
    // combat manager's calls.
    office.ClearAll();
    combat.UnitAdded(soldier);
    combat.UnitAdded(transport);
    EXPECT_TRUE(office.InPool(soldier));
    EXPECT_TRUE(office.InPool(transport)) << "pooled, though never drafted";
    combat.UnitsSwapped({{soldier, Place(kArcher, 3)}});
    EXPECT_FALSE(office.InPool(soldier));
    EXPECT_EQ(office.CountInPool(kArcher), 1);
    combat.UnitRemoved(transport);
    EXPECT_FALSE(office.InPool(transport));

    // The tick updates the office when it is due, then every 30 seconds.
    office.mNextUpdateTime = 40000;
    // The combat manager holds back the update until the due time, which itself counts as due:
    // 39999 does nothing, 40000 runs it and sets 40000 + 30000.
    combat.Tick(39999);
    EXPECT_EQ(office.mNextUpdateTime, 40000u);
    combat.Tick(40000);
    EXPECT_EQ(office.mNextUpdateTime, 70000u);
}

TEST_F(Personnel, OrdersOfAClassMergeAndACancelFindsTheOrderWhereItWasFiled)
{
    VHCPPersonnelRequest* const first = mOffice->NewTownRequest({kArcher}, {}, 3, U2DPoint<long>());
    VHCPPersonnelRequest* const second = mOffice->NewContinentRequest({kArcher, kArcher}, {}, 7);
    // One order of three, at the first call's town and continent.
    const std::vector<VHCPUMRequest> orders = Units()->GetRequests();
    // The second request names continent 7, but its two archers join the order already filed for
    // the class: 1 + 2 = 3, still under town 3 and continent 0.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].mCount, 3);
    EXPECT_EQ(orders[0].mTownID, 3);
    EXPECT_EQ(orders[0].mContinent, 0);
    // The second request's slots are cancelled at the order's town.
    second->Cancel();
    // The second request's two come off the shared order, leaving the first request's one. A
    // search by the second request's own continent would have missed the order.
    EXPECT_EQ(Units()->GetRequested(kArcher), 1);
    EXPECT_TRUE(second->IsEmpty());
    // Asking for two back when one is left reports false, yet the one is withdrawn and the order
    // is gone, so false does not mean that nothing changed.
    EXPECT_FALSE(Units()->CancelRequest(kArcher, 2, 3, 0)) << "only one was left";
    EXPECT_TRUE(Units()->GetRequests().empty());
    first->Dereference();
    second->Dereference();
}

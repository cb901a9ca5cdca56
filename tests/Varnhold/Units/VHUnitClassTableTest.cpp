// The unit class table: the game-object start-up over the synthetic data root makes one class of
// its category's kind for every enabled row, links the classes, lists the types by display name;
// the table grows past its static store and keeps its size when released.
#include "VHUnitClassTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "VHDatabase.h"
#include "VHModHost.h"
#include "VHUCAirAnimal.h"
#include "VHUCAirplane.h"
#include "VHUCAmbient.h"
#include "VHUCBomb.h"
#include "VHUCBuilding.h"
#include "VHUCFortress.h"
#include "VHUCGate.h"
#include "VHUCHelicopter.h"
#include "VHUCHelicopterPriest.h"
#include "VHUCHelicopterTransport.h"
#include "VHUCLand.h"
#include "VHUCLandCitizen.h"
#include "VHUCLandMilitaryHero.h"
#include "VHUCLandPriest.h"
#include "VHUCLandTransport.h"
#include "VHUCMiningBuilding.h"
#include "VHUCMissile.h"
#include "VHUCNaval.h"
#include "VHUCNavalBuilding.h"
#include "VHUCNavalCitizen.h"
#include "VHUCNavalPriest.h"
#include "VHUCNavalTransport.h"
#include "VHUCProjectile.h"
#include "VHUCResource.h"
#include "VHUCSeaAnimal.h"
#include "VHUCSubmergedNaval.h"
#include "VHUCTorpedo.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"

namespace {

using namespace VHUnitClassTest;

class VHUnitClassTableTest : public ::testing::Test
{
protected:
    void Create()
    {
        testing::internal::CaptureStderr();
        VHUnitClass::CreateUnitClasses(mTables.mPath);
        mDebug = testing::internal::GetCapturedStderr();
    }

    NameTable mNames;
    DataRootTables mTables;
    std::string mDebug;
};

struct KindCase
{
    long category;
    const std::type_info& kind;
    long complex;
};

TEST_F(VHUnitClassTableTest, EveryEnabledRowIsAClassOfItsCategorysKind)
{
    Create();
    const KindCase cases[] = {
        {0, typeid(VHUCAmbient), 0},
        {1, typeid(VHUCResource), 0},
        {2, typeid(VHUCBuilding), 1},
        {3, typeid(VHUCAirplane), 1},
        {4, typeid(VHUCNaval), 1},
        {5, typeid(VHUCLand), 1},
        {6, typeid(VHUCLandCitizen), 1},
        {7, typeid(VHUCHelicopter), 1},
        {8, typeid(VHUCLand), 1},
        {9, typeid(VHUCProjectile), 1},
        {10, typeid(VHUCSubmergedNaval), 1},
        {11, typeid(VHUCBomb), 1},
        {12, typeid(VHUCMissile), 1},
        {13, typeid(VHUCLandPriest), 1},
        {14, typeid(VHUCNavalPriest), 1},
        {15, typeid(VHUCLand), 1},
        {16, typeid(VHUCLandTransport), 1},
        {17, typeid(VHUCHelicopterTransport), 1},
        {18, typeid(VHUCNavalTransport), 1},
        {19, typeid(VHUCBuilding), 1},
        {20, typeid(VHUCTorpedo), 1},
        {21, typeid(VHUCNavalBuilding), 1},
        {22, typeid(VHUCNavalCitizen), 1},
        {23, typeid(VHUCLandMilitaryHero), 1},
        {24, typeid(VHUCMiningBuilding), 1},
        {25, typeid(VHUCGate), 1},
        {26, typeid(VHUCHelicopterPriest), 1},
        {27, typeid(VHUCSeaAnimal), 1},
        {28, typeid(VHUCAirAnimal), 1},
        {29, typeid(VHUCFortress), 1},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.category);
        VHUnitClass* const c = VHGetUnitClass(k.category);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(typeid(*c), k.kind);
        EXPECT_EQ(c->mCategory, k.category);
        EXPECT_EQ(c->mIsComplex, k.complex);
        EXPECT_EQ(c->GetReferenceCount(),
                  1 + (k.category == 1 || k.category == 6 || k.category == 9 || k.category == 11));
    }
    EXPECT_EQ(VHGetUnitClass(30), nullptr); // category 31: no kind
    EXPECT_EQ(VHGetUnitClass(31), nullptr); // disabled
    EXPECT_EQ(VHGetUnitClass(32), nullptr); // unit type -1
    EXPECT_EQ(gDatabaseObjects.GetCount(), 0u);
    EXPECT_EQ(gUnitClassTableSize, kVHUnitClassStoreSize);
}

TEST_F(VHUnitClassTableTest, ClassesAreLinkedFromTheirOwnRows)
{
    Create();
    VHUnitClass* const land = VHGetUnitClass(5);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->mProjectileClass, VHGetUnitClass(9));
    EXPECT_EQ(land->mDeathClass, VHGetUnitClass(1));
    EXPECT_EQ(land->mDeathSpawnClass, VHGetUnitClass(6));
    EXPECT_EQ(land->mScaffoldingClass, nullptr); // type 0 links nothing
    EXPECT_EQ(land->mPackedClass, nullptr);
    EXPECT_EQ(VHGetUnitClass(3)->mProjectileClass, VHGetUnitClass(11));
    // A link past the table links nothing and says so.
    EXPECT_EQ(VHGetUnitClass(8)->mProjectileClass, nullptr);
    EXPECT_THAT(mDebug, testing::HasSubstr("unit unit8 names unit type 900 as its projectile"));
    EXPECT_EQ(land->mLineOfSight, 32.0f);
    EXPECT_EQ(land->mFiringArc, 0.34906587f);
    EXPECT_THAT(mDebug, testing::HasSubstr("unit unit5 has an LOS of 40.000000.\n"));
    EXPECT_THAT(mDebug, testing::HasSubstr("found a missile\n"));
}

TEST_F(VHUnitClassTableTest, UnitTypesAreListedByDisplayName)
{
    Create();
    std::vector<int64_t> expected;
    for (int64_t row = 0; row < 30; ++row)
        expected.push_back(row);
    std::sort(expected.begin(), expected.end(),
              [](int64_t a, int64_t b) { return DisplayName(a) < DisplayName(b); });
    EXPECT_EQ(VHUnitClass::sUnitTypes, expected);
}

TEST_F(VHUnitClassTableTest, ReleaseKeepsTheTableAndItsSize)
{
    Create();
    VHUnitClass::ReleaseUnitClass(4);
    EXPECT_EQ(VHGetUnitClass(4), nullptr);
    VHUnitClass::ReleaseUnitClass(100000); // past the table: nothing
    VHUnitClass::ReleaseUnitClasses();
    for (unsigned long i = 0; i < gUnitClassTableSize; ++i)
        ASSERT_EQ(gUnitClassTable[i], nullptr) << i;
    EXPECT_EQ(gUnitClassTableSize, kVHUnitClassStoreSize);
}

TEST_F(VHUnitClassTableTest, TheTableGrowsPast768AndNeverShrinks)
{
    Create();
    const VHUnitClassRecord record = Record(900, 5);
    VHUnitClass* const far = new VHUnitClass(1, &record, nullptr);
    VHUnitClass::RegisterUnitClass(far);
    far->Dereference();
    EXPECT_EQ(gUnitClassTableSize, 901u);
    EXPECT_NE(gUnitClassTable, gUnitClassStore);
    EXPECT_EQ(VHGetUnitClass(900), far);
    EXPECT_EQ(VHGetUnitClass(5)->mUnitType, 5); // old entries kept
    EXPECT_EQ(VHUnitClass::sUnitTypes.back(), 900);
    VHGrowUnitClassTable(10);
    EXPECT_EQ(gUnitClassTableSize, 901u);
    VHUnitClass::RegisterUnitClass(nullptr);
    VHUnitClass::ReleaseUnitClasses();
    EXPECT_EQ(gUnitClassTableSize, 901u);
    EXPECT_EQ(VHGetUnitClass(900), nullptr);
}

TEST_F(VHUnitClassTableTest, ALaterClassOfTheSameTypeTakesTheEntry)
{
    VHUnitClass::sUnitTypes.clear();
    const VHUnitClassRecord record = Record(12, 5);
    VHUnitClass* const first = new VHUnitClass(1, &record, nullptr);
    VHUnitClass* const second = new VHUnitClass(1, &record, nullptr);
    VHUnitClass::RegisterUnitClass(first);
    VHUnitClass::RegisterUnitClass(second);
    first->Dereference();
    second->Dereference();
    EXPECT_EQ(VHGetUnitClass(12), second);
    EXPECT_EQ(std::count(VHUnitClass::sUnitTypes.begin(), VHUnitClass::sUnitTypes.end(), 12), 1);
}

// A mod's factory for category 31 is asked first and its class is entered.
class FactoryMods : public VHModHost
{
public:
    FactoryMods() { VHSetModHost(this); }
    ~FactoryMods() override { VHSetModHost(nullptr); }
    bool HasUnitClassFactory(long category) override { return category == 31; }
    VHUnitClass* CreateUnitClass(long, const VHDTRecords::VHUnitClassRecord* record) override
    {
        ++mMade;
        return new VHUCLand(1, record, nullptr);
    }
    int mMade = 0;
};

TEST_F(VHUnitClassTableTest, AModFactoryMakesTheClassesOfItsCategory)
{
    FactoryMods mods;
    Create();
    EXPECT_EQ(mods.mMade, 1);
    ASSERT_NE(VHGetUnitClass(30), nullptr);
    EXPECT_EQ(typeid(*VHGetUnitClass(30)), typeid(VHUCLand));
    EXPECT_EQ(VHGetUnitClass(30)->mCategory, 31);
}

// Two classes that link each other are freed all the same when the table is released.
TEST_F(VHUnitClassTableTest, LinkedCyclesAreFreedWithTheTable)
{
    Create();
    VHUnitClass* const a = VHGetUnitClass(20);
    VHUnitClass* const b = VHGetUnitClass(21);
    a->mProjectileClass = b;
    b->Reference();
    b->mDeathClass = a;
    a->Reference();
    a->mRemainsClass = a;
    a->Reference();
    VHUnitClass::ReleaseUnitClasses(); // the leak checker sees whether they went
    EXPECT_EQ(VHGetUnitClass(20), nullptr);
}

} // namespace

// The game-side lobby catalogue: the data root's catalogue binds all its strings (its groups in
// any letter case), a catalogue lacking a group or a string fails with the exact text, resets
// empty every holder, and the option texts stay inside their runs for every value and epoch
// count.
#include "VHLobbyResources.h"

#include "LobbyCatalogueReader.h"
#include "ResourceConfig.h"
#include "VHLobbyCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QORAPI::GUIString;
using QORAPI::ResourceConfigTable;
using QORAPI::SmartPtr;

namespace {

// The group and name of each position, in list order.
struct Name
{
    // Both texts are string literals made from the list's entries by the preprocessor, so they
    // live as long as the program.
    const char* mGroup;
    const char* mName;
};
// The list header is included with a macro that turns every entry into a pair of names. The index
// here therefore equals the string's position, and the holder group is ignored.
const Name kNames[] = {
#define VH_LOBBY_STRING(group, holderGroup, name) {#group, #name},
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING
};

std::string Text(const int position)
{
    return VHLobbyResource_GetString(position).GetString();
}

// Looks the text up by name in the catalogue, independently of the bound holders.
std::string Expected(const int position)
{
    return VHLobbyCatalogue::EntryText(kNames[position].mGroup, kNames[position].mName);
}

TEST(VHLobbyResourcesTest, BindingTheCompleteCatalogueFillsEveryString)
{
    const SmartPtr<ResourceConfigTable> table = VHLobbyResource_Init(nullptr);
    LobbyCatalogueReader reader;
    // The strings are bound while the catalogue is read through the table, so a failed read would
    // make every comparison below meaningless.
    ASSERT_TRUE(reader.Read(table.get())) << reader.Error();
    for (int i = 0; i < kVHLobbyStringCount; ++i)
        EXPECT_EQ(Text(i), Expected(i)) << kNames[i].mGroup << " " << kNames[i].mName;
    // Fixed positions catch a reordered list. The loop above cannot, because its table of names
    // would move along with the list.
    EXPECT_EQ(Text(0), VHLobbyCatalogue::EntryText("GameOptionsCtrl", "Epoch1"));
    EXPECT_EQ(Text(72), VHLobbyCatalogue::EntryText("VHLobbyGame", "EveryoneOnSameTeam"));
    EXPECT_EQ(&VHLobbyResource_GetString(kVHLobbyGame_StartGameError),
              &gVHLobbyGame_StartGameError);
    EXPECT_EQ(gVHLobbyPlayerOptionsCtrl_TransferPercent.GetString(), "Transfer percent");
    VHLobbyResource_Destroy();
}

TEST(VHLobbyResourcesTest, ACatalogueLackingAStringFailsWithItsTextAndBindsNothingAfterIt)
{
    for (const VHLobbyCatalogue::BrokenCatalogue& broken : VHLobbyCatalogue::BrokenCatalogues()) {
        if (broken.mList != "game")
            continue;
        SCOPED_TRACE(broken.mName);
        // The holders are global, so texts bound in the previous round would otherwise hide a
        // string that this one failed to bind.
        VHLobbyResource_Destroy();
        const SmartPtr<ResourceConfigTable> table = VHLobbyResource_Init(nullptr);
        LobbyCatalogueReader reader;
        EXPECT_FALSE(reader.Read(table.get(), broken.mText));
        EXPECT_EQ(reader.Error(), broken.mError);
        // Binding follows list order and stops at the first missing string. With a first unbound
        // position of 10, positions 0 to 9 have their text and the rest are empty.
        for (int i = 0; i < kVHLobbyStringCount; ++i)
            EXPECT_EQ(Text(i), i < broken.mFirstUnbound ? Expected(i) : "") << i;
    }
    VHLobbyResource_Destroy();
}

TEST(VHLobbyResourcesTest, DestroyEmptiesEveryHolderAndPositionsOutsideTheListAreEmpty)
{
    const SmartPtr<ResourceConfigTable> table = VHLobbyResource_Init(nullptr);
    // The returned pointer is the table's only owner. Passing an existing table in hands back that
    // same table and makes no second one.
    EXPECT_EQ(table->GetRefCount(), 1);
    EXPECT_EQ(VHLobbyResource_Init(table.get()).get(), table.get());
    LobbyCatalogueReader reader;
    ASSERT_TRUE(reader.Read(table.get())) << reader.Error();
    // The second pass destroys holders that are already empty, which must be harmless.
    for (int pass = 0; pass < 2; ++pass) {
        VHLobbyResource_Destroy();
        for (int i = 0; i < kVHLobbyStringCount; ++i)
            EXPECT_TRUE(VHLobbyResource_GetString(i).empty()) << i;
    }
    // Bound again so that an empty answer below comes from the position being out of range and not
    // from an empty catalogue.
    ASSERT_TRUE(reader.Read(table.get())) << reader.Error();
    for (const int outside : {-1, static_cast<int>(kVHLobbyStringCount), 1000, -100000})
        EXPECT_TRUE(VHLobbyResource_GetString(outside).empty()) << outside;
    VHLobbyResource_Destroy();
}

TEST(VHLobbyResourcesTest, OptionTextsStayInsideTheirRunsForEveryValueAndEpochCount)
{
    const SmartPtr<ResourceConfigTable> table = VHLobbyResource_Init(nullptr);
    LobbyCatalogueReader reader;
    ASSERT_TRUE(reader.Read(table.get())) << reader.Error();
    auto epoch = [](const char* name) {
        return VHLobbyCatalogue::EntryText("GameOptionsCtrl", name);
    };
    struct EpochCase
    {
        uint64_t mValue;
        uint64_t mCount;
        std::string mText;
    };
    // A value equal to the count gives Epoch16 and a larger one gives nothing. Below the count, 0
    // to 13 give the epoch one higher, and anything from 14 up gives Epoch15. So 14 of 14 is
    // Epoch16 but 14 of 15 is Epoch15. Used directly as a position, 72 would reach the text of an
    // unrelated group.
    const EpochCase epochs[] = {
        {0, 14, epoch("Epoch1")},
        {13, 14, epoch("Epoch14")},
        {14, 14, epoch("Epoch16")},
        {15, 14, ""},
        {200, 14, ""},
        {14, 15, epoch("Epoch15")},
        {15, 16, epoch("Epoch15")},
        {16, 16, epoch("Epoch16")},
        {39, 40, epoch("Epoch15")},
        {40, 40, epoch("Epoch16")},
        {72, 100, epoch("Epoch15")},
        {1000, 5000, epoch("Epoch15")},
        {0, 0, epoch("Epoch16")},
    };
    for (const EpochCase& c : epochs)
        EXPECT_EQ(VHLobbyEpochText(c.mValue, c.mCount).GetString(), c.mText)
            << c.mValue << " of " << c.mCount;

    struct OptionCase
    {
        VHLobbyStringPosition mFirst;
        // The length of the run. Valid values go from 0 to one less than this.
        int mCount;
        uint64_t mValue;
        std::string mText;
    };
    // Value 6 in a run of six would land on the entry after the run, so it must give an empty
    // text, as must 255 for the speeds.
    const OptionCase options[] = {
        {kVHLobbyGameOptionsCtrl_MapSize1, 6, 0, Expected(kVHLobbyGameOptionsCtrl_MapSize1)},
        {kVHLobbyGameOptionsCtrl_MapSize1, 6, 5, Expected(kVHLobbyGameOptionsCtrl_MapSize6)},
        {kVHLobbyGameOptionsCtrl_MapSize1, 6, 6, ""},
        {kVHLobbyGameOptionsCtrl_GameSpeed1, 4, 3, Expected(kVHLobbyGameOptionsCtrl_GameSpeed4)},
        {kVHLobbyGameOptionsCtrl_GameSpeed1, 4, 255, ""},
        {kVHLobbyGameOptionsCtrl_GameType1, 3, 1, epoch("GameType2")},
    };
    for (const OptionCase& c : options)
        EXPECT_EQ(VHLobbyOptionText(c.mFirst, c.mCount, c.mValue).GetString(), c.mText)
            << c.mFirst << " + " << c.mValue;
    VHLobbyResource_Destroy();
}

} // namespace

/*
 * Checks how graphic effects are built from a compiled effect table, linked to one another and to
 * media objects, loaded, unloaded and drawn from. Most tests first fill the global media table
 * with objects of chosen kinds, then compile a few text rows into an in-memory effect file and
 * load it, because effect rows refer to media by index or by kind. Use counts on effects and media
 * show how far a load spreads. Both tables are global, so the fixture empties them after each
 * test, while random draws go through a fake that scripts answers and records calls.
 */
#include "VHGraphicEffect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FSFileSpec.h"
#include "VHDbMediaFakes.h"
#include "VHGraphicObject.h"

namespace {

// A media table of graphic objects with the given kinds (-2: an empty row).
void MakeMediaTable(const std::vector<long>& kinds)
{
    VHDeleteMediaTable();
    for (long kind : kinds) {
        // An empty row still takes up an index, so a media index in a test always equals the
        // position in the list of kinds.
        if (kind == -2) {
            gMediaTable.push_back(nullptr);
            continue;
        }
        VHGraphicObject* object = new VHGraphicObject;
        object->mKind = kind;
        gMediaTable.push_back(object);
    }
    // The groups by kind come from the table's contents, so they are rebuilt after every change to
    // it.
    VHGraphicEffect::SortMediaByKind();
}

// The index must name a filled row, since the cast result is used without a null check.
int64_t Uses(unsigned long media)
{
    return dynamic_cast<VHGraphicObject*>(VHMedia::Get(media))->GetUseCount();
}

ESResult LoadEffects(const std::string& text)
{
    auto file = VHDbFake::File(VHDbFake::Compile("dbgfxeffects", text));
    // The file object is gone once this returns, so the tests read only what the load put into the
    // table.
    return VHGraphicEffect::LoadTable(file.get());
}

class VHGraphicEffectTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Effects go before the media they point to, and the final sort regroups the now empty
        // table so that no group keeps a deleted object.
        VHGraphicEffect::UnloadTable();
        VHDeleteMediaTable();
        VHGraphicEffect::SortMediaByKind();
    }

    VHDbFake::Services mServices;
};

// Columns must stay in step with the rows below. The three link columns land in mLinkedEffects[0]
// to [2], and -1 in a media or link column means none.
const char* const kHeader =
    "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1,mLinkedEffectIndex2,mLinkedEffectIndex3\n";

} // namespace

TEST_F(VHGraphicEffectTest, RowsWithoutAPositiveIdAreEmptyAndLinksNameRows)
{
    MakeMediaTable({4, 4});
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "none,0,0,-1,-1,-1,-1\n"
                                                 "fire,5,3,1,-1,-1,-1\n"
                                                 "smoke,6,3,-1,1,0,99\n"
                                                 "negative,-4,3,-1,-1,-1,-1\n"),
              keseOK);
    ASSERT_EQ(VHGraphicEffect::GetCount(), 4u);
    EXPECT_EQ(VHGraphicEffect::Get(0), nullptr);
    EXPECT_EQ(VHGraphicEffect::Get(3), nullptr);
    EXPECT_EQ(VHGraphicEffect::Get(4), nullptr);
    VHGraphicEffect* fire = VHGraphicEffect::Get(1);
    VHGraphicEffect* smoke = VHGraphicEffect::Get(2);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mMedia, VHMedia::Get(1));
    EXPECT_EQ(fire->GetMedia(), VHMedia::Get(1));
    EXPECT_EQ(fire->mLinkedEffects[0], nullptr);
    EXPECT_EQ(smoke->mMedia, nullptr);
    EXPECT_EQ(smoke->mLinkedEffects[0], fire);
    EXPECT_EQ(smoke->mLinkedEffects[1], nullptr); // row 0 is empty
    EXPECT_EQ(smoke->mLinkedEffects[2], nullptr); // past the table

    // Loading follows the link: smoke has no media of its own, yet fire and fire's media 1 each
    // gain one use, and unloading gives both back.
    smoke->Load(false);
    EXPECT_EQ(smoke->GetUseCount(), 1);
    EXPECT_EQ(fire->GetUseCount(), 1);
    EXPECT_EQ(Uses(1), 1);
    smoke->Unload();
    EXPECT_EQ(fire->GetUseCount(), 0);
    EXPECT_EQ(Uses(1), 0);
}

TEST_F(VHGraphicEffectTest, LinksThatCloseACycleAreDroppedSoLoadingEnds)
{
    MakeMediaTable({5});
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "a,1,0,0,1,-1,-1\n"
                                                 "b,2,0,0,0,2,-1\n"
                                                 "c,3,0,0,-1,2,-1\n"
                                                 "self,4,0,0,3,-1,-1\n"),
              keseOK);
    VHGraphicEffect* a = VHGraphicEffect::Get(0);
    VHGraphicEffect* b = VHGraphicEffect::Get(1);
    VHGraphicEffect* c = VHGraphicEffect::Get(2);
    VHGraphicEffect* self = VHGraphicEffect::Get(3);
    EXPECT_EQ(a->mLinkedEffects[0], b);
    // Only the link that would close the loop is cut; b keeps its other link, to c.
    EXPECT_EQ(b->mLinkedEffects[0], nullptr); // back to a
    EXPECT_EQ(b->mLinkedEffects[1], c);
    EXPECT_EQ(c->mLinkedEffects[1], nullptr); // to itself
    EXPECT_EQ(self->mLinkedEffects[0], nullptr);

    a->Load(false);
    EXPECT_EQ(a->GetUseCount(), 1);
    EXPECT_EQ(b->GetUseCount(), 1);
    EXPECT_EQ(c->GetUseCount(), 1);
    // All three rows name media 0, so loading a through b to c counts three uses of the one
    // object.
    EXPECT_EQ(Uses(0), 3);
    a->Unload();
    EXPECT_EQ(Uses(0), 0);
}

TEST_F(VHGraphicEffectTest,
       KindWithoutOwnMediaLoadsAllItsObjectsAndDrawsOneWithTheSimulationsGenerator)
{
    // Kind 4 sits at indices 0, 2 and 5. Kind 71 still gets a group, while 72 gets none.
    MakeMediaTable({4, -1, 4, 71, -2, 4, 72});
    ASSERT_EQ(VHGraphicEffect::GetMediaOfKind(4).size(), 3u);
    ASSERT_EQ(VHGraphicEffect::GetMediaOfKind(71).size(), 1u);
    EXPECT_TRUE(VHGraphicEffect::GetMediaOfKind(72).empty());
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "spark,9,4,-1,-1,-1,-1\n"), keseOK);
    VHGraphicEffect* spark = VHGraphicEffect::Get(0);
    spark->Load(false);
    for (unsigned long media : {0ul, 2ul, 5ul})
        EXPECT_EQ(Uses(media), 1) << media;
    EXPECT_EQ(Uses(3), 0);
    spark->Unload();
    for (unsigned long media : {0ul, 2ul, 5ul})
        EXPECT_EQ(Uses(media), 0) << media;

    // The draw is an index into the group with both bounds included: answer 2 out of 0 to 2 picks
    // the third object of kind 4, at media index 5.
    mServices.mRandomAnswers = {2};
    EXPECT_EQ(spark->GetMedia(), VHMedia::Get(5));
    ASSERT_EQ(mServices.mRandomCalls.size(), 1u);
    EXPECT_EQ(mServices.mRandomCalls[0], std::make_pair(0L, 2L));
}

// The presentation side's choice (how many effects a machine makes depends on its detail
// setting) takes the caller's generator and leaves the simulation's alone.
namespace {
// Starting at -1 keeps an uncalled generator from passing for the expected bounds 0 and 2.
long sOtherDrawLo = -1;
long sOtherDrawHi = -1;
long DrawLast(const long lo, const long hi)
{
    sOtherDrawLo = lo;
    sOtherDrawHi = hi;
    return hi;
}
} // namespace

TEST_F(VHGraphicEffectTest, AnotherGeneratorsDrawChoosesWithoutTouchingTheSimulations)
{
    MakeMediaTable({4, -1, 4, 71, -2, 4});
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "spark,9,4,-1,-1,-1,-1\n"), keseOK);
    EXPECT_EQ(VHGraphicEffect::Get(0)->GetMedia(&DrawLast), VHMedia::Get(5));
    EXPECT_EQ(sOtherDrawLo, 0);
    EXPECT_EQ(sOtherDrawHi, 2);
    EXPECT_TRUE(mServices.mRandomCalls.empty());
}

TEST_F(VHGraphicEffectTest, KindOutsideTheGroupedKindsHasNoMediaAndDrawsNothing)
{
    MakeMediaTable({4});
    // Kinds 72 and -3 fall outside the groups, while kind 10 simply has no objects here. All three
    // must load, unload and draw as harmless no-ops.
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "high,1,72,-1,-1,-1,-1\n"
                                                 "negative,2,-3,-1,-1,-1,-1\n"
                                                 "empty,3,10,-1,-1,-1,-1\n"),
              keseOK);
    for (unsigned long row = 0; row < 3; ++row) {
        VHGraphicEffect* effect = VHGraphicEffect::Get(row);
        EXPECT_EQ(effect->GetMedia(), nullptr) << row;
        effect->Load(true);
        effect->Unload();
    }
    EXPECT_TRUE(mServices.mRandomCalls.empty());
    EXPECT_EQ(Uses(0), 0);
}

TEST_F(VHGraphicEffectTest, UseBeforePreloadingIsRecordedOncePerId)
{
    // Ids 701 and 702 appear in no other test here, so an id recorded by another test can't upset
    // the two counts.
    MakeMediaTable({4, 4});
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "late,701,0,0,-1,-1,-1\n"
                                                 "early,702,0,1,-1,-1,-1\n"),
              keseOK);
    VHGraphicEffect* late = VHGraphicEffect::Get(0);
    VHGraphicEffect* early = VHGraphicEffect::Get(1);
    // This use makes media 1 count as preloaded, so early is not recorded, while late on the
    // untouched media 0 is.
    VHMedia::Get(1)->LoadMedia(); // preloaded
    late->Load(true);
    late->Load(true);
    early->Load(true);
    late->Load(false);
    EXPECT_EQ(VHGraphicEffect::GetNotPreloadedIDs().count(701), 1u);
    EXPECT_EQ(VHGraphicEffect::GetNotPreloadedIDs().count(702), 0u);

    std::string expected =
        "\n\nMEDIA DUMP OF ALL GRAPHIC EFFECTS THAT WERE NOT LOADED CORRECTLY\n\n";
    // Built from the whole recorded set, in its own order, so ids left by other tests in the same
    // process still match.
    for (long id : VHGraphicEffect::GetNotPreloadedIDs())
        expected += "The Graphic Effect " + std::to_string(id) +
                    " (name not available in release) was used without being preloaded, notify a "
                    "programmer about "
                    "this.\n";
    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    VHGraphicEffect::DumpIDs(spec);
    // The stream was just written, so it must be repositioned before reading. A dump beyond the
    // 4096 bytes of the buffer would be cut short and fail the comparison.
    std::rewind(spec.mStream);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), spec.mStream));
    std::fclose(spec.mStream);
    spec.mStream = nullptr;
    EXPECT_EQ(text, expected);
}

TEST_F(VHGraphicEffectTest, DamagedCountLeavesTheTableAsItWas)
{
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "a,1,0,-1,-1,-1,-1\n"), keseOK);
    VHGraphicEffect* before = VHGraphicEffect::Get(0);
    std::vector<uint8_t> image =
        VHDbFake::Compile("dbgfxeffects", std::string(kHeader) + "b,2,0,-1,-1,-1,-1\n");
    // Overwrites the count at the start of the image, so it claims 5000 rows while holding one.
    VHDbFake::Put32(image, 0, 5000);
    auto file = VHDbFake::File(image);
    EXPECT_EQ(VHGraphicEffect::LoadTable(file.get()), keseBadData);
    // The same pointer, not just an equal row, shows the old table was never replaced.
    EXPECT_EQ(VHGraphicEffect::Get(0), before);
    auto empty = VHDbFake::File({});
    EXPECT_NE(VHGraphicEffect::LoadTable(empty.get()), keseOK);
    EXPECT_EQ(VHGraphicEffect::GetCount(), 1u);
}

TEST_F(VHGraphicEffectTest, TableReferenceKeepsAnEffectAliveUntilUnloaded)
{
    ASSERT_EQ(LoadEffects(std::string(kHeader) + "a,1,0,-1,-1,-1,-1\n"), keseOK);
    VHGraphicEffect* effect = VHGraphicEffect::Get(0);
    effect->Reference();
    VHGraphicEffect::UnloadTable();
    EXPECT_EQ(VHGraphicEffect::GetCount(), 0u);
    // The table's own reference is gone and the one taken above remains. The effect must not be
    // touched after the Dereference that follows.
    EXPECT_EQ(effect->GetReferenceCount(), 1);
    effect->Dereference();
}

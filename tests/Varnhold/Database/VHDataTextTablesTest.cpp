// Every table's text form compiles to the image that the test packer builds from the same values, at
// offsets written here.
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHDbTestPacker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace VHDbTest;

// One row in the order Pack writes it: the lead strings, the fixed-size record, then the list. The
// two defaulted members let a case that only fills the record give nothing but its puts.
struct ExpectedRow
{
    // Values at byte offsets within the record. A field that the text leaves out has no put here,
    // so the comparison also checks what the compiler writes for absent fields.
    std::vector<Put> puts;
    // Strings that stand in front of the record instead of inside it. In the dbsounds case
    // "click.wav" is a lead, while the label "click" sits at offset 0 of the record.
    std::vector<std::string> leads = {};
    // Written only for tables of kind 3; Pack ignores it for the others. Elements are raw 32-bit
    // words, so -1 in the text is expected as 0xFFFFFFFF.
    std::vector<uint32_t> list = {};
};

// Pairs a table's text with the image expected from it, the offsets being written by hand so that
// the schema is not checked against itself.
struct TableCase
{
    const char* table;
    // Bytes in one record, without leads or list. Pack uses it as the record length, and
    // CasesCoverEveryTable compares it with the schema.
    uint32_t size;
    const char* text;
    std::vector<ExpectedRow> rows;
};

// Takes the first list by value, so the caller's list stays as it was and a temporary such as
// UnitClassBase() can be extended directly.
std::vector<Put> Join(std::vector<Put> a, const std::vector<Put>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The reserved words of every given unit class row.
std::vector<Put> UnitClassBase()
{
    std::vector<Put> puts;
    // These are byte offsets, not word indexes. The dbobjects text names none of these fields, yet
    // its image must hold 0xFFFFFFFF at each of them.
    for (const uint32_t word : {616u, 632u, 640u, 644u, 648u, 652u, 656u, 664u, 696u}) {
        puts.push_back(U32(word, 0xFFFFFFFFu));
    }
    return puts;
}

// Builds the 33 strings in front of the dbgraphics record: three at the start, 14 texture and
// model pairs, and two at the end. The count is fixed, so names that the text does not give still
// take up an empty string.
std::vector<std::string> GraphicsLeads()
{
    // The first lead is the rowName "knight"; the label "Knight" goes into the record at offset 0
    // instead.
    std::vector<std::string> leads = {"knight", "knight.cem", ""};
    const char* textures[14] = {"a.tga", "b.tga"};
    const char* models[14] = {"m0"};
    // Textures and models alternate rather than forming two runs, so the pairs begin "a.tga",
    // "m0", "b.tga", "". Array entries without an initializer are null and must be turned into ""
    // here, because a std::string cannot be built from a null pointer.
    for (int i = 0; i < 14; ++i) {
        leads.push_back(textures[i] != nullptr ? textures[i] : "");
        leads.push_back(models[i] != nullptr ? models[i] : "");
    }
    leads.push_back("");
    leads.push_back("shadow");
    return leads;
}

// The table is built once, on the first call, and both tests that loop over it share the same
// constant list.
const std::vector<TableCase>& Cases()
{
    // Array elements are found by index: mDamage[67] lies at 108 + 67 * 4 = 376, and the
    // byte-sized mInEpoch[13] at 181 + 13 = 194. Nested lists keep their inner width, so [[1, 2],
    // [0.5]] puts 0.5 at 120 + 2 * 4 = 128. Columns may come in any order, and the empty cells in
    // the second dbeffects row have no puts, just like absent columns.
    static const std::vector<TableCase> cases = {
        {"dbaiunittargeting",
         160,
         "label,mAttackerBonus,mMaxValue,mInRangeBonus\nspear,5,-7,3\n",
         {{{Txt(0, "spear"), I32(108, 5), I32(156, -7), I32(116, 3)}}}},
        {"dbambientsounds",
         152,
         "label,mSoundID,mProbability,mIntervalSeconds\nwind,12,0.25,30\n",
         {{{Txt(0, "wind"), I32(108, 12), F32(128, 0.25f), I32(144, 30)}}}},
        {"dbanimals",
         272,
         "label,mAnimalID,mBreeds,mIsPredator,mGrowthStep,mSound3\nwolf,4,true,1,0.5,99\n",
         {{{Txt(0, "wolf"), I32(104, 4), U8(120, 1), U8(185, 1), F32(196, 0.5f), I32(240, 99)}}}},
        {"dbareaeffect",
         188,
         "mName,mID,mRadius,mAlpha\nheal,2,7.5,0.5\n",
         {{{Txt(0, "heal"), I32(104, 2), F32(156, 7.5f), F32(172, 0.5f)}}}},
        {"dbbuttons",
         224,
         "label,mFileName,mID,mHotKey\nok,btn_ok,5,65\n",
         {{{Txt(0, "ok"), Txt(100, "btn_ok"), I32(204, 5), I32(220, 65)}}}},
        {"dbcalamity",
         236,
         "label,mQuakeStrength,mID,mBoolParam1,mUnitSet,mNameID\nquake,2.5,3,true,4000000000,17\n",
         {{{Txt(0, "quake"), F32(112, 2.5f), I32(128, 3), U8(205, 1), U32(224, 4000000000u),
            I32(228, 17)}}}},
        {"dbcivilization",
         416,
         "records:\n  - mDatabaseID: 3\n    label: Rome\n    mUnitSet: -2\n    mLevels: [[1, 2], "
         "[0.5]]\n",
         {{{I32(0, 3), Txt(8, "Rome"), I32(116, -2), F32(120, 1.0f), F32(124, 2.0f),
            F32(128, 0.5f)}}}},
        {"dbcliffterrain",
         124,
         "mName,mIndex,mLastTerrain\ncliff,1,9\n",
         {{{Txt(0, "cliff"), I32(104, 1), I32(112, 9)}}}},
        {"dbcolortable",
         168,
         "label,mColorRed,mColor4Blue\nred,1,0.125\n",
         {{{Txt(0, "red"), F32(108, 1.0f), F32(140, 0.125f)}}}},
        {"dbcpbehavior",
         56,
         "mIndex,mIntValue2,mFloatValue,mIsSettable\n2,-5,1.5,1\n",
         {{{I32(4, 2), I32(28, -5), F32(48, 1.5f), U8(52, 1)}}}},
        {"dbeffects",
         68,
         "mValue,mUnitClass,mTerrainType\n1.5,7,3\n2,,\n",
         {{{F32(8, 1.5f), I32(20, 7), I32(60, 3)}}, {{F32(8, 2.0f)}}}},
        {"dbevents",
         104,
         "records:\n- label: start\n  effects: [1, -1, 7]\n- label: end\n",
         {{{Txt(0, "start")}, {}, {1, 0xFFFFFFFFu, 7}}, {{Txt(0, "end")}, {}, {}}}},
        {"dbfamily",
         380,
         "label,mDamage[0],mDamage[67]\nswords,10,-3\n",
         {{{Txt(0, "swords"), I32(108, 10), I32(376, -3)}}}},
        {"dbgamevariant",
         276,
         "label,mFactor9,mSet9,mSelectable\nfast,0.75,9,true\n",
         {{{Txt(0, "fast"), F32(180, 0.75f), I32(184, 9), U8(268, 1)}}}},
        {"dbgfxeffects",
         232,
         "label,mID,mStartSize,mEmitPositionSpread,mEndsWithUnitOrDuration,mDetailLevel\nfire,12,1."
         "25,3,1,2\n",
         {{{Txt(0, "fire"), I32(104, 12), F32(120, 1.25f), F32(216, 3.0f), U8(224, 1),
            I32(228, 2)}}}},
        {"dbgraphics",
         716,
         "records:\n"
         "- rowName: knight\n"
         "  mFileName: knight.cem\n"
         "  mTextureNames: [a.tga, b.tga]\n"
         "  mModelNames: [m0]\n"
         "  mShadowTextureName: shadow\n"
         "  label: Knight\n"
         "  mMediaIndex: 4\n"
         "  mFrameTime2: 33\n"
         "  mMipMapBias: -0.5\n",
         {{{Txt(0, "Knight"), I32(104, 4), U32(620, 33), F32(700, -0.5f)}, GraphicsLeads(), {}}}},
        {"dbmusic",
         196,
         "label,mFileName,mReverbMix,mInEpoch[0],mInEpoch[13]\ntheme,theme.mid,0.5,true,1\n",
         {{{Txt(8, "theme"), Txt(108, "theme.mid"), F32(168, 0.5f), U8(181, 1), U8(194, 1)}}}},
        {"dbobjects",
         1948,
         "records:\n- mName: Archer\n  mHitPoints: 45\n  mCanFly: false\n  mAttributes: [1, 2]\n  "
         "mIsMelee: 1\n",
         {{Join(UnitClassBase(), {Txt(0, "Archer"), I32(120, 45), U8(168, 0), U32(1148, 1),
                                  U32(1152, 2), U8(944, 1)})}}},
        {"dbpremadecivs",
         120,
         "mIndex,mFileName,mEraNameID\n3,rome.civ,77\n",
         {{{I32(4, 3), Txt(8, "rome.civ"), I32(116, 77)}}}},
        {"dbsounds",
         132,
         "mSampleName,label,mMaxInstances,mLooping,mVolume\nclick.wav,click,2,true,-10\n",
         {{{Txt(0, "click"), I32(108, 2), U8(120, 1), I32(124, -10)}, {"click.wav"}, {}}}},
        {"dbstartingresources",
         132,
         "label,mIndex,mFood,mIron\nhigh,2,1000,250\n",
         {{{Txt(0, "high"), I32(104, 2), I32(112, 1000), I32(128, 250)}}}},
        {"dbterrain",
         204,
         "mTextureName,mName,mID,mIsWater,mFirst[2],mLast[0],mIsAmbientsOnly\ngrass.tga,Grass,3,"
         "false,7,8,1\n",
         {{{Txt(0, "Grass"), I32(104, 3), U8(132, 0), U32(148, 7), U32(152, 8), U8(203, 1)},
           {"grass.tga"},
           {}}}},
        {"dbterraintype",
         128,
         "label,mID,mLastColor,mIsInEditor\nland,1,30,true\n",
         {{{Txt(0, "land"), I32(104, 1), I32(112, 30), U8(124, 1)}}}},
        {"dbuiback",
         308,
         "mName,mTextureFile,mOpacity,mBackgroundID,mAttribute3\nback,bg.tga,0.5,4294967295,1\n",
         {{{Txt(0, "back"), Txt(100, "bg.tga"), F32(224, 0.5f), U32(232, 0xFFFFFFFFu),
            U8(304, 1)}}}},
        {"dbuicontrolevents",
         116,
         "label,mEventID,mOwnerID,mEventType\nclick,-1,5,2\n",
         {{{Txt(0, "click"), I32(104, -1), U32(108, 5), U32(112, 2)}}}},
        {"dbuicontrols",
         860,
         "label,mButtonUpSound,mScrollBarBgOpacity,mLeftOffset,mBlinkRate,mLoopMovie\nok,up.wav,0."
         "5,0.25,500,1\n",
         {{{Txt(0, "ok"), Txt(500, "up.wav"), F32(608, 0.5f), F32(632, 0.25f), I32(832, 500),
            U8(858, 1)}}}},
        {"dbuifonts",
         128,
         "mFontName,mStringID,mSize,mBold,mStyle08\nArial,12,16,true,1\n",
         {{{Txt(0, "Arial"), U32(108, 12), U32(112, 16), U8(120, 1), U8(124, 1)}}}},
        {"dbuiformevents", 116, "label,mEventID\nopen,9\n", {{{Txt(0, "open"), I32(104, 9)}}}},
        {"dbuiforms",
         268,
         "label,mMusicFile,mFormID,mHelpTextTimeDelay,mUseExclusiveCoords\nmain,menu.mid,4,750,1\n",
         {{{Txt(0, "main"), Txt(100, "menu.mid"), I32(204, 4), U32(240, 750), U8(266, 1)}}}},
        {"dbuihotkey",
         124,
         "mID,label,mModifiers[1],mKey\n7,save,2,83\n",
         {{{I32(4, 7), Txt(8, "save"), U32(112, 2), U32(120, 83)}}}},
        {"dbunitbehavior",
         124,
         "label,mIndex,mCanFlee,mRangedCanMoveFreely\nguard,1,true,1\n",
         {{{Txt(0, "guard"), I32(104, 1), U8(112, 1), U8(114, 1)}}}},
        {"dbunitset",
         184,
         "mName,mID,mFamilies[7],mUnitTypes[0],mShowInEditor\ninfantry,5,3,-1,1\n",
         {{{Txt(0, "infantry"), I32(104, 5), U32(136, 3), I32(140, -1), U8(180, 1)}}}},
        {"dbupgrade",
         240,
         "label,mAttackStep,mTransportCost,mMaxLevel,mIndex,mHasRepairStep\nbasic,0.1,2,5,3,1\n",
         {{{Txt(0, "basic"), F32(100, 0.1f), F32(212, 2.0f), I32(216, 5), I32(224, 3),
            U8(236, 1)}}}},
        {"dbweapontohit",
         132,
         "label,mPercents[0],mPercents[5]\nbow,90,10\n",
         {{{Txt(0, "bow"), I32(108, 90), I32(128, 10)}}}},
        {"dbworld",
         28,
         "mFloatValue,mFloatValue2,mLongValue,mLongValue2\n9.81,-1.5,-4,4000000000\n",
         {{{F32(0, 9.81f), F32(4, -1.5f), I32(16, -4), U32(20, 4000000000u)}}}},
    };
    return cases;
}

// Builds the expected image from the hand-written rows without calling the compiler. The table
// name must be known to FindTable, since its result is dereferenced at once.
std::vector<uint8_t> Pack(const TableCase& c)
{
    const VHDTTable* table = FindTable(c.table);
    std::vector<uint8_t> image;
    // Only kinds 0 and 1 start with a 32-bit row count; for the other kinds the first row begins
    // at byte 0.
    if (table->kind == 0 || table->kind == 1) {
        Append32(image, static_cast<uint32_t>(c.rows.size()));
    }
    for (const ExpectedRow& row : c.rows) {
        // Leads must come before the record. For rows without leads this loop adds nothing.
        for (const std::string& lead : row.leads) {
            AppendString(image, lead);
        }
        Append(image, Record(c.size, row.puts));
        // The element count is written even for an empty list, as a zero word. A list of three
        // elements becomes the word 3 followed by the elements.
        if (table->kind == 3) {
            Append32(image, static_cast<uint32_t>(row.list.size()));
            for (const uint32_t element : row.list) {
                Append32(image, element);
            }
        }
    }
    return image;
}

// Compiles each case's text and compares the whole image, so a stray byte outside the listed
// fields fails as well as a wrong value.
TEST(VHDataTextTablesTest, EveryTableCompilesToThePackedImage)
{
    for (const TableCase& c : Cases()) {
        SCOPED_TRACE(c.table);
        std::vector<uint8_t> image;
        std::string error;
        // A failed compile ends the test here, since there is no image worth comparing. A mismatch
        // below is only recorded, and the remaining tables are still checked under their own
        // trace.
        ASSERT_TRUE(VHDataText::Compile(c.table, c.text, std::strlen(c.text), image, error))
            << error;
        EXPECT_EQ(image, Pack(c));
    }
}

// Guards the case list itself: a table added to the schema without a case makes the final count
// differ.
TEST(VHDataTextTablesTest, CasesCoverEveryTable)
{
    std::set<std::string> covered = {"dbtechtree"}; // its epoch blocks have tests of their own
    for (const TableCase& c : Cases()) {
        // Keeps the hand-written size in step with the schema, because Pack would otherwise build
        // records of the wrong length.
        EXPECT_EQ(FindTable(c.table)->record->size, c.size) << c.table;
        // The insert reports false for a name already in the set, so a table listed twice fails
        // here by name.
        EXPECT_TRUE(covered.insert(c.table).second) << c.table;
    }
    EXPECT_EQ(covered.size(), kVHDTTableCount);
}

// Each block is a node count, the epoch's record, its parent list, and then every node's record
// with its own parent list. Epochs and nodes both use 264-byte records.
TEST(VHDataTextTablesTest, TechTreeEpochBlocks)
{
    // The second epoch gives neither parents nor nodes, and Bow gives no parents, which covers the
    // empty form of each list.
    const char* text = "epochs:\n"
                       "- epoch:\n"
                       "    label: Stone\n"
                       "    mID: 1\n"
                       "    parents: [4]\n"
                       "  nodes:\n"
                       "  - label: Axe\n"
                       "    mCost3: 50\n"
                       "    mFactor4: 0.5\n"
                       "    parents: [1, 2]\n"
                       "  - label: Bow\n"
                       "    mShowInEditor: true\n"
                       "- epoch:\n"
                       "    label: Copper\n"
                       "    mDefaultUnitClass: -1\n";
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(VHDataText::Compile("dbtechtree", text, std::strlen(text), image, error)) << error;
    std::vector<uint8_t> expected;
    // This is the number of nodes in the Stone block, Axe and Bow, not the number of epochs,
    // although both happen to be 2. No epoch count is written.
    Append32(expected, 2);
    Append(expected, Record(264, {Txt(0, "Stone"), I32(104, 1)}));
    // Stone's parent list: one element, 4. It comes before the first node's record.
    Append32(expected, 1);
    Append32(expected, 4);
    Append(expected, Record(264, {Txt(0, "Axe"), I32(124, 50), F32(240, 0.5f)}));
    Append32(expected, 2);
    Append32(expected, 1);
    Append32(expected, 2);
    Append(expected, Record(264, {Txt(0, "Bow"), U8(244, 1)}));
    // Bow's empty parent list, which ends the Stone block.
    Append32(expected, 0);
    // The Copper block opens with its node count of zero, ahead of the epoch's record.
    Append32(expected, 0);
    Append(expected, Record(264, {Txt(0, "Copper"), I32(260, -1)}));
    // Copper's empty parent list ends the image, which totals four records and nine words: 4 * 264
    // + 9 * 4 = 1092 bytes.
    Append32(expected, 0);
    EXPECT_EQ(image, expected);
}

} // namespace

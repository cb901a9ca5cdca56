/*
 * Builds a temporary folder of made-up game data: database tables as CSV or YAML text, one binary
 * table, a palette picture, unit scripts and civilization files. Free functions compose the
 * contents as strings, and the DataRoot methods hand them to WriteData. The DataRoot constructor
 * lays down a small base set, and the other Write methods then put larger tables under the same
 * names, so they have to run after it and before the data is read. Many tables refer to one
 * another by row number or id, so a change to one text often needs a matching change in another.
 */
#include "VHDbDataRoot.h"
#include "VHDbCalamityRows.h"
#include "VHDbCPBehaviorRows.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PlatPath.h"
// The generator's pointer pictures; by its path, since the benchmarks that compile this file have
// the generator's folder on no include path.
#include "../../../tools/vhdataroot/VHPointerTextures.h"
#include "VHDbTestPacker.h"

namespace VHDbDataRoot {

// Makes a fresh folder and keeps its path in two forms: mNative for the file system calls in this
// class and mGame, converted from it, for paths handed to game code. When mkdtemp fails it returns
// null, and mNative is left empty, which the destructor tests for.
Folder::Folder()
{
    // This has to be a writable array and not a pointer to a literal, because mkdtemp replaces the
    // six X characters in place and returns the same buffer.
    char pattern[] = "/tmp/vh-dbroot-XXXXXX";
    const char* made = mkdtemp(pattern);
    mNative = made != nullptr ? made : "";
    // Zeroed, so that mGame becomes an empty string if the conversion writes nothing.
    char buffer[kPlatMaxPath + 1] = {};
    PlatPathFromNative(mNative.c_str(), buffer, sizeof buffer);
    mGame = buffer;
}

// Removes the folder with everything in it, including files that a test or the program put there
// later. The error code overload is used so that a failed removal throws nothing out of the
// destructor, and nothing is removed when no folder was made.
Folder::~Folder()
{
    std::error_code ignored;
    if (!mNative.empty())
        std::filesystem::remove_all(mNative, ignored);
}

void Folder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = mNative + "/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deletes one file, or one empty folder. A name that does not exist is no error, and a folder that
// still has contents stays as it is, since the error code is dropped.
void Folder::Remove(const std::string& name) const
{
    std::error_code ignored;
    std::filesystem::remove(mNative + "/" + name, ignored);
}

// Creates the folder and its missing parents, and does nothing if it is already there. It serves
// for folders that have to exist but hold no file, since Write makes the folders of its own files.
void Folder::MakeFolder(const std::string& name) const
{
    std::filesystem::create_directories(mNative + "/" + name);
}

// Joins with a backslash onto the converted path, unlike the methods above, which join with a
// slash onto the native one. The two forms are not interchangeable.
UString Folder::GameFolder(const std::string& sub) const
{
    return UString((mGame + "\\" + sub).c_str());
}

namespace {

// A CSV text form with its head directives.
std::string Csv(const std::string& table, const std::string& body)
{
    // The body begins with its line of column names. The two directives and the blank line come
    // before it, and the table name given here has to be that of the file the text is written to.
    return "# synthetic table\n#vhdata " + table + "\n#format 2\n\n" + body;
}

// The rows of dbworld: entry 42 is the game speed, entry 89 the damage scale factors (which the
// start-up reads only after the damage tables are made).
std::string WorldRows()
{
    // Only three entries are listed, each by its number in the first column, so the table has wide
    // gaps. Empty cells give no value: entry 42 sets nothing but mFloatValue, to 1.5.
    return "row,mFloatValue,mFloatValue2,mLongValue,mLongValue2\n"
           "0,9.5,,1,\n"
           "42,1.5,,,\n"
           "89,0.5,3,,\n";
}

// Four armour families; family 2 takes 150 % from weapon column 5.
std::string FamilyRows()
{
    // Only four of the damage columns are named, by their index in brackets. The values differ
    // between families, so a lookup with row and column swapped shows: family 1 from column 0 is
    // 120, family 0 from column 1 is 80.
    return "label,mDamage[0],mDamage[1],mDamage[5],mDamage[67]\n"
           "infantry,100,80,100,100\n"
           "cavalry,120,100,90,100\n"
           "siege,50,25,150,10\n"
           "ships,100,100,100,100\n";
}

// Fills a 6 by 6 table in which a cell tells its own place: row r, column k holds 10 r + k. Row 3,
// column 4 is 34 and row 4, column 3 is 43, so exchanged indices give a wrong number and not a
// plausible one.
std::string WeaponToHitRows()
{
    std::string rows =
        "label,mPercents[0],mPercents[1],mPercents[2],mPercents[3],mPercents[4],mPercents[5]\n";
    for (int r = 0; r < 6; ++r) {
        rows += "weapon" + std::to_string(r);
        for (int k = 0; k < 6; ++k)
            rows += "," + std::to_string(10 * r + k);
        rows += "\n";
    }
    return rows;
}

std::string TechTree()
{
    return TechTreeText(false);
}

} // namespace

// Returns five tables, as pairs of file name and text, that describe units replacing one another.
// One chain runs through all of them: technology 1003 has mResearchedEvent 1, row 1 of dbevents
// runs effect 1, and row 1 of dbeffects names technology 1002, unit class 20 and new class 23.
// That is the Clubman giving way to the Spearman. Row 0 of the events, effects and buttons is an
// empty entry, so that the index 1 used by the chain points at the second row.
std::vector<std::pair<std::string, std::string>> UpgradeLineTables()
{
    std::string tree = "vhdata: dbtechtree\nformat: 2\nepochs:\n";
    for (long e = 0; e < 3; ++e) {
        const std::string id = std::to_string(e);
        // Links the epochs into a chain by mNextEpoch: 0 to 1, 1 to 2, and 2 to -1, which ends it.
        // The first node ids are 1000, 2000 and 3000, while the nodes below are numbered from
        // 1001, 2001 and 3001.
        tree += "- epoch:\n    label: Epoch " + id + "\n    mID: " + id +
                "\n    mNextEpoch: " + std::to_string(e < 2 ? e + 1 : -1) +
                "\n    mFirstNodeID: " + std::to_string((e + 1) * 1000) + "\n  nodes:\n";
        // The parents are unit types of the objects below: 10 is the Barracks and 11 the Hut.
        // Three nodes make a unit; 1003 makes none and carries the event of the upgrade. The
        // mButton values 1 to 3 match the ids in dbbuttons, and the archer shares button 1 with
        // the clubman under a different parent.
        if (e == 0)
            tree += "  - label: train clubman\n    mID: 1001\n    mKind: 4\n    mMakesUnit: 1\n"
                    "    mUnitClass: 20\n    mCost2: 50\n    mBuildTime: 20\n    mButton: 1\n"
                    "    mHotKey: 67\n    parents: [10]\n"
                    "  - label: train spearman\n    mID: 1002\n    mKind: 4\n    mMakesUnit: 1\n"
                    "    mUnitClass: 23\n    mButton: 2\n    mHotKey: 83\n    parents: [10]\n"
                    "  - label: spearman upgrade\n    mID: 1003\n    mKind: 7\n    mCost2: 60\n"
                    "    mCost3: 40\n    mBuildTime: 45\n    mButton: 3\n    mHotKey: -1\n"
                    "    mResearchedEvent: 1\n    parents: [10]\n"
                    "  - label: train archer\n    mID: 1004\n    mKind: 4\n    mMakesUnit: 1\n"
                    "    mUnitClass: 24\n    mButton: 1\n    parents: [11]\n";
        // Both units of this epoch come from parent 10, so the Barracks has nodes in two epochs.
        // The pikeman has button 2, the same as the spearman of epoch 0, and the scout has button
        // 1, the same as the clubman.
        if (e == 1)
            tree += "  - label: train pikeman\n    mID: 2001\n    mKind: 4\n    mMakesUnit: 1\n"
                    "    mUnitClass: 22\n    mButton: 2\n    parents: [10]\n"
                    "  - label: train scout\n    mID: 2002\n    mKind: 4\n    mMakesUnit: 1\n"
                    "    mUnitClass: 25\n    mButton: 1\n    parents: [10]\n";
        // The last epoch has one node that gives only a label and an id: no kind, unit, cost or
        // parent.
        if (e == 2)
            tree += "  - label: late work\n    mID: 3001\n";
    }
    // Starts one object record with the three fields the chain needs. A technology of 0 is given
    // to the objects that no node above makes; for the others it has to be the id of the node
    // whose mUnitClass is this type, as with Archer, type 24, and node 1004.
    const auto unit = [](const std::string& name, long type, long technology) {
        return "- mName: " + name + "\n  mUnitType: " + std::to_string(type) +
               "\n  mTechnology: " + std::to_string(technology) + "\n";
    };
    std::string objects = "vhdata: dbobjects\nrecords:\n";
    // The attribute lines are indented and appended directly after unit(), because in YAML they
    // belong to the record begun last. Another record in between would take them over. The two
    // attributes are the ids of the clubman and spearman nodes.
    objects += unit("Barracks", 10, 0) + "  mNumAttributes: 2\n  mAttributes: [1001, 1002]\n";
    objects += unit("Clubman", 20, 1001) + unit("Swordsman", 21, 0) + unit("Pikeman", 22, 2001) +
               unit("Spearman", 23, 1002);
    // States 199 attributes but lists none, so here the count and the list disagree, in contrast
    // to the Barracks.
    objects += unit("Hut", 11, 0) + "  mNumAttributes: 199\n";
    // The last object has a name of 97 letters, far longer than the others, and no technology of
    // its own.
    objects +=
        unit("Archer", 24, 1004) + unit("Scout", 25, 2002) + unit(std::string(97, 'L'), 26, 0);
    return {
        {"db/dbtechtree.yaml", tree},
        {"db/dbobjects.yaml", objects},
        {"db/dbevents.yaml", "vhdata: dbevents\nrecords:\n- label: none\n"
                             "- label: spearman upgrade researched\n  effects: [1]\n"},
        {"db/dbeffects.csv", Csv("dbeffects", "mKind,mTechnology,mUnitClass,mNewUnitClass,mValue\n"
                                              "0,0,0,0,0\n"
                                              "19,1002,20,23,0\n")},
        {"db/dbbuttons.csv", Csv("dbbuttons", "label,mFileName,mID,mPosition,mHotKey\n"
                                              "none,buttons_a,0,0,0\n"
                                              "clubman,buttons_a,1,3,67\n"
                                              "spearman,buttons_a,2,4,83\n"
                                              "upgrade,buttons_b,3,20,-1\n")},
    };
}

// Writes a tech tree of kTechTreeEpochs epochs whose ids follow from the loop counters: epoch e
// starts at (e + 1) * 1000 and node k of it has that number plus k. The first flag adds one more
// epoch at the end. The second hangs that extra epoch between epochs 2 and 3 by its links alone,
// its place in the text staying last. The second flag needs the first, since otherwise epoch 2
// would point at an epoch that is not written.
std::string TechTreeText(bool fifteenth, bool inserted)
{
    std::string text = "vhdata: dbtechtree\nformat: 2\nepochs:\n";
    const long count = fifteenth ? kTechTreeEpochs + 1 : kTechTreeEpochs;
    for (long e = 0; e < count; ++e) {
        const std::string id = std::to_string(e);
        const long first = (e + 1) * 1000;
        // Without insertion each epoch points to the following one and the last to -1. With
        // insertion the chain reads 0, 1, 2, kTechTreeEpochs, 3, 4 and so on, and ends at
        // kTechTreeEpochs - 1. Code that walks the epochs by row number and code that follows
        // mNextEpoch then get different orders.
        long next = e + 1 >= count ? -1 : e + 1;
        if (inserted && e == 2)
            next = kTechTreeEpochs;
        else if (inserted && e == kTechTreeEpochs - 1)
            next = -1;
        else if (inserted && e == kTechTreeEpochs)
            next = 3;
        text += "- epoch:\n    label: Epoch " + id + " Age\n    mID: " + id +
                "\n    mEpoch: " + id + "\n    mNextEpoch: " + std::to_string(next) +
                "\n    mFirstNodeID: " + std::to_string(first) +
                "\n    mRequiredSOL: 1\n    mBuildTime: 60\n";
        text += "  nodes:\n";
        // The node count varies by epoch: 2, 3 and 4 for epochs 0, 1 and 2, then 2 again for epoch
        // 3. An epoch past kTechTreeEpochs always gets 2. Other tables rely on these ids, for
        // instance 2000 and 2001 in the garrison rows of the unit fixtures.
        const long nodes = e >= kTechTreeEpochs ? 2 : 2 + e % 3;
        for (long k = 0; k < nodes; ++k) {
            const std::string tech = std::to_string(first + k);
            text += "  - label: tech" + tech + "\n    mID: " + tech + "\n    mBuildTime: 30\n";
            // The first node of an epoch is the only one that counts toward it. Its cost grows
            // with the epoch, 10 for epoch 0 and 30 for epoch 2, so that a cost read from the
            // wrong epoch shows.
            if (k == 0)
                text +=
                    "    mCountsTowardEpoch: 1\n    mCost2: " + std::to_string(10 * (e + 1)) + "\n";
            // The second node is present in every epoch and makes unit class 5 from parent 7, with
            // the same two costs throughout.
            if (k == 1)
                text += "    mKind: 4\n    mMakesUnit: 1\n    mUnitClass: 5\n    mCost2: 100\n"
                        "    mCost3: 50\n    parents: [7]\n";
            if (k == 2)
                text += "    mKind: 7\n";
            // A fourth node exists only where e % 3 is 2, as in epoch 2 with ids 3000 to 3003, so
            // kind 3 is rarer in the tree than kind 7.
            if (k == 3)
                text += "    mKind: 3\n";
            // Id 3000 is the first node of epoch 2, and its prerequisites are the first two nodes
            // of epoch 1. No other node has prerequisites.
            if (first + k == 3000)
                text += "    mPrerequisite1: 2000\n    mPrerequisite2: 2001\n";
            // The scenario editor's tech tree lists the technologies of epochs 1 and 2 that lead
            // to 3000.
            if (first + k == 2000 || first + k == 2001 || first + k == 3000)
                text += "    mShowInEditor: 1\n";
            // Node 1000 goes out of date at epoch 5, much earlier than the rest, which gives one
            // technology whose end lies inside the tree.
            if (first + k == 1000)
                text += "    mObsoleteEpoch: 5\n";
            else
                text += "    mObsoleteEpoch: 13\n";
        }
        // An extra node in epoch 4 whose id does not follow from the epoch. The regular nodes
        // there are 5000 to 5002, so the epoch of 9500 can be told only from the place where it is
        // listed, not from its number.
        if (e == 4)
            text += "  - label: placed\n    mID: 9500\n    mObsoleteEpoch: 13\n";
    }
    return text;
}

// Writes one row for each index from 0 to kAmbientSoundRows - 1, nearly all alike, with a few rows
// that differ in exactly one respect, followed by two rows with odd indices. It stands in for the
// single-row table of the base set when WriteAmbientSounds is called.
std::string AmbientSoundRows()
{
    std::string rows = "label,mIndex,mSoundID,mMaximumVolume,mStartVolume,mFadeUp,mFadeDown,"
                       "mProbability,mIntervalSeconds\n";
    // The index is passed as text because it serves twice, in the label and in the index column.
    // Fade times 1.5 and 0.5 and the interval of 30 are the same in all rows; volumes and
    // probability are given as text so that they are written exactly as typed.
    const auto row = [&rows](const std::string& index, long sound, const char* maximum,
                             const char* start, const char* probability) {
        rows += "sound" + index + "," + index + "," + std::to_string(sound) + "," + maximum + "," +
                start + ",1.5,0.5," + probability + ",30\n";
    };
    for (long index = 0; index < kAmbientSoundRows; ++index) {
        const std::string name = std::to_string(index);
        // The sound number equals the index except in row 4, which names sound 500. The
        // constructor's sound table has only two rows; WriteSounds with a count above 500 writes a
        // row of that number.
        const long sound = index == 4 ? 500 : index;
        // Three rows leave the common pattern of maximum 0.5, start 0.1 and probability 1. Row 1
        // has the full maximum and a start of only 0.02, row 7 starts at 0, and row 18 has a
        // probability of 0.5.
        if (index == 1)
            row(name, sound, "1", "0.02", "1");
        else if (index == 7)
            row(name, sound, "0.5", "0", "1");
        else if (index == 18)
            row(name, sound, "0.5", "0.1", "0.5");
        else
            row(name, sound, "0.5", "0.1", "1");
    }
    // These two rows come after the regular run and have the indices 99 and -1 while naming an
    // ordinary sound. A negative index cannot be a position in the table, so the reader's
    // treatment of the index column matters here.
    row("99", 1, "0.5", "0.1", "1");
    row("-1", 1, "0.5", "0.1", "1");
    return rows;
}

std::string UnitSetRows()
{
    // Row 0: family 1 but its type 2, with row 3 added and row 4 taken away; row 1 empty; row 2 a
    // single type and an included row past the table; rows 3 and 4 a family and a type; row 5 no
    // members at all (every type) but row 2's. Rows 0, 3 and 4 ("Guards") are offered by the
    // scenario editor.
    return "mName,mID,mFamilies[0],mUnitTypes[0],mIncludedSet,mExcludedSet,mShowInEditor\n"
           "infantry,1,1,2,3,4,1\n"
           "unused,0,,,,,\n"
           "ships,2,,5,99,,0\n"
           "cavalry,3,2,,,,1\n"
           "Guards,4,,4,,,1\n"
           "everything,5,,,,2,0\n";
}

// ---- The computer-player behaviour rows (values in VHDbCPBehaviorRows.h).
std::string CPBehaviorRows()
{
    // The float is kept as text because std::to_string would write 0.25 as 0.250000; this way the
    // table has the digits given in the list.
    struct Row
    {
        long row;
        long i1;
        long i2;
        const char* f;
    };
    // Lists the rows whose values follow no pattern. Rows 30 to 42, 49 to 52, 55 to 63, 70 to 85
    // and 124 to 128 are missing on purpose and are made by the loop at the end. A row added here
    // takes the place of the computed one, because the list is looked up first.
    static const Row kRows[] = {
        {1, 0, 0, "0"},        {2, 80, 120, "0"},   {3, 7, 0, "0.5"},     {4, 1, 2, "3"},
        {5, 1, 2, "3"},        {6, 1, 2, "0"},      {7, 150, 50, "0"},    {8, 1, 0, "0"},
        {9, 0, 0, "0"},        {10, 0, 0, "0"},     {11, 50, 100, "150"}, {12, 25, 75, "0"},
        {13, 1, 2, "0"},       {14, 100, 0, "0"},   {15, 2, 0, "0"},      {16, 0, 0, "0"},
        {17, 0, 0, "0"},       {18, 0, 0, "0"},     {19, 0, 2, "0"},      {20, 0, 0, "0.25"},
        {21, 7, 0, "0"},       {22, 0, 0, "0"},     {23, 150, 50, "0"},   {24, 7, 0, "0"},
        {25, 50, 0, "0"},      {26, 25, 0, "0"},    {27, 75, 0, "0"},     {28, 1, 2, "0"},
        {29, 150, 50, "0"},    {43, 0, 0, "0.3"},   {44, 1, 2, "3"},      {45, 0, 0, "0.2"},
        {46, 2, 0, "0"},       {47, 3, 0, "0"},     {48, 0, 0, "30"},     {53, 0, 0, "0.5"},
        {54, 0, 0, "0.3"},     {64, 10, 0, "0"},    {65, 5, 0, "0"},      {66, 3, 0, "0"},
        {67, 0, 0, "100"},     {68, 0, 0, "2"},     {69, 0, 0, "1"},      {86, 1, 0, "0"},
        {87, 50, 150, "0"},    {88, 1, 2, "3"},     {89, 1, 2, "0"},      {90, 0, 0, "0.2"},
        {91, 0, 0, "0.5"},     {92, 0, 0, "1"},     {93, 0, 0, "1"},      {94, 1, 0, "0"},
        {95, 3, 2, "0.5"},     {96, 100, 100, "0"}, {97, 5, 4, "3"},      {98, 100, 100, "100"},
        {99, 60, 0, "0"},      {100, 120, 0, "0"},  {101, 200, 0, "0"},   {102, 1, 2, "0"},
        {103, 1, 2, "0"},      {104, 3, 4, "0"},    {105, 50, 1, "0"},    {106, 2, 3, "0"},
        {107, 50, 150, "75"},  {108, 5, 0, "1"},    {109, 5, 0, "1"},     {110, 0, 0, "0.6"},
        {111, 0, 0, "1.5"},    {112, 0, 0, "2"},    {113, 2, 0, "0"},     {114, 1, 2, "3"},
        {115, 1, 2, "3"},      {116, 1, 2, "3"},    {117, 1, 0, "2"},     {118, 30, 0, "0"},
        {119, 0, 0, "25"},     {120, 2, 0, "0"},    {121, 1, 2, "3"},     {122, 90, 100, "110"},
        {123, 80, 100, "120"},
    };
    // The scenario editor's ranges of a few rows (the first and second integer and the float's
    // steps, with the float's divisor); the others have none. Rows 9 and 10 are not offered to
    // the editor.
    struct Ranges
    {
        // One row's seven range cells as ready text, in the order of the last seven columns:
        // minimum and maximum of the first integer, the same for the second, then minimum, maximum
        // and scale of the float slider. A text with fewer or more cells would shift or overrun
        // the columns.
        long row;
        const char* ranges;
    };
    static const Ranges kRanges[] = {{2, "50,150,50,150,0,0,0"},
                                     {3, "0,10,0,0,0,10,10"},
                                     {11, "10,100,50,200,100,200,0"},
                                     {20, "0,0,0,0,0,100,100"}};
    // Row 0 is written here together with the header, so the loop below starts at 1. It has the
    // values 9, 0 and 9, the settable flag and seven empty ranges.
    std::string text = "mIndex,mIntValue1,mIntValue2,mFloatValue,mIsSettable,mIntValue1Min,"
                       "mIntValue1Max,mIntValue2Min,mIntValue2Max,mFloatSliderMin,"
                       "mFloatSliderMax,mFloatSliderScale\n0,9,0,9,1,0,0,0,0,0,0,0\n";
    // Appends one line of twelve cells. For row 3 with 7, 0 and 0.5 it gives
    // 3,7,0,0.5,1,0,10,0,0,0,10,10: the index, the three values, the settable flag and then the
    // ranges found for that row.
    const auto add = [&text](long row, long i1, long i2, const std::string& f) {
        std::string ranges = "0,0,0,0,0,0,0";
        // Starts from seven zeros and replaces them when a row matches; a row that is not in
        // kRanges keeps the zeros.
        for (const Ranges& r : kRanges)
            ranges = r.row == row ? r.ranges : ranges;
        // The cell brings both of its commas along, so the text before it must not end in one and
        // the ranges follow directly.
        const char* const offered = row == 9 || row == 10 ? ",0," : ",1,";
        text += std::to_string(row) + "," + std::to_string(i1) + "," + std::to_string(i2) + "," +
                f + offered + ranges + "\n";
    };
    // Goes through the rows in rising order, so that the position of a line in the text agrees
    // with its mIndex. The bound kCPBehaviorRows includes row 0, which is already written.
    for (long row = 1; row < kCPBehaviorRows; ++row) {
        const Row* listed = nullptr;
        for (const Row& r : kRows)
            listed = r.row == row ? &r : listed;
        // Listed rows win, then the computed blocks, and what remains gets zeros. Row 32 becomes 7
        // and 3, from 5 + 2 and 1 + 2 % 3, and row 33 becomes 8 and 1. The shares of rows 70 to 85
        // are built as text: row 70 gives 0.10 and row 85 gives 0.25, which works because the
        // number after the point has two digits throughout.
        if (listed != nullptr)
            add(row, listed->i1, listed->i2, listed->f);
        else if (row >= 30 && row <= 42)
            add(row, 5 + (row - 30), 0, std::to_string(1 + (row - 30) % 3));
        else if (row >= 49 && row <= 52)
            add(row, 2, 50, "0.1");
        else if (row >= 55 && row <= 63)
            add(row, 0, 0, "0");
        else if (row >= 70 && row <= 85)
            add(row, 0, 0, "0." + std::to_string(10 + (row - 70)));
        else
            add(row, 0, 0, "0");
    }
    return text;
}

std::string CalamityRows()
{
    // Holds one calamity in the order of the CSV columns, apart from the unit set and the range,
    // which are the same for all rows and are added when the line is written.
    struct Row
    {
        const char* label;
        // The four effects and the six integers go to the columns mGraphicEffectID1 to 4 and
        // mIntParam1 to 6 in array order. What a given integer means depends on the kind of the
        // row, so values cannot be moved between rows of different kinds.
        long id, kind, life, cost, blocked, effects[4], sound, unitClass, ints[6];
        // Four cells in one text with their commas; a change has to keep the number of cells at
        // four.
        const char* floats; // mFloatParam1, mFloatParam2, mQuakeMinimumStrength, mQuakeStrength
        long flag;
    };
    const long every = kEveryUnitSet;
    // The array has the fixed size kCalamityRows. One row too many does not compile, but one too
    // few would leave a last row with a null label, which the std::string made from it below
    // cannot take, so the constant and the list have to change together. The effect numbers are
    // rows of CalamityEffectRows, for example 14 to 17 for the time warp, and the last two rows
    // carry an id of -1 and a kind of 99.
    const Row rows[kCalamityRows] = {
        {"earthquake",
         0,
         3,
         0,
         20,
         1,
         {1, 2, 0, 0},
         0,
         -1,
         {10, 10, 4, 2, 250, 3},
         "0.1,0.2,0.3,0.9",
         0},
        {"hurricane",
         1,
         4,
         3000,
         20,
         0,
         {3, 4, 5, 0},
         0,
         230,
         {7, 250, 0, 0, 0, 1},
         "1.5,0,0,0",
         0},
        {"plague", 2, 7, 5000, 0, 0, {0, 0, 0, 0}, 0, -1, {2, 1, 500, 0, 0, 0}, "0,0,0,0", 0},
        {"leprosy", 3, 8, 5000, 0, 0, {0, 0, 0, 0}, 0, -1, {2, 1, 500, 0, 0, 0}, "0,0,0,0", 0},
        {"fire", 4, 10, 5000, 0, 0, {0, 0, 0, 0}, 0, -1, {2, 1, 500, 0, 0, 0}, "0,0,0,0", 0},
        {"morale", 5, 13, 2000, 0, 0, {18, 0, 0, 0}, 0, -1, {0, 0, 0, 0, 0, 0}, "0,0,0,0", 1},
        {"time warp", 6, 14, 4000, 0, 0, {14, 15, 16, 17}, 0, -1, {3, 0, 0, 0, 0, 0}, "0,0,0,0", 0},
        {"teleport", 7, 15, 1500, 0, 0, {12, 13, 0, 0}, 0, -1, {3, 0, 0, 0, 0, 0}, "0.5,0,0,0", 0},
        {"area effect",
         8,
         16,
         2000,
         0,
         0,
         {9, 10, 11, 0},
         0,
         -1,
         {3, 5, 100, 0, 0, 0},
         "0,0,0,0",
         0},
        {"volcano", 9, 9, 0, 0, 0, {6, 7, 8, 0}, 0, 231, {0, 1, 2, 2, 4, 3}, "0,0,0,0", 0},
        {"extra damage",
         10,
         17,
         1000,
         0,
         0,
         {9, 10, 0, 0},
         0,
         -1,
         {2, 0, 0, 0, 0, 0},
         "0,0,0,0",
         0},
        {"no class", -1, 3, 0, 0, 0, {0, 0, 0, 0}, 0, -1, {0, 0, 0, 0, 0, 0}, "0,0,0,0", 0},
        {"unknown kind", 12, 99, 0, 0, 0, {0, 0, 0, 0}, 0, -1, {0, 0, 0, 0, 0, 0}, "0,0,0,0", 0},
    };
    std::string text = "label,mID,mClassEnum,mLifeTime,mCost,mIsBlockedByImmunity,"
                       "mGraphicEffectID1,mGraphicEffectID2,mGraphicEffectID3,mGraphicEffectID4,"
                       "mSoundID,mUnitClassIndex,mIntParam1,mIntParam2,mIntParam3,mIntParam4,"
                       "mIntParam5,mIntParam6,mFloatParam1,mFloatParam2,mQuakeMinimumStrength,"
                       "mQuakeStrength,mBoolParam1,mUnitSet,mRange\n";
    // Joins the members in header order. The hurricane comes out as
    // hurricane,1,4,3000,20,false,3,4,5,0,0,230,7,250,0,0,0,1,1.5,0,0,0,false, then the number of
    // the set of all units and 2.5. The two flags are written as words, not as 0 and 1.
    for (const Row& r : rows) {
        text += std::string(r.label) + "," + std::to_string(r.id) + "," + std::to_string(r.kind) +
                "," + std::to_string(r.life) + "," + std::to_string(r.cost) + "," +
                (r.blocked != 0 ? "true" : "false");
        for (const long effect : r.effects)
            text += "," + std::to_string(effect);
        text += "," + std::to_string(r.sound) + "," + std::to_string(r.unitClass);
        for (const long value : r.ints)
            text += "," + std::to_string(value);
        text += std::string(",") + r.floats + "," + (r.flag != 0 ? "true" : "false") + "," +
                std::to_string(every) + ",2.5\n";
    }
    return text;
}

// Writes the graphic effects that CalamityRows refers to by number. The id comes from the position
// in the array, so inserting a row in the middle renumbers those after it and breaks the
// references of the calamities.
std::string CalamityEffectRows()
{
    struct Row
    {
        long kind, time1, duration;
        const char* height;
    };
    // Nineteen rows, 0 to 18. Apart from row 5, which has kind 8, they share kind 3 and differ in
    // start time, duration and height. Row 6 is the one with a start time: 400, then a duration of
    // 1000 and height 1.
    const Row rows[] = {
        {3, 0, 0, "0"},   {3, 0, 2000, "4"}, {3, 0, 500, "0"},    {3, 0, 300, "0"},
        {3, 0, 0, "2"},   {8, 0, 0, "0"},    {3, 400, 1000, "1"}, {3, 0, 0, "0"},
        {3, 0, 0, "0"},   {3, 0, 600, "0"},  {3, 0, 400, "0"},    {3, 0, 0, "0"},
        {3, 0, 500, "0"}, {3, 0, 0, "0"},    {3, 0, 200, "0"},    {3, 0, 1000, "0"},
        {3, 0, 0, "0"},   {3, 0, 0, "0"},    {3, 0, 300, "0"},
    };
    std::string text = "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1,mTime1,mDuration,mHeight\n";
    long id = 0;
    for (const Row& r : rows) {
        // The media index and the linked effect are -1 in every row, so these effects bring
        // neither a picture nor a follow-up. Row 6 is written as e6,6,3,-1,-1,400,1000,1.
        text += "e" + std::to_string(id) + "," + std::to_string(id) + "," + std::to_string(r.kind) +
                ",-1,-1," + std::to_string(r.time1) + "," + std::to_string(r.duration) + "," +
                r.height + "\n";
        ++id;
    }
    return text;
}

// Writes an empty row 0 and then one row for each entry of kEffectRows, so that an id is also the
// row number.
std::string EffectRows()
{
    std::string text = "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1,mHeight,mDetailLevel\n"
                       "none,0,0,-1,-1,0,0\n";
    // Ids begin at 1 while the array begins at 0, hence the id - 1. The height is set to the id
    // itself, which lets a reader of the loaded table recognise a row by its height: effect 7 has
    // height 7.
    for (unsigned long id = 1; id <= kEffectRowCount; ++id) {
        const EffectRow& row = kEffectRows[id - 1];
        text += "effect" + std::to_string(id) + "," + std::to_string(id) + "," +
                std::to_string(row.mKind) + ",-1,-1," + std::to_string(id) + "," +
                std::to_string(row.mDetailLevel) + "\n";
    }
    return text;
}

// Builds a table of effects of many kinds, one line per variant, followed by the goal markers at
// their fixed row numbers. The third column is the kind; lines of the same kind differ in few
// values, such as a flag or a duration, so that the effect of that value can be seen alone. Links
// between effects are row numbers, so the ids have to match the positions.
std::string ParticleEffectRows()
{
    // The header names 32 columns, and the empty row after it is id 0, which moves the listed
    // effects to ids 1 and up. Each line below has to keep all 32 cells, since a missing zero
    // would shift everything to its right.
    std::string text =
        "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1,mDuration,mHeight,mStartSize,mParam1,"
        "mParam2,mParam3,mParam4,mParam5,mParam6,mParam7,mParam8,mParam9,mParam10,mParam11,"
        "mIntParam1,mIntParam2,mIntParam3,mFlag1,mFlag2,mEndsWithUnitOrDuration,mIsEmitFlat,"
        "mEmitPositionSpread,mTagPointKind,mLinkedEffectIndex2,mAlpha,mTime1,mTime2\n"
        "none,0,0,-1,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0\n";
    // The size excludes the empty row, and a constant larger than the list would leave null
    // pointers for the loop below to read. As an example of a link, the emitter in row 8 has
    // mLinkedEffectIndex1 1, the plain particle, with 500 as duration and 200, 0 and 3 as its
    // integers. In the same way 30 to 32 link to 29, 43 to 45 to 39, 46 to 41, and the tracer and
    // the shell to 14.
    const char* const rows[kParticleEffectRows - 1] = {
        "particle,1,57,0,-1,1000,2,1,0.8,0.5,0,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "falling,2,57,-1,-1,5000,1,1,1,0.5,0.5,0,1,1,1,10,0,0,0.5,1,0,0,0,0,0,0,0,0,-1,0,0,0",
        "bouncing,3,57,-1,-1,10000,1,1,1,0.5,0,0,1,1,1,10,0,0,0,0,0,0,0,1,0,0,0,0,-1,0,0,0",
        "elastic,4,57,-1,-1,10000,1,1,1,0.5,0,0,1,1,1,10,0,1,0,0,0,0,0,1,0,0,0,0,-1,0,0,0",
        "sprite,5,46,-1,-1,1000,2,1,1,1,0,1,1,0.5,0.25,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0,0,0",
        "colliding sprite,6,46,-1,-1,10000,1,1,1,1,0,0,1,1,1,10,0,0,0,0,0,0,0,1,0,0,0,0,-1,0,0,0",
        "fire trail,7,14,-1,-1,1000,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "emitter,8,58,-1,1,500,0,0,0,0,0,0,2,0,0,0,0,0,0,200,0,3,0,0,0,0,1,0,-1,0,0,0",
        "flat emitter,9,58,-1,1,500,0,0,0.5,0,0,0,2,0,0,0,0,0,0,1000,0,2,0,0,0,1,1,0,-1,0,0,0",
        "unit emitter,10,58,-1,1,100,0,0,0,0,0,0,1,0,0,0,0,0,0,100000,0,1,1,1,0,0,0,21,-1,0,0,0",
        "explosion,11,4,0,-1,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "fire,12,5,0,-1,0,2,0,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "exhaust,13,3,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "impact,14,6,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "looping impact,15,6,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0,0,0",
        "timed impact,16,6,0,-1,400,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,0,0,0,0,-1,0,0,0",
        "blood,17,7,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "muzzle flash,18,9,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "lightning,19,8,0,-1,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "late lightning,20,8,1,-1,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "sprite projectile,21,48,0,-1,100,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "still sprite projectile,22,48,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "model projectile,23,37,0,-1,1000,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "pulse cannon ball,24,67,0,-1,1000,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "tracer,25,33,0,14,1000,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "shell,26,38,0,14,1000,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "timed beam,27,64,0,-1,500,1,0,0.01,0,1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "lasting beam,28,64,0,-1,500,1,0,0.01,0.01,1,2,0,0,0,0,0,0,0,0,0,0,1,1,0,0,0,0,-1,0,0,0",
        "damage child,29,6,-1,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,7,-1,0,0,0",
        "damaged,30,62,-1,29,0,0,0,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "damaged pair,31,62,-1,29,0,0,0,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,29,0,0,0",
        "damaged whole,32,62,-1,29,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "plasma pulse,33,10,0,-1,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "pulse wave,34,47,-1,-1,1000,3,1,0.25,0.5,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "shockwave,35,18,-1,-1,1000,4,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "shrinking shockwave,36,18,-1,-1,1000,4,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0,0,0",
        "blast wave,37,24,0,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "shrinking blast wave,38,24,0,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0,0,0",
        "smoke plume,39,11,-1,-1,1000,3,1,0.9,0.3,0.001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0.8,0,0",
        "still smoke plume,40,11,-1,-1,1000,3,1,0.5,0,0.001,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0.8,0,0",
        "velocity particle,41,12,-1,-1,1000,2,1,1,0,0.001,0,0,0,0,0,0,0,0,500,0,0,0,0,0,0,0,0,-1,1,0,0",
        "winter breath,42,22,-1,-1,1000,2,1,1,500,0.8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0.1,200,0",
        "smoke generator,43,43,-1,39,1000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,300,0",
        "steady smoke generator,44,43,-1,39,1000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "damage smoke,45,44,-1,39,0,0,0,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,100,500",
        "destruction smoke,46,30,-1,41,500,0,0,0.25,2,0,0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,-1,0,0,0",
        "light glow,47,13,-1,-1,0,0.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "marching line,48,45,-1,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "timed marching line,49,45,-1,-1,300,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "icon,50,2,0,-1,0,2,1,0,0,1,0,0,0,0.25,1,0.2,400,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "timed icon,51,2,0,-1,500,2,2,0,0,0,0,0,0,0.25,1,0.2,0,0,0,0,0,0,1,0,0,0,0,-1,0,0,0",
        "goal,52,60,0,-1,0,1,1,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "water ripple,53,34,-1,-1,500,3,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "confirmation 0,54,65,-1,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "confirmation 1,55,65,-1,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,-1,0,0,0",
        "confirmation 2,56,65,-1,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,-1,0,0,0",
        "confirmation 3,57,65,-1,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,-1,0,0,0",
        "confirmation 4,58,65,-1,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0,0,0,0,0,0,0,-1,0,0,0",
        "circular marching icons,59,16,0,-1,0,0.5,0,2,0,0,0,0,0,0,0,0,0,0,4,360,0,0,0,0,0,0,0,-1,0,0,0",
        "filtered marching icons,60,16,0,-1,0,0.5,0,2,0,0,0,0,0,0,0,0,0,0,4,360,2,0,0,0,0,0,0,-1,0,0,0",
        "square marching icons,61,15,0,-1,0,0.5,0,2,0,0,0,0,0,0,0,0,0,0,4,90,0,0,0,0,0,0,0,-1,0,0,0",
        "muzzle smoke,62,20,-1,-1,1000,2,1,1,500,0.8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0.1,200,0",
        "additive pass,63,39,0,-1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "disease,64,35,0,-1,1000,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "vortex,65,49,0,-1,1000,1,0,0.001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "teleport,66,63,0,5,1000,2,0,3,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,0",
        "sinking teleport,67,63,0,5,1000,2,0,3,1.5,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,5,0,0,0",
        "still teleport,68,63,0,-1,1000,2,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "virus,69,66,0,-1,1000,1,0,0.004,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "nuclear,70,40,0,-1,500,3,2,1000,200,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "shield,71,69,0,-1,1000,2,0,0.001,0,0.25,0.1,0.5,0.9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "steady,72,69,0,-1,1000,2,0,0.001,0.3,0.2,0,0.5,0.9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "time warp,73,68,0,5,1000,2,0,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,0,0,0",
        "sinking time warp,74,68,0,5,1000,2,0,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,-1,0,0,0",
        "short time warp,75,68,0,-1,0,2,0,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
        "hurricane,76,36,0,14,10000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,300,0,0,0,0,0,0,0,-1,0,0,0",
        "gusty hurricane,77,36,0,14,10000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,300,200,0,0,0,0,0,0,-1,0,0,0",
        "calm hurricane,78,36,0,-1,1000,2,0,0,0,0,0,0,0,0,0,0,0,0,0,300,0,0,0,0,0,0,0,-1,0,0,0",
        "farm,79,41,0,-1,0,0.5,0,0,100,0.3,0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,-1,0,0,0",
        "bare farm,80,41,0,-1,0,0.5,0,0,100,0.3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0",
    };
    for (const char* row : rows)
        text += std::string(row) + "\n";
    // Empty rows up to each goal marker's record.
    const std::string empty =
        "none,0,0,-1,-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0\n";
    // The next row number to be written. The lines so far are the empty one and the
    // kParticleEffectRows - 1 listed ones, so the text already holds rows 0 to kParticleEffectRows
    // - 1.
    long next = kParticleEffectRows;
    // Writes a marker at an exact row by filling the gap before it. With next at 81 and an id of
    // 84, three empty rows come first, then the marker, and next becomes 85. The count only goes
    // up, so the calls have to come with rising ids; a lower one would add no empty rows and the
    // marker would land at the wrong position.
    const auto markerRow = [&](const long id, const char* kind) {
        for (; next < id; ++next)
            text += empty;
        // Apart from the kind, the marker has the same values as the goal effect in row 52: height
        // 1, start size 1 and mParam8 1.
        text += std::string("goal marker ") + std::to_string(id) + "," + std::to_string(id) + "," +
                kind + ",0,-1,0,1,1,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0,0\n";
        ++next;
    };
    // The line marker comes first and the icons after it, in the order of kGoalMarkerIconRows.
    // This relies on the line's row number being below those of the icons and on the icons being
    // listed in rising order.
    markerRow(kGoalMarkerLineRow, "45");
    for (const long id : kGoalMarkerIconRows)
        markerRow(id, "60");
    return text;
}

// Builds the weather table with the same rule as the other effect tables: row 0 is empty and the
// position of a line is its id. The two constants kVolcano and kWeatherSplash give the positions
// of the last two effects, and the lines for them are placed accordingly.
std::string WeatherEffectRows()
{
    std::string text =
        "label,mID,mKind,mDetailLevel,mMediaIndex,mDuration,mHeight,mStartSize,"
        "mParam1,mParam2,mParam3,mIntParam1,mIntParam2,mIntParam3,mLinkedEffectIndex1,"
        "mLinkedEffectIndex2,mLinkedEffectIndex3,mTime1,mTime2\n"
        "none,0,0,0,-1,0,0,0,0,0,0,0,0,0,-1,-1,-1,0,0\n";
    // The four precipitation variants differ from one another in few cells: row 3 is the rain of
    // row 1 with detail level 3, and row 4 has the integers 90, 91 and 92 in place of 0, 1 and 2.
    // Row 6 links to effect 13 in its first and third slot with -1 between them, so a reader that
    // stops at the first -1 would find only one of the two. Row 7 has the same kind and no links.
    const char* const rows[] = {
        "rain,1,42,0,-1,10000,0,0,-10,5,1,0,1,2,-1,-1,-1",
        "snow,2,61,0,-1,2000,0,0,-1,2,1,0,0,0,-1,-1,-1",
        "detailed rain,3,42,3,-1,10000,0,0,-10,5,1,0,1,2,-1,-1,-1",
        "silent rain,4,42,0,-1,10000,0,0,-10,5,1,90,91,92,-1,-1,-1",
        "crack,5,26,0,-1,1000,0,0,0,0,0,0,0,0,-1,-1,-1",
        "multi,6,59,0,-1,0,0,0,0,0,0,0,0,0,13,-1,13",
        "lonely multi,7,59,0,-1,0,0,0,0,0,0,0,0,0,-1,-1,-1",
    };
    // The rows above have no times.
    for (const char* row : rows)
        text += std::string(row) + ",0,0\n";
    // This line has times, so it is written whole and not through the loop above. Its id 8 is
    // typed in and has to equal kVolcano, as the filler rows below start right after that
    // constant.
    text += "volcano,8,32,0,0,10000,2,0.1,0,0,0,0,0,0,-1,-1,-1,2000,500\n";
    // Fills the rows between the volcano and the splash, so that the splash lands on its own
    // number.
    for (long id = kVolcano + 1; id < kWeatherSplash; ++id)
        text += "spare," + std::to_string(id) + ",0,0,-1,0,0,0,0,0,0,0,0,0,-1,-1,-1,0,0\n";
    // The id 13 is typed in here and has to stay equal to kWeatherSplash, and also to the links of
    // the multi effect in row 6, which point at it.
    text += "splash,13,27,0,-1,500,1,0.5,0,0,0,0,0,0,-1,-1,-1,0,0\n";
    return text;
}

// Writes the area effects with the row number as the id. The radius is text and the last column,
// mAlpha, is 0.5 for all of them.
std::string AreaEffectRows()
{
    struct Row
    {
        const char* name;
        long kind, shape, set, mode, maxLevel, level;
        const char* radius;
    };
    const long every = kEveryUnitSet;
    // The rows vary kind, shape, unit set, mode and level around a few basic effects. Shelter and
    // open shelter differ only in mode, 1 against 4, and temples and round temples only in shape,
    // 1 against 2. Gloom is morale with a level of -2, and citizen morale is morale limited to set
    // 56, which UnitClassSets fills with unit type 6. The array size is fixed, so kAreaEffectRows
    // has to change with the list.
    const Row rows[kAreaEffectRows] = {
        {"none", 1, 1, every, 2, 0, 0, "3"},         {"healing", 1, 2, every, 2, 0, 0, "3"},
        {"morale", 2, 1, every, 2, 0, 3, "4"},       {"temples", 5, 1, every, 2, 5, 0, "2"},
        {"cloak", 8, 2, every, 1, 6, 0, "3"},        {"shelter", 3, 1, every, 1, 0, 0, "5"},
        {"open shelter", 3, 1, every, 4, 0, 0, "5"}, {"market", 7, 1, every, 1, 0, 0, "0"},
        {"gloom", 2, 1, every, 2, 0, -2, "4"},       {"round temples", 5, 2, every, 2, 5, 0, "2"},
        {"blessing", 1, 1, every, 2, 0, 5, "0"},     {"odd", 9, 1, every, 2, 0, 0, "3"},
        {"citizen morale", 2, 1, 56, 2, 0, 3, "4"},  {"banner", 6, 1, every, 2, 0, 0, "4"},
    };
    std::string text = "mName,mID,mKind,mShape,mUnitSet,mMode,mMaxLevel,mLevel,mRadius,mAlpha\n";
    for (long id = 0; id < kAreaEffectRows; ++id) {
        // The cloak in row 4 becomes cloak,4,8,2, then its unit set, then 1,6,0,3 and 0.5. The
        // maximum level comes before the level in both the struct and the header.
        const Row& r = rows[id];
        text += std::string(r.name) + "," + std::to_string(id) + "," + std::to_string(r.kind) +
                "," + std::to_string(r.shape) + "," + std::to_string(r.set) + "," +
                std::to_string(r.mode) + "," + std::to_string(r.maxLevel) + "," +
                std::to_string(r.level) + "," + r.radius + ",0.5\n";
    }
    return text;
}

// The base set of tables, as pairs of path and text, that the constructor writes. They are kept
// very small, a few rows each, and the larger variants in this source take over the same file
// names when a test asks for them.
std::vector<std::pair<std::string, std::string>> TableTexts()
{
    // Several tables hold a row with the index or id -1 between used ones, so a row's position and
    // its index differ: "high" in the starting resources is the third line but has index 1. The
    // game variants jump from 0 to 3. Columns stand in a free order that the header line settles,
    // as dbeffects shows: mValue comes first here, but mKind comes first in UpgradeLineTables.
    // Event "start" runs effects 0 and 1, and "end" has none.
    return {
        {"db/dbstartingresources.csv",
         Csv("dbstartingresources", "label,mIndex,mNameID,mFood,mWood,mStone,mGold,mIron\n"
                                    "low,0,101,200,150,100,50,0\n"
                                    "unused,-1,0,1,1,1,1,1\n"
                                    "high,1,102,1000,900,800,700,250\n")},
        {"db/dbunitbehavior.csv",
         Csv("dbunitbehavior",
             "label,mIndex,mCanMoveFreely,mCanFlee,mMeleeCanMoveFreely,mRangedCanMoveFreely\n"
             "guard,0,false,true,1,0\n"
             "gap,-1,,,,\n"
             "roam,2,true,false,0,0\n")},
        {"db/dbsounds.csv",
         Csv("dbsounds", "mSampleName,label,mMaxInstances,mCategory,mLooping,mVolume\n"
                         "click.wav,click,2,1,false,-10\n"
                         "wind.wav,wind,1,3,true,-30\n")},
        {"db/dbgraphics.yaml", "vhdata: dbgraphics\n"
                               "records:\n"
                               "- rowName: knight\n"
                               "  mFileName: knight.cem\n"
                               "  mTextureNames: [knight.tga]\n"
                               "  label: Knight\n"
                               "  mMediaIndex: 0\n"
                               "- rowName: tree\n"
                               "  mFileName: tree.cem\n"
                               "  label: Tree\n"
                               "  mMediaIndex: 1\n"},
        {"db/dbgfxeffects.csv",
         Csv("dbgfxeffects", "label,mID,mKind,mMediaIndex,mStartSize,mLinkedEffectIndex1\n"
                             "fire,0,3,0,1.25,-1\n"
                             "smoke,1,4,1,2.5,0\n")},
        {"db/dbmusic.csv", Csv("dbmusic", "label,mFileName,mReverbMix,mInEpoch[0],mInEpoch[1]\n"
                                          "theme,theme.mid,0.5,true,false\n"
                                          "battle,battle.mid,0.25,false,true\n")},
        {"db/dbfamily.csv", Csv("dbfamily", FamilyRows())},
        {"db/dbbuttons.csv", Csv("dbbuttons", "label,mFileName,mID,mRow,mColumn,mPosition,mHotKey\n"
                                              "build,buttons_a,0,0,0,1,66\n"
                                              "attack,buttons_a,1,0,1,2,65\n"
                                              "stop,buttons_b,2,1,0,3,83\n")},
        {"db/dbtechtree.yaml", TechTree()},
        {"db/dbevents.yaml", "vhdata: dbevents\n"
                             "records:\n"
                             "- label: start\n"
                             "  effects: [0, 1]\n"
                             "- label: end\n"},
        {"db/dbeffects.csv", Csv("dbeffects", "mValue,mUnitClass,mKind\n"
                                              "1.5,7,2\n"
                                              "2,,3\n")},
        {"db/dbanimals.csv",
         Csv("dbanimals",
             "label,mAnimalID,mUnitType,mMinHerdSize,mMaxHerdSize,mBreeds,mMinBirthInterval,"
             "mIsPredator,mMedia,mSound1,mSound2,mSound3\n"
             "deer,1,12,3,6,true,30,false,-1,-1,-1,-1\n"
             "wolf,2,13,2,4,true,45,true,-1,-1,-1,-1\n")},
        {"db/dbcolortable.csv",
         Csv("dbcolortable", "label,mColorRed,mColorGreen,mColorBlue,mColor2Red,mColor2Green,"
                             "mColor2Blue,mColor4Red\n"
                             "blue,0,0,1,0,0,0.5,0.25\n"
                             "red,1,0,0,0.5,0,0,1\n")},
        {"db/dbaiunittargeting.csv",
         Csv("dbaiunittargeting", "label,mAttackerBonus,mInRangeBonus,mMaxValue\n"
                                  "melee,5,1,100\n"
                                  "short,6,2,200\n"
                                  "long,7,3,300\n")},
        {"db/dbterrain.csv",
         Csv("dbterrain",
             "mTextureName,mName,mID,mColumns,mRows,mIsWater,mColorType,mFirst[0],mLast[0],"
             "mRed,mGreen,mBlue,mTextureTileCoverage\n"
             "meadow.tga,Meadow,0,2,1,false,0,5,7,51,102,0,4\n"
             "unused.tga,Unused,-1,1,1,false,0,,,0,0,0,1\n"
             "sea.tga,Sea,2,1,2,true,1,,,0,0,255,2\n")},
        {"db/dbterraintype.csv",
         Csv("dbterraintype", "label,mID,mFirstColor,mLastColor,mNameID,mIsInEditor\n"
                              "land,0,0,15,300,true\n"
                              "water,1,16,31,301,false\n")},
        {"db/dbcliffterrain.csv", Csv("dbcliffterrain", "mName,mIndex,mFirstTerrain,mLastTerrain\n"
                                                        "none,-1,0,0\n"
                                                        "rock,1,0,2\n"
                                                        "ice,2,2,2\n")},
        {"db/dbcivilization.yaml", "vhdata: dbcivilization\n"
                                   "records:\n"
                                   "- mDatabaseID: 3\n"
                                   "  label: Economy\n"
                                   "  mLevels: [[1, 2], [0.5]]\n"},
        {"db/dbworld.csv", Csv("dbworld", WorldRows())},
        {"db/dbweapontohit.csv", Csv("dbweapontohit", WeaponToHitRows())},
        {"db/dbcalamity.csv", Csv("dbcalamity", CalamityRows())},
        {"db/dbunitset.csv", Csv("dbunitset", UnitSetRows())},
        {"db/dbareaeffect.csv", Csv("dbareaeffect", "mName,mID,mRadius\nheal,0,7.5\n")},
        {"db/dbupgrade.csv",
         Csv("dbupgrade", "label,mIndex,mAttackCost,mAttackStep,mRepairCost,mHasRepairStep,"
                          "mMaxLevel\n"
                          "basic,0,2,0.1,3,1,5\n"
                          "gap,-1,,,,,\n")},
        {"db/dbcpbehavior.csv", Csv("dbcpbehavior", CPBehaviorRows())},
        {"db/dbgamevariant.csv", Csv("dbgamevariant", "label,mIndex,mFactor0,mSet0,mSelectable\n"
                                                      "skip,-1,1,0,false\n"
                                                      "normal,0,1.5,1,true\n"
                                                      "quick,3,2,2,true\n")},
        {"db/dbpremadecivs.csv",
         Csv("dbpremadecivs", "mIndex,mFileName,mNameID\n0,rome.civ,500\n")},
        {"db/dbambientsounds.csv",
         Csv("dbambientsounds", "label,mIndex,mSoundID,mIntervalSeconds\nwind,0,1,30\n")},
        {"db/dbobjects.yaml", "vhdata: dbobjects\n"
                              "records:\n"
                              "- mName: Archer\n"
                              "  mFamily: 0\n"
                              "  mHitPoints: 45\n"
                              "- mName: Galley\n"
                              "  mFamily: 3\n"
                              "  mHitPoints: 300\n"},
        {"db/dbuiback.csv", Csv("dbuiback", "mName,mTextureFile,mOpacity\nback,bg.tga,0.5\n")},
        {"db/dbuicontrolevents.csv",
         Csv("dbuicontrolevents", "label,mEventID,mOwnerID,mEventType\nclick,1,5,2\n")},
        {"db/dbuicontrols.csv",
         Csv("dbuicontrols", "label,mButtonUpSound,mBlinkRate\nok,up.wav,500\n")},
        {"db/dbuifonts.csv",
         Csv("dbuifonts", "mFontName,mStringID,mSize,mBold\nArial,12,16,true\n")},
        {"db/dbuiformevents.csv", Csv("dbuiformevents", "label,mEventID\nopen,9\n")},
        {"db/dbuiforms.csv", Csv("dbuiforms", "label,mMusicFile,mFormID\nmain,menu.mid,4\n")},
        {"db/dbuihotkey.csv", Csv("dbuihotkey", "mID,label,mKey\n7,save,83\n")},
    };
}

// Makes the one table that is written as a binary image and not as text: the number of records,
// then records of 132 bytes. Each has its name at offset 0 and its own row number at offset 104,
// so row 2 holds "map2" and 2.
std::string RandomMapImage()
{
    std::vector<uint8_t> image;
    VHDbTest::Append32(image, kRandomMapRows);
    for (uint32_t row = 0; row < kRandomMapRows; ++row)
        VHDbTest::Append(image,
                         VHDbTest::Record(132, {VHDbTest::Txt(0, "map" + std::to_string(row)),
                                                VHDbTest::I32(104, static_cast<int32_t>(row))}));
    // The bytes go into a string only because the writing functions take one. It is built from
    // iterators, so the zero bytes in the records do not end it early.
    return std::string(image.begin(), image.end());
}

// Red is the entry's own number, so the palette index can be read back from a colour.
uint8_t PaletteRed(uint32_t i)
{
    return static_cast<uint8_t>(i);
}

// Green runs against red: entry 0 has 255 and entry 255 has 0. Red and green exchanged would
// therefore show in every entry.
uint8_t PaletteGreen(uint32_t i)
{
    return static_cast<uint8_t>(255 - i);
}

// The product is cut to eight bits: entry 40 gives 280, which becomes 24. As 7 is odd, the 256
// results are all different.
uint8_t PaletteBlue(uint32_t i)
{
    return static_cast<uint8_t>(7 * i);
}

// Builds a picture of 256 pixels, one for each palette entry, behind an 18-byte header, 1042 bytes
// in all. The header is an initializer list and not a literal, because a literal would end at its
// first zero byte.
std::string PaletteTarga()
{
    // Header: no id, no colour map, type 2 (true colour), origin 0, 16 x 16, 32 bits, descriptor
    // 0x28 (8 alpha bits, top-left origin).
    std::string image = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 32, 0x28};
    // The pixels go row by row from the top left, as the descriptor says, so entry i is at column
    // i % 16 and row i / 16. Entry 40 is at column 8 of row 2.
    for (uint32_t i = 0; i < 256; ++i) {
        // A true colour Targa stores blue first, then green, red and alpha; the order of these
        // four lines is the file's byte order. The alpha of 0xFF makes the pixel opaque.
        image.push_back(static_cast<char>(PaletteBlue(i)));
        image.push_back(static_cast<char>(PaletteGreen(i)));
        image.push_back(static_cast<char>(PaletteRed(i)));
        image.push_back(static_cast<char>(0xFF));
    }
    return image;
}

// Writes kUnitClassRows unit types where the row, the type and the category are the same number
// for most rows, so that a test can reach a category simply by its row. A few rows break this
// rule, and a few more have fields of their own, which serve as the cases to look up.
std::string UnitClassObjects()
{
    std::string text = "vhdata: dbobjects\nrecords:\n";
    for (uint32_t row = 0; row < kUnitClassRows; ++row) {
        const std::string n = std::to_string(row);
        text += "- mName: unit" + n + "\n";
        // The name texts are numbered in the order of the rows, starting at kUnitClassNameText, so
        // the text of a type is found by adding its row.
        text += "  mNameStringID: " + std::to_string(kUnitClassNameText + row) + "\n";
        // Row 31 is the only disabled one; its other fields are as usual, so only this flag sets
        // it apart from its neighbours.
        text += "  mIsEnabled: " + std::string(row == 31 ? "0" : "1") + "\n";
        // Row 32 has no valid type, while its record still takes up a place in the table. Rows
        // after it keep type and position equal.
        text += "  mUnitType: " + std::string(row == 32 ? "-1" : n) + "\n";
        // Rows 0 to 29 have their own number as the category. Row 30 has category 31, and from row
        // 31 on all rows have 5, the same as row 5.
        text += "  mCategory: " + std::string(row == 30 ? "31" : row > 30 ? "5" : n) + "\n";
        text += "  mHitPoints: 100\n";
        // Row 5 is the fully equipped unit, and its references lead to other rows: projectile 9
        // has a speed and an acceleration, and upgrade index 0 is the one row of
        // UnitClassUpgrades. Death type 1, spawn type 6 and scaffolding 0 are rows of this table
        // too.
        if (row == 5)
            text += "  mLineOfSight: 40\n  mFiringArc: 0\n  mAttack: 20\n  mRange: 5\n"
                    "  mUpgradeTableIndex: 0\n  mProjectileType: 9\n  mDeathType: 1\n"
                    "  mDeathSpawnType: 6\n  mScaffoldingType: 0\n";
        // The projectile of row 3 is type 11, which has a velocity of 12 but no acceleration, in
        // contrast to type 9 with a velocity of 30 and an acceleration of 2.
        if (row == 3)
            text += "  mProjectileType: 11\n";
        if (row == 8)
            text += "  mProjectileType: 900\n";
        if (row == 9)
            text += "  mAcceleration: 2\n  mMaxVelocity: 30\n";
        if (row == 11)
            text += "  mMaxVelocity: 12\n";
    }
    return text;
}

// A single upgrade row with costs but without any step column, so the steps are not given at all.
// It has index 0, the one row 5 of UnitClassObjects refers to.
std::string UnitClassUpgrades()
{
    return Csv("dbupgrade", "label,mIndex,mMaxLevel,mAttackCost,mRepairCost,mHasRepairStep\n"
                            "zero steps,0,10,7,7,1\n");
}

// Lists which unit types belong to which set number. The list has to stay sorted by set number,
// because UnitClassSets takes the last entry as the highest row, and no set may have more than the
// two members its table has columns for.
std::vector<std::pair<long, std::vector<long>>> UnitClassSetMembers()
{
    return {{9, {25, 48}}, {56, {6}},  {110, {5, 23}}, {113, {13}}, {129, {3}},
            {134, {4}},    {138, {2}}, {150, {16}},    {151, {17}}};
}

// Turns the member list into a table in which set n is at row n. Numbers without a set get an
// empty row, and the set of every unit type closes the table at row kEveryUnitSet.
std::string UnitClassSets()
{
    // The sets are found by row: the rows before, between and after them are empty (id 0).
    const std::vector<std::pair<long, std::vector<long>>> sets = UnitClassSetMembers();
    std::string rows = "mName,mID,mUnitTypes[0],mUnitTypes[1]\n";
    // Runs up to and including the last listed set, 151, so the rows 0 to 151 are all written
    // here, listed or not.
    for (long row = 0; row <= sets.back().first; ++row) {
        const auto set = std::find_if(sets.begin(), sets.end(),
                                      [row](const auto& entry) { return entry.first == row; });
        // A gap still needs a line of its own, because leaving it out would move all later sets to
        // a lower row.
        if (set == sets.end()) {
            rows += "none,0,,\n";
            continue;
        }
        // Both member columns are written even if one is empty. Set 9 gives set9,9,25,48 and set
        // 56 gives set56,56,6 with an empty last cell.
        rows += "set" + std::to_string(row) + "," + std::to_string(row);
        for (size_t k = 0; k < 2; ++k)
            rows += "," + (k < set->second.size() ? std::to_string(set->second[k]) : std::string());
        rows += "\n";
    }
    // After them the set of every unit type, which lists none.
    for (long row = sets.back().first + 1; row < kEveryUnitSet; ++row)
        rows += "none,0,,\n";
    // The name and number are written but no members. The filler rows before it start at 152, so
    // kEveryUnitSet has to be above 151 for this line to land on its own row.
    rows += "every unit," + std::to_string(kEveryUnitSet) + ",,\n";
    return Csv("dbunitset", rows);
}

// Puts the three tables that belong together in place of those of the base set. They have to be
// written as a group: the objects refer to the upgrade row, and the sets name types of the
// objects.
void DataRoot::WriteUnitClassTables() const
{
    WriteData("db/dbobjects.yaml", UnitClassObjects());
    WriteData("db/dbupgrade.csv", UnitClassUpgrades());
    WriteData("db/dbunitset.csv", UnitClassSets());
}

// Describes the military fixture units as type, name and YAML fields. UnitFixtureObjects takes
// them over when its last flag is set. The strings are owned by the returned vector, so whoever
// keeps pointers into them has to keep the vector as well.
std::vector<MilitaryClass> MilitaryClasses()
{
    // The movement permissions are shared pieces: the foot units get the land piece, the ships and
    // the submarine the water piece, and the airplane both, so it may cross either.
    const std::string land = "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n";
    const std::string water = "  mCanMoveOnDeepWater: 1\n  mCanMoveOnShallowWater: 1\n";
    // No technology makes them.
    const std::string none = "  mTileSize: 1\n  mTechnology: 100000\n";
    // The classes differ in the fields by which kinds of soldiers can be told apart: melee has
    // range 1 and ranged has 6, fast has velocity 3 against 1, support has mAIKind 6. The
    // submarine has water kind 2 and mAIKind 21 where the ship has water kind 1. The transport
    // ship has no attack, but a capacity of 6 with a load range of 2 and an unload range of 4.
    return {
        {kFixtureMilitaryMelee, "militarymelee",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 1\n  mAttack: 3\n  mRange: 1\n" +
             none + land},
        {kFixtureMilitaryRanged, "militaryranged",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 1\n  mAttack: 2\n  mRange: 6\n" +
             none + land},
        {kFixtureMilitaryFast, "militaryfast",
         "  mCategory: 5\n  mHitPoints: 120\n  mMaxVelocity: 3\n  mAttack: 3\n  mRange: 1\n" +
             none + land},
        {kFixtureMilitarySupport, "militarysupport",
         "  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 1\n  mAttack: 1\n  mRange: 4\n"
         "  mAIKind: 6\n" +
             none + land},
        {kFixtureMilitaryShip, "militaryship",
         "  mCategory: 4\n  mHitPoints: 200\n  mMaxVelocity: 3\n  mAttack: 4\n  mRange: 5\n"
         "  mWaterKind: 1\n" +
             none + water},
        {kFixtureMilitarySubmarine, "militarysubmarine",
         "  mCategory: 10\n  mHitPoints: 200\n  mMaxVelocity: 3\n  mAttack: 4\n  mRange: 4\n"
         "  mAIKind: 21\n  mWaterKind: 2\n" +
             none + water},
        {kFixtureMilitaryTransportShip, "militarytransportship",
         "  mCategory: 18\n  mHitPoints: 300\n  mMaxVelocity: 3\n  mTransportCapacity: 6\n"
         "  mLoadRange: 2\n  mUnloadRange: 4\n  mWaterKind: 1\n" +
             none + water},
        {kFixtureMilitaryAirplane, "militaryairplane",
         "  mCategory: 3\n  mHitPoints: 100\n  mMaxVelocity: 1\n  mAttack: 2\n  mRange: 1\n" +
             none + land + water},
    };
}

// Writes one object record for every type from 0 up to the row count, so the position of a record
// is its type. The basic rows are always there, and each flag lets in a further group for the
// tests of one subject. For a type that several groups describe, the row found last is used whole;
// fields of two rows are never mixed.
std::string UnitFixtureObjects(bool pathRows, bool lifeRows, bool combatRows, bool ghostRows,
                               bool economyRows, bool transportRows, bool airRows, bool navalRows,
                               bool militaryRows)
{
    // Holds plain pointers only. Texts that are put together at run time therefore live in arrays
    // or vectors of this function, which last until the result is built.
    struct Row
    {
        long type;
        const char* name;
        const char* fields;
    };
    // The basic units, present with any combination of flags. A group that is switched on may
    // still replace one of them by a row of the same type.
    const Row rows[] = {
        {kFixtureTree, "tree",
         "  mCategory: 1\n  mHitPoints: 10\n  mResourceType: 3\n  mResourceAmount: 100\n"
         "  mIsObstacle: 1\n  mCanCrossForest: 1\n  mTileSize: 1\n"},
        {kFixtureCitizen, "citizen",
         "  mCategory: 6\n  mHitPoints: 50\n  mMaxVelocity: 4\n  mCarryAmount: 10\n"
         "  mIsCollidable: 1\n  mTileSize: 1\n  mInnerCollisionSphere: 0.25\n"
         "  mAIScriptName: Idle\n"},
        {kFixtureSwordsman, "swordsman",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 3\n  mIsCollidable: 1\n"
         "  mTileSize: 1\n  mIsDeletable: 1\n  mAIScriptName: Soldier\n"},
        {kFixtureHouse, "house",
         "  mCategory: 2\n  mHitPoints: 500\n  mTileSize: 2\n  mIsDeletable: 1\n"
         "  mBlocksTile: 1\n"},
        {kFixtureRuin, "ruin",
         "  mCategory: 5\n  mHitPoints: 40\n  mMaxVelocity: 1\n  mIsInactive: 1\n"},
        {kFixtureFarm, "farm",
         "  mCategory: 2\n  mHitPoints: 200\n  mTileSize: 3\n  mResourceType: 6\n"
         "  mResourceAmount: 300\n  mCanMoveOnLand: 1\n"},
        {kFixtureAirport, "airport",
         "  mCategory: 2\n  mHitPoints: 800\n  mTileSize: 4\n  mAirTrafficType: 1\n"},
        {kFixtureRunway, "runway", "  mCategory: 2\n  mHitPoints: 800\n  mTileSize: 1\n"},
        {kFixturePathMarker, "pathmarker", "  mCategory: 0\n  mHitPoints: 1\n"},
        {kFixtureWaypointMarker, "waypoint", "  mCategory: 0\n  mHitPoints: 1\n"},
        {kFixtureMoraleBuilding, "temple", "  mCategory: 2\n  mHitPoints: 300\n  mTileSize: 2\n"},
        {kFixtureStorm, "storm",
         "  mCategory: 5\n  mHitPoints: 1000\n  mMaxVelocity: 2\n  mAcceleration: 4\n"
         "  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n  mTileSize: 1\n"
         "  mInnerCollisionSphere: 0.5\n  mOuterCollisionSphere: 1\n  mIsDeletable: 1\n"
         "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n  mCanMoveOnDeepWater: 1\n"
         "  mCanMoveOnShallowWater: 1\n"},
        {kFixtureVolcano, "volcano",
         "  mCategory: 2\n  mHitPoints: 5000\n  mTileSize: 3\n  mBlocksTile: 1\n"},
    };
    // The path-finding rows: units that block tiles, foot soldiers and ships.
    const char* const kLand = "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n";
    // The land and water pieces end in a newline like every other field line, so they can be
    // appended to any field text in this function.
    const char* const kWater = "  mCanMoveOnDeepWater: 1\n  mCanMoveOnShallowWater: 1\n";
    // The field texts for the path-finding rows, used by index just below, so their order is
    // fixed. They vary body size and medium: collision spheres from 0.3 to 1.5, foot units with
    // the land piece, ships with the water piece. The last two are the same walker at velocity 2
    // and 3, which lets a group contain members of different speed.
    const std::string pathFields[] = {
        "  mCategory: 1\n  mHitPoints: 10\n  mResourceType: 3\n  mResourceAmount: 100\n"
        "  mIsObstacle: 1\n  mBlocksTile: 1\n  mTileSize: 1\n",
        "  mCategory: 2\n  mHitPoints: 300\n  mBlocksTile: 1\n  mTileSize: 1\n",
        "  mCategory: 25\n  mHitPoints: 300\n  mBlocksTile: 1\n  mTileSize: 1\n"
        "  mAIScriptName: Gate\n",
        std::string("  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 3\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.3\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 400\n  mMaxVelocity: 2\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 1.5\n") +
            kLand,
        std::string("  mCategory: 4\n  mHitPoints: 200\n  mMaxVelocity: 5\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.4\n  mWaterKind: 1\n") +
            kWater,
        std::string("  mCategory: 10\n  mHitPoints: 200\n  mMaxVelocity: 5\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.4\n  mWaterKind: 2\n") +
            kWater,
        std::string("  mCategory: 4\n  mHitPoints: 600\n  mMaxVelocity: 4\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 1.5\n  mWaterKind: 1\n") +
            kWater,
        std::string("  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 2\n  mAcceleration: 4\n"
                    "  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.5\n  mSlopeSpeedPenalty: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 2\n  mAcceleration: 4\n"
                    "  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.5\n  mAIScriptName: Mover\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 3\n  mAcceleration: 4\n"
                    "  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n  mIsCollidable: 1\n"
                    "  mTileSize: 1\n  mInnerCollisionSphere: 0.5\n  mAIScriptName: Mover\n") +
            kLand,
    };
    // Takes pointers into pathFields by position. A text inserted in the middle of that array
    // would silently give the later units the wrong fields.
    const Row pathRowList[] = {
        {kFixturePine, "pine", pathFields[0].c_str()},
        {kFixtureWall, "wall", pathFields[1].c_str()},
        {kFixtureGate, "gate", pathFields[2].c_str()},
        {kFixtureSpearman, "spearman", pathFields[3].c_str()},
        {kFixtureGiant, "giant", pathFields[4].c_str()},
        {kFixtureGalley, "galley", pathFields[5].c_str()},
        {kFixtureSubmarine, "submarine", pathFields[6].c_str()},
        {kFixtureFrigate, "frigate", pathFields[7].c_str()},
        {kFixtureSteeredWalker, "steeredwalker", pathFields[8].c_str()},
        {kFixtureGroupWalker, "groupwalker", pathFields[9].c_str()},
        {kFixtureGroupRunner, "grouprunner", pathFields[10].c_str()},
    };
    // Kept in a variable of its own because the rows made next point into its strings; a temporary
    // would be gone before the records are written.
    const std::vector<MilitaryClass> militaryClasses = MilitaryClasses();
    // A vector and not an array like the other groups, since its length comes from MilitaryClasses
    // at run time.
    std::vector<Row> militaryRowList;
    for (const MilitaryClass& military : militaryClasses)
        militaryRowList.push_back({military.mType, military.mName, military.mFields.c_str()});
    // The rows of unit creation and death.
    const Row lifeRowList[] = {
        {kFixtureBarracks, "barracks",
         "  mCategory: 2\n  mHitPoints: 600\n  mTileSize: 3\n  mBlocksTile: 1\n"},
        {kFixtureRunwayPiece, "runwaypiece", "  mCategory: 2\n  mHitPoints: 800\n  mTileSize: 4\n"},
        {kFixtureRaider, "raider",
         "  mCategory: 5\n  mHitPoints: 80\n  mMaxVelocity: 3\n  mTileSize: 1\n"
         "  mInnerCollisionSphere: 0.5\n  mDeathType: 102\n  mDeathSpawnType: 103\n"},
        {kFixtureCorpse, "corpse", "  mCategory: 5\n  mHitPoints: 1\n  mTileSize: 1\n"},
        {kFixtureShard, "shard",
         "  mCategory: 5\n  mHitPoints: 5\n  mMaxVelocity: 6\n  mTileSize: 1\n"},
        {kFixturePriest, "priest",
         "  mCategory: 13\n  mHitPoints: 60\n  mMaxVelocity: 2\n  mTileSize: 1\n"
         "  mHealThreshold: 0.9\n  mInnerCollisionSphere: 0.25\n"},
    };
    // The rows of fighting.
    const std::string combatFields[] = {
        std::string(
            "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 3\n  mAttack: 10\n  mIsMelee: 1\n"
            "  mWeapon: 0\n  mAmmoType: 0\n  mRange: 1\n  mReloadTime: 1.5\n"
            "  mAIScriptName: Fighter\n"
            "  mTileSize: 1\n  mInnerCollisionSphere: 0.3\n  mLineOfSight: 8\n  mScale: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 60\n  mMaxVelocity: 3\n  mAttack: 6\n"
                    "  mAcceleration: 6\n  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n"
                    "  mWeapon: 1\n  mAmmoType: 1\n  mRange: 6\n  mReloadTime: 2\n"
                    "  mProjectileType: 142\n  mTileSize: 1\n  mInnerCollisionSphere: 0.3\n"
                    "  mAIScriptName: Fighter\n"
                    "  mLineOfSight: 8\n  mScale: 1\n") +
            kLand,
        "  mCategory: 9\n  mHitPoints: 1\n  mMaxVelocity: 20\n  mAcceleration: 10\n"
        "  mRottingTime: 0.3\n  mTileSize: 1\n  mAIScriptName: Projectile\n  mScale: 1\n",
        std::string("  mCategory: 2\n  mHitPoints: 800\n  mAttack: 8\n  mWeapon: 1\n"
                    "  mRange: 7\n  mHealingPoints: 5\n  mGarrisonCapacity: 5\n"
                    "  mTileSize: 1\n  mBlocksTile: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 50\n  mMaxVelocity: 3\n  mIsCloakable: 1\n"
                    "  mCloakRadius: 3\n  mTileSize: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 40\n  mMaxVelocity: 2\n  mAttack: 4\n"
                    "  mResourceType: 2\n  mResourceAmount: 200\n  mRegeneration: 1\n"
                    "  mTileSize: 1\n") +
            kLand,
    };
    // The rows of fighting pair launchers with what they fire. The projectile types stand in the
    // texts as plain numbers, 142 for the archer and 172 to 174 for the bomb, missile and torpedo
    // launchers, so they do not follow when a kFixture constant is changed. The projectiles have 1
    // hit point and the Projectile script.
    const Row combatRowList[] = {
        {kFixtureSoldier, "soldier", combatFields[0].c_str()},
        {kFixtureArcher, "archer", combatFields[1].c_str()},
        {kFixtureArrow, "arrow", combatFields[2].c_str()},
        {kFixtureTower, "tower", combatFields[3].c_str()},
        {kFixtureCloaker, "cloaker", combatFields[4].c_str()},
        {kFixtureAnimal, "animal", combatFields[5].c_str()},
        {kFixtureBomb, "bomb",
         "  mCategory: 11\n  mHitPoints: 1\n  mMaxVelocity: 12\n  mAcceleration: 10\n"
         "  mTileSize: 1\n  mAIScriptName: Projectile\n"},
        {kFixtureMissile, "missile",
         "  mCategory: 12\n  mHitPoints: 1\n  mMaxVelocity: 10\n  mAcceleration: 4\n"
         "  mTileSize: 1\n  mAIScriptName: Projectile\n"},
        {kFixtureTorpedo, "torpedo",
         "  mCategory: 20\n  mHitPoints: 1\n  mMaxVelocity: 6\n  mAcceleration: 2\n"
         "  mTileSize: 1\n  mAIScriptName: Projectile\n"},
        {kFixtureBombDropper, "bombdropper",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 3\n  mAttack: 30\n  mWeapon: 2\n"
         "  mAmmoType: 2\n  mRange: 2\n  mProjectileType: 172\n  mLaunchPitch: -20\n"
         "  mTileSize: 1\n"},
        {kFixtureMissileLauncher, "missilelauncher",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 3\n  mAttack: 20\n  mWeapon: 5\n"
         "  mAmmoType: 5\n  mRange: 12\n  mProjectileType: 173\n  mLaunchPitch: 30\n"
         "  mMissileDelayTime: 0.5\n  mTileSize: 1\n"},
        {kFixtureTorpedoLauncher, "torpedolauncher",
         "  mCategory: 5\n  mHitPoints: 100\n  mMaxVelocity: 3\n  mAttack: 25\n  mWeapon: 5\n"
         "  mAmmoType: 5\n  mRange: 10\n  mProjectileType: 174\n  mMissileDelayTime: 0.2\n"
         "  mTileSize: 1\n"},
        {kFixtureGunship, "gunship",
         "  mCategory: 7\n  mHitPoints: 80\n  mMaxVelocity: 6\n  mTileSize: 1\n"
         "  mInnerCollisionSphere: 0.5\n  mCanAttackGround: 1\n"},
    };
    // The rows of placement previews.
    const Row ghostRowList[] = {
        {kFixtureDock, "dock", "  mCategory: 2\n  mHitPoints: 300\n  mTileSize: 2\n"},
        {kFixtureMill, "mill", "  mCategory: 2\n  mHitPoints: 400\n  mTileSize: 3\n"},
        {kFixturePalace, "palace", "  mCategory: 2\n  mHitPoints: 2000\n  mTileSize: 11\n"},
    };
    // The rows of the economy.
    const Row economyRowList[] = {
        {kFixtureGoldMine, "goldmine",
         "  mCategory: 1\n  mHitPoints: 10\n  mResourceType: 5\n  mResourceAmount: 400\n"
         "  mTileSize: 2\n"},
        {kFixtureTownCentre, "towncentre",
         "  mCategory: 2\n  mHitPoints: 1000\n  mTileSize: 3\n  mResourceType: 1\n"
         "  mGarrisonCapacity: 10\n  mBlocksTile: 1\n"},
        {kFixtureFarmDropSite, "farmdropsite",
         "  mCategory: 2\n  mHitPoints: 300\n  mTileSize: 2\n  mResourceType: 2\n"
         "  mGarrisonCapacity: 2\n  mGarrisonBonus: 0.5\n"},
        {kFixtureDropFarm, "dropfarm",
         "  mCategory: 2\n  mHitPoints: 300\n  mTileSize: 3\n  mResourceType: 2\n"
         "  mResourceAmount: 300\n  mGarrisonCapacity: 4\n  mGarrisonBonus: 0.25\n"},
        {kFixtureMineShelterA, "shelter43",
         "  mCategory: 2\n  mHitPoints: 100\n  mGarrisonCapacity: 2\n  mGarrisonBonus: 0.5\n"},
        {kFixtureMineShelterB, "shelter35",
         "  mCategory: 2\n  mHitPoints: 100\n  mGarrisonCapacity: 3\n  mGarrisonBonus: 0.25\n"},
        {kFixtureMineShelterC, "shelter41",
         "  mCategory: 2\n  mHitPoints: 100\n  mGarrisonBonus: 0.1\n"},
        {kFixtureGroundAmbient, "groundambient", "  mCategory: 0\n  mHitPoints: 1\n"},
        {kFixtureWorker, "worker",
         "  mCategory: 6\n  mHitPoints: 50\n  mMaxVelocity: 2\n  mAcceleration: 4\n"
         "  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n  mCarryAmount: 5\n  mAttack: 5\n"
         "  mGoldGatherTime: 200\n  mWoodGatherTime: 200\n  mFarmGatherTime: 200\n"
         "  mRepairRate: 5\n  mRange: 1\n  mLineOfSight: 8\n  mIsCollidable: 1\n"
         "  mTileSize: 1\n  mInnerCollisionSphere: 0.25\n  mCanMoveOnLand: 1\n"
         "  mCanMoveOnSand: 1\n  mAIScriptName: Citizen\n"},
        {kFixtureGoldVein, "goldvein",
         "  mCategory: 1\n  mHitPoints: 10\n  mResourceType: 5\n  mResourceAmount: 400\n"
         "  mTileSize: 2\n  mInnerCollisionSphere: 2\n"},
        {kFixtureStorehouse, "storehouse",
         "  mCategory: 2\n  mHitPoints: 1000\n  mTileSize: 3\n  mResourceType: 1\n"
         "  mInnerCollisionSphere: 2.5\n  mBlocksTile: 1\n"},
    };
    // The rows of transports and building kinds.
    const std::string transportFields[] = {
        std::string("  mCategory: 16\n  mHitPoints: 300\n  mMaxVelocity: 4\n  mLoadRange: 3\n"
                    "  mUnloadRange: 6\n  mTileSize: 1\n  mInnerCollisionSphere: 0.4\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 50\n  mMaxVelocity: 4\n  mTileSize: 1\n"
                    "  mCanEnterLandTransports: 1\n  mCanEnterFortresses: 1\n"
                    "  mTransportSize: 1\n  mInnerCollisionSphere: 0.25\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 50\n  mMaxVelocity: 4\n  mTileSize: 1\n"
                    "  mTransportSize: 1\n  mInnerCollisionSphere: 0.25\n") +
            kLand,
    };
    // The rider and the walker are the same unit except for one thing: the rider has the fields
    // that let it enter land transports and fortresses, and the walker lacks them.
    const Row transportRowList[] = {
        {kFixtureLandTransport, "landtransport", transportFields[0].c_str()},
        {kFixtureRider, "rider", transportFields[1].c_str()},
        {kFixtureWalker, "walker", transportFields[2].c_str()},
        {kFixtureHeldAirplane, "heldairplane",
         "  mCategory: 3\n  mHitPoints: 120\n  mMaxVelocity: 10\n  mFamily: 5\n"
         "  mAirTrafficType: 1\n  mTileSize: 1\n"},
        {kFixtureNavalYard, "navalyard", "  mCategory: 21\n  mHitPoints: 900\n  mTileSize: 3\n"},
        {kFixtureMiningBuilding, "minebuilding",
         "  mCategory: 24\n  mHitPoints: 400\n  mTileSize: 2\n"},
        {kFixtureFortress, "fortress",
         "  mCategory: 29\n  mHitPoints: 2000\n  mTileSize: 3\n  mUnloadRange: 4\n"},
    };
    // The rows of cargo, garrisons and herds, with the transport rows.
    const std::string cargoFields[] = {
        std::string("  mCategory: 16\n  mHitPoints: 300\n  mMaxVelocity: 4\n  mLoadRange: 3\n"
                    "  mUnloadRange: 3\n  mTransportCapacity: 4\n  mTileSize: 1\n"
                    "  mInnerCollisionSphere: 0.4\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 40\n  mMaxVelocity: 2\n  mTileSize: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 10\n  mMaxVelocity: 2\n  mTileSize: 1\n") +
            kLand,
        std::string("  mCategory: 5\n  mHitPoints: 50\n  mMaxVelocity: 4\n  mTileSize: 1\n"
                    "  mCanGarrison: 1\n  mCanEnterLandTransports: 1\n  mTransportSize: 1\n"
                    "  mInnerCollisionSphere: 0.25\n") +
            kLand,
    };
    // This second group comes in with the same flag as the transports. The garrison hall names
    // technology 2000 and the great hall 2001, both of which the base tech tree contains as the
    // first two nodes of epoch 1. The hall has room for 4 and the great hall for 8.
    const Row cargoRowList[] = {
        {kFixtureCargoTransport, "cargotransport", cargoFields[0].c_str()},
        {kFixtureGarrisonHall, "garrisonhall",
         "  mCategory: 2\n  mHitPoints: 600\n  mTileSize: 3\n  mGarrisonCapacity: 4\n"
         "  mGarrisonTechnology: 2000\n  mResourceType: 1\n"},
        {kFixtureGreatHall, "greathall",
         "  mCategory: 2\n  mHitPoints: 900\n  mTileSize: 3\n  mGarrisonCapacity: 8\n"
         "  mTechnology: 2001\n"},
        {kFixtureHerdMother, "herdmother", cargoFields[1].c_str()},
        {kFixtureHerdYoung, "herdyoung", cargoFields[2].c_str()},
        {kFixtureGarrisoner, "garrisoner", cargoFields[3].c_str()},
    };
    // The lists in order: a later enabled list's row of a type stands.
    struct RowList
    {
        // Tested in the condition of the search loop, so that a group that is switched off takes
        // no part in it.
        bool enabled;
        // The rows run from first up to but not including last, which lets arrays and the military
        // vector be handled by one loop.
        const Row* first;
        const Row* last;
    };
    // The order is the order of precedence, from weakest to strongest. The path rows yield to all
    // others, and the two transport lists share one flag. Aircraft and ships are not in this list;
    // they are searched after it and so prevail over the groups here.
    const RowList lists[] = {
        {pathRows, std::begin(pathRowList), std::end(pathRowList)},
        {militaryRows, militaryRowList.data(), militaryRowList.data() + militaryRowList.size()},
        {lifeRows, std::begin(lifeRowList), std::end(lifeRowList)},
        {combatRows, std::begin(combatRowList), std::end(combatRowList)},
        {ghostRows, std::begin(ghostRowList), std::end(ghostRowList)},
        {economyRows, std::begin(economyRowList), std::end(economyRowList)},
        {transportRows, std::begin(transportRowList), std::end(transportRowList)},
        {transportRows, std::begin(cargoRowList), std::end(cargoRowList)},
    };
    // The rows of aircraft and helicopters.
    const Row airRowList[] = {
        {kFixtureAirplane, "airplane",
         "  mCategory: 3\n  mHitPoints: 100\n  mMaxVelocity: 8\n  mMaxAngularVelocity: 2\n"
         "  mCruiseAltitude: 6\n  mFlightTime: 60\n  mAirTrafficType: 1\n  mTransportSize: 1\n"
         "  mMaxRoll: 0.5\n  mTileSize: 1\n  mAIScriptName: Aircraft\n"},
        {kFixtureBomber, "bomber",
         "  mCategory: 3\n  mHitPoints: 150\n  mMaxVelocity: 6\n  mMaxAngularVelocity: 2\n"
         "  mCruiseAltitude: 8\n  mFlightTime: 90\n  mAirTrafficType: 1\n  mTransportSize: 2\n"
         "  mAmmunition: 4\n  mAreaEffect: 1\n  mRange: 4\n  mAttack: 40\n"
         "  mProjectileType: 182\n  mTileSize: 1\n  mAIScriptName: Aircraft\n"},
        {kFixtureAirBomb, "airbomb",
         "  mCategory: 11\n  mHitPoints: 1\n  mMaxVelocity: 12\n  mAcceleration: 10\n"
         "  mTileSize: 1\n"},
        {kFixtureCarrier, "carrier",
         "  mCategory: 18\n  mHitPoints: 1000\n  mMaxVelocity: 3\n  mAirTrafficType: 2\n"
         "  mTransportCapacity: 8\n  mTileSize: 1\n  mWaterKind: 1\n"
         "  mCanMoveOnDeepWater: 1\n  mCanMoveOnShallowWater: 1\n"},
        {kFixtureHelicopter, "helicopter",
         "  mCategory: 7\n  mHitPoints: 120\n  mMaxVelocity: 5\n  mMaxAngularVelocity: 3\n"
         "  mCruiseAltitude: 3\n  mRegeneration: 2\n  mTileSize: 1\n"},
        {kFixtureHelicopterPriest, "flyingpriest",
         "  mCategory: 26\n  mHitPoints: 80\n  mMaxVelocity: 4\n  mMaxAngularVelocity: 3\n"
         "  mCruiseAltitude: 3\n  mTransportSize: 2\n  mTileSize: 1\n"},
        {kFixtureHelicopterTransport, "flyingtransport",
         "  mCategory: 17\n  mHitPoints: 200\n  mMaxVelocity: 4\n  mMaxAngularVelocity: 3\n"
         "  mCruiseAltitude: 3\n  mTransportCapacity: 6\n  mTileSize: 1\n"},
        {kFixtureCarrierPlane, "carrierplane",
         "  mCategory: 3\n  mHitPoints: 80\n  mMaxVelocity: 8\n  mMaxAngularVelocity: 2\n"
         "  mCruiseAltitude: 5\n  mFlightTime: 45\n  mAirTrafficType: 2\n  mTransportSize: 1\n"
         "  mTileSize: 1\n  mAIScriptName: Aircraft\n"},
        {kFixtureBird, "bird",
         "  mCategory: 28\n  mHitPoints: 5\n  mMaxVelocity: 4\n  mMaxAngularVelocity: 2\n"
         "  mCruiseAltitude: 4\n  mResourceType: 2\n  mResourceAmount: 30\n  mTileSize: 1\n"},
        {kFixtureSortiePlane, "sortieplane",
         "  mCategory: 3\n  mHitPoints: 100\n  mMaxVelocity: 8\n  mAcceleration: 4\n"
         "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1.5\n  mCruiseAltitude: 6\n"
         "  mFlightTime: 60\n  mAirTrafficType: 1\n  mTransportSize: 1\n  mMaxRoll: 0.5\n"
         "  mScale: 1\n  mTileSize: 1\n"},
        {kFixtureDeckPlane, "deckplane",
         "  mCategory: 3\n  mHitPoints: 80\n  mMaxVelocity: 6\n  mAcceleration: 3\n"
         "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1.5\n  mCruiseAltitude: 5\n"
         "  mFlightTime: 45\n  mAirTrafficType: 2\n  mTransportSize: 1\n  mMaxRoll: 0.5\n"
         "  mScale: 2\n  mTileSize: 1\n"},
        {kFixtureRotor, "rotor",
         "  mCategory: 7\n  mHitPoints: 120\n  mMaxVelocity: 5\n  mAcceleration: 2.5\n"
         "  mAngularAcceleration: 4\n  mMaxAngularVelocity: 2\n  mCruiseAltitude: 3\n"
         "  mBobHeight: 0.2\n  mPitchesWithTerrain: 1\n  mRollsWithTerrain: 1\n"
         "  mMaxRoll: 0.4\n  mInnerCollisionSphere: 0.5\n  mScale: 1\n  mTileSize: 1\n"},
        {kFixtureGull, "gull",
         "  mCategory: 28\n  mHitPoints: 5\n  mMaxVelocity: 4\n  mAcceleration: 2\n"
         "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 3\n  mCruiseAltitude: 4\n"
         "  mMaxRoll: 0.3\n  mScale: 1\n  mTileSize: 1\n"},
        {kFixtureShell, "shell",
         "  mCategory: 9\n  mHitPoints: 1\n  mMaxVelocity: 9\n  mAcceleration: 9.8\n"
         "  mScale: 1\n  mTileSize: 1\n"},
        {kFixtureRocket, "rocket",
         "  mCategory: 12\n  mHitPoints: 1\n  mMaxVelocity: 10\n  mAcceleration: 5\n"
         "  mMaxAngularVelocity: 2\n  mScale: 1\n  mTileSize: 1\n"},
        {kFixtureKeep, "keep", "  mCategory: 2\n  mHitPoints: 300\n  mScale: 1\n  mTileSize: 1\n"},
    };
    // The rows of ships and sea creatures.
    const char* const kSea =
        "  mCanMoveOnDeepWater: 1\n  mCanMoveOnShallowWater: 1\n  mTileSize: 1\n"
        "  mIsCollidable: 1\n  mAIScriptName: Ship\n";
    // The field texts of the ships and sea creatures, again used by index. Those with kSea
    // appended get the water permissions, a tile size of 1, collision and the Ship script from it.
    // The seventh, the dock, is a building and goes without, with a tile size of 2 of its own.
    const std::string navalFields[] = {
        std::string("  mCategory: 4\n  mHitPoints: 300\n  mMaxVelocity: 3\n  mAcceleration: 2\n"
                    "  mAngularAcceleration: 4\n  mMaxAngularVelocity: 1.5\n"
                    "  mInnerCollisionSphere: 0.6\n  mOuterCollisionSphere: 1.2\n"
                    "  mBobHeight: 0.1\n  mBobPitch: 4\n  mAttack: 12\n  mRange: 5\n"
                    "  mWaterKind: 1\n") +
            kSea,
        std::string("  mCategory: 18\n  mHitPoints: 400\n  mMaxVelocity: 2.5\n  mAcceleration: 2\n"
                    "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1\n"
                    "  mInnerCollisionSphere: 0.8\n  mOuterCollisionSphere: 1.6\n"
                    "  mTransportCapacity: 6\n  mLoadRange: 2\n  mUnloadRange: 4\n"
                    "  mWaterKind: 1\n") +
            kSea,
        std::string("  mCategory: 22\n  mHitPoints: 80\n  mMaxVelocity: 2\n  mAcceleration: 2\n"
                    "  mAngularAcceleration: 4\n  mMaxAngularVelocity: 2\n  mCarryAmount: 20\n"
                    "  mInnerCollisionSphere: 2\n  mWaterKind: 1\n") +
            kSea,
        std::string("  mCategory: 10\n  mHitPoints: 250\n  mMaxVelocity: 2.5\n  mAcceleration: 2\n"
                    "  mAngularAcceleration: 4\n  mMaxAngularVelocity: 1.5\n"
                    "  mInnerCollisionSphere: 0.5\n  mCruiseAltitude: 1.5\n  mWaterKind: 2\n") +
            kSea,
        std::string("  mCategory: 27\n  mHitPoints: 60\n  mMaxVelocity: 2\n  mAcceleration: 2\n"
                    "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1\n  mMaxRoll: 0.5\n"
                    "  mInnerCollisionSphere: 0.4\n  mCruiseAltitude: 1\n  mResourceType: 2\n"
                    "  mResourceAmount: 150\n  mWaterKind: 2\n") +
            kSea,
        std::string("  mCategory: 4\n  mHitPoints: 10\n  mResourceType: 2\n  mResourceAmount: 40\n"
                    "  mWaterKind: 1\n") +
            kSea,
        "  mCategory: 21\n  mHitPoints: 600\n  mTileSize: 2\n",
        std::string("  mCategory: 14\n  mHitPoints: 60\n  mMaxVelocity: 2\n  mHealThreshold: 0.9\n"
                    "  mInnerCollisionSphere: 3\n  mWaterKind: 1\n") +
            kSea,
    };
    // Pairs type and name with navalFields by position, so the two lists have to keep the same
    // order.
    const Row navalRowList[] = {
        {kFixtureWarship, "warship", navalFields[0].c_str()},
        {kFixtureTroopShip, "troopship", navalFields[1].c_str()},
        {kFixtureFishingBoat, "fishingboat", navalFields[2].c_str()},
        {kFixtureDiver, "diver", navalFields[3].c_str()},
        {kFixtureWhale, "whale", navalFields[4].c_str()},
        {kFixtureFishingGround, "fishingground", navalFields[5].c_str()},
        {kFixtureSeaDock, "seadock", navalFields[6].c_str()},
        {kFixturePriestBoat, "priestboat", navalFields[7].c_str()},
    };
    std::string text = "vhdata: dbobjects\nrecords:\n";
    // Only the economy flag lengthens the table. A type at or beyond the chosen count is not
    // written, even if an enabled group has a row for it.
    const uint32_t rowCount = economyRows ? kUnitFixtureEconomyRows : kUnitFixtureRows;
    for (uint32_t type = 0; type < rowCount; ++type) {
        // Stays null when no group describes the type, and then an empty disabled record is
        // written. The searches below run from the weakest source to the strongest, and each match
        // overwrites the one before.
        const Row* found = nullptr;
        for (const Row& row : rows) {
            if (row.type == static_cast<long>(type))
                found = &row;
        }
        for (const RowList& list : lists) {
            // No early exit on a match: the search goes on so that a later list can still replace
            // the row.
            for (const Row* row = list.first; list.enabled && row != list.last; ++row) {
                if (row->type == static_cast<long>(type))
                    found = row;
            }
        }
        // Searched after the lists above, so with its flag on an aircraft row replaces a row of
        // the same type from any of them.
        for (const Row& row : airRowList) {
            if (airRows && row.type == static_cast<long>(type))
                found = &row;
        }
        // The last search and therefore the strongest: a naval row stands against all the others.
        for (const Row& row : navalRowList) {
            if (navalRows && row.type == static_cast<long>(type))
                found = &row;
        }
        const std::string n = std::to_string(type);
        // A type without a row still gets a record, such as unused7 with type 7 and mIsEnabled 0.
        // Dropping it would shift every later type away from its position.
        text += "- mName: " + (found != nullptr ? std::string(found->name) : "unused" + n) + "\n";
        text += "  mUnitType: " + n + "\n";
        text += "  mIsEnabled: " + std::string(found != nullptr ? "1" : "0") + "\n";
        // The fields are appended last and already carry their indentation and newlines. An unused
        // type gets none, so it has only the three lines above.
        if (found != nullptr)
            text += found->fields;
    }
    return text;
}

// Sets up everything the unit fixtures need. The order matters: WriteUnitClassTables also writes
// dbobjects, which the fixture objects then replace, while its upgrade and unit set tables stay in
// use. The other way round the fixture units would be lost. The scripts come along because many
// rows name one in mAIScriptName.
void DataRoot::WriteUnitFixtureTables(bool pathRows, bool lifeRows, bool combatRows, bool ghostRows,
                                      bool economyRows, bool transportRows, bool airRows,
                                      bool navalRows, bool militaryRows) const
{
    WriteUnitClassTables();
    WriteData("db/dbobjects.yaml",
              UnitFixtureObjects(pathRows, lifeRows, combatRows, ghostRows, economyRows,
                                 transportRows, airRows, navalRows, militaryRows));
    WriteUnitAIScripts();
}

// Returns the unit scripts as pairs of file name and text. A script is a list of states, each with
// conditions that lead to another state by true(...) or false(...); allof and anyof join several
// conditions. The rows of UnitFixtureObjects name these files without the .tai ending, so a script
// they use cannot be renamed here alone.
std::vector<std::pair<std::string, std::string>> UnitAIScripts()
{
    // The scripts fall into two groups. Base, Derived, Blank, Self, LoopA, LoopB and Escape are
    // cases for reading: carriage returns, comments after a slash, removal and replacement of an
    // included trigger, states on one line, a script that includes itself, and two that include
    // each other. The rest drive fixture units. In Citizen the gathering round is MoveToResource,
    // GatherResource, NotifyWaitingCitizen, MoveToStorage, AddResourceToStorage and back; in Gate
    // it is Closed, Opening, Open, Closing and Closed again.
    return {
        {"Idle.tai", "Idle { AlwaysTrue true(Idle) }"},
        {"Base.tai", "/ The base script.\r\n"
                     "Idle {\r\n"
                     "\tAlwaysTrue true(Idle)\r\n"
                     "\tEnemyUnitSpotted true(AttackEnemyUnit)\r\n"
                     "\tUnitHasGoal true(PrepareToMove)\r\n"
                     "}\r\n"
                     "AttackEnemyUnit { anyof(NoTargetUnit,EnemyUnitDestroyed) true(Idle) }\r\n"},
        {"Derived.tai", "#include(\"Base.tai\")\n"
                        "Idle {\n"
                        "  UnitHasGoal true(GetNextMoveWaypoint) / replaces Base's trigger\n"
                        "  AlwaysTrue remove()\n"
                        "  allof(OwnerIsHuman,UnitHasGoal) false(Idle)\n"
                        "}\n"},
        {"Blank.tai", "Idle { UnitHasGoal true(Idle) anyof(AlwaysTrue, UnitHasGoal) true(Idle) }"},
        {"Self.tai", "#include(\"Self.tai\") Idle { AlwaysTrue true(Idle) }"},
        {"LoopA.tai", "#include(\"LoopB.tai\") Idle { AlwaysTrue true(Idle) }"},
        {"LoopB.tai", "#include(\"LoopA.tai\") Idle { UnitHasGoal true(PrepareToMove) }"},
        {"Escape.tai", "#include(\"..\\Idle.tai\") #include(\"x\") #include(\"Idle.tai\")"},
        {"Fighter.tai",
         "Idle {\n"
         "  EnemyUnitSpotted true(AttackEnemyUnit)\n"
         "  UnitHasGoal true(PrepareToMove)\n"
         "}\n"
         "PrepareToMove { MovePreparationComplete true(Idle) }\n"
         "CheckRange { UnitInWeaponRange true(AttackEnemyUnit) false(PrepareToMove) }\n"
         "AttackEnemyUnit { allof(UnitHasGoal,GoalIsUnit) false(Idle) }\n"},
        {"Gate.tai",
         "Idle { AlwaysTrue true(Idle) }\n"
         "Closed {\n"
         "  allof(UnitInOpeningRange,NotLocked,SpecialUnitNotInOpeningRange) true(Opening)\n"
         "}\n"
         "Opening { IsOpen true(Open) }\n"
         "Open { anyof(UnitNotInOpeningRange,Locked,SpecialUnitInOpeningRange) true(Closing) }\n"
         "Closing { IsClosed true(Closed) }\n"},
        {"Projectile.tai", "Advance {\n"
                           "  ProjectileHitUnit true(Dying)\n"
                           "  ProjectileHitGround true(Dying)\n"
                           "  ProjectileHitWater true(Dying)\n"
                           "  UnitTargetNoLongerValid true(SelectNewTarget)\n"
                           "}\n"
                           "SelectNewTarget { NewTargetSelected true(Advance) }\n"
                           "Dying { AlwaysTrue true(UnitRotting) }\n"
                           "UnitRotting { UnitRottedAway true(Dead) }\n"
                           "Dead { }\n"},
        {"Ship.tai", "Idle { AlwaysTrue true(Idle) }\n"
                     "Dying { DyingAnimationFinished true(Dead) }\n"
                     "ResourcesRotting { AlwaysTrue true(ResourcesRotting) }\n"
                     "UnitRotting { UnitRottedAway true(Dead) }\n"
                     "Dead { }\n"},
        {"Soldier.tai", "Idle {\n"
                        "  EnemyUnitSpotted true(AttackEnemyUnit)\n"
                        "  UnitHasGoal true(PrepareToMove)\n"
                        "}\n"
                        "PrepareToMove { MovePreparationComplete true(GetNextMoveWaypoint) }\n"
                        "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(Idle) }\n"
                        "Advance {\n"
                        "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
                        "  ObstacleDetected true(Stop)\n"
                        "}\n"
                        "Stop { OneSecondElapsed true(Idle) }\n"
                        "AttackEnemyUnit { allof(UnitHasGoal,GoalIsUnit) false(Idle) }\n"},
        {"Mover.tai", "Idle { UnitHasGoal true(PrepareToMove) }\n"
                      "PrepareToMove { MovePreparationComplete true(GetNextMoveWaypoint) }\n"
                      "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(Idle) }\n"
                      "Advance {\n"
                      "  ShouldMoveToNextAutoWaypoint true(GetNextAutoWaypoint)\n"
                      "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
                      "}\n"
                      "GetNextAutoWaypoint { UnitHasGoal true(PrepareToMove) false(Idle) }\n"},
        {"Citizen.tai",
         "Idle {\n"
         "  BuildingInBuildQueue true(MoveToRepairSite)\n"
         "  UnitHasGoal true(PrepareToMove)\n"
         "}\n"
         "PrepareToMove {\n"
         "  MovePreparationComplete true(Advance)\n"
         "  ThreeSecondsElapsed true(HasResourceGoal)\n"
         "}\n"
         "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(HasResourceGoal) }\n"
         "Advance { ArrivedAtMoveWaypoint true(GetNextMoveWaypoint) }\n"
         "HasResourceGoal {\n"
         "  allof(GoalIsResource,ResourceInRange) true(GatherResource)\n"
         "  allof(GoalIsStorage,StorageInRange) true(AddResourceToStorage)\n"
         "  allof(GoalIsWaitingArea,WaitingAreaInRange) true(MoveToWaitingArea)\n"
         "  allof(GoalIsRepairSite,RepairSiteInRange) true(RepairBuilding)\n"
         "  AlwaysTrue true(Idle)\n"
         "}\n"
         "MoveToWaitingArea {\n"
         "  GoalIsWaitingArea true(PrepareToMove)\n"
         "  AlwaysTrue true(MoveToResource)\n"
         "}\n"
         "MoveToResource { ResourceInRange true(GatherResource) AlwaysTrue true(PrepareToMove) }\n"
         "GatherResource {\n"
         "  ResourceCapacityFilled true(NotifyWaitingCitizen)\n"
         "  ResourceDepleted true(FindNewResource)\n"
         "}\n"
         "NotifyWaitingCitizen { StorageFound true(MoveToStorage) AlwaysTrue true(FindStorage) }\n"
         "FindStorage { StorageFound true(MoveToStorage) AlwaysTrue true(Idle) }\n"
         "MoveToStorage { StorageInRange true(AddResourceToStorage) AlwaysTrue true(PrepareToMove) "
         "}\n"
         "AddResourceToStorage { ResourceCapacityEmpty true(MoveToResource) }\n"
         "FindNewResource { NewResourceFound true(MoveToWaitingArea) AlwaysTrue true(FindStorage) "
         "}\n"
         "MoveToRepairSite { RepairSiteInRange true(RepairBuilding) AlwaysTrue true(PrepareToMove) "
         "}\n"
         "RepairBuilding { BuildingRepaired true(Idle) }\n"},
        {"Aircraft.tai", "Idle { UnitHasGoal true(Takeoff) }\n"
                         "Takeoff { MovePreparationComplete true(Fly) }\n"
                         "ContinueToTaxi { MovePreparationComplete true(Fly) }\n"
                         "FindUnexploredArea { AlwaysTrue true(Takeoff) }\n"
                         "PrepareToMove { MovePreparationComplete true(Fly) }\n"
                         "Fly {\n"
                         "  FlightTimeAlarm true(RequestLanding)\n"
                         "  UnitInWeaponRange true(AttackEnemyUnit)\n"
                         "}\n"
                         "RequestLanding { LandingClearanceGranted true(Land) false(Circle) }\n"
                         "Circle { LandingClearanceGranted true(Land) }\n"
                         "HoldingPattern { HoldingPatternComputed true(Circle) }\n"
                         "Land { AirportDestroyed true(EmergencyTakeoff) }\n"
                         "EmergencyTakeoff { AlwaysTrue true(RequestLanding) }\n"
                         "BoardTransport { AlwaysTrue true(Idle) }\n"
                         "SearchForSecondaryTarget { SecondaryTargetFound true(Fly) }\n"
                         "AttackEnemyUnit { UnitInWeaponRange false(Fly) }\n"},
    };
}

// Puts the scripts into their own folder of the data root. The rows' script names mean nothing
// without these files, which is why WriteUnitFixtureTables ends with this call.
void DataRoot::WriteUnitAIScripts() const
{
    for (const auto& [name, text] : UnitAIScripts())
        WriteData("Unit AI Scripts/" + name, text);
}

// Lays down the base set: the text tables, the binary random map table, the palette and the
// pointer pictures. The other Write methods assume that this has happened and replace single files
// of it.
DataRoot::DataRoot()
{
    for (const auto& [name, text] : TableTexts())
        WriteData(name, text);
    // The only table the constructor writes under a .dat name, since RandomMapImage returns
    // records and not text.
    WriteData("db/dbrandommap.dat", RandomMapImage());
    WriteData("textures/ColorPalette.tga", PaletteTarga());
    // The mouse pointer's pictures, which the start-up loads with the game screen.
    for (const auto& [name, bytes] : VHDemoRoot::PointerTextures())
        WriteData(name, bytes);
}

// Replaces the one-row area effect table of the base set by the full list with kAreaEffectRows
// rows. Those rows refer to unit sets such as 56 that the base unit set table does not reach;
// WriteUnitClassTables supplies them.
void DataRoot::WriteAreaEffects() const
{
    WriteData("db/dbareaeffect.csv", Csv("dbareaeffect", AreaEffectRows()));
}

// Writes a sound table of any length with names made from the row number, so that tables naming
// high sound numbers find a row. Row 2 becomes sound2.wav,sound2,1,1,false,0. With a count of 0
// only the header line is left.
void DataRoot::WriteSounds(const unsigned long count) const
{
    std::string rows = "mSampleName,label,mMaxInstances,mCategory,mLooping,mVolume\n";
    for (unsigned long n = 0; n < count; ++n)
        rows += "sound" + std::to_string(n) + ".wav,sound" + std::to_string(n) + ",1,1,false,0\n";
    WriteData("db/dbsounds.csv", Csv("dbsounds", rows));
}

// Replaces the base table, which has a single ambient sound, by the rows of AmbientSoundRows.
void DataRoot::WriteAmbientSounds() const
{
    WriteData("db/dbambientsounds.csv", Csv("dbambientsounds", AmbientSoundRows()));
}

// Builds a file in the lobby's binary form: a ten-letter mark, a 16-bit number of users, then the
// users one after another. Each has a length-prefixed name in 16-bit units, a 32-bit stamp, ten
// filler bytes and a length-prefixed tail. A user with a name of three units and no tail takes 2 +
// 6 + 4 + 10 + 2 = 24 bytes, so a file with only that user has 36.
std::string LobbyPersistentFile(const std::vector<LobbyUser>& users, int count)
{
    std::string bytes = "QORPERSIST";
    // Appends the low byte first and drops anything above 16 bits, so lengths and counts beyond
    // 65535 do not fit this form.
    const auto u16 = [&](size_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    // A negative count means the true number of users. Any other value is written as it is, which
    // allows a file whose stated number differs from the users that follow.
    u16(count < 0 ? users.size() : static_cast<size_t>(count));
    for (const LobbyUser& user : users) {
        // The length counts 16-bit units and not bytes: a name of three letters is stated as 3 and
        // followed by six bytes.
        u16(user.mName.size());
        for (const char16_t unit : user.mName)
            u16(unit);
        // The stamp is split into two halves with the lower one first, which together give a
        // little-endian 32-bit number: 0x12345678 becomes 78 56 34 12.
        u16(user.mStamp & 0xFFFF);
        u16(user.mStamp >> 16);
        // Ten bytes of a value other than zero, so that a reader that takes the wrong offset does
        // not find harmless zeros.
        bytes += std::string(10, '\x5A');
        u16(user.mTail.size());
        bytes += user.mTail;
    }
    return bytes;
}

// The civilizations are listed with B before A, while their numbers 2 and 1 run the other way, so
// the order of the rows and the order of the indices can be told apart. One has a single id, the
// other two.
std::vector<PremadeCivilization> PremadeCivilizations()
{
    return {{"PremadeB", "PremadeB", {130}, 2, 802}, {"PremadeA", "PremadeA", {65, 66}, 1, 801}};
}

// Writes the name with its length in front and no terminator, then the number of ids and the ids,
// each of these numbers in 32 bits. PremadeA with two ids takes 4 + 8 + 4 + 8 = 24 bytes.
std::string CivilizationFile(const std::string& name, const std::vector<uint32_t>& ids)
{
    std::vector<uint8_t> bytes;
    VHDbTest::Append32(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    VHDbTest::Append32(bytes, static_cast<uint32_t>(ids.size()));
    for (const uint32_t id : ids)
        VHDbTest::Append32(bytes, id);
    return std::string(bytes.begin(), bytes.end());
}

// Adds the number of ids, the characters of the name and the ids themselves. For PremadeA that is
// 2 + 767 + 65 + 66 = 900, and for PremadeB 1 + 768 + 130 = 899. The ids are 16 bits wide here,
// although the file stores them in 32.
long CivilizationChecksum(const std::string& name, const std::vector<uint16_t>& ids)
{
    long checksum = static_cast<long>(ids.size());
    // The cast makes characters from 0x80 up count as negative on every platform, whether or not
    // plain char is signed. The byte 0xE9, for example, adds -23.
    for (const char c : name)
        checksum += static_cast<int8_t>(c);
    for (const uint16_t id : ids)
        checksum += id;
    return checksum;
}

// The categories' name texts are built-in texts ("Land Units", "Naval Units" and "Air Units"), so
// that the program names them without a text of the root's own.
constexpr long kCivilizationCategoryTexts[kCivilizationCategories] = {8501, 8502, 8505};

// Writes the civilization categories, the premade civilizations with a file for each, and an empty
// folder for the user's own. The premade rows carry a checksum of the very data put into the
// files, so both are made from one list in one loop.
void DataRoot::WriteCivilizationTables() const
{
    // The sets of the three categories, in the same order as kCivilizationCategoryTexts. Sets 110,
    // 56 and 9 have members only in the table of UnitClassSets; the base unit set table has six
    // rows, so WriteUnitClassTables is needed for them.
    const long sets[kCivilizationCategories] = {110, 56, 9};
    std::string text = "vhdata: dbcivilization\nrecords:\n";
    for (long c = 0; c < kCivilizationCategories; ++c) {
        // Database id and index begin at 1, because index 0 belongs to the unused record added
        // after the loop.
        const std::string n = std::to_string(c + 1);
        text += "- mDatabaseID: " + n + "\n  mIndex: " + n + "\n  label: category" + n +
                "\n  mNameID: " + std::to_string(kCivilizationCategoryTexts[c]) +
                "\n  mCost: " + std::to_string(kCivilizationExtraCost) +
                "\n  mUnitSet: " + std::to_string(sets[c]) + "\n  mLevels: [";
        // Writes the levels as a list of pairs inside the brackets opened above, with a comma
        // before each pair but the first. The first level has 0.05 and the later ones 0.1; three
        // levels would read [0.05, 0.5], [0.1, 0.5], [0.1, 0.5].
        for (long level = 1; level <= kCivilizationLevels; ++level)
            text +=
                std::string(level > 1 ? ", " : "") + (level == 1 ? "[0.05, 0.5]" : "[0.1, 0.5]");
        text += "]\n";
    }
    // A record with index 0 whose database id 9 and cost 99 occur in none of the three categories,
    // so it is noticed if it is taken for one of them.
    text += "- mDatabaseID: 9\n  mIndex: 0\n  label: unused\n  mCost: 99\n";
    WriteData("db/dbcivilization.yaml", text);

    std::string rows = "mIndex,mFileName,mChecksum,mNameID,mEraNameID\n";
    for (const PremadeCivilization& civ : PremadeCivilizations()) {
        // The checksum is computed from the name and ids, not from the file's bytes, so it stays
        // right only as long as the file below is written from the same entry.
        rows += std::to_string(civ.mIndex) + "," + civ.mFile + "," +
                std::to_string(CivilizationChecksum(civ.mName, civ.mIds)) + "," +
                std::to_string(civ.mNameText) + "," + std::to_string(kCivilizationEraText) + "\n";
        // The ids are widened from 16 to 32 bits by copying them into a new vector, since
        // CivilizationFile takes and stores 32-bit ids.
        WriteData(
            "Civilizations/" + civ.mFile + ".civ",
            CivilizationFile(civ.mName, std::vector<uint32_t>(civ.mIds.begin(), civ.mIds.end())));
    }
    WriteData("db/dbpremadecivs.csv", Csv("dbpremadecivs", rows));
    // The user's folder exists but has no files in it, so a listing finds the folder and no
    // civilizations.
    MakeFolder("Users/default/Civilizations");
}

} // namespace VHDbDataRoot

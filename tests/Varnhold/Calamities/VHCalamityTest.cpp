/*
 * Checks a single calamity apart from the manager's list: how elapsed time becomes whole updates,
 * what a new object holds, and how its state is saved, summed and dumped. Most tests start from
 * FilledCalamity, whose distinct values make a swapped or lost field visible, and pass it through
 * the helpers that return its saved bytes or dump text. That helper fetches its class from the
 * manager, so it may only be used while the fixture's tables are loaded. The discrete update test
 * needs no class and does without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VHCalamityTestSupport.h"

using namespace VHCalamityTest;

namespace {

// A calamity of the earthquake row with every saved field set to a distinct value.
std::unique_ptr<VHCalamity> FilledCalamity()
{
    auto calamity = std::make_unique<VHCalamity>();
    calamity->SetClass(VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(kQuake)));
    calamity->mAffectedArea = GERectangle::FromEdges(1.0f, 2.0f, 3.0f, 4.0f);
    calamity->mTargetLocation = GE3DPoint(5.5f, 6.5f, 0.25f);
    calamity->mAuxiliaryPoint = GE3DPoint(-1.0f, -2.0f, -3.0f);
    // Three entries instead of the default six, so a loader that ignores the saved length is
    // caught.
    calamity->mEffectGenerations = {1, -2, 3};
    calamity->mEpicenterFactor = 0.75f;
    calamity->mFloatPlaceHolder1 = 1.5f;
    calamity->mFloatPlaceHolder2 = -2.5f;
    calamity->mHeight = 3.25f;
    calamity->mIntPlaceHolder1 = 7;
    calamity->mIntPlaceHolder2 = -1;
    calamity->mTimeAlive = 1234.5f;
    calamity->mCasterUnitID = 42;
    calamity->mPlayerNumber = 2;
    calamity->mDiscreteUpdateTime = 100.0f;
    calamity->mTimeElapsedSinceLastUpdate = 49.0f;
    calamity->mTilePlaceHolderX = 11;
    calamity->mTilePlaceHolderY = 12;
    calamity->mEffectHandle = 99;
    calamity->mBoolPlaceHolder1 = true;
    calamity->mHasTargetLocation = true;
    // The saved target id is the held target's; without one it is 0xFFFFFFFF.
    calamity->mTargetUnitID = -1;
    return calamity;
}

// Writes at version 0.30, the same version the tests pass to Load; the two have to match for the
// bytes to be read back as written.
std::vector<uint8_t> SavedBytes(VHCalamity& calamity)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(calamity.Save(0, 30, file), keseOK);
    return Bytes(file);
}

std::string DumpText(VHCalamity& calamity)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* const stream = open_memstream(&text, &size);
    calamity.DumpOutOfSynch(stream);
    std::fclose(stream);
    // The text is copied by its length before the buffer is freed.
    std::string result(text, size);
    std::free(text);
    return result;
}

class VHCalamityTest : public ::testing::Test
{
protected:
    CalamityTables mTables;
};

} // namespace

TEST(VHCalamityDiscreteUpdatesTest, RoundsToTheNearestIntervalAndKeepsTheRemainder)
{
    struct Case
    {
        float elapsed, interval;
        long updates;
        float remainder;
    };
    // The remainder is elapsed minus updates times interval, so rounding up leaves a debt: 351 /
    // 100 is 3.51, which gives 4 updates and 351 - 400 = -49. The next interval then starts 49 ms
    // short, and no time is lost or gained overall.
    const Case cases[] = {
        {150.0f, 100.0f, 2, -50.0f}, // 1.5 rounds to even
        {149.0f, 100.0f, 1, 49.0f},
        {250.0f, 100.0f, 2, 50.0f}, // 2.5 rounds to even too
        {351.0f, 100.0f, 4, -49.0f},
        {80.0f, 0.0f, 0, 80.0f}, // no interval: nothing, elapsed untouched
    };
    for (const Case& c : cases) {
        VHCalamity calamity;
        calamity.mTimeElapsedSinceLastUpdate = c.elapsed;
        calamity.mDiscreteUpdateTime = c.interval;
        // The call rewrites the elapsed time, so it is made once and the remainder is read
        // afterwards.
        EXPECT_EQ(calamity.GetDiscreteUpdates(), c.updates) << c.elapsed << " / " << c.interval;
        EXPECT_EQ(calamity.mTimeElapsedSinceLastUpdate, c.remainder) << c.elapsed;
    }
}

TEST_F(VHCalamityTest, AFreshCalamityHasSixGenerationsNoUnitsAndFactorOne)
{
    VHCalamity calamity;
    EXPECT_EQ(calamity.mEffectGenerations.size(), kVHCalamityEffectGenerations);
    EXPECT_EQ(calamity.mTargetUnitID, -1);
    EXPECT_EQ(calamity.mCasterUnitID, -1);
    EXPECT_EQ(calamity.mEpicenterFactor, 1.0f);
    // A dummy address that is never followed. It proves that the failed lookup sets the pointer to
    // null instead of leaving it untouched.
    VHUnit* target = reinterpret_cast<VHUnit*>(1);
    EXPECT_FALSE(calamity.GetTargetUnit(target));
    EXPECT_EQ(target, nullptr);
}

TEST_F(VHCalamityTest, TheSavedFormRoundTripsByteForByteAndKeepsTheListLength)
{
    auto calamity = FilledCalamity();
    const std::vector<uint8_t> bytes = SavedBytes(*calamity);
    // 16 + 12 + 12 + (4 + 3 * 4) + 4 + 4 + 16 + 8 + 4 + 4 + 4 + 8 + 8 + 4 + 5.
    EXPECT_EQ(bytes.size(), 125u);
    // The missing target is written as 0xFFFFFFFF, after the list.
    uint32_t target = 0;
    // The target id follows the rectangle, the two points and the list: 16 + 12 + 12 + (4 + 3 * 4)
    // = 56.
    std::memcpy(&target, bytes.data() + 56, 4);
    EXPECT_EQ(target, 0xFFFFFFFFu);

    auto file = VHDbFake::File(bytes);
    VHCalamity loaded;
    ASSERT_EQ(loaded.Load(0, 30, *file), keseOK);
    EXPECT_EQ(loaded.mTargetUnitID, -1);
    EXPECT_EQ(loaded.mCasterUnitID, 42);
    EXPECT_EQ(loaded.GetClass(), calamity->GetClass());
    EXPECT_EQ(loaded.mEffectGenerations, calamity->mEffectGenerations);
    EXPECT_EQ(loaded.GetCasterUnit(), nullptr); // ids only, until the pointers are repaired
    // Saving the loaded object again covers every saved field, including those not compared one by
    // one above.
    EXPECT_EQ(SavedBytes(loaded), bytes);
    EXPECT_EQ(loaded.GetOutOfSynchChecksum(), calamity->GetOutOfSynchChecksum());
    EXPECT_EQ(DumpText(loaded), DumpText(*calamity));
}

TEST_F(VHCalamityTest, EveryTruncationOfTheSavedFormFails)
{
    auto calamity = FilledCalamity();
    const std::vector<uint8_t> bytes = SavedBytes(*calamity);
    // The loop stops one short of the full size, since only the complete form may load. A new
    // calamity per length keeps one failed load from affecting the next.
    for (size_t length = 0; length < bytes.size(); ++length) {
        auto file = VHDbFake::File(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        VHCalamity loaded;
        EXPECT_NE(loaded.Load(0, 30, *file), keseOK) << length;
    }
}

TEST_F(VHCalamityTest, AGenerationCountBeyondTheBytesPresentIsRefusedWithoutAllocating)
{
    auto calamity = FilledCalamity();
    std::vector<uint8_t> bytes = SavedBytes(*calamity);
    // Offset 40 is the list's count, right after the rectangle and two points (16 + 12 + 12). At 4
    // bytes each, 0x40000000 entries need 2^32 bytes, a size that would wrap to 0 in 32 bits, so
    // the count has to be checked against the bytes left.
    VHDbFake::Put32(bytes, 40, 0x40000000u);
    auto file = VHDbFake::File(bytes);
    VHCalamity loaded;
    EXPECT_EQ(loaded.Load(0, 30, *file), keseBadData);
    // The default six entries are still there: the refusal came before the list was touched.
    EXPECT_EQ(loaded.mEffectGenerations.size(), kVHCalamityEffectGenerations);
}

TEST_F(VHCalamityTest, TheChecksumSumsTheSyncedFieldsOnly)
{
    auto calamity = FilledCalamity();
    const int64_t sum = calamity->GetOutOfSynchChecksum();
    // Presentation-side and unsummed fields change nothing.
    calamity->mEpicenterFactor = 0.1f;
    calamity->mTimeAlive = 1.0f;
    calamity->mAuxiliaryPoint = GE3DPoint();
    calamity->mEffectHandle = 5;
    calamity->mEffectGenerations.clear();
    EXPECT_EQ(calamity->GetOutOfSynchChecksum(), sum);
    // Each summed field counts: a float by its bit pattern, an integer and a bool by value.
    const auto bits = [](float v) {
        int32_t b = 0;
        std::memcpy(&b, &v, 4);
        return static_cast<int64_t>(b);
    };
    calamity->mHeight = 4.0f;
    // Only the difference between the patterns moves the sum: 0x40800000 - 0x40500000 = 3145728.
    EXPECT_EQ(calamity->GetOutOfSynchChecksum(), sum - bits(3.25f) + bits(4.0f));
    calamity->mInitialized = true;
    EXPECT_EQ(calamity->GetOutOfSynchChecksum(), sum - bits(3.25f) + bits(4.0f) + 1);
}

TEST_F(VHCalamityTest, TheDumpWritesTheFieldsInTheirOrder)
{
    auto calamity = FilledCalamity();
    const std::string text = DumpText(*calamity);
    // A selection of lines in dump order; others may stand between them. The caster id is printed
    // as eight hexadecimal digits, so 42 appears as 0000002a.
    const char* const lines[] = {
        "\nOUT OF SYNCH DUMP:  Calamity Class is 3\n",
        "OUT OF SYNCH DUMP:  Calamity Target Location X: 5.500000\n",
        "OUT OF SYNCH DUMP:  Calamity Tile Int PlaceHolder1 Y: 12\n",
        "OUT OF SYNCH DUMP:  Calamity Integer PlaceHolder2 -1\n",
        "OUT OF SYNCH DUMP:  Calamity Caster Unit ID #0000002a\n",
        "OUT OF SYNCH DUMP:  Calamity Player Number 2\n",
        "OUT OF SYNCH DUMP:  Calamity Bool PlaceHolder 1 has a value of 1\n",
        "OUT OF SYNCH DUMP:  Calamity Bool HasTargetLocation has a value of 1\n",
        "OUT OF SYNCH DUMP:  Calamity Float PlaceHolder 2 is -2.500000\n",
        "OUT OF SYNCH DUMP:  Calamity Time Elapsed Since Last Update is 49.000000\n",
    };
    size_t at = 0;
    for (const char* const line : lines) {
        // Each search starts at the previous hit, so a line that comes too early in the dump is
        // not found and the test fails.
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_EQ(text.find("1234.5"), std::string::npos); // the time alive is not dumped
}

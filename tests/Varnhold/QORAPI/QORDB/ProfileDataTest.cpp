#include "ProfileData.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace QORAPI;

namespace {

std::vector<uint8_t> Packed(const ProfileData& profile, bool withFlags)
{
    WriteBuffer out;
    profile.PackRequestData(out, withFlags);
    return std::vector<uint8_t>(out.data(), out.data() + out.length());
}

SmartPtr<ProfileData> Read(const std::vector<uint8_t>& block)
{
    SmartPtr<ProfileData> profile(new ProfileData);
    ReadBuffer in(block.data(), block.size());
    profile->UnpackGetData(in);
    return profile;
}

} // namespace

TEST(ProfileDataTest, ANewProfilePacksToTheBirthDateRecordAlone)
{
    const SmartPtr<ProfileData> profile(new ProfileData);
    const std::vector<uint8_t> block = {1, 0, 3, 0, 4, 0, 0, 0, 0, 0};
    EXPECT_EQ(block, Packed(*profile, true));
    EXPECT_EQ(block, Packed(*profile, false));
}

TEST(ProfileDataTest, NewslettersPackByIdWithTheirFlagOnlyWhenAsked)
{
    ProfileData profile;
    profile.AddNewsletterSub(5, true);
    profile.AddNewsletterSub(1, false);
    profile.SetBirthDate(12, 31, 1999);
    // A custom action of id 0 is never packed, whatever its data.
    const SmartPtr<ByteBuffer> data(new ByteBuffer("xy", 2));
    profile.SetCustomAction(0, data.get());
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 1, 0, 3, 0, 1, 0, 0,  1,  0,    3,
                                    0, 5, 0, 1, 3, 0, 4, 0, 12, 31, 0xCF, 0x07}),
              Packed(profile, true));
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 1, 0, 2, 0, 1, 0,  1,  0,    2,
                                    0, 5, 0, 3, 0, 4, 0, 12, 31, 0xCF, 0x07}),
              Packed(profile, false));
    EXPECT_EQ(1999u * 65536 + 31 * 256 + 12, profile.GetBirthDate());
    EXPECT_TRUE(profile.GetNewsletterSub(5));
    EXPECT_FALSE(profile.GetNewsletterSub(1));
    // Asking for an unknown newsletter does not add it.
    EXPECT_FALSE(profile.GetNewsletterSub(9));
    EXPECT_EQ(2u, profile.GetNewsletterSubs().size());

    profile.SetCustomAction(7, data.get());
    const std::vector<uint8_t> withAction = Packed(profile, true);
    const SmartPtr<ProfileData> read = Read(withAction);
    EXPECT_EQ(profile.GetNewsletterSubs(), read->GetNewsletterSubs());
    // Without flags the newsletters are named only.
    const SmartPtr<ProfileData> named = Read(Packed(profile, false));
    EXPECT_EQ((std::map<uint16_t, bool>{{1, false}, {5, false}}), named->GetNewsletterSubs());
    EXPECT_EQ(profile.GetBirthDate(), read->GetBirthDate());
    ASSERT_TRUE(read->GetCustomActionData());
    EXPECT_EQ(2u, read->GetCustomActionData()->length());
    EXPECT_EQ('x', read->GetCustomActionData()->data()[0]);
}

TEST(ProfileDataTest, ReceivedBlocksAreReadWithinTheirRecordsLengths)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> block;
        std::map<uint16_t, bool> newsletters;
        uint32_t birthDate;
    };
    const Case cases[] = {
        {"an unknown record is skipped by its length",
         {3, 0, 9, 0, 3, 0, 1, 0, 1, 1, 0, 3, 0, 4, 0, 1, 3, 0, 4, 0, 2, 3, 0xD0, 0x07},
         {{4, true}},
         2000u * 65536 + 3 * 256 + 2},
        {"a newsletter body longer than its fields does not move the next record",
         {2, 0, 1, 0, 5, 0, 6, 0, 1, 0xEE, 0xEE, 3, 0, 4, 0, 1, 1, 1, 0},
         {{6, true}},
         1u * 65536 + 1 * 256 + 1},
        {"a record too short for its fields is left out alone",
         {2, 0, 1, 0, 1, 0, 6, 3, 0, 4, 0, 1, 2, 3, 0},
         {},
         3u * 65536 + 2 * 256 + 1},
        {"a count beyond the records keeps what was read",
         {9, 0, 1, 0, 3, 0, 2, 0, 1},
         {{2, true}},
         0},
        {"a body longer than the block stops the reading",
         {2, 0, 1, 0, 3, 0, 2, 0, 0, 3, 0, 200, 0, 1},
         {{2, false}},
         0},
        {"an empty block", {}, {}, 0},
        {"count 0", {0, 0, 1, 0, 3, 0, 2, 0, 1}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<ProfileData> read = Read(c.block);
        EXPECT_EQ(c.newsletters, read->GetNewsletterSubs());
        EXPECT_EQ(c.birthDate, read->GetBirthDate());
    }
}

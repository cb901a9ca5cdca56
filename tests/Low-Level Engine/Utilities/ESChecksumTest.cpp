/*
 * Builds checksums from tagged and untagged parts and checks how they are stored, summed and
 * compared. A non-verbose checksum folds its parts into one entry, while a verbose one keeps an
 * entry per tag, which lets Compare name the part that differs. Compare collects its messages in a
 * list the caller passes in, and their exact wording and order are checked here. The last test
 * goes the other way in, with a string adding itself to a checksum.
 */
#include "ESChecksum.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UWideString.h"

namespace {

std::vector<std::string> Texts(const std::vector<UString>& errors)
{
    // Plain strings let a whole error list be checked in one EXPECT_EQ, which covers the number
    // and order of the messages as well as their wording.
    std::vector<std::string> texts;
    for (const UString& error : errors) {
        texts.emplace_back(error.GetText());
    }
    return texts;
}

ESChecksum Verbose(std::initializer_list<std::pair<const char*, unsigned long>> parts)
{
    // The parts go in by list order, which matters to the tests below: Compare pairs entries by
    // position and does not search for a matching tag.
    ESChecksum checksum(true);
    for (const auto& part : parts) {
        checksum.AddChecksum(UString(part.first), part.second);
    }
    return checksum;
}

} // namespace

TEST(ESChecksumTest, NonVerboseKeepsOneUntaggedEntry)
{
    ESChecksum checksum(false);
    EXPECT_EQ(checksum.GetTotalChecksum(), 0u);
    // The tags are dropped and both values land in the one entry: 5 + 7 = 12.
    checksum.AddChecksum(UString("a"), 5);
    checksum.AddChecksum(UString("b"), 7);
    ASSERT_EQ(checksum.GetEntries().size(), 1u);
    EXPECT_EQ(checksum.GetEntries()[0].mTag, "");
    EXPECT_EQ(checksum.GetEntries()[0].mChecksum, 12u);
    EXPECT_FALSE(checksum.GetIsVerboseMode());
}

TEST(ESChecksumTest, VerboseKeepsOneEntryPerTagAndAddsUntaggedToTheLast)
{
    ESChecksum checksum = Verbose({{"a", 5}, {"b", 7}});
    ASSERT_EQ(checksum.GetEntries().size(), 2u);
    EXPECT_EQ(checksum.GetEntries()[0].mTag, "a");
    EXPECT_EQ(checksum.GetEntries()[1].mChecksum, 7u);
    EXPECT_EQ(checksum.GetTotalChecksum(), 12u);
    // An untagged value opens no entry of its own; it raises b from 7 to 10.
    checksum.AddChecksum(3);
    EXPECT_EQ(checksum.GetEntries()[1].mChecksum, 10u);
}

TEST(ESChecksumTest, SumsWrapModulo2To32)
{
    ESChecksum checksum(false);
    // 0xFFFFFFFF + 2 is 0x100000001, and the low 32 bits of that are 1.
    checksum.AddChecksum(0xFFFFFFFFul);
    checksum.AddChecksum(2);
    EXPECT_EQ(checksum.GetTotalChecksum(), 1u);
    ESChecksum tagged = Verbose({{"big", 0x1FFFFFFFFul}});
    EXPECT_EQ(tagged.GetEntries()[0].mChecksum, 0xFFFFFFFFu);
}

TEST(ESChecksumTest, CompareReportsVerboseMismatchOnly)
{
    std::vector<UString> errors;
    EXPECT_FALSE(Verbose({{"a", 1}}).Compare(ESChecksum(false), errors));
    EXPECT_EQ(Texts(errors),
              std::vector<std::string>{"ESChecksum::Compare(): One checksum is in verbose mode, "
                                       "the other isn't.  Compare failed.\n"});
}

TEST(ESChecksumTest, CompareReportsSizesSourceFirst)
{
    std::vector<UString> errors;
    EXPECT_FALSE(Verbose({{"a", 1}, {"b", 2}}).Compare(Verbose({{"a", 1}}), errors));
    EXPECT_EQ(Texts(errors), std::vector<std::string>{
                                 "ESChecksum::Compare(): Checksum sizes don't match!  Source size "
                                 "is 2 and incoming size is 1.\n"});
}

TEST(ESChecksumTest, CompareReportsEveryDifferingEntryIncomingFirst)
{
    std::vector<UString> errors;
    // The second entries differ in tag and in value, yet one message comes out: the tag is
    // compared first and a mismatch ends the check of that entry.
    EXPECT_FALSE(Verbose({{"a", 1}, {"b", 2}}).Compare(Verbose({{"a", 1}, {"c", 3}}), errors));
    EXPECT_EQ(Texts(errors), std::vector<std::string>{
                                 "ESChecksumEntry::Compare failed, tags don't match: c != b\n"});

    errors.clear();
    // A failed entry does not end the walk, so a and x each add a message.
    EXPECT_FALSE(Verbose({{"a", 1}, {"b", 2}}).Compare(Verbose({{"a", 4}, {"x", 2}}), errors));
    EXPECT_EQ(Texts(errors),
              (std::vector<std::string>{
                  "ESChecksumEntry::Compare failed, checksums don't match: 4 != 1 (a)\n",
                  "ESChecksumEntry::Compare failed, tags don't match: x != b\n"}));

    errors.clear();
    EXPECT_TRUE(Verbose({{"a", 1}}).Compare(Verbose({{"a", 1}}), errors));
    EXPECT_TRUE(errors.empty());
}

TEST(ESChecksumTest, EntryCompareUsesTheSameMessages)
{
    const ESChecksumEntry source(UString("units"), 10);
    UString error;
    EXPECT_TRUE(source.Compare(ESChecksumEntry(UString("units"), 10), error));
    EXPECT_FALSE(source.Compare(ESChecksumEntry(UString("units"), 11), error));
    EXPECT_EQ(error, "ESChecksumEntry::Compare failed, checksums don't match: 11 != 10 (units)\n");
}

TEST(ESChecksumTest, WideStringContributesItsWeightedBytes)
{
    ESChecksum checksum(true);
    UWideString("Ab").GetChecksum(checksum);
    ASSERT_EQ(checksum.GetEntries().size(), 1u);
    EXPECT_EQ(checksum.GetEntries()[0].mTag, "UWideString (Ab)");
    // The first byte weighs 2 and the second 3: 65 * 2 + 98 * 3 = 424, doubled to 848.
    EXPECT_EQ(checksum.GetEntries()[0].mChecksum, 2u * ('A' * 2 + 'b' * 3));

    ESChecksum high(true);
    UWideString("\xE9").GetChecksum(high); // bytes count as signed
    // 0xE9 is -23 as a signed byte, and -46 wraps to 4294967250. Read as unsigned it would be 233
    // and give 466.
    EXPECT_EQ(high.GetEntries()[0].mChecksum, static_cast<std::uint32_t>(-23 * 2));
}

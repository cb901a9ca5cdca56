/*
 * Exercises the datagram scrambler through its public calls: enciphering with a key index,
 * unscrambling a datagram whose first byte names the index, building a key table from a seed, and
 * drawing indexes. The key table is state the tests share. A test may install one of its own, and
 * passing null sends the scrambler back to a table built from the seed setting, so both fixtures
 * end with that call.
 */
#include "TCPScrambler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "UConfigTestStore.h"
#include "UConfig.h"

namespace {

class TCPScramblerTest : public ::testing::Test
{
protected:
    void SetUp() override { TCPScramblerStart(); }
    void TearDown() override { TCPScramblerSetKeyTable(nullptr); }
};

} // namespace

TEST_F(TCPScramblerTest, ScramblingTwiceWithOneKeyRestoresTheBytes)
{
    std::vector<unsigned char> bytes(575);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Seven is odd, so the products modulo 256 run through all 256 byte values before they
        // repeat; i = 37 gives 259, stored as 3.
        bytes[i] = static_cast<unsigned char>(i * 7);
    }
    const std::vector<unsigned char> original = bytes;
    for (unsigned int key = 1; key < 255; ++key) {
        TCPEncipher(bytes.data(), static_cast<unsigned long>(bytes.size()),
                    static_cast<uint8_t>(key));
        // Without this check a cipher that changed nothing would pass the round trip below.
        EXPECT_NE(bytes, original) << key;
        TCPEncipher(bytes.data(), static_cast<unsigned long>(bytes.size()),
                    static_cast<uint8_t>(key));
        EXPECT_EQ(bytes, original) << key;
    }
}

TEST_F(TCPScramblerTest, KeyIndexZeroLeavesTheBytesAlone)
{
    // Byte 0 is the key index, so this datagram names index 0 and its other four bytes must come
    // back unchanged.
    unsigned char bytes[5] = {0, 1, 2, 3, 4};
    TCPUnscrambleDatagram(bytes, sizeof bytes);
    const unsigned char expected[5] = {0, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

TEST_F(TCPScramblerTest, TheSameSeedBuildsTheSameTable)
{
    unsigned char first[kTCPKeyTableSize];
    unsigned char second[kTCPKeyTableSize];
    unsigned char other[kTCPKeyTableSize];
    TCPScramblerBuildKeyTable(kTCPKeyTableSeedDefault, first);
    TCPScramblerBuildKeyTable(kTCPKeyTableSeedDefault, second);
    TCPScramblerBuildKeyTable(kTCPKeyTableSeedDefault + 1, other);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    EXPECT_NE(std::memcmp(first, other, sizeof first), 0);
    for (const unsigned char byte : first) {
        EXPECT_LE(byte, 254);
    }
}

// RFC 6229, 56-bit key 0x01020304050607: the keystream's first 32 bytes, laid over zeros.
TEST_F(TCPScramblerTest, TheScramblerIsRC4WithSevenKeyBytesFromTheTable)
{
    unsigned char table[kTCPKeyTableSize] = {};
    const unsigned char key[7] = {1, 2, 3, 4, 5, 6, 7};
    std::memcpy(table + 9, key, sizeof key); // key index 10 takes bytes 9 to 15
    TCPScramblerSetKeyTable(table);
    // The index travels in the clear in byte 0. The 32 zeros after it turn into the bare
    // keystream, because XOR with zero yields the keystream byte itself.
    unsigned char datagram[33] = {10};
    TCPUnscrambleDatagram(datagram, sizeof datagram);
    const unsigned char expected[32] = {0x29, 0x3f, 0x02, 0xd4, 0x7f, 0x37, 0xc9, 0xb6,
                                        0x33, 0xf2, 0xaf, 0x52, 0x85, 0xfe, 0xb4, 0x6b,
                                        0xe6, 0x20, 0xf1, 0x39, 0x0d, 0x19, 0xbd, 0x84,
                                        0xe2, 0xe0, 0xfd, 0x75, 0x20, 0x31, 0xaf, 0xc1};
    EXPECT_EQ(datagram[0], 10);
    EXPECT_EQ(std::memcmp(datagram + 1, expected, sizeof expected), 0);
}

TEST_F(TCPScramblerTest, KeyIndexesStayWithinOneTo254)
{
    bool seen1 = false;
    bool seen254 = false;
    // Evenly spread draws would hit each of the 254 values about 79 times, so missing either end
    // points to a wrong range and not to chance.
    for (int i = 0; i < 20000; ++i) {
        const uint8_t key = TCPDrawKeyIndex();
        ASSERT_GE(key, 1);
        ASSERT_LE(key, 254);
        seen1 = seen1 || key == 1;
        seen254 = seen254 || key == 254;
    }
    EXPECT_TRUE(seen1);
    EXPECT_TRUE(seen254);
}

namespace {

// The seed is a setting: the table follows the value stored under "Network", "KeyTableSeed".
class TCPScramblerSeedTest : public UConfigTestStore
{
protected:
    void TearDown() override
    {
        // The stored seed goes first, so that a table built after the null below cannot pick it
        // up.
        UConfig::DeleteValue("Network", "KeyTableSeed");
        TCPScramblerSetKeyTable(nullptr);
    }
};

// Returns the index byte followed by 39 bytes of keystream, since the payload is all zeros. Two
// equal results therefore mean that both tables gave the same keystream for this index.
std::vector<unsigned char> Scrambled(uint8_t inKey)
{
    std::vector<unsigned char> bytes(40, 0);
    bytes[0] = inKey;
    TCPUnscrambleDatagram(bytes.data(), static_cast<unsigned long>(bytes.size()));
    return bytes;
}

} // namespace

TEST_F(TCPScramblerSeedTest, TheKeyTableFollowsTheSeedSetting)
{
    TCPScramblerSetKeyTable(nullptr);
    const std::vector<unsigned char> byDefault = Scrambled(77);
    unsigned char table[kTCPKeyTableSize];
    TCPScramblerBuildKeyTable(kTCPKeyTableSeedDefault, table);
    TCPScramblerSetKeyTable(table);
    EXPECT_EQ(Scrambled(77), byDefault);

    ASSERT_EQ(UConfig::SetValue("Network", "KeyTableSeed", 1234L), keseOK);
    TCPScramblerSetKeyTable(nullptr);
    const std::vector<unsigned char> bySetting = Scrambled(77);
    EXPECT_NE(bySetting, byDefault);
    TCPScramblerBuildKeyTable(1234, table);
    TCPScramblerSetKeyTable(table);
    EXPECT_EQ(Scrambled(77), bySetting);
}

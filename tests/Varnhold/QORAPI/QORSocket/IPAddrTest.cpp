#include "IPAddr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace QORAPI;

namespace {

constexpr long kTenZeroZeroOne = 0x0A000001;

// One row of the table. The setter is a plain function pointer, so its lambda must not capture
// anything; host and port are compared only when mValid is true.
struct TextCase
{
    const char* mName;
    bool (*mSet)(IPAddr&);
    bool mValid;
    unsigned long mHost;
    unsigned short mPort;
};

} // namespace

TEST(IPAddrTest, SettingFromTextTable)
{
    const TextCase cases[] = {
        {"host:port", [](IPAddr& a) { return a.Fn2B2890("10.0.0.1:8888"); }, true, 0x0A000001,
         8888},
        {"no colon", [](IPAddr& a) { return a.Fn2B2890("10.0.0.1"); }, false, 0, 0},
        {"default port", [](IPAddr& a) { return a.SetWithDefaultPort("10.0.0.1", 80); }, true,
         0x0A000001, 80},
        {"colon and nothing", [](IPAddr& a) { return a.Fn2B2890("10.0.0.1:"); }, true, 0x0A000001,
         0},
        {"port cut to 16 bits", [](IPAddr& a) { return a.Fn2B2890("10.0.0.1:70000"); }, true,
         0x0A000001, 4464},
        {"no resolver for a name", [](IPAddr& a) { return a.SetWithDefaultPortNoDNS("nohost", 5); },
         false, 0, 0},
        {"no resolver, numbers",
         [](IPAddr& a) { return a.SetWithDefaultPortNoDNS("10.0.0.1:9", 5); }, true, 0x0A000001, 9},
        {"localhost resolves", [](IPAddr& a) { return a.Fn2B2660("localhost", 21); }, true,
         0x7F000001, 21},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.mName);
        IPAddr address;
        EXPECT_EQ(c.mSet(address), c.mValid);
        EXPECT_EQ(address.IsValid(), c.mValid);
        if (c.mValid) {
            EXPECT_EQ(address.GetHost(), c.mHost);
            EXPECT_EQ(address.GetPort(), c.mPort);
        }
    }
}

TEST(IPAddrTest, SixByteFormIsPortBigEndianThenOctets)
{
    // The port comes first, high byte first: 0x1F * 256 + 0x90 = 7936 + 144 = 8080.
    const uint8_t bytes[6] = {0x1F, 0x90, 0x0A, 0x00, 0x00, 0x01};
    IPAddr address;
    address.SetSixByte(bytes);
    EXPECT_TRUE(address.IsValid());
    EXPECT_EQ(address.GetPort(), 8080);
    EXPECT_EQ(address.GetHost(), 0x0A000001u);
    EXPECT_EQ(std::memcmp(address.GetSixByte(), bytes, 6), 0);
    EXPECT_EQ(IPAddr(kTenZeroZeroOne, 8080), address);
    EXPECT_EQ(address.GetHostAndPortString(false), "10.0.0.1:8080");
}

TEST(IPAddrTest, OrderingByPortAgainstStringCompareByAddress)
{
    // The lower host has the higher port, so the two orders disagree: StringCompare puts a first
    // by host, operator< puts b first by port, 80 before 9000.
    const IPAddr a(kTenZeroZeroOne, 9000);
    const IPAddr b(0x0A000002, 80);
    EXPECT_LT(a.StringCompare(b), 0);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
    EXPECT_GT(IPAddr(static_cast<long>(0xC8000001), 1).StringCompare(IPAddr(kTenZeroZeroOne, 1)),
              0);
    // The high octets order as unsigned numbers in both orders.
    EXPECT_TRUE(IPAddr(kTenZeroZeroOne, 1) < IPAddr(static_cast<long>(0xC8000001), 1));
    std::map<IPAddr, int> byAddress;
    byAddress[a] = 1;
    byAddress[b] = 2;
    // Equal to a, so it overwrites the value 1 and adds no entry. The map sorts by operator<,
    // which puts port 80 in front.
    byAddress[IPAddr(kTenZeroZeroOne, 9000)] = 3;
    EXPECT_EQ(byAddress.size(), 2u);
    EXPECT_EQ(byAddress.begin()->second, 2);
}

TEST(IPAddrTest, HostNameIsKeptOnlyWhenAskedAndNotCompared)
{
    IPAddr named;
    // Set before the name is given, so that the name is there to keep. An address without a kept
    // name falls back to its numbers, as plain shows below.
    named.SetKeepHostName(true);
    named.Fn2B2660("localhost", 5);
    IPAddr plain("127.0.0.1", 5);
    EXPECT_EQ(named, plain);
    EXPECT_EQ(named.GetHostString(true), "localhost");
    EXPECT_EQ(named.GetHostString(false), "127.0.0.1");
    EXPECT_EQ(plain.GetHostString(true), "127.0.0.1");
}

TEST(IPAddrTest, LocalHostChoice)
{
    EXPECT_TRUE(IPAddr::SetLocalHost(0x7F000001, false));
    const IPAddr local = IPAddr::GetLocalAddr();
    EXPECT_EQ(local.GetHost(), 0x7F000001u);
    EXPECT_EQ(local.GetPort(), 0);
    // An address that is not the machine's is refused when checked.
    EXPECT_FALSE(IPAddr::SetLocalHost(0x0A0B0C0D, true));
    // The refused address has not replaced the earlier choice.
    EXPECT_EQ(IPAddr::GetLocalHost(), 0x7F000001);
    // Zero is accepted even with the check on and clears the choice. The setting is static and
    // outlives the test, so it ends here at 0.
    EXPECT_TRUE(IPAddr::SetLocalHost(0, true));
    EXPECT_EQ(IPAddr::GetLocalHost(), 0);
}

TEST(IPAddrTest, BroadcastAddressIsAllOnes)
{
    const IPAddr broadcast = IPAddr::GetBroadcastAddr(4000);
    EXPECT_EQ(broadcast.GetHost(), 0xFFFFFFFFu);
    EXPECT_EQ(broadcast.GetPort(), 4000);
    // A host with all bits set still counts as valid.
    EXPECT_TRUE(broadcast.IsValid());
}

/*
 * Checks the list of server addresses that requests work from: which addresses it accepts, how
 * failures reorder it, when it is shuffled and how directory entries fill it. The helpers build
 * contexts of loopback addresses that differ only in port and read them back as port lists, so an
 * expected order is a short row of numbers. Reading back is not neutral, since the first copy into
 * a list may shuffle the context and uses up that one shuffle.
 */
#include "ServerContext.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <vector>

#include "DirEntity.h"

using namespace QORAPI;

namespace {

IPAddr At(unsigned short port)
{
    return IPAddr(0x7F000001L, port);
}

std::vector<unsigned short> Ports(ServerContext& context)
{
    std::list<IPAddr> copy;
    context.CopyAddresses(copy);
    std::vector<unsigned short> ports;
    for (const IPAddr& address : copy)
        ports.push_back(address.GetPort());
    return ports;
}

// Shuffling is off unless asked for, as otherwise the first call of Ports could change the very
// order under test.
SmartPtr<ServerContext> Context(std::initializer_list<unsigned short> ports, bool shuffle = false)
{
    SmartPtr<ServerContext> context(new ServerContext);
    context->SetShuffleOnFirstCopy(shuffle);
    for (const unsigned short port : ports)
        context->AddAddress(At(port));
    return context;
}

// The port is stored high byte first, so 258 would give 1, 2 before 127, 0, 0, 1. A negative port
// leaves the entry without a network address.
SmartPtr<DirEntity> Entity(uint8_t type, const wchar_t* name, int port)
{
    SmartPtr<DirEntity> entity(new DirEntity);
    entity->mType = type;
    entity->mName = name;
    if (port >= 0) {
        const uint8_t six[6] = {
            static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port), 127, 0, 0, 1};
        entity->mNetAddress = new ByteBuffer(six, 6);
    }
    return entity;
}

// A generator that counts up, so the shuffle's swaps are known.
unsigned gNext = 0;
unsigned CountingRandom()
{
    return gNext++;
}

} // namespace

TEST(ServerContextTest, AddsEachValidAddressOnceWhateverItsHostName)
{
    SmartPtr<ServerContext> context = Context({1, 2});
    EXPECT_FALSE(context->AddAddress(At(1)));
    EXPECT_FALSE(context->AddAddress(IPAddr(std::string("127.0.0.1"), 2)));
    EXPECT_FALSE(context->AddAddress(IPAddr()));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{1, 2}));
}

TEST(ServerContextTest, AFailedServerMovesToTheBackAndAllFailingRestoresTheOrder)
{
    SmartPtr<ServerContext> context = Context({1, 2, 3});
    // An address the context does not hold must leave the order alone.
    context->NotifyFailed(At(9));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{1, 2, 3}));
    context->NotifyFailed(At(1));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{2, 3, 1}));
    // Each failure moves one server to the back: 2 3 1 becomes 3 1 2, then 1 2 3, then 2 3 1
    // again.
    for (const unsigned short port : {2, 3, 1})
        context->NotifyFailed(At(port));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{2, 3, 1}));
    EXPECT_TRUE(context->RemoveAddress(At(3)));
    EXPECT_FALSE(context->RemoveAddress(At(3)));
    SmartPtr<ServerContext> single = Context({7});
    single->NotifyFailed(At(7));
    EXPECT_EQ(Ports(*single), (std::vector<unsigned short>{7}));
}

TEST(ServerContextTest, TheFirstCopyAfterAFillShufflesOnceWithOnePassOfSwaps)
{
    // The generator is static and shared by all contexts, so it is set back to null at the end of
    // the test; the counter starts from 0 to make the swaps predictable.
    ServerContext::SetRandomFunction(&CountingRandom);
    gNext = 0;
    SmartPtr<ServerContext> context = Context({1, 2, 3, 4}, true);
    // k = 1 swaps with 0 % 2 = 0: 2 1 3 4; k = 2 with 1 % 3 = 1: 2 3 1 4; k = 3 with 2 % 4 = 2:
    // 2 3 4 1.
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{2, 3, 4, 1}));
    EXPECT_TRUE(context->IsShuffled());
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{2, 3, 4, 1}));
    // The shuffle has been spent, so a later address simply goes to the end.
    context->AddAddress(At(5));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{2, 3, 4, 1, 5}));
    // A set copy never shuffles and keeps the flags.
    context->Clear();
    context->AddAddress(At(6));
    context->AddAddress(At(5));
    std::set<IPAddr> set;
    context->CopyAddresses(set);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.begin()->GetPort(), 5);
    // The flag was true before the clear, so false here means that clearing reset it and that the
    // copy into a set did not raise it.
    EXPECT_FALSE(context->IsShuffled());
    // A copy of an empty context spends the shuffle.
    SmartPtr<ServerContext> empty(new ServerContext);
    EXPECT_TRUE(Ports(*empty).empty());
    empty->AddAddress(At(1));
    empty->AddAddress(At(2));
    EXPECT_EQ(Ports(*empty), (std::vector<unsigned short>{1, 2}));
    ServerContext::SetRandomFunction(nullptr);
}

TEST(ServerContextTest, FillsFromDirectoryEntriesByExactNameAndSkipsDirectories)
{
    // Entry 1 is a directory, 3 differs in case, 4 has type 0 and still counts, and the last has
    // no address. Without a name that leaves 2, 3 and 4; with the exact name Auth, 2 and 4.
    const DirEntityList entities = {
        Entity(kDirEntityDirectory, L"Auth", 1), Entity(kDirEntityService, L"Auth", 2),
        Entity(kDirEntityService, L"auth", 3),   Entity(0, L"Auth", 4),
        Entity(kDirEntityService, L"Auth", -1),
    };
    struct Case
    {
        const wchar_t* mName;
        std::vector<unsigned short> mPorts;
    };
    // A null name and an empty one both mean no filter. The return value tells whether anything
    // was added, so it is false for AUTH.
    for (const Case& c : {Case{nullptr, {2, 3, 4}}, Case{L"", {2, 3, 4}}, Case{L"Auth", {2, 4}},
                          Case{L"AUTH", {}}}) {
        SmartPtr<ServerContext> context = Context({});
        EXPECT_EQ(context->AddAddressesFromDir(entities, c.mName), !c.mPorts.empty());
        EXPECT_EQ(Ports(*context), c.mPorts);
    }
    DirEntityMap dirs;
    dirs[L"/A"] = entities;
    SmartPtr<ServerContext> context = Context({9});
    EXPECT_FALSE(context->AddAddressesFromDir(dirs, L"/B", nullptr));
    EXPECT_EQ(Ports(*context), (std::vector<unsigned short>{9}));
    // The clearing form empties the context even when the path is unknown, so port 9 is gone,
    // whereas the plain form above kept it.
    EXPECT_FALSE(context->AtomicClearAndAddAddressesFromDir(dirs, L"/B", nullptr));
    EXPECT_EQ(context->GetCount(), 0u);
    EXPECT_TRUE(context->AtomicClearAndAddAddressesFromDir(dirs, L"/A", L"Auth"));
    EXPECT_EQ(context->GetCount(), 2u);
}

// Game messages from any peer, executed: the input is a sequence of records, each a u16
// little-endian length and that many received bytes. Every record the factory builds runs the way
// the turn runs it (selection messages as selections, everything else as an order of its sender)
// against the order tests' small world: the fixture's unit classes on a 32 x 32 map, players 1 and 2
// in network slots 10 and 11, each with a citizen, a soldier, an archer and a helicopter, and a
// few technologies to build and train with. Each input plays twice, once as the host and once as
// a client, each in a world of its own; after every message the units it killed are removed, as
// at the end of a tick, and the world is cleared at the end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "VHFuzzSupport.h"
#include "VHMessage.h"
#include "VHMessageTestSupport.h"
#include "VHModOverridables.h"
#include "VHOrderTestSupport.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGate;
using VHDbDataRoot::kFixtureHelicopter;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureWall;
using VHOrderTest::NodeTree;
using VHOrderTest::OrderWorld;

namespace {

constexpr int32_t kSoldierTechnology = 2001;
constexpr int32_t kHouseTechnology = 2011;
constexpr int32_t kWallTechnology = 2021;
constexpr int32_t kGateTechnology = 2022;
// Records beyond this many are not played: a turn never carries more.
constexpr long kMostRecords = 64;

void Play(const uint8_t* data, size_t size, bool asHost)
{
    VHFakeCommunications communications(asHost);
    VHUnitGoal::sGoalCounter = 0;
    // The unit classes are read once: every world of the process plays on them.
    static VHUnitTest::FixtureClasses classes(true, true, true, false, true, false, true);
    std::unique_ptr<OrderWorld> world = std::make_unique<OrderWorld>(classes, 32);
    NodeTree oneTree(world->Player(1));
    NodeTree twoTree(world->Player(2));
    for (NodeTree* const tree : {&oneTree, &twoTree}) {
        tree->Add(kSoldierTechnology, 4, kFixtureSoldier, {kFixtureBarracks});
        tree->Add(kHouseTechnology, 1, kFixtureHouse, {kFixtureCitizen});
        tree->Add(kWallTechnology, 1, kFixtureWall, {kFixtureCitizen});
        tree->Add(kGateTechnology, 1, kFixtureGate, {kFixtureCitizen});
    }
    for (long player = 1; player <= 2; ++player) {
        const long row = player == 1 ? 4 : 20;
        world->Unit(kFixtureCitizen, player, 4, row);
        world->Unit(kFixtureSoldier, player, 5, row);
        world->Unit(kFixtureArcher, player, 6, row);
        world->Unit(kFixtureHelicopter, player, 7, row);
        world->Player(player)->mWorldVisible = true;
        world->Player(player)->mResources[2] = 500;
    }
    VHComplexUnit* const barracks = world->Unit(kFixtureBarracks, 1, 12, 12);
    barracks->mIsComplete = true;

    VHFuzz::Input input(data, size);
    for (long record = 0; record < kMostRecords && input.Left() >= 2; ++record) {
        const uint16_t length = input.U16();
        const std::vector<uint8_t> bytes = input.Bytes(length);
        // A copy of exactly the received length, so that a read past it is caught.
        unsigned char* const block = new unsigned char[bytes.empty() ? 1 : bytes.size()];
        if (!bytes.empty())
            std::memcpy(block, bytes.data(), bytes.size());
        NEMessageReference message(
            NEMessage::ConvertMemoryToMessage(block, static_cast<unsigned long>(bytes.size())));
        delete[] block;
        if (!message)
            continue;
        VHMessage* const order = VHMessage::FromInput(message.Get());
        if (order == nullptr)
            continue;
        if (VHMessage::IsSelectionType(order->mMessageType))
            order->ExecuteSelectionMessage();
        else
            order->ExecuteMessage();
        world->mWorld.EndTick();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered =
        (NEMessage::RegisterKnownMessages(), VHMessage::RegisterKnownMessages(), true);
    (void)registered;
    Play(data, size, true);
    Play(data, size, false);
    gVHModOverridables.RestoreDefaults();
    return 0;
}

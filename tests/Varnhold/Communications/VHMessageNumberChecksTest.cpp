// The numbers of game messages from the wire: a float field that is not finite or lies beyond the
// limit refuses the whole message on every machine alike, the values a game sends pass unchanged,
// and hostile orders found by fuzzing are dropped before they reach the world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "VHMAirportOrders.h"
#include "VHMConstructionOrders.h"
#include "VHMGameControlMessages.h"
#include "VHMMovementOrders.h"
#include "VHMResearchOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMUnitControlOrders.h"
#include "VHMessageTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHTestPaths.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHelicopter;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;
using VHOrderTest::State;

namespace {

// A message with one of its float fields (by place) set to the value.
struct FloatCase
{
    const char* mLabel;
    long mFields;
    std::function<VHMessage*(long field, float value)> mMake;
};

float Pick(long field, long place, float value)
{
    return field == place ? value : 1.5f;
}

const std::vector<FloatCase>& FloatCases()
{
    static const std::vector<FloatCase> cases = {
        {"path to", 3,
         [](long f, float v) {
             VHMPathTo* const m = new VHMPathTo(Pick(f, 1, v), Pick(f, 2, v), 0);
             m->mFacingYaw = Pick(f, 0, v);
             return m;
         }},
        {"attack ground", 2,
         [](long f, float v) { return new VHMAttackGround(Pick(f, 0, v), Pick(f, 1, v)); }},
        {"patrol point", 2,
         [](long f, float v) { return new VHMAddPatrolPoint(Pick(f, 0, v), Pick(f, 1, v)); }},
        {"build unit", 2,
         [](long f, float v) { return new VHMBuildUnit(Pick(f, 0, v), Pick(f, 1, v), 2001, 0); }},
        {"build gate", 2,
         [](long f, float v) {
             return new VHMBuildGate(Pick(f, 0, v), Pick(f, 1, v), 2001, 1, 1);
         }},
        {"build wall", 4,
         [](long f, float v) {
             return new VHMBuildWall(Pick(f, 0, v), Pick(f, 1, v), Pick(f, 2, v), Pick(f, 3, v),
                                     2001, 1);
         }},
        {"new unit", 2,
         [](long f, float v) { return new VHMHackANewUnit(6, Pick(f, 0, v), Pick(f, 1, v), 1); }},
        {"rally goal", 2,
         [](long f, float v) {
             return new VHMSetRallyGoal(Pick(f, 0, v), Pick(f, 1, v), -1, 5, 0);
         }},
        {"airport command", 2,
         [](long f, float v) {
             return new VHMSetAirportCommand(Pick(f, 0, v), Pick(f, 1, v), 1, -1, 0);
         }},
        {"game speed", 1, [](long, float v) { return new VHMGameSpeed(v); }},
        {"zoom", 1, [](long, float v) { return new VHMZoomInfo(v); }},
    };
    return cases;
}

// The message built again from its wire bytes by the factory, or null.
NEMessage* Received(const VHMessage& message)
{
    const std::vector<unsigned char> bytes = VHExportBytes(message);
    return VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size()));
}

class VHMessageNumberChecksTest : public ::testing::Test
{
protected:
    VHMessageNumberChecksTest()
    {
        NEMessage::RegisterKnownMessages();
        VHMessage::RegisterKnownMessages();
    }

    VHMessageTablesGuard mTables;
};

TEST_F(VHMessageNumberChecksTest, EveryFloatFieldRefusesNumbersThatAreNotFiniteOrTooLarge)
{
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(),
                             -std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             1e30f,
                             -1e12f,
                             std::nextafter(kVHMessageFloatLimit, 1e9f)};
    const float taken[] = {
        0.0f, -0.0f, 25.5f, -3.25f, 1e-30f, kVHMessageFloatLimit, -kVHMessageFloatLimit};
    for (const FloatCase& c : FloatCases()) {
        for (long field = 0; field < c.mFields; ++field) {
            for (const float value : refused) {
                NEMessageReference sent(c.mMake(field, value));
                NEMessageReference received(Received(*static_cast<VHMessage*>(sent.Get())));
                EXPECT_FALSE(received) << c.mLabel << " field " << field << " value " << value;
            }
            for (const float value : taken) {
                NEMessageReference sent(c.mMake(field, value));
                const VHMessage& message = *static_cast<VHMessage*>(sent.Get());
                NEMessageReference received(Received(message));
                ASSERT_TRUE(received) << c.mLabel << " field " << field << " value " << value;
                EXPECT_EQ(VHExportBytes(*received.Get()), VHExportBytes(message)) << c.mLabel;
            }
        }
    }
}

// The reproducers of hostile orders (the game_message_execute fuzz target's regression inputs):
// [u16 length][bytes] records, a selection of player 1's first four units from network slot 10,
// then the order: a wall to (1e12, 30), a path to NaN, a unit and a gate built at NaN, a patrol
// point and a new unit at 1e30.
const char* const kReproducers[] = {"wall-far-end",  "pathto-nan",        "buildunit-nan",
                                    "buildgate-nan", "patrol-point-huge", "hacknewunit-huge"};

std::vector<unsigned char> Reproducer(const char* name)
{
    const std::string path = std::string(VH_SOURCE_DIR) +
                             "/fuzz/Varnhold/Communications/regressions/game_message_execute/" +
                             name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// Plays the records of a reproducer (or only its first, the selection) on a world of the order
// tests with player 1's citizen, soldier, archer and helicopter, and counts the messages refused.
std::vector<uint64_t> Play(const std::vector<unsigned char>& bytes, bool orders, long& refused)
{
    VHUnitGoal::sGoalCounter = 0;
    OrderWorld world(32, true);
    world.Unit(kFixtureCitizen, 1, 4, 4);
    world.Unit(kFixtureSoldier, 1, 5, 4);
    world.Unit(kFixtureArcher, 1, 6, 4);
    world.Unit(kFixtureHelicopter, 1, 7, 4);
    size_t at = 0;
    for (long record = 0; at + 2 <= bytes.size() && (orders || record == 0); ++record) {
        const size_t length = bytes[at] | (static_cast<size_t>(bytes[at + 1]) << 8);
        at += 2;
        if (at + length > bytes.size())
            break;
        const std::vector<unsigned char> body(bytes.begin() + static_cast<long>(at),
                                              bytes.begin() + static_cast<long>(at + length));
        at += length;
        NEMessageReference message(VHConvertExactly(body, static_cast<unsigned long>(length)));
        if (!message) {
            ++refused;
            continue;
        }
        VHMessage* const order = VHMessage::FromInput(message.Get());
        if (VHMessage::IsSelectionType(order->mMessageType))
            order->ExecuteSelectionMessage();
        else
            order->ExecuteMessage();
    }
    return State(world);
}

TEST_F(VHMessageNumberChecksTest, HostileOrdersAreDroppedAndLeaveTheWorldAsTheSelectionLeftIt)
{
    for (const char* const name : kReproducers) {
        const std::vector<unsigned char> bytes = Reproducer(name);
        long refused = 0;
        long selectionRefused = 0;
        const std::vector<uint64_t> selected = Play(bytes, false, selectionRefused);
        const std::vector<uint64_t> ordered = Play(bytes, true, refused);
        EXPECT_EQ(selectionRefused, 0) << name;
        EXPECT_EQ(refused, 1) << name;
        EXPECT_EQ(ordered, selected) << name;
    }
}

} // namespace

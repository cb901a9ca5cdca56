// The general script functions: each in its phases (the first run, a simulation handler, a
// presentation handler and a question the simulation asks too), settings by their types, the
// per-player store, machine ids, handlers for unknown events, texts and the TCP client against a
// loopback peer.
#include "VHModScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "PlatSocket.h"
#include "VHModEvents.h"
#include "VHModManager.h"
#include "VHModRunningMods.h"

namespace {

// Tests add mods with Mod, adjust their fields, run them with Start and then compare the log.
// Options, files, permissions and mSimulation have to be set before Start, because the script
// reads them while it first runs.
class VHModScriptFunctionsTest : public VHModRunningMods
{
protected:
    VHMod& Mod(const std::string& folder, const std::string& script)
    {
        return AddMod(folder, script);
    }
    // Runs the mod's first run; the error, empty when it ran.
    std::string Start(const VHMod& mod)
    {
        std::string error;
        int64_t count = 0;
        return VHModRunScripts(mod, error, count) ? std::string() : error;
    }
};

// Startup defaults to true because a setting read during the first run is refused without it; the
// last case of SettingsAreReadByTheirTypes passes false to show that.
VHModOption Option(const std::string& key, const long type, const std::string& value,
                   const bool startup = true)
{
    VHModOption option;
    option.mKey = key;
    option.mType = type;
    option.mValue = value;
    option.mStartup = startup;
    return option;
}

// "{" 8, 4, 4, 4 and 12 upper-case hexadecimal digits joined by "-", and "}".
bool IsMachineID(const std::string& id)
{
    // 38 is two braces, 32 digits and four dashes. Checking the size first also keeps front() and
    // back() off an empty string.
    if (id.size() != 38 || id.front() != '{' || id.back() != '}')
        return false;
    for (size_t i = 1; i < 37; ++i) {
        const char c = id[i];
        // Index 0 is the brace, so the first group fills 1 to 8 and its dash is at 9; each group
        // of four then puts the next dash five further on, at 14, 19 and 24. The last twelve
        // digits are 25 to 36.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Each probe runs under pcall, so a refusal becomes a log line and the remaining probes still run.
// The gsub strips Lua's "chunk:line: " prefix, and the extra parentheses drop gsub's second
// result, the replacement count. A probe that returns nothing logs "nil". The "@" tag lets the
// test pick these lines out from others the mod logs.
const char kProbes[] = R"(
local probes = {
  {'include', function() vh.include('x.lua') end},
  {'setting', function() return vh.setting('speed') end},
  {'use', function() vh.mod.use('extra') end},
  {'active', function() return vh.mods.active('id.B') end},
  {'on', function() vh.on('unit_placed', function() end) end},
  {'store.get', function() return vh.store.get('S', 'k') end},
  {'store.set', function() return vh.store.set('S', 'k', 'v') end},
  {'new_id', function() return #vh.machine.new_id() end},
  {'text', function() vh.text('k_new', 'T') end},
}
local function run(phase)
  for _, p in ipairs(probes) do
    local ok, e = pcall(p[2])
    if ok then vh.log('@' .. phase, p[1], 'ok', tostring(e))
    else vh.log('@' .. phase, p[1], (tostring(e):gsub('^[^:]+:%d+: ', ''))) end
  end
end
run('first')
vh.on('damage_dealt', function() run('sim') end)
vh.on('unit_opacity', function() run('draw') end)
vh.on('tech_cost', function() run('cost') end)
)";

TEST_F(VHModScriptFunctionsTest, EachFunctionIsAllowedOrRefusedByItsPhase)
{
    VHMod& mod = Mod("A", kProbes);
    mod.mOptions.push_back(Option("speed", kVHModOptionSlider, "3"));
    // The two files exist so that include and use can succeed in the first run; their later
    // refusals then come from the phase alone.
    Write("Mods/A/x.lua", "");
    Write("Mods/A/extra/readme.txt", "");
    ASSERT_EQ(Start(mod), "");
    // Each call raises one event the script listens for, and so runs all the probes once more. The
    // order of the calls is the order of the phases in the expected lines.
    VHModAskDamageDealt(nullptr, nullptr, 1);
    VHModAskUnitOpacity(nullptr, 1.0f);
    VHModAskTechCost(nullptr, 1, 0, 1);

    const auto firstOnly = [](const std::string& function, const std::string& event) {
        return function + " from the handler of " + event +
               ": only while the mod's scripts first run";
    };
    const auto machineOwn = [](const std::string& function, const std::string& event) {
        return function + " from the handler of " + event +
               ": this is this machine's own, so it may be used only while the mod's scripts "
               "first run or from a handler that is not the simulation's";
    };
    const std::string on = "vh.on(\"unit_placed\") from a handler: a mod asks for its events while "
                           "its scripts first run, never once they have run";
    // A simulation mod's first run keeps what it computes for the simulation's handlers: this
    // machine's own is refused there too.
    const auto simulationFirstRun = [](const std::string& function) {
        return function + " in a simulation mod's first run: this is this machine's own, and "
                          "what the first run keeps reaches the simulation's handlers; it may be "
                          "used from a handler that is not the simulation's";
    };
    // One line per probe, in the order of the probes table. The mod leaves mSimulation as AddMod
    // set it, and the three refusals here are those of a simulation mod.
    std::vector<std::string> expected = {
        "A: @first\tinclude\tok\tnil",
        "A: @first\tsetting\tok\t3",
        "A: @first\tuse\tok\tnil",
        "A: @first\tactive\tok\tfalse",
        "A: @first\ton\tok\tnil",
        "A: @first\tstore.get\t" + simulationFirstRun("vh.store.get"),
        "A: @first\tstore.set\t" + simulationFirstRun("vh.store.set"),
        "A: @first\tnew_id\t" + simulationFirstRun("vh.machine.new_id"),
        "A: @first\ttext\tok\tnil",
    };
    // The flag own says whether the handler may use what belongs to this machine. It is true only
    // for unit_opacity; tech_cost is refused like damage_dealt, since the simulation asks that
    // question too.
    for (const auto& [phase, event, own] :
         std::vector<std::tuple<std::string, std::string, bool>>{{"sim", "damage_dealt", false},
                                                                 {"draw", "unit_opacity", true},
                                                                 {"cost", "tech_cost", false}}) {
        const std::string head = "A: @" + phase + "\t";
        expected.push_back(head + "include\t" + firstOnly("vh.include", event));
        expected.push_back(head + "setting\tok\t3");
        expected.push_back(head + "use\t" + firstOnly("vh.mod.use", event));
        expected.push_back(head + "active\tok\tfalse");
        expected.push_back(head + "on\t" + on);
        // The store still has no value for the key here, because every earlier store.set was
        // refused and this phase probes get before set. Hence nil rather than "v".
        expected.push_back(head + (own ? "store.get\tok\tnil"
                                       : "store.get\t" + machineOwn("vh.store.get", event)));
        expected.push_back(head + (own ? "store.set\tok\ttrue"
                                       : "store.set\t" + machineOwn("vh.store.set", event)));
        expected.push_back(
            head + (own ? "new_id\tok\t38" : "new_id\t" + machineOwn("vh.machine.new_id", event)));
        expected.push_back(head + "text\t" + firstOnly("vh.text", event));
    }
    // The whole list is compared, 9 lines for the first run and 9 for each of three handlers, 36
    // in all, so a missing, extra or reordered line fails too.
    EXPECT_EQ(LinesWith("A: @"), expected);
}

struct SettingCase
{
    VHModOption mOption;
    const char* mLogged;
};

TEST_F(VHModScriptFunctionsTest, SettingsAreReadByTheirTypes)
{
    // Text that doesn't fit its type falls back instead of raising: a toggle is true for "1" and
    // false for "yes", and a slider holding "x" reads as 0. A header is listed among the options
    // but counts as no setting at all.
    const std::vector<SettingCase> cases = {
        {Option("s", kVHModOptionToggle, "1"), "A: boolean\ttrue"},
        {Option("s", kVHModOptionToggle, "yes"), "A: boolean\tfalse"},
        {Option("s", kVHModOptionSlider, "3"), "A: number\t3"},
        {Option("s", kVHModOptionSlider, "2.5"), "A: number\t2.5"},
        {Option("s", kVHModOptionSlider, "x"), "A: number\t0"},
        {Option("s", kVHModOptionChoice, "Large"), "A: string\tLarge"},
        {Option("s", kVHModOptionHeader, ""), "A: the mod's config.ini has no setting \"s\""},
        {Option("s", kVHModOptionToggle, "1", false),
         "A: the setting \"s\" is read while the data loads: give it Startup = 1 in config.ini"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.mLogged);
        VHMod& mod = Mod("A", "local ok, v = pcall(vh.setting, 's')\n"
                              "if ok then vh.log(type(v), v) else vh.log(v) end\n");
        mod.mOptions.push_back(c.mOption);
        ASSERT_EQ(Start(mod), "");
        // Only the last line matters, as the script logs its result at its very end.
        EXPECT_EQ(LogLines().back(), c.mLogged);
        // Every case adds a mod "A" again, so the scripts are closed and the list emptied before
        // the next one. The reference mod must not be used after the clear.
        VHModCloseScripts();
        gModManager.mRunning.clear();
    }
}

TEST_F(VHModScriptFunctionsTest, TheStoreKeepsOneLineValuesOutsideTheSettingsAndPermissions)
{
    VHMod& mod = Mod("A", R"(
vh.log(vh.store.get('Notes', 'seen'))
vh.log(vh.store.set('Notes', 'seen', 'a=b[c]'))
vh.log(vh.store.get('Notes', 'seen'))
for _, args in ipairs({{'Permissions', 'Allowed', '1'}, {'settings', 'x', '1'},
                       {'Notes', 'k', 'two\nlines'}, {'Notes', 'a=b', 'v'}}) do
  local ok, e = pcall(vh.store.set, args[1], args[2], args[3])
  vh.log((tostring(e):gsub('^[^:]+:%d+: ', '')))
end
local id = vh.machine.new_id()
vh.log(id, id ~= vh.machine.new_id())
)");
    // A mod outside the simulation may use the store and new_id in its first run; with the flag
    // set, these calls would be refused as in the phase test.
    mod.mSimulation = false;
    ASSERT_EQ(Start(mod), "");
    std::vector<std::string> lines = LinesWith("A: ");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "A: nil");
    EXPECT_EQ(lines[1], "A: true");
    // Equals signs and brackets come back unchanged in a value, whereas the name "a=b" is refused
    // below.
    EXPECT_EQ(lines[2], "A: a=b[c]");
    EXPECT_EQ(lines[3], "A: vh.store.set: the section \"Permissions\" is not a script's to write");
    EXPECT_EQ(lines[4], "A: vh.store.set: the section \"settings\" is not a script's to write");
    EXPECT_EQ(lines[5], "A: vh.store.set: a section, a name and a value are one line each");
    EXPECT_EQ(lines[6], "A: vh.store.set: a section, a name and a value are one line each");
    // "A: " takes 3 characters and the id 38, so the rest of the line starts at 41: a tab and the
    // result of comparing the id with a second one.
    EXPECT_TRUE(IsMachineID(lines[7].substr(3, 38))) << lines[7];
    EXPECT_EQ(lines[7].substr(41), "\ttrue") << "every id is new";
}

TEST_F(VHModScriptFunctionsTest, RegisteringNamesEveryEventOrLuasArgumentError)
{
    VHMod& mod = Mod("A", R"(
for _, f in ipairs({function() vh.on('unit_place', print) end, function() vh.on('unit_placed', 5) end,
                    function() vh.text(5, 'x') end}) do
  local ok, e = pcall(f)
  vh.log((tostring(e):gsub('^[^:]+:%d+: ', '')))
end
vh.on('unit_placed', print)
vh.on('unit_placed', print)
vh.log(vh.mods.active('id.A'))
)");
    ASSERT_EQ(Start(mod), "");
    const std::vector<std::string> lines = LinesWith("A: ");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              "A: there is no event \"unit_place\" (the events: " + VHModEventNames() + ")");
    // Lua's own argument check words this message, so only its telling part is looked for.
    EXPECT_NE(lines[1].find("bad argument #2 to 'on' (function expected, got number)"),
              std::string::npos)
        << lines[1];
    // Lua would readily turn the number 5 into a string, so this refusal has to come from a check
    // of the argument's type.
    EXPECT_EQ(lines[2],
              "A: vh.text: a string is named by its key (\"next_graph\"), not by a number");
    EXPECT_EQ(lines[3], "A: listens for unit_placed");
    EXPECT_EQ(lines[4], "A: listens for unit_placed");
    EXPECT_EQ(lines[5], "A: false") << "a mod is not active before itself";
    // Registering the same function twice keeps two handlers, and the failed call with 5 in place
    // of a function leaves none behind.
    EXPECT_EQ(gModHandlers[VHModEventNumber("unit_placed")].size(), 2u);
}

// A loopback peer: listens on a free port and, once a client connects, does what it is given.
class LoopbackPeer
{
public:
    // The socket is already listening when the constructor returns, so a script may connect at
    // once, even before the thread reaches its accept.
    explicit LoopbackPeer(std::function<void(PlatSocket)> behaviour)
    {
        PlatSocketStartup();
        mListener = PlatSocketOpen(kPlatSocketStream);
        PlatSockAddrIn address = {};
        address.mFamily = kPlatAddressFamilyIPv4;
        address.mAddress = PlatSocketParseIPv4("127.0.0.1");
        // The port in address is still zero, which asks the system for any free one;
        // PlatSocketGetName then reads back which port it gave.
        PlatSocketBind(mListener, &address);
        PlatSocketListen(mListener, 1);
        PlatSocketGetName(mListener, &address);
        // Swaps the port from network byte order: 8080 is 0x1F90 and reads as 0x901F on a
        // little-endian machine; the shifts give 0x90 and 0x901F00, and the cast keeps 0x1F90.
        mPort = static_cast<uint16_t>((address.mPort >> 8) | (address.mPort << 8));
        // The behaviour is captured by copy because the parameter is gone once the constructor
        // returns, while the thread may still be waiting. One client is served, then the thread
        // ends.
        mThread = std::thread([this, behaviour] {
            const PlatSocket peer = PlatSocketAccept(mListener, nullptr);
            if (peer == kPlatInvalidSocket)
                return;
            behaviour(peer);
            PlatSocketClose(peer);
        });
    }
    ~LoopbackPeer()
    {
        // The listener is shut down and closed before the join, so that a thread still waiting for
        // a client can return with an invalid socket. The join itself is required: destroying a
        // joinable std::thread ends the program.
        PlatSocketShutdown(mListener, kPlatShutdownBoth);
        PlatSocketClose(mListener);
        mThread.join();
    }
    uint16_t mPort = 0;

private:
    PlatSocket mListener = kPlatInvalidSocket;
    std::thread mThread;
};

struct PeerCase
{
    const char* mName;
    std::function<void(PlatSocket)> mPeer;
    const char* mScript; // the connection is `c`
    const char* mLogged;
};

// What a script makes the host keep is bounded per mod: text-outside-cap gives 64 KiB texts under
// new keys until the mod's 8 MiB are given, and its first run fails there with the bound's
// message; another mod has bounds of its own; a stored line is at most 4096 bytes.
TEST_F(VHModScriptFunctionsTest, TextsAndStoredValuesAreBoundedPerMod)
{
    // 8 MiB hold 128 texts of 64 KiB, so the size bound stops the loop long before 20000 texts are
    // reached.
    VHMod& flood = Mod("A", "local s = string.rep('x', 1 << 16) "
                            "for i = 1, 1e7 do vh.text('k' .. i, s) end");
    const std::string flooded = Start(flood);
    EXPECT_NE(flooded.find("vh.text: a mod's scripts give at most 20000 texts of 8 MiB in all"),
              std::string::npos)
        << flooded;
    // One-byte texts stay far below 8 MiB, so here it is the count that refuses the last of the
    // 20001.
    VHMod& many = Mod("B", "for i = 1, 20001 do vh.text('many_' .. i, 'x') end");
    const std::string crowded = Start(many);
    EXPECT_NE(crowded.find("vh.text: a mod's scripts give at most 20000 texts"), std::string::npos)
        << crowded;
    // Runs after two mods have used up their bounds, and its 1 MiB is still taken.
    VHMod& fits = Mod("C", "vh.text('k_fits', string.rep('y', 1 << 20))");
    EXPECT_EQ(Start(fits), "");
    // With a one-letter section and name, 4094 bytes is the longest value that fits and 4095 is
    // one too many. Since pcall calls store.set directly, no script line precedes the message and
    // nothing needs stripping.
    VHMod& store = Mod("D", "vh.log(vh.store.set('S', 'k', string.rep('v', 4094)))\n"
                            "vh.log(pcall(vh.store.set, 'S', 'k', string.rep('v', 4095)))");
    store.mSimulation = false;
    ASSERT_EQ(Start(store), "");
    const std::vector<std::string> lines = LinesWith("D: ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "D: true");
    EXPECT_EQ(lines[1], "D: false\tvh.store.set: a section, a name and a value of at most 4096 "
                        "bytes");
}

TEST_F(VHModScriptFunctionsTest, AConnectionTalksToALoopbackPeer)
{
    const std::vector<PeerCase> cases = {
        {"echo",
         [](const PlatSocket peer) {
             char bytes[4];
             int32_t held = 0;
             // A stream may deliver the four bytes in pieces, so they are gathered until all are
             // held; a closed or failed connection ends the wait.
             while (held < 4) {
                 const int32_t got = PlatSocketRecv(peer, bytes + held, 4 - held);
                 if (got <= 0)
                     return;
                 held += got;
             }
             PlatSocketSend(peer, bytes, 4);
         },
         "vh.log(c:send('ping'), c:receive(4))", "A: true\tping"},
        {"closes after four bytes", [](const PlatSocket peer) { PlatSocketSend(peer, "abcd", 4); },
         "vh.log(c:receive(10))", "A: nil\tthe server closed the connection"},
        {"silent",
         [](const PlatSocket peer) {
             // Nothing is sent, so this receive holds the connection open until the client closes
             // it. Returning at once would close the socket, and the script would see a closed
             // connection instead of a timeout.
             char byte = 0;
             PlatSocketRecv(peer, &byte, 1);
         },
         "vh.log(c:receive(1)) c:close()", "A: nil\tthe server did not answer in time"},
    };
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.mName);
        LoopbackPeer peer(c.mPeer);
        // The 0.05 seconds keep the silent case short. After the case's own lines the connection
        // is closed twice, which must raise nothing, and then a send on it must fail.
        VHMod& mod = Mod("A", "local c = vh.net.connect('127.0.0.1', " +
                                  std::to_string(peer.mPort) + ", 0.05)\n" + c.mScript +
                                  "\nc:close() c:close()\n"
                                  "local ok, e = pcall(c.send, c, 'x')\n"
                                  "vh.log((tostring(e):gsub('^[^:]+:%d+: ', '')))\n");
        mod.mSimulation = false;
        ASSERT_TRUE(VHModManager::SetPermission(mod, "1"));
        ASSERT_EQ(Start(mod), "");
        const std::vector<std::string> lines = LinesWith("A: ");
        ASSERT_GE(lines.size(), 3u);
        // Counted from the end, as the mod may log other lines before these three: the connection,
        // the case's result and the refused send.
        EXPECT_EQ(lines[lines.size() - 3],
                  "A: connected to 127.0.0.1:" + std::to_string(peer.mPort));
        EXPECT_EQ(lines[lines.size() - 2], c.mLogged);
        EXPECT_EQ(lines.back(), "A: the connection is closed");
        VHModCloseScripts();
        gModManager.mRunning.clear();
    }
}

TEST_F(VHModScriptFunctionsTest, ConnectingChecksItsRangesAndThePlayersAnswer)
{
    // The four pairs lie just outside the ranges, and the call with port 80 and 60 seconds lies on
    // the upper limit. The last call leaves the seconds out and logs nothing, so five lines are
    // expected.
    VHMod& mod = Mod("A", R"(
for _, args in ipairs({{0, 1}, {65536, 1}, {80, 0}, {80, 61}}) do
  local ok, e = pcall(vh.net.connect, '127.0.0.1', args[1], args[2])
  vh.log((tostring(e):gsub('^[^:]+:%d+: ', '')))
end
vh.log(vh.net.connect('127.0.0.1', 80, 60))
local ok, e = pcall(function() local c = vh.net.connect('127.0.0.1', 80) end)
)");
    mod.mSimulation = false;
    ASSERT_TRUE(VHModManager::SetPermission(mod, "0"));
    ASSERT_EQ(Start(mod), "");
    const std::vector<std::string> lines = LinesWith("A: ");
    ASSERT_EQ(lines.size(), 5u);
    // The mod has been denied the network, yet these calls report the range, so the ranges are
    // checked before the permission.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], "A: vh.net.connect: a port of 1 to 65535 and up to 60 seconds");
    // A refusal by the player is returned as nil and a message, not raised: this call has no pcall
    // around it and the first run still succeeds.
    EXPECT_EQ(lines[4], "A: nil\tnot allowed");
}

} // namespace

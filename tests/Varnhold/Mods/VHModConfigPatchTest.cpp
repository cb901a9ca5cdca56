// The mods' configuration patches and the files that stand in for the game's: key lines replacing
// or joining the game's lines, the later mod winning, the lobby settings and the verifier key kept
// from the mods that may not change them, and the order in which mods' files are found.
#include "VHModConfigPatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NEHolePunchSettings.h"
#include "VHModManager.h"
#include "VHModTestSupport.h"

namespace {

TEST(VHModConfigPatchTest, TheKeyIsTheLoweredTextBeforeTheColon)
{
    const std::pair<const char*, const char*> cases[] = {{"  Width : 640", "width"},
                                                         {"width:640", "width"},
                                                         {"\tA_b:\t1", "a_b"},
                                                         {"// width: 640", ""},
                                                         {"  // x: 1", ""},
                                                         {"no colon here", ""},
                                                         {"", ""},
                                                         {" \t ", ""},
                                                         {"two words: 1", ""},
                                                         {"{ block: 1", ""},
                                                         {"key}: 1", ""},
                                                         {": empty key", ""},
                                                         {"URL: http://x:80", "url"},
                                                         {"Wide\t\t: tabbed", "wide"}};
    for (const auto& [line, key] : cases)
        EXPECT_EQ(VHModConfigKey(line), key) << line;
    std::vector<std::string> lines;
    VHModConfigLines("a\r\n\r\nb\nc\r\r\n", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b", "c\r"}));
    VHModConfigLines("a\nb", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

class VHModConfigPatchRoot : public VHModRoot
{
protected:
    // Mod A (simulation) before mod B (of `kind`), both on.
    void StartTwo(const char* kind = "simulation")
    {
        Write("Mods/A/mod.ini", "[Mod]\nId = a\nDefaultOn = 1\n");
        Write("Mods/B/mod.ini", std::string("[Mod]\nId = b\nDefaultOn = 1\nKind = ") + kind + "\n");
        Start(mManager);
        ASSERT_EQ(mManager.mRunning.size(), 2u);
    }
    // The log's lines after its first ones (the discovery's).
    std::vector<std::string> PatchLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : LogLines())
            if (line.find(" line(s) of ") != std::string::npos ||
                line.find(" stands in ") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    VHModManager mManager;
};

TEST_F(VHModConfigPatchRoot, KeyLinesReplaceTheGamesOrJoinThemAndTheLaterModWins)
{
    Write("Mods/A/Config/game.cfg",
          "Width: 800\r\n// depth: 16\r\nno colon\r\ndepth: 24\r\n{ x: 1\r\nname: A\r\n");
    Write("Mods/B/Config/game.cfg", "DEPTH: 32\nname: first\nname: B\n");
    StartTwo();
    std::string text = "title { x }\r\n  width : 640\r\n\r\nheight: 480";
    EXPECT_TRUE(mManager.PatchConfigText("D:\\Game\\Data\\game.cfg", text));
    EXPECT_EQ(text, "title { x }\nWidth: 800\n\nheight: 480\nDEPTH: 32\nname: B\n");
    EXPECT_EQ(PatchLines(), (std::vector<std::string>{"A: 3 line(s) of game.cfg are the mod's",
                                                      "B: 3 line(s) of game.cfg are the mod's"}));
    // A file no mod patches, or patches without key lines, stays as it was.
    Write("Mods/A/Config/other.cfg", "// only: a comment\nno key\n");
    for (const char* name : {"none.cfg", "other.cfg"}) {
        std::string kept = "a: 1\r\n";
        EXPECT_FALSE(mManager.PatchConfigText(name, kept)) << name;
        EXPECT_EQ(kept, "a: 1\r\n") << name;
    }
    EXPECT_EQ(PatchLines().size(), 2u);
}

TEST_F(VHModConfigPatchRoot, ACosmeticModChangesNoNetworkFileAndNoModTheVerifierKey)
{
    Write("Mods/A/Config/QORLobby.cfg", "server: a.example\n");
    Write("Mods/B/Config/QORLobby.cfg", "server: b.example\nport: 1\n");
    Write("Mods/A/Config/_qorkver.pub", "a key");
    Write("Mods/B/Config/_QORKVER.pub", "b key");
    Write("Mods/B/Config/look.cfg", "colour: red\n");
    StartTwo("cosmetic");
    std::string text;
    EXPECT_TRUE(mManager.PatchConfigText(kNEHolePunchSettingsFile, text));
    EXPECT_EQ(text, "server: a.example\n") << "only the simulation mod patches the lobby settings";
    EXPECT_EQ(mManager.FindConfigFile(kVHModVerifierKeyFile), "");
    EXPECT_EQ(mManager.FindConfigFile("_QORKVER.pub"), "");
    EXPECT_EQ(mManager.FindConfigFile("QORLobby.cfg"),
              mManager.mRunning[0].mPath + "Config\\QORLobby.cfg");
    EXPECT_EQ(mManager.FindConfigFile("look.cfg"), mManager.mRunning[1].mPath + "Config\\look.cfg");
    // The hole-punch settings reach the patch through the installed host.
    VHModInstallConfigPatch();
    gModManager = VHModManager();
    Start(gModManager);
    std::string read;
    EXPECT_TRUE(NEHolePunchGetHost().PatchConfigText(kNEHolePunchSettingsFile, read));
    EXPECT_EQ(read, "server: a.example\n");
    // So do the configuration files (the online client asks for the verifier key file, which no
    // mod supplies).
    EXPECT_EQ(NEHolePunchGetHost().FindConfigFile(kVHModVerifierKeyFile), "");
    EXPECT_EQ(NEHolePunchGetHost().FindConfigFile("QORLobby.cfg"),
              gModManager.FindConfigFile("QORLobby.cfg"));
    EXPECT_FALSE(NEHolePunchGetHost().FindConfigFile("QORLobby.cfg").empty());
    VHModRemoveConfigPatch();
    EXPECT_EQ(NEHolePunchGetHost().FindConfigFile("QORLobby.cfg"), "");
    gModManager = VHModManager();
}

TEST_F(VHModConfigPatchRoot, StandInsComeFromTheLastModThatHasTheFile)
{
    Write("Mods/A/ui/main.txt", "A");
    Write("Mods/A/ui/own.txt", "A");
    Write("Mods/B/ui/main.txt", "B");
    StartTwo();
    const std::string a = mManager.mRunning[0].mPath;
    const std::string b = mManager.mRunning[1].mPath;
    const std::string base = "D:\\Lobby\\";
    const std::pair<std::string, std::string> cases[] = {
        {base + "ui\\main.txt", b + "ui\\main.txt"},
        {base + "ui\\own.txt", a + "ui\\own.txt"},
        {base + "ui\\gone.txt", base + "ui\\gone.txt"},
        // A path into a mod's root is looked up among all mods, else taken from the base.
        {a + "ui\\main.txt", b + "ui\\main.txt"},
        {a + "ui\\gone.txt", base + "ui\\gone.txt"},
        {"E:\\Elsewhere\\ui\\main.txt", "E:\\Elsewhere\\ui\\main.txt"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(mManager.FindStandIn(path, base), expected) << path;
    EXPECT_EQ(mManager.FindStandIn("ui\\main.txt", ""), "ui\\main.txt");
    // Each stand-in is logged once, with its mod's name.
    EXPECT_EQ(PatchLines(),
              (std::vector<std::string>{"B: its ui\\main.txt stands in for the game's",
                                        "A: its ui\\own.txt stands in for the game's"}));
}

} // namespace

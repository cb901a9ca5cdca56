/*
 * Exercises how a scenario manager's texts travel to a text file and back. The helpers write the
 * manager into a memory file, or wrap a string in one and import it, so a test can edit a manager,
 * export it, import the result and compare the two exports byte for byte. Further tests feed
 * hand-written files to the importer and the tokenizer to pin down the error messages and the
 * splitting rules. The last test covers media file lookup, which reads its names from the
 * manager's same media strings. Players live in the global world set up by the scenario world, so
 * each test builds that world before it touches a manager.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "VHDataRootSounds.h"
#include "VHDbDataRoot.h"
#include "VHPlayer.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHSMTestWorld.h"
#include "VHSMTextTokens.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

std::string Exported(VHScenarioManager& manager)
{
    FSMemoryFile file(64, true, 1);
    EXPECT_EQ(manager.ExportText(file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    std::string text(length, '\0');
    unsigned long count = 0;
    // The export leaves the position behind the text it wrote, so the file is rewound before it is
    // read back.
    file.SetPosition(0, 0, false);
    if (length > 0)
        file.Read(text.data(), length, count);
    return text;
}

// Imports a text file's body (after its version line).
ESResult Import(VHScenarioManager& manager, const std::string& text, long version, bool validate)
{
    // The spare byte keeps the allocation non-empty for an empty text; the length given to the
    // file leaves it out, so it is never read as text.
    unsigned char* const buffer = new unsigned char[text.size() + 1];
    std::memcpy(buffer, text.data(), text.size());
    FSMemoryFile file(buffer, static_cast<unsigned long>(text.size()), 1, false);
    return manager.ImportTriggerText(file, version, validate);
}

// A Send Dialogue effect of an id and name with a text; its record.
VHSMEffect* TextEffect(VHScenarioManager& manager, uint64_t id, const char* name, const char* text)
{
    // Both the media type and the Send Dialogue action are set, because an effect of another type
    // is refused as a text token.
    VHSMEffect* const effect = manager.NewEffect();
    effect->mID = id;
    effect->mName = UWideString(name);
    effect->mType = kVHSMEffectMedia;
    effect->mMediaAction = kVHSMMediaSendDialogue;
    effect->mMessageText = UWideString(text);
    return effect;
}

} // namespace

TEST(VHScenarioManagerTextTest, AFreshManagerExportsTheFourBlocksAndOneLinePerPlayer)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    // The blocks come out in the order 1, 0, 3, 2, not by number. An empty text still gets its own
    // line end plus the blank separator line, hence three line breaks after the brace.
    std::string expected =
        "{1_After Math}\n\n\n{0_Hints}\n\n\n{3_Instructions}\n\n\n{2_History}\n\n\n";
    long players = 0;
    // Starts at 1 because slot 0 gets no line; the importer likewise rejects 0 as a player number.
    for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player == nullptr)
            continue;
        player->SetName(UWideString(("Lord " + std::to_string(slot)).c_str()));
        expected +=
            "{" + std::to_string(slot) + "_Player Name:Lord " + std::to_string(slot) + "}\n";
        ++players;
    }
    // Guards against a world with too few players, where the comparison below would prove nothing
    // about player lines.
    EXPECT_GE(players, 3);
    EXPECT_EQ(Exported(manager), expected);
}

TEST(VHScenarioManagerTextTest, AnExportedFileImportsBackWithoutChangingAnything)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    manager.mMediaStrings[kVHSMHints] = UWideString("Build walls.\nThen towers.");
    // The trailing line break belongs to the text. The file then holds it followed by the two
    // breaks of the separator, and the import may strip just those two.
    manager.mMediaStrings[kVHSMHistory] = UWideString("A text whose last line is empty\n");
    manager.mMediaStrings[kVHSMInstructions] = UWideString("Hold the ford");
    TextEffect(manager, 12, "Greeting", "Welcome, lord.");
    VHSMEffect* const rename = manager.NewEffect();
    rename->mType = kVHSMEffectObject;
    rename->mObjectAction = kVHSMObjectClassName;
    rename->mClassName = UWideString("Ford guard");
    VHSMCondition* const chat = manager.NewCondition();
    chat->mKind = kVHSMConditionChat;
    chat->mText = UWideString("surrender");
    const std::string text = Exported(manager);
    EXPECT_NE(text.find("{12_Effect:Greeting}\nWelcome, lord.\n\n"), std::string::npos);
    EXPECT_NE(text.find("_Condition:"), std::string::npos);

    // Importing with validation also applies the texts when no token is in error; the changed file
    // further down relies on this.
    ASSERT_EQ(Import(manager, text, 1, true), keseOK);
    EXPECT_TRUE(manager.mTextErrors.empty());
    EXPECT_EQ(Exported(manager), text);
    EXPECT_EQ(manager.mMediaStrings[kVHSMHistory],
              UWideString("A text whose last line is empty\n"));

    // Changed texts come in under their tokens.
    const std::string changed = "{0_Hints}\nGather food.\n\n{12_Effect:Greeting}\nHail!\n\n";
    ASSERT_EQ(Import(manager, changed, 1, true), keseOK);
    EXPECT_EQ(manager.mMediaStrings[kVHSMHints], UWideString("Gather food."));
    EXPECT_EQ(manager.FindEffectByID(12)->mMessageText, UWideString("Hail!"));
}

TEST(VHScenarioManagerTextTest, TextsWithBracesComeBackAsTheyWereWritten)
{
    // Texts whose lines hold braces: alone, in pairs, shaped like the file's own token lines,
    // and doubled already.
    const std::vector<std::string> texts = {
        "Hold {the ford}", "{12_Effect:Greeting}",       "{0_Hints}\nthen a plain line", "}{",
        "{{twice}}",       "a { and a } on lines\n{\n}",
    };
    for (const std::string& text : texts) {
        // A fresh world for each text keeps id 12 unique and stops one round's strings from
        // leaking into the next.
        ScenarioWorld world;
        VHScenarioManager& manager = world.Manager();
        manager.mMediaStrings[kVHSMHints] = UWideString(text.c_str());
        TextEffect(manager, 12, "Greeting", text.c_str());
        VHSMCondition* const chat = manager.NewCondition();
        chat->mKind = kVHSMConditionChat;
        chat->mText = UWideString(text.c_str());
        const std::string file = Exported(manager);

        // The three texts are emptied first, otherwise the checks after the import would pass even
        // if it stored nothing.
        manager.mMediaStrings[kVHSMHints] = UWideString();
        manager.FindEffectByID(12)->mMessageText = UWideString();
        chat->mText = UWideString();
        ASSERT_EQ(Import(manager, file, 1, true), keseOK) << text;
        EXPECT_TRUE(manager.mTextErrors.empty()) << text;
        EXPECT_EQ(std::string(manager.mMediaStrings[kVHSMHints].GetText()), text);
        EXPECT_EQ(std::string(manager.FindEffectByID(12)->mMessageText.GetText()), text);
        EXPECT_EQ(std::string(chat->mText.GetText()), text);
        // A second export must match the first, so brace handling neither adds nor loses braces on
        // repeated round trips, even for text that was doubled to begin with.
        EXPECT_EQ(Exported(manager), file) << text;
    }
}

TEST(VHScenarioManagerTextTest, ValidationNamesEveryTokenItCannotApply)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    TextEffect(manager, 12, "Outro", "Farewell");
    // This effect exists but carries no text, so its id passes the lookup and then fails on the
    // type, unlike id 77, which fails the lookup itself.
    VHSMEffect* const plain = manager.NewEffect();
    plain->mID = 13;
    plain->mType = kVHSMEffectPlayer;
    VHSMCondition* const game = manager.NewCondition();
    game->mKind = kVHSMConditionGame;
    // Valid player numbers run from 1 to count - 1, so the table tries 0 and count, the nearest
    // values outside on either side.
    const long count = static_cast<long>(gWorld->mNumPlayers);
    struct Case
    {
        std::string mToken;
        std::string mMessage;
    };
    const std::vector<Case> cases = {
        {"foo", "{foo} is an invalid token"},
        {"77_Effect:Intro", "(77) is an invalid effect id for token {77_Effect:Intro}"},
        {"13_Effect:Intro", "{13_Effect:Intro} is an invalid effect type to be a token."},
        {"12_Effect:Intro", "The text file effect name (12_Effect:Intro) does not match the "
                            "scenario's effect name of (Outro)."},
        {"88_Condition:x", "(88) is an invalid condition ID for token {88_Condition:x}"},
        {std::to_string(game->mID) + "_Condition:x",
         "{" + std::to_string(game->mID) +
             "_Condition:x} is an invalid condition type to be a token."},
        {"0_Player Name:Nobody", "Invalid Player Number(0) for this Scenario."},
        {std::to_string(count) + "_Player Name:Nobody",
         "Invalid Player Number(" + std::to_string(count) + ") for this Scenario."},
    };
    for (const Case& c : cases) {
        const std::string file = "{" + c.mToken + "}\ntext\n\n";
        EXPECT_EQ(Import(manager, file, 1, true), keseBadData) << c.mToken;
        // The same manager serves the whole table, so a size of one also shows that each import
        // starts with an empty error list.
        ASSERT_EQ(manager.mTextErrors.size(), 1u) << c.mToken;
        EXPECT_EQ(std::string(manager.mTextErrors[0].GetText()), c.mMessage);
    }
    // A validating import reports the name mismatch and leaves the stored name alone.
    EXPECT_EQ(manager.FindEffectByID(12)->mName, UWideString("Outro"));
}

TEST(VHScenarioManagerTextTest, ImportWithoutValidationStopsAtTheFirstTokenItCannotApply)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    TextEffect(manager, 12, "Greeting", "Welcome");
    // Player number 0 does not stop this import, since the effect after it is still changed. The
    // token {bad} does stop it, so the hints behind it are never reached, while changes already
    // made stay in place.
    const std::string file =
        "{0_Player Name:Ghost}\n{12_Effect:Renamed}\nNew\n\n{bad}\nx\n\n{0_Hints}\nLost\n\n";
    EXPECT_EQ(Import(manager, file, 1, false), keseBadData);
    // Without validation a differing name is no error: the effect is found by its id and takes the
    // name from the token.
    EXPECT_EQ(manager.FindEffectByID(12)->mName, UWideString("Renamed"));
    EXPECT_EQ(manager.FindEffectByID(12)->mMessageText, UWideString("New"));
    EXPECT_TRUE(manager.mMediaStrings[kVHSMHints].IsEmpty());

    // A version 0 file names effects "<id>_<name>", and its player and condition tokens are
    // still told from them; a player slot takes its new name.
    ASSERT_EQ(Import(manager, "{12_Old}\nOld text\n\n{1_Player Name:Aldric}\n", 0, false), keseOK);
    EXPECT_EQ(manager.FindEffectByID(12)->mName, UWideString("Old"));
    EXPECT_EQ(manager.FindEffectByID(12)->mMessageText, UWideString("Old text"));
    EXPECT_EQ(gWorld->GetPlayer(1)->GetName(), UWideString("Aldric"));
    EXPECT_EQ(Import(manager, "{2_Player Name:Berta}\n", 0, true), keseOK);
    EXPECT_EQ(gWorld->GetPlayer(2)->GetName(), UWideString("Berta"));
}

TEST(VHScenarioManagerTextTest, TokensSplitAtTheirBracesAndTextsLoseTheSeparator)
{
    struct Case
    {
        std::string mFile;
        std::vector<std::string> mTokens;
        std::vector<std::string> mTexts;
    };
    // Text ahead of the first token is dropped, and a token with nothing after it gets an empty
    // text. In the second case three line breaks shrink to one, as the separator takes two. A line
    // with two brace pairs is no token line, and neither is a closing {b} without a line end,
    // which becomes the text of a.
    const std::vector<Case> cases = {
        {"ignored\n{a}\none\ntwo\n\n{b}\n", {"a", "b"}, {"one\ntwo", ""}},
        {"{a}\nlast line empty\n\n\n", {"a"}, {"last line empty\n"}},
        {"{a}{b}\n{c}\nx\n\n", {"c"}, {"x"}},
        {"{a}\n{b}", {"a"}, {"{b}"}},
    };
    for (const Case& c : cases) {
        unsigned char* const buffer = new unsigned char[c.mFile.size() + 1];
        std::memcpy(buffer, c.mFile.data(), c.mFile.size());
        FSMemoryFile file(buffer, static_cast<unsigned long>(c.mFile.size()), 1, false);
        std::vector<UWideString> tokens;
        std::vector<UWideString> texts;
        VHSMReadTextTokens(file, tokens, texts);
        std::vector<std::string> gotTokens;
        std::vector<std::string> gotTexts;
        for (const UWideString& token : tokens)
            gotTokens.push_back(token.GetText());
        for (const UWideString& text : texts)
            gotTexts.push_back(text.GetText());
        EXPECT_EQ(gotTokens, c.mTokens) << c.mFile;
        EXPECT_EQ(gotTexts, c.mTexts) << c.mFile;
    }
}

TEST(VHScenarioManagerTextTest, MediaFilesAreFoundOnTheDataPathAndNamesMustBePlainFileNames)
{
    ScenarioWorld world;
    VHDbDataRoot::DataRoot root;
    const std::string wave = VHDataRootSounds::WaveFile(1, 22050, {0, 1});
    // One set of bytes serves as both sound and picture, as the checks below look only at paths
    // and messages.
    root.WriteData("Sounds/ford.mp3", wave);
    root.WriteData("Scenarios/ford.jpg", wave);
    // The data path is global, so it is swapped for one that sees just the temporary folder and
    // put back at the end.
    FSPath* const saved = gDataPath;
    gDataPath = new FSPath();
    gDataPath->AddDirectory(FSFileSpec(root.DataFolder()), false);
    VHScenarioManager& manager = world.Manager();
    VHSMMediaStrings media(manager.mMediaStrings);
    struct Case
    {
        long mType;
        const char* mName;
        bool mPrefixed;
        bool mFound;
        const char* mFile; // the path set, or the error for a missing one
    };
    // A sound is found as mp3 but reported missing as wav. The prefixed case succeeds although
    // only ford.mp3 was written, so the prefix alters the returned path and not the lookup. Names
    // with a folder or drive part fail even where they would lead to an existing file. An empty
    // name and <NONE> count as success and leave the path unset.
    const Case cases[] = {
        {kVHSMMediaSound, "ford", false, true, "Sounds\\ford.mp3"},
        {kVHSMMediaSound, "ford", true, true, "Sounds\\vhn1ve1s_ford.mp3"},
        {kVHSMMediaPicture, "ford", false, true, "Scenarios\\ford.jpg"},
        {kVHSMMediaSound, "river", false, false, "river.wav\n"},
        {kVHSMMediaMovie, "ford", false, false, "ford.bik\n"},
        {kVHSMMediaSound, "..\\Sounds\\ford", false, false, "..\\Sounds\\ford.wav\n"},
        {kVHSMMediaSound, "C:ford", false, false, "C:ford.wav\n"},
        {kVHSMMediaSound, "x/ford", false, false, "x/ford.wav\n"},
        {kVHSMMediaSound, "", false, true, "untouched"},
        {kVHSMMediaSound, "<NONE>", false, true, "untouched"},
    };
    for (const Case& c : cases) {
        // The lookup takes its name from the media string slot that belongs to the type, so the
        // case's name has to go into that slot.
        const unsigned long slot = c.mType == kVHSMMediaSound   ? kVHSMSound
                                   : c.mType == kVHSMMediaMovie ? kVHSMMovie
                                                                : kVHSMPicture;
        manager.mMediaStrings[slot] = UWideString(c.mName);
        // The marker text reveals whether the call wrote a path or left its argument alone.
        UString file("untouched");
        UWideString error;
        EXPECT_EQ(media.GetMediaFile(c.mType, file, error, c.mPrefixed), c.mFound) << c.mName;
        EXPECT_EQ(std::string(c.mFound ? file.GetText() : error.GetText()), c.mFile) << c.mName;
    }
    manager.mMediaStrings[kVHSMSound] = UWideString("FORD");
    manager.mMediaStrings[kVHSMPicture] = UWideString("lost");
    std::vector<UString> files;
    UWideString errors;
    // One missing file makes the result false, yet the files that were found are still listed. The
    // movie slot still holds "ford" from the table, which has no file either, but only the picture
    // shows up in the errors.
    EXPECT_FALSE(media.ListMediaFiles(files, errors, false));
    ASSERT_EQ(files.size(), 1u);
    // The name was given as "FORD", so the listed path, folder included, comes back in lower case.
    EXPECT_EQ(std::string(files[0].GetText()), "sounds\\ford.mp3");
    EXPECT_EQ(errors, UWideString("lost.jpg\n"));
    gDataPath->Dereference();
    gDataPath = saved;
}

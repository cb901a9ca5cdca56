// The chat log: the newest 40 lines kept, the saved-game block written and read back byte for
// byte, bad blocks refused before anything is sized from them, and form 29's lines for the local
// player, other players and the game, its empty text, and its closing by a press outside it.
// The side screens' texts come through the text table, so a second language file answers them.
#include "VHUIEChatLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHDataRootLanguage.h"
#include "VHDbDataRoot.h"
#include "VHInGameScreenTestSupport.h"
#include "VHUIEDiplomacy.h"
#include "VHUIEGameSettings.h"
#include "VHUIESaveLoad.h"
#include "VHUnitTestSupport.h"

namespace {

using VHUnitTest::UnitWorld;

using Bytes = std::vector<unsigned char>;

// Tests the chat log at three levels: the functions that save, load and format lines, the static
// calls of the form manager that keeps them, and the events that fill or close the form. Small
// helpers turn a log into plain bytes and bytes into a memory file, so a test can compare the
// saved block exactly or damage one chosen byte. Because the log is reached through static calls,
// the fixture clears it before and after each test. The language tests answer text lookups from a
// generated second language, through a hook that is installed just while a ChosenLanguage object
// lives.
VHChatLogEntry Entry(const char* sender, const char* text, uint32_t kind = 0, uint32_t display = 0)
{
    VHChatLogEntry entry;
    entry.mSender = UWideString(sender);
    entry.mText = UWideString(text);
    entry.mKind = kind;
    entry.mDisplayValue = display;
    return entry;
}

Bytes SavedBytes(const std::deque<VHChatLogEntry>& log)
{
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(VHSaveChatLog(log, file), keseOK);
    unsigned long length = 0;
    file.GetLength(length);
    Bytes bytes(length);
    // Saving leaves the position at the end, so it is moved back before the block is read.
    file.SetPosition(0, 0, false);
    unsigned long count = 0;
    if (length != 0)
        file.Read(bytes.data(), length, count);
    return bytes;
}

std::unique_ptr<FSMemoryFile> FileOf(const Bytes& bytes)
{
    // The bytes are copied to a heap block because callers often pass a temporary vector. An empty
    // input still allocates one byte, so the pointer is real, while the length given to the file
    // stays 0.
    unsigned char* const block = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block);
    return std::make_unique<FSMemoryFile>(block, static_cast<unsigned long>(bytes.size()), 64,
                                          true);
}

// Appends the lowest byte first: 9000 is 0x2328 and becomes 28 23 00 00.
void PutU32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The `id "text"` lines of a generated language file, by id.
std::map<long, std::string> LanguageTexts(const std::string& nativePath)
{
    std::map<long, std::string> texts;
    std::ifstream file(nativePath, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        long id = 0;
        fields >> id;
        const std::size_t open = line.find('"');
        // Searching from the end keeps quotes inside the text: the entry runs from the first quote
        // to the last. A line with a single quote has both positions equal and is reported and
        // skipped.
        const std::size_t close = line.rfind('"');
        EXPECT_TRUE(fields && open != std::string::npos && close > open) << line;
        if (fields && open != std::string::npos && close > open)
            texts[id] = line.substr(open + 1, close - open - 1);
    }
    return texts;
}

// The text table's hook answering from a chosen language's texts while it lives.
class ChosenLanguage
{
public:
    explicit ChosenLanguage(std::map<long, std::string> texts)
    {
        sTexts = std::move(texts);
        // The hook is a plain function pointer that carries no object, so the texts have to be
        // static and two of these objects must not live at once. The texts are in place before the
        // hook is set.
        UResourceFile::sStringOverride = &Answer;
    }
    ~ChosenLanguage()
    {
        // The hook goes first, so no lookup can reach it while the texts are being cleared.
        UResourceFile::sStringOverride = nullptr;
        sTexts.clear();
    }
    // A copy's destructor would remove the hook while the first object still needs it, so copying
    // is ruled out.
    ChosenLanguage(const ChosenLanguage&) = delete;
    ChosenLanguage& operator=(const ChosenLanguage&) = delete;

private:
    // An id without an entry returns false and leaves the text alone, which tells the table that
    // the hook has no answer.
    static bool Answer(long id, UWideString& text)
    {
        const auto found = sTexts.find(id);
        if (found == sTexts.end())
            return false;
        text = UWideString(found->second.c_str());
        return true;
    }
    static inline std::map<long, std::string> sTexts;
};

// The second language file of a generated root, read back.
std::map<long, std::string> SecondLanguage()
{
    // The folder object has to live until the file has been read, so writing and reading share one
    // function.
    const VHDbDataRoot::Folder root;
    VHDataRootLanguage::WriteLanguageFiles(root, {"0410.txt"});
    return LanguageTexts(root.mNative + "/Language/0410.txt");
}

class VHUIEChatLogTest : public VHInGameScreenTest
{
protected:
    void SetUp() override
    {
        VHInGameScreenTest::SetUp();
        VHUIECLEFormManager::Clear();
    }
    void TearDown() override
    {
        VHUIECLEFormManager::Clear();
        VHInGameScreenTest::TearDown();
    }
};

} // namespace

TEST_F(VHUIEChatLogTest, TheLogKeepsItsNewestFortyLines)
{
    // One line more than the limit: "1" is dropped and "2" becomes the oldest.
    for (int i = 1; i <= 41; ++i)
        VHUIECLEFormManager::AddEntry(Entry("Ann", std::to_string(i).c_str()));
    EXPECT_EQ(VHUIECLEFormManager::GetEntryCount(), 40u);
    const std::deque<VHChatLogEntry> entries = VHUIECLEFormManager::GetEntries();
    EXPECT_STREQ(entries.front().mText.GetText(), "2");
    EXPECT_STREQ(entries.back().mText.GetText(), "41");
    VHUIECLEFormManager::Clear();
    EXPECT_EQ(VHUIECLEFormManager::GetEntryCount(), 0u);
}

TEST_F(VHUIEChatLogTest, TheLogLivesWithFormTwentyNineOnceTheFormExists)
{
    // This line is kept while no form exists. Making the form starts a log of its own, and the
    // count of 1 below shows that the earlier line is not carried over.
    VHUIECLEFormManager::AddEntry(Entry("", "before the form"));
    UIForm* const form = MakeForm(kVHChatLogForm, 2);
    VHUIECLEFormManager::AddEntry(Entry("", "with the form"));
    EXPECT_NE(dynamic_cast<VHUIECLEFormManager*>(form->GetFormManager()), nullptr);
    ASSERT_EQ(VHUIECLEFormManager::GetEntryCount(), 1u);
    EXPECT_STREQ(VHUIECLEFormManager::GetEntries()[0].mText.GetText(), "with the form");
}

TEST_F(VHUIEChatLogTest, TheBlockHoldsEachLineInItsFieldsAndReadsBackByteForByte)
{
    std::deque<VHChatLogEntry> log = {Entry("Ann", "hi", 1, 9000), Entry("", "A game line")};
    log[0].mColor = GEColor{0.25f, 0.5f, 1.0f};
    const Bytes saved = SavedBytes(log);
    // The first line is laid out by hand after the count of 2: its kind, the sender, three colour
    // floats, the text and the display value. Lengths count the closing zero, so "Ann" is stored
    // with 4 and "hi" with 3.
    Bytes expected;
    PutU32(expected, 2);
    PutU32(expected, 1);
    PutU32(expected, 4);
    for (const char c : std::string("Ann"))
        expected.push_back(static_cast<unsigned char>(c));
    expected.push_back(0);
    for (const float f : {0.25f, 0.5f, 1.0f}) {
        uint32_t bits = 0;
        // Copying the four bytes gives the float's exact bit pattern, where a conversion would
        // round 0.25 down to 0.
        std::memcpy(&bits, &f, 4);
        PutU32(expected, bits);
    }
    PutU32(expected, 3);
    expected.insert(expected.end(), {'h', 'i', 0});
    PutU32(expected, 9000);
    // Only the first line is compared with hand-made bytes; the second is covered by loading the
    // block and saving it again.
    ASSERT_GT(saved.size(), expected.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + static_cast<long>(expected.size())), expected);

    std::deque<VHChatLogEntry> loaded;
    ASSERT_EQ(VHLoadChatLog(*FileOf(saved), loaded), keseOK);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_STREQ(loaded[0].mSender.GetText(), "Ann");
    EXPECT_EQ(loaded[0].mKind, 1u);
    EXPECT_EQ(loaded[0].mDisplayValue, 9000u);
    EXPECT_EQ(loaded[0].mColor.green, 0.5f);
    EXPECT_TRUE(loaded[1].mSender.IsEmpty());
    EXPECT_EQ(SavedBytes(loaded), saved);

    // Through the form manager, as the saved game calls it.
    VHUIECLEFormManager::SetEntries(log);
    FSMemoryFile file(256, true, 1);
    ASSERT_EQ(VHUIECLEFormManager::Save(0, 231, file), keseOK);
    VHUIECLEFormManager::Clear();
    // One file serves for writing and reading, so it is rewound in between; the log was cleared
    // first, so what is compared must come from the load.
    file.SetPosition(0, 0, false);
    ASSERT_EQ(VHUIECLEFormManager::Load(0, 231, file), keseOK);
    EXPECT_EQ(SavedBytes(VHUIECLEFormManager::GetEntries()), saved);
}

TEST_F(VHUIEChatLogTest, ABlockOfMoreThanFortyLinesLoadsItsLastForty)
{
    std::deque<VHChatLogEntry> many;
    for (int i = 0; i < 45; ++i)
        many.push_back(Entry("Bo", std::to_string(i).c_str()));
    std::deque<VHChatLogEntry> loaded;
    ASSERT_EQ(VHLoadChatLog(*FileOf(SavedBytes(many)), loaded), keseOK);
    ASSERT_EQ(loaded.size(), 40u);
    EXPECT_STREQ(loaded.front().mText.GetText(), "5");
}

TEST_F(VHUIEChatLogTest, ABadBlockFailsWithItsCodeAndNoPartOfALine)
{
    const Bytes good = SavedBytes({Entry("Ann", "first"), Entry("Bo", "second")});
    Bytes hugeCount = good;
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
    // The second line's sender length (after the count, the first line and its kind).
    const size_t secondSender = 4 + (4 + 8 + 12 + 10 + 4) + 4;
    Bytes hugeText = good;
    // The fourth byte is the highest, so the length of 3 for "Bo" becomes 0x7F000003, far beyond
    // the bytes that remain.
    hugeText[secondSender + 3] = 0x7F;
    const struct
    {
        const char* mName;
        Bytes mBytes;
        // The number of lines that stood complete before the damage; these stay loaded although
        // the call fails.
        size_t mKept;
    } cases[] = {
        {"a count no bytes can hold", hugeCount, 0},
        {"a text longer than the bytes left", hugeText, 1},
        {"a block cut inside its second line", Bytes(good.begin(), good.end() - 3), 1},
        {"a block cut inside its count", Bytes(good.begin(), good.begin() + 2), 0},
    };
    for (const auto& c : cases) {
        // The deque starts with an old line, so a kept count of 0 also proves that loading
        // discards earlier contents, even when it fails.
        std::deque<VHChatLogEntry> loaded = {Entry("old", "line")};
        EXPECT_NE(VHLoadChatLog(*FileOf(c.mBytes), loaded), keseOK) << c.mName;
        EXPECT_EQ(loaded.size(), c.mKept) << c.mName;
    }
}

TEST_F(VHUIEChatLogTest, LinesShowTheirSenderByWhoSentThem)
{
    // The name is compared with the local player's: a match gives angle brackets, another name
    // square brackets, and an empty sender a dash.
    const UWideString local("Ann");
    EXPECT_STREQ(VHChatLogLine(Entry("Ann", "mine"), local).GetText(), "  <Ann> mine\n");
    EXPECT_STREQ(VHChatLogLine(Entry("Bo", "yours"), local).GetText(), "  [Bo] yours\n");
    EXPECT_STREQ(VHChatLogLine(Entry("", "news"), local).GetText(), "  - news\n");
}

TEST_F(VHUIEChatLogTest, OpeningTheLogFillsItsLabelOrShowsThatItIsEmpty)
{
    UnitWorld world;
    gWorld->mLocalPlayer = 1;
    // The local player needs this name, or "Ann" would be shown in square brackets like any other
    // sender.
    world.mPlayers[1]->SetName(UWideString("Ann"));
    UIForm* const form = MakeForm(kVHChatLogForm, 2);
    UITextLabel* const label = Put(
        form, kVHChatLogLabel, std::make_unique<UITextLabel>(1, Cell(1), form, kVHChatLogLabel, 0));
    Run(new VHUIECLEOpenChatLog(), form);
    EXPECT_NE(std::string(label->GetText().GetText()).find("[No chat messages]"), std::string::npos)
        << label->GetText().GetText();

    VHUIECLEFormManager::AddEntry(Entry("Ann", "mine"));
    VHUIECLEFormManager::AddEntry(Entry("Bo", "yours"));
    // The label is filled by the open event, so the event has to run again before the new lines
    // can be seen.
    Run(new VHUIECLEOpenChatLog(), form);
    const std::string text = label->GetText().GetText();
    EXPECT_NE(text.find("<Ann> mine"), std::string::npos) << text;
    EXPECT_NE(text.find("[Bo] yours"), std::string::npos) << text;
    EXPECT_EQ(text.find("No chat"), std::string::npos) << text;
    // Older lines stand above newer ones.
    EXPECT_LT(text.find("mine"), text.find("yours"));
}

TEST_F(VHUIEChatLogTest, APressOutsideTheLogClosesItAndOneInsideDoesNot)
{
    UIForm* const form = MakeForm(kVHChatLogForm, 2);
    form->SetRectangle(GERectangle::FromEdges(100, 100, 300, 300));
    mManager->Push(form);
    // The log covers 100 to 300 in both directions, so 150 is inside and the later x of 20 lies
    // left of it.
    form->SetMouseLocation(GE2DPoint(150.0f, 150.0f));
    Run(new VHUIECLEMousePressed(), form);
    mUI->RunPass();
    EXPECT_EQ(Stack(), (std::vector<long>{kVHChatLogForm}));
    form->SetMouseLocation(GE2DPoint(20.0f, 150.0f));
    Run(new VHUIECLEMousePressed(), form);
    mUI->RunPass();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(VHUIEChatLogTest, TheEmptyLogShowsTheChosenLanguagesTextFromTheTextTable)
{
    UIForm* const form = MakeForm(kVHChatLogForm, 2);
    UITextLabel* const label = Put(
        form, kVHChatLogLabel, std::make_unique<UITextLabel>(1, Cell(1), form, kVHChatLogLabel, 0));
    const std::map<long, std::string> texts = SecondLanguage();
    // Stops the test here if the entry is absent, since texts.at would otherwise throw below.
    ASSERT_EQ(texts.count(kVHTextNoChatMessages), 1u);
    {
        // The inner block limits the hook to the open event. The label has stored its text by
        // then, so it can be read after the hook is gone.
        const ChosenLanguage chosen(texts);
        Run(new VHUIECLEOpenChatLog(), form);
    }
    const std::string shown = label->GetText().GetText();
    EXPECT_NE(shown.find(texts.at(kVHTextNoChatMessages)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("[No chat messages]"), std::string::npos) << shown;
}

TEST_F(VHUIEChatLogTest, EveryTextOfTheSideScreensHasItsOwnSecondLanguageEntry)
{
    // Each text id the chat log, diplomacy, settings and file screens look up.
    const struct
    {
        long mId;
        const char* mUse;
    } kScreenTexts[] = {
        {kVHTextNoChatMessages, "the empty chat log"},
        {kVHTextFriendly, "a friendly stance button"},
        {kVHTextHostile, "a hostile stance button"},
        {kVHTextRestoreDefaults, "the settings' restore question"},
        {kVHTextEnterFileName, "saving without a name"},
        {kVHTextDeleteFile, "the delete question"},
        {kVHTextOverwrite, "the overwrite question"},
        {kVHTextFileNameRefused, "a refused save name"},
    };
    const std::map<long, std::string> texts = SecondLanguage();
    // A working copy from which each requested id is struck out; whatever remains at the end is an
    // entry that nothing asked for.
    std::map<long, std::string> unused = texts;
    unused.erase(1); // the language file's own name
    for (const auto& screenText : kScreenTexts) {
        const auto found = texts.find(screenText.mId);
        ASSERT_NE(found, texts.end()) << screenText.mUse << " (" << screenText.mId << ")";
        EXPECT_FALSE(found->second.empty()) << screenText.mUse;
        UWideString builtIn;
        // The two wordings are compared just when the built-in table has this id; otherwise the
        // entry merely has to exist and not be empty.
        if (UResourceFile().GetString(screenText.mId, builtIn) == keseOK) {
            EXPECT_NE(found->second, builtIn.GetText()) << screenText.mUse;
        }
        unused.erase(screenText.mId);
    }
    // The computer players' chat wordings are theirs.
    for (const long family : VHDataRootLanguage::kChatFamilies) {
        // Each family covers ten consecutive ids, starting at its own number.
        for (long k = 0; k < 10; ++k)
            unused.erase(family + k);
    }
    // The generated file holds no entry that no screen asks for.
    EXPECT_TRUE(unused.empty()) << unused.begin()->first;
}

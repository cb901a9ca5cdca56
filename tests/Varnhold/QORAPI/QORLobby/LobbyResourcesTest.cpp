// The lobby resource catalogue: binding the data root's catalogue fills every holder with its
// entry; the runs that callers index by offset reach the right holders; a catalogue lacking a
// group or an entry (or giving an entry another kind) fails with the exact text and binds nothing
// after it; unloading empties every holder.
#include "LobbyResources.h"

#include "LobbyCatalogueReader.h"
#include "ResourceConfig.h"
#include "Sound.h"
#include "VHLobbyCatalogue.h"

#include <gtest/gtest.h>

#include <string>

using namespace QORAPI;

namespace {

// A table prepared as the game prepares it: the lobby's music put in by the program.
struct CatalogueTable
{
    // Passing nullptr makes a fresh table. With withMusic false, neither the music nor the group
    // that would hold it is added.
    explicit CatalogueTable(const bool withMusic = true)
        : mTable(LobbyResource_Init(nullptr)), mMusic(new Sound(SoundDescriptor()))
    {
        if (withMusic)
            mTable->AddConfig("LobbyGlobal")->AddSound("LobbyMusic", mMusic.get());
    }
    // The holders are globals that outlive the table, so they are emptied here; otherwise the next
    // test would start with this one's values. The body runs before mMusic and mTable let go of
    // their objects.
    ~CatalogueTable() { LobbyResource_UnloadResources(); }

    SmartPtr<ResourceConfigTable> mTable;
    // Kept so that a test can compare the bound music with this very object.
    SmartPtr<Sound> mMusic;
};

// Holder ids are walked as plain integers from 0 up to LobbyResource_Count, and an id plus an
// offset is an int too; both need this cast back.
LobbyResourceId Id(const int i)
{
    return static_cast<LobbyResourceId>(i);
}

std::string Kind(const int i)
{
    return LobbyResource_GetKindWord(Id(i));
}

// Whether holder i holds a value (a text, a picture or a sound).
bool Bound(const int i)
{
    // A string holder counts as unbound when it is empty, so an entry with an empty text could not
    // be told from a missing one.
    if (Kind(i) == "String")
        return !LobbyResource_GetString(Id(i)).empty();
    if (Kind(i) == "Image")
        return LobbyResource_GetImage(Id(i)) != nullptr;
    // A kind other than the two above is taken for a sound.
    return LobbyResource_GetSound(Id(i)) != nullptr;
}

TEST(LobbyResourcesTest, BindingTheCompleteCatalogueFillsEveryHolderWithItsEntry)
{
    CatalogueTable table;
    LobbyCatalogueReader reader;
    ASSERT_TRUE(reader.Read(table.mTable.get())) << reader.Error();
    // Running positions among the images and among the sounds, in holder order; they pick the
    // expected size and name from VHLobbyCatalogue.
    int images = 0;
    int sounds = 0;
    for (int i = 0; i < LobbyResource_Count; ++i) {
        const std::string group = LobbyResource_GetGroupName(Id(i));
        const std::string name = LobbyResource_GetEntryName(Id(i));
        SCOPED_TRACE(group + "_" + name + "_" + Kind(i));
        if (Kind(i) == "String") {
            EXPECT_EQ(LobbyResource_GetString(Id(i)).GetString(),
                      VHLobbyCatalogue::EntryText(group, name));
        } else if (Kind(i) == "Image") {
            const Image* const image = LobbyResource_GetImage(Id(i));
            ASSERT_NE(image, nullptr);
            // The position moves on here, so the first image holder asks for size 0 and the next
            // for size 1.
            const auto [width, height] = VHLobbyCatalogue::ImageSize(images++);
            EXPECT_EQ(image->GetWidth(), width);
            EXPECT_EQ(image->GetHeight(), height);
        } else {
            ASSERT_EQ(Kind(i), "Sound");
            const Sound* const sound = LobbyResource_GetSound(Id(i));
            ASSERT_NE(sound, nullptr);
            // The program put this sound into the table itself, so the holder must point at that
            // same object; the other sounds are known by their names.
            if (name == "LobbyMusic")
                EXPECT_EQ(sound, table.mMusic.get());
            else
                EXPECT_EQ(sound->mName, VHLobbyCatalogue::SoundName(sounds));
            // The music is counted too, which keeps the positions of the sounds after it right and
            // makes the total of 12 include it.
            ++sounds;
        }
    }
    // The totals show that the image and sound branches ran, and ran as often as there are holders
    // of those kinds.
    EXPECT_EQ(images, 30);
    EXPECT_EQ(sounds, 12);
    // The named holders are the ones the getters reach.
    EXPECT_EQ(&LobbyResource_GetString(LobbyGlobal_Cancel_String_Id), &LobbyGlobal_Cancel_String);
    EXPECT_EQ(LobbyResource_GetSound(LobbyGlobal_LobbyMusic_Sound_Id),
              LobbyGlobal_LobbyMusic_Sound.get());
    EXPECT_EQ(LobbyResource_GetString(QORStatus_ConnRefused_String_Id).GetString(), "Conn refused");
}

TEST(LobbyResourcesTest, TheRunsThatCallersIndexByOffsetReachTheirHolders)
{
    CatalogueTable table;
    LobbyCatalogueReader reader;
    ASSERT_TRUE(reader.Read(table.mTable.get())) << reader.Error();
    // A run's first id, the offset a caller adds, and the global expected there. One of mString
    // and mImage is set and the other is null.
    struct Case
    {
        LobbyResourceId mFirst;
        int mOffset;
        const GUIString* mString;
        const SmartPtr<Image>* mImage;
    };
    // An offset counts enumerators from the first: 6 steps from YouWereBannedMinute lead to the
    // Indefinitely text, 3 steps from SomeoneWasBannedMinute to Hours. Adding or reordering ids
    // inside a run would send callers to a wrong text or picture.
    const Case cases[] = {
        {ChatCtrl_YouWereBannedMinute_String_Id, 6, &ChatCtrl_YouWereBannedIndefinitely_String,
         nullptr},
        {ChatCtrl_SomeoneWasBannedMinute_String_Id, 3, &ChatCtrl_SomeoneWasBannedHours_String,
         nullptr},
        {ChatCtrl_YouWereMutedMinute_String_Id, 5, &ChatCtrl_YouWereMutedDays_String, nullptr},
        {ChatCtrl_SomeoneWasMutedMinute_String_Id, 6, &ChatCtrl_SomeoneWasMutedIndefinitely_String,
         nullptr},
        {ChatCtrl_ServerShutdownStartedMinute_String_Id, 6, &ChatCtrl_ServerShutdownAborted_String,
         nullptr},
        {ChatCtrl_SomeoneInvitesYou_String_Id, 4, &ChatCtrl_SomeoneInvitesYouExpl_String, nullptr},
        {ChatCtrl_YouUninviteSomeone_String_Id, 4, &ChatCtrl_YouUninviteSomeoneExpl_String,
         nullptr},
        {ServerListCtrl_GameAreInvited_Image_Id, 5, nullptr, &ServerListCtrl_GameInProgress_Image},
        {ServerListCtrl_SkillOpen_Image_Id, 4, nullptr, &ServerListCtrl_SkillExpert_Image},
        {ServerListCtrl_SkillOpen_Image_Id, 2, nullptr, &ServerListCtrl_SkillIntermediate_Image},
    };
    for (const Case& c : cases) {
        const LobbyResourceId id = Id(c.mFirst + c.mOffset);
        SCOPED_TRACE(std::string(LobbyResource_GetEntryName(c.mFirst)) + " + " +
                     std::to_string(c.mOffset));
        if (c.mString != nullptr) {
            EXPECT_EQ(&LobbyResource_GetString(id), c.mString);
            EXPECT_FALSE(c.mString->empty());
        } else {
            EXPECT_EQ(LobbyResource_GetImage(id), c.mImage->get());
            // Two null pointers would compare equal above, so the picture must also be shown to
            // exist.
            EXPECT_NE(c.mImage->get(), nullptr);
        }
    }
}

TEST(LobbyResourcesTest, ACatalogueLackingAnEntryFailsWithItsTextAndBindsNothingAfterIt)
{
    for (const VHLobbyCatalogue::BrokenCatalogue& broken : VHLobbyCatalogue::BrokenCatalogues()) {
        // Broken catalogues tagged with another list are passed over.
        if (broken.mList != "lobby")
            continue;
        SCOPED_TRACE(broken.mName);
        // Without the group LobbyGlobal the program's music is not there either.
        CatalogueTable table(broken.mName != "NoLobbyGlobal");
        LobbyCatalogueReader reader;
        // The holders start empty, so whatever is bound afterwards came from this failing read.
        LobbyResource_UnloadResources();
        EXPECT_FALSE(reader.Read(table.mTable.get(), broken.mText));
        EXPECT_EQ(reader.Error(), broken.mError);
        for (int i = 0; i < LobbyResource_Count; ++i) {
            // Binding goes in id order and stops at the fault. With mFirstUnbound at 5, holders 0
            // to 4 must be bound and those from 5 on empty.
            if (Bound(i) != (i < broken.mFirstUnbound)) {
                ADD_FAILURE() << "holder " << i << " " << LobbyResource_GetEntryName(Id(i))
                              << (Bound(i) ? " is bound" : " is not bound");
                // One report per catalogue is enough; a shifted border would otherwise repeat it
                // for many holders.
                break;
            }
        }
    }
}

TEST(LobbyResourcesTest, AFailedBindingLeavesTheLaterHoldersWithTheirEarlierValues)
{
    LobbyCatalogueReader reader;
    {
        // At the end of this block the table's destructor unloads the holders, so the two strings
        // saved below are the values left by that unload.
        CatalogueTable first;
        ASSERT_TRUE(reader.Read(first.mTable.get())) << reader.Error();
    }
    const GUIString earlierLast = QORStatus_ConnRefused_String;
    const GUIString earlierBefore = QORStatus_DBError_String;
    // The next opening's table, whose QORStatus lacks its last string.
    const SmartPtr<ResourceConfigTable> table = LobbyResource_Init(nullptr);
    SmartPtr<Sound> music(new Sound(SoundDescriptor()));
    // This table is built without CatalogueTable, so the music has to be added here and the unload
    // at the end called explicitly.
    table->AddConfig("LobbyGlobal")->AddSound("LobbyMusic", music.get());
    for (const VHLobbyCatalogue::BrokenCatalogue& broken : VHLobbyCatalogue::BrokenCatalogues()) {
        if (broken.mName == "NoConnRefused") {
            EXPECT_FALSE(reader.Read(table.get(), broken.mText));
        }
    }
    // Data pointers are compared and not texts: the same pointer shows that the holder was not
    // assigned again, a different one that it was. DBError is bound before ConnRefused, so the
    // failing read still reached it.
    EXPECT_EQ(QORStatus_ConnRefused_String.GetData(), earlierLast.GetData());
    EXPECT_NE(QORStatus_DBError_String.GetData(), earlierBefore.GetData());
    EXPECT_EQ(QORStatus_DBError_String.GetString(), "DBError");
    LobbyResource_UnloadResources();
}

TEST(LobbyResourcesTest, ASecondReadTakesTheChangedTextAndUnloadingEmptiesEveryHolder)
{
    CatalogueTable table;
    LobbyCatalogueReader reader;
    // Before any binding: empty texts, no pictures.
    LobbyResource_UnloadResources();
    EXPECT_TRUE(LobbyResource_GetString(LobbyGlobal_Cancel_String_Id).empty());
    EXPECT_EQ(LobbyResource_GetImage(LobbyGlobal_Searching_Image_Id), nullptr);

    ASSERT_TRUE(reader.Read(table.mTable.get())) << reader.Error();
    std::string text = VHLobbyCatalogue::CatalogueFiles().front().second;
    const std::string line = "STRING Yes \"Yes\"";
    // With npos as its position, replace would throw, so a missing line has to stop the test here.
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), "STRING Yes \"Indeed\"");
    // The same table is read into again, and the later text must win over the one already bound.
    ASSERT_TRUE(reader.Read(table.mTable.get(), text)) << reader.Error();
    EXPECT_EQ(LobbyGlobal_Yes_String.GetString(), "Indeed");

    // The second pass unloads holders that are already empty, which must leave them empty.
    for (int pass = 0; pass < 2; ++pass) {
        LobbyResource_UnloadResources();
        for (int i = 0; i < LobbyResource_Count; ++i)
            EXPECT_FALSE(Bound(i)) << LobbyResource_GetEntryName(Id(i));
    }
}

TEST(LobbyResourcesTest, InitMakesOneTableAndRegistersTheGlueAndTheControlIdsOnce)
{
    const SmartPtr<ResourceConfigTable> table = LobbyResource_Init(nullptr);
    ASSERT_NE(table.get(), nullptr);
    // A count of 1 means the returned pointer is the sole owner: Init keeps no reference of its
    // own.
    EXPECT_EQ(table->GetRefCount(), 1);
    // Given a table, Init hands the same one back instead of making another.
    EXPECT_EQ(LobbyResource_Init(table.get()).get(), table.get());
    int id = 0;
    // The lookup goes through the class and not through the table made above.
    ASSERT_TRUE(ResourceConfigTable::GetControlId("LoginScreenBack", id));
    EXPECT_EQ(id, 200006);
    ASSERT_TRUE(ResourceConfigTable::GetControlId("choosenetworkadapter", id));
    EXPECT_EQ(id, 200023);
}

} // namespace

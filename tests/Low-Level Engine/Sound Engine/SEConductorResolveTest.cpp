// The conductor's resolver: files of the music folder by plain name, the built-in bank as
// "gm.dls", and nothing outside the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "SEConductor.h"
#include "SEGeneralMIDI.h"
#include "VHDbDataRoot.h"

namespace {

class SEConductorResolveTest : public ::testing::Test
{
protected:
    // The served bytes, or "<none>".
    std::string Serve(const char* name)
    {
        std::size_t size = 99;
        void* const block = SEConductor::Resolve(&mConductor, name, &size);
        if (block == nullptr) {
            EXPECT_EQ(size, 0u) << name;
            return "<none>";
        }
        std::string bytes(static_cast<const char*>(block), size);
        std::free(block);
        return bytes;
    }
    static std::string BuiltIn()
    {
        std::size_t size = 0;
        const void* const bank = SEGeneralMIDISet(&size);
        return std::string(static_cast<const char*>(bank), size);
    }
    // Sets the folder as the game gives it, with its trailing separator.
    void UseFolder(const std::string& game) { mConductor.SetMusicFolder((game + "\\").c_str()); }

    VHDbDataRoot::Folder mFolder;
    SEConductor mConductor;
};

TEST_F(SEConductorResolveTest, AFolderFileIsServedWholeAndAnEmptyOneAsNothing)
{
    mFolder.Write("Music/song.sgt", std::string("RIFF\0\0\0\0DMSG", 12));
    mFolder.Write("Music/empty.sgt", "");
    UseFolder(std::string(mFolder.GameFolder().GetText()) + "Music");
    EXPECT_EQ(Serve("song.sgt"), std::string("RIFF\0\0\0\0DMSG", 12));
    EXPECT_EQ(Serve("SONG.SGT"), std::string("RIFF\0\0\0\0DMSG", 12)) << "any letter case";
    EXPECT_EQ(Serve("empty.sgt"), "<none>");
    EXPECT_EQ(Serve("absent.sgt"), "<none>");
}

TEST_F(SEConductorResolveTest, GmDlsInAnyCaseIsTheBuiltInBankWithoutAFileOfThatName)
{
    ASSERT_GT(BuiltIn().size(), 12u);
    EXPECT_EQ(BuiltIn().substr(8, 4), "sfbk");
    for (const std::string& folder :
         {std::string(), std::string(mFolder.GameFolder().GetText()) + "Music"}) {
        mConductor.SetMusicFolder(folder.empty() ? "\\" : (folder + "\\").c_str());
        for (const char* name : {"gm.dls", "GM.DLS", "Gm.Dls"})
            EXPECT_EQ(Serve(name), BuiltIn()) << folder << " " << name;
        EXPECT_EQ(Serve("other.dls"), "<none>");
    }
    // A file of that name comes first.
    mFolder.Write("Music/GM.dls", "bank");
    UseFolder(std::string(mFolder.GameFolder().GetText()) + "Music");
    EXPECT_EQ(Serve("gm.dls"), "bank");
}

TEST_F(SEConductorResolveTest, ThePathIsCutAt259Characters)
{
    // A folder whose joined path with the name runs 6 characters past the limit: the file with
    // the cut name is the one served.
    const std::string game = mFolder.mGame;
    const std::string name = "abcdefghijklmnop.sgt";
    const std::size_t room = 259 - (name.size() - 6) - 1; // the folder's characters
    ASSERT_GT(room, game.size() + 2);
    const std::string sub(room - game.size() - 1, 'm');
    mFolder.Write(sub + "/" + name.substr(0, name.size() - 6), "cut");
    UseFolder(game + "\\" + sub);
    EXPECT_EQ(Serve(name.c_str()), "cut");
}

TEST_F(SEConductorResolveTest, NamesWithAFolderPartAreRefused)
{
    mFolder.Write("outside.sgt", "outside");
    mFolder.Write("Music/Sub/inner.sgt", "inner");
    UseFolder(std::string(mFolder.GameFolder().GetText()) + "Music");
    const std::string absolute = mFolder.mNative + "/outside.sgt";
    for (const char* name : {"..\\outside.sgt", "../outside.sgt", "Sub\\inner.sgt", "Sub/inner.sgt",
                             "\\outside.sgt", "C:outside.sgt", "..", ".", "", absolute.c_str()})
        EXPECT_EQ(Serve(name), "<none>") << name;
}

} // namespace

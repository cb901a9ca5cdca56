// Helpers of the civilization tests: the civilization tables of the synthetic data root loaded
// into gCivilizationManager, a game layer whose limit option is chosen and whose messages are
// recorded, and a mod host that keeps its log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHCivilizationManager.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHGameLayerHost.h"
#include "VHModHost.h"

namespace VHCivilizationTest {

// The data root with the civilization tables, read into the manager; the manager is cleared again
// at the end.
class LoadedTables
{
public:
    LoadedTables()
    {
        mRoot.WriteCivilizationTables();
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        gCivilizationManager.Clear();
        EXPECT_EQ(Read(kDbCivilizationFile, &VHCivilizationManagerLoad), keseOK);
        EXPECT_EQ(Read(kDbPremadeCivsFile, &VHCivilizationManagerLoadPremade), keseOK);
    }
    ~LoadedTables()
    {
        gCivilizationManager.Clear();
        mPath->Dereference();
    }
    LoadedTables(const LoadedTables&) = delete;
    LoadedTables& operator=(const LoadedTables&) = delete;

    ESResult Read(const UString& table, ESResult (*reader)(FSFileSpec*))
    {
        FSFileSpec* file = nullptr;
        ESResult result = VHDbFindFile(mPath, table, file);
        if (result != keseOK)
            return result;
        result = reader(file);
        delete file;
        return result;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
};

class CivilizationGame : public VHGameLayerHost
{
public:
    CivilizationGame() { VHSetGameLayerHost(this); }
    ~CivilizationGame() override { VHSetGameLayerHost(nullptr); }
    bool LimitsCivilizationPoints() override { return mLimit; }
    bool CanBuyCivilization() override { return mBuyOnce; }
    long GetGameMode() override { return mGameMode; }
    UWideString GetLocalPlayerName() override { return UWideString("Host"); }
    void SendCivUpgradesRequested(unsigned char player, const UWideString& name,
                                  const std::vector<unsigned short>& ids) override
    {
        mRequests.push_back({player, name, ids, 0});
    }
    void SendCivUpgradesPurchased(unsigned char player, const UWideString& name,
                                  const std::vector<unsigned short>& ids, long nameID) override
    {
        mPurchases.push_back({player, name, ids, nameID});
    }
    void SendChatToAll(const UWideString& text) override { mChats.push_back(text.GetText()); }

    struct Message
    {
        unsigned char mPlayer;
        UWideString mName;
        std::vector<unsigned short> mIds;
        long mNameID;
    };
    bool mLimit = true;
    bool mBuyOnce = false;
    long mGameMode = 0;
    std::vector<Message> mRequests;
    std::vector<Message> mPurchases;
    std::vector<std::string> mChats;
};

class LoggingMods : public VHModHost
{
public:
    LoggingMods() { VHSetModHost(this); }
    ~LoggingMods() override { VHSetModHost(nullptr); }
    void Log(const char* line) override { mLines.emplace_back(line); }
    std::vector<std::string> mLines;
};

} // namespace VHCivilizationTest

#include "GetHTTPDocumentOp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "HTTPTestServer.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "VHTestPaths.h"

using QORAPI::GetHTTPDocumentOp;
using QORAPI::SmartPtr;

namespace {

std::string Served(const std::string& path)
{
    std::ifstream file(std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/documents" + path,
                       std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string Text(const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& document)
{
    // The document ends with one zero byte.
    EXPECT_TRUE(document && document->length() >= 1 &&
                document->data()[document->length() - 1] == 0);
    return QORTest::Text(document).substr(0, document ? document->length() - 1 : 0);
}

class GetHTTPDocumentOpTest : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite() { GetHTTPDocumentOp::SetDocumentHost(QORTest::HTTPTestHost()); }
    static void TearDownTestSuite()
    {
        GetHTTPDocumentOp::SetDocumentHost(GetHTTPDocumentOp::kDefaultDocumentHost);
    }
    // A core with its threads off whose default file folder is the test's folder.
    struct FolderCore
    {
        explicit FolderCore(const std::string& folder)
        {
            mCore.SetDoSocketAndTimerThreads(false);
            mCore.SetDefaultFileDirectory(folder);
            mCore.Startup();
        }
        QORAPI::QORAPICoreEx mCore;
    };

    // Blocking, or asynchronously through one session of the test.
    QORAPI::QORStatus Run(GetHTTPDocumentOp* op)
    {
        if (!GetParam())
            return op->Run(QORAPI::RunMode_Blocking, QORTest::kLongWaitMs);
        op->mSession = mSession;
        op->RunAsync(QORTest::kLongWaitMs);
        EXPECT_TRUE(QORTest::PumpUntil(mThreadless.mCore,
                                       [&] { return op->GetStatus() != QORAPI::QS_Pending; }));
        return op->GetStatus();
    }
    SmartPtr<GetHTTPDocumentOp> Make(QORAPI::HTTPDocType type, const std::string& language,
                                     const std::string& product = "Varnhold")
    {
        const SmartPtr<GetHTTPDocumentOp> op(new GetHTTPDocumentOp(product, type));
        op->mLanguage = language;
        return op;
    }

    QORTest::TestFolder mFolder;
    FolderCore mThreadless{mFolder.Game("")};
    SmartPtr<QORAPI::HTTPSession> mSession{new QORAPI::HTTPSession};
};

using QORAPI::HTTPDocOwner_Game;
using QORAPI::HTTPDocOwner_System;

TEST_P(GetHTTPDocumentOpTest, FetchesBothVariantsInTheLanguage)
{
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_TermsOfUse, "De");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_System)), Served("/motd/sys/tou_de.txt"));
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_Game)), Served("/motd/varnhold/tou_de.txt"));
    EXPECT_EQ(op->GetStoredPath(HTTPDocOwner_System), mFolder.Game("_qorsystou.txt"));
    EXPECT_EQ(op->GetStoredPath(HTTPDocOwner_Game), mFolder.Game("_qorVarnholdtou.txt"));
    for (const auto owner : {HTTPDocOwner_System, HTTPDocOwner_Game}) {
        EXPECT_EQ(op->mOwnerStatus[owner], QORAPI::QS_Success);
        EXPECT_EQ(op->mHTTPStatus[owner], 200);
        EXPECT_TRUE(op->mModified[owner]);
        EXPECT_FALSE(op->mUnlocalisedTried[owner]);
        EXPECT_GT(op->mLastModified[owner], 0);
    }
}

TEST_P(GetHTTPDocumentOpTest, AMissingLanguageFallsBackToTheDefaultText)
{
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_MOTD, "fr");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_TRUE(op->mUnlocalisedTried[HTTPDocOwner_System]);
    EXPECT_EQ(op->mHTTPStatus[HTTPDocOwner_System], 200);
    // The system's message carries the flag "1", which the document leaves out.
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_System)), Served("/motd/sys/motd.txt").substr(1));
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_Game)), Served("/motd/varnhold/motd.txt"));
}

TEST_P(GetHTTPDocumentOpTest, TheDefaultLanguageAsksOnce)
{
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_MOTD, "EN", "NoSuchGame");
    EXPECT_EQ(Run(op.get()), QORAPI::QS_GetMOTD_GameNotFound);
    EXPECT_EQ(op->mOwnerStatus[HTTPDocOwner_System], QORAPI::QS_Success);
    EXPECT_TRUE(op->mUnlocalisedTried[HTTPDocOwner_Game]);
    EXPECT_EQ(op->mHTTPStatus[HTTPDocOwner_Game], 404);
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_Game)), "");
}

TEST_P(GetHTTPDocumentOpTest, AdvertsAreTheGamesOnly)
{
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_Adverts, "");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(op->mOwnerStatus[HTTPDocOwner_System], QORAPI::QS_None);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("_qorsysadv.txt")));
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_Game)), Served("/motd/varnhold/adv.txt"));
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_System)), "");
    const SmartPtr<GetHTTPDocumentOp> missing = Make(QORAPI::HTTPDoc_Adverts, "", "NoSuchGame");
    EXPECT_EQ(Run(missing.get()), QORAPI::QS_GetMOTD_GameNotFound);
}

TEST_P(GetHTTPDocumentOpTest, StoredMessagesCountAsNewByTheirFlag)
{
    ASSERT_EQ(Run(Make(QORAPI::HTTPDoc_MOTD, "").get()), QORAPI::QS_Success);
    // The second run finds both stored copies current (304).
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_MOTD, "");
    ASSERT_EQ(Run(op.get()), QORAPI::QS_Success);
    EXPECT_EQ(op->mHTTPStatus[HTTPDocOwner_System], 304);
    EXPECT_EQ(op->mHTTPStatus[HTTPDocOwner_Game], 304);
    EXPECT_FALSE(op->mModified[HTTPDocOwner_System]);
    EXPECT_TRUE(op->mModified[HTTPDocOwner_Game]);
    const std::string game = Text(op->GetDocument(HTTPDocOwner_Game));
    EXPECT_EQ(game, Served("/motd/varnhold/motd.txt"));
    EXPECT_EQ(game[0], '<');
}

TEST_P(GetHTTPDocumentOpTest, AFailedVariantKeepsItsStoredCopy)
{
    std::ofstream(mFolder.Native("_qorNoSuchGamemotd.txt"), std::ios::binary) << "1older copy";
    const SmartPtr<GetHTTPDocumentOp> op = Make(QORAPI::HTTPDoc_MOTD, "de", "NoSuchGame");
    EXPECT_EQ(Run(op.get()), QORAPI::QS_GetMOTD_GameNotFound);
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_Game)), "older copy");
    EXPECT_EQ(Text(op->GetDocument(HTTPDocOwner_System)),
              Served("/motd/sys/motd_de.txt").substr(1));
}

INSTANTIATE_TEST_SUITE_P(Modes, GetHTTPDocumentOpTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AsyncInSession" : "Blocking";
                         });

} // namespace

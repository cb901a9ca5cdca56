/*
 * Runs a lobby against a local directory and web server and checks the documents it fetches at
 * start-up, then checks the advertisement parser on its own. DocumentServer prepares a folder of
 * documents and serves it; FetchAll points a LobbyHarness at that server and runs the lobby until
 * the documents and the banner have arrived. The tests then read the recorded events back with
 * Seen and compare buffers and stored files with what the server had on disk.
 */
#include "LobbyDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "DelayLoadImage.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyInitChecks.h"
#include "PlatSocket.h"
#include "QORServer/QORServerTestSupport.h"

using namespace QORAPI;
using namespace LobbyTest;

namespace {

// The document's length counts one byte past its text, so a served file of 10 bytes arrives with
// length 11 and gives 10 characters here. Null and empty documents are handled first, as length()
// - 1 has no meaning for them.
std::string Text(const ConstSmartPtr<ByteBuffer>& document)
{
    if (!document || document->length() == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(document->data()), document->length() - 1);
}

// A copy of the committed documents whose advertisement is the given text, served at a port
// chosen first, so that the advertisement can name the server's own picture.
class DocumentServer
{
public:
    explicit DocumentServer(const std::string& advert)
    {
        mFolder = mRoot.Native("documents");
        std::filesystem::copy(std::string(VH_SOURCE_DIR) + "/tools/vhlobbyserver/documents",
                              mFolder, std::filesystem::copy_options::recursive);
        mPort = FreeLoopbackPort(kPlatSocketStream);
        // Each pass replaces one PORT with digits, which can't form the word again, so the loop
        // ends once the last one is gone.
        std::string text = advert;
        const std::string port = "PORT";
        for (size_t at = text.find(port); at != std::string::npos; at = text.find(port))
            text.replace(at, port.size(), std::to_string(mPort));
        // The temporary stream closes at the end of this statement, so the advertisement is
        // complete on disk before the server below starts.
        std::ofstream(mFolder + "/motd/varnhold/adv.txt", std::ios::binary) << text;
        mServer = std::make_unique<QORTest::TestLobby>(
            QORTest::CommittedConfig(),
            std::vector<std::string>{"--http", std::to_string(mPort), "--documents", mFolder});
    }
    std::string Served(const std::string& path) const { return ReadWholeFile(mFolder + path); }
    std::string Directory() const
    {
        return "127.0.0.1:" + std::to_string(mServer->Address("directory").GetPort());
    }
    unsigned short mPort = 0;

private:
    // Members go in reverse order, so mServer, declared last, ends before mRoot and the folder it
    // serves from.
    QORTest::TestFolder mRoot;
    std::string mFolder;
    std::unique_ptr<QORTest::TestLobby> mServer;
};

const char* const kAdvert = "<adverts>\n<advert image=\"http://127.0.0.1:PORT/motd/varnhold/"
                            "advert.gif\" link=\"http://127.0.0.1:PORT/motd/varnhold/motd.txt\"/>\n"
                            "</adverts>\n";

// Runs the lobby's start-up checks until all three documents and the banner's event came.
void FetchAll(LobbyHarness& lobby, const DocumentServer& server, const std::string& language)
{
    // The language and the directory's address have to be in place before LobbyStart, posted as
    // the run's work, begins the checks.
    LobbySetLanguage(language);
    lobby.GoOnline(server.Directory());
    ASSERT_TRUE(lobby.Open());
    lobby.RunUntil(
        [&lobby](ComponentEvent* event) {
            // A failed start-up ends the run too, so that the caller's assertions report it
            // instead of the lobby waiting for documents that won't come. The type is tested first
            // because the static_cast relies on it.
            if (event->mEventType == LobbyEvent_LoginInitStatus &&
                static_cast<LoginInitStatusEvent*>(event)->mState == InitStatus_Failed)
                return true;
            // Counted afresh from the whole record at each broadcast. The recorder stores an event
            // before it asks this test, so the current one is included, and the documents and the
            // banner may come in any order.
            int documents = 0;
            bool banner = false;
            for (const SmartPtr<ComponentEvent>& seen : lobby.mSeen) {
                documents += seen->mEventType == LobbyEvent_GotHTTPDocument ? 1 : 0;
                banner = banner || seen->mEventType == LobbyEvent_SetCrossPromotion;
            }
            return documents == 3 && banner;
        },
        [] { LobbyStart(); });
}

template <class T>
std::vector<T*> Seen(const LobbyHarness& lobby)
{
    // The pointers are borrowed from lobby.mSeen and hold only while the harness and its record
    // live.
    std::vector<T*> out;
    for (const SmartPtr<ComponentEvent>& event : lobby.mSeen) {
        if (auto* const typed = dynamic_cast<T*>(event.get()))
            out.push_back(typed);
    }
    return out;
}

} // namespace

TEST(LobbyDocumentsTest, EveryKindComesInThePlayersLanguageOrTheDefaultText)
{
    struct Case
    {
        const char* mLanguage;
        const char* mSuffix;
    };
    // German has files of its own, so "de" expects motd_de.txt and tou_de.txt. French has none and
    // falls back to the plain names, as does an empty language.
    for (const Case& c : {Case{"de", "_de"}, Case{"fr", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.mLanguage);
        // Declared before the lobby, so the lobby shuts down while its server is still running.
        DocumentServer server(kAdvert);
        LobbyHarness lobby;
        FetchAll(lobby, server, c.mLanguage);
        const std::vector<GotHTTPDocumentEvent*> documents = Seen<GotHTTPDocumentEvent>(lobby);
        ASSERT_EQ(documents.size(), 3u);
        // Three events and a set of three kinds together show that each kind came exactly once; a
        // repeated kind would leave the set smaller.
        std::set<int> kinds;
        for (const GotHTTPDocumentEvent* const event : documents) {
            auto* const op = dynamic_cast<GetHTTPDocumentOp*>(event->mOp.get());
            ASSERT_NE(op, nullptr);
            EXPECT_EQ(op->GetStatus(), QS_Success);
            kinds.insert(op->GetDocType());
        }
        EXPECT_EQ(kinds, (std::set<int>{HTTPDoc_MOTD, HTTPDoc_TermsOfUse, HTTPDoc_Adverts}));

        const LobbyDocuments* const fetched = LobbyGetInitChecks()->GetDocuments();
        const std::string suffix = c.mSuffix;
        EXPECT_EQ(Text(fetched->GetFinished(HTTPDoc_MOTD)->GetDocument(HTTPDocOwner_Game)),
                  server.Served("/motd/varnhold/motd" + suffix + ".txt"));
        EXPECT_EQ(Text(fetched->GetFinished(HTTPDoc_TermsOfUse)->GetDocument(HTTPDocOwner_Game)),
                  server.Served("/motd/varnhold/tou" + suffix + ".txt"));
        // The terms' paths name the stored copies of both variants.
        EXPECT_EQ(ReadWholeFile(LobbyGetSysTOUPath()),
                  server.Served("/motd/sys/tou" + suffix + ".txt"));
        EXPECT_EQ(ReadWholeFile(LobbyGetGameTOUPath()),
                  server.Served("/motd/varnhold/tou" + suffix + ".txt"));

        // The advertisement's picture is fetched into the lobby's folder, shown with its link.
        const std::vector<SetCrossPromotionEvent*> banners = Seen<SetCrossPromotionEvent>(lobby);
        ASSERT_EQ(banners.size(), 1u);
        auto* const image = dynamic_cast<DelayLoadImage*>(banners[0]->mImage.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(ReadWholeFile(image->GetPath()), server.Served("/motd/varnhold/advert.gif"));
        // The picture is stored under a fixed name in the lobby's data folder, not under the
        // advert.gif of its address.
        EXPECT_EQ(image->GetPath(), lobby.mFolder.Native("_qoradvert.gif"));
        EXPECT_EQ(banners[0]->mLink,
                  "http://127.0.0.1:" + std::to_string(server.mPort) + "/motd/varnhold/motd.txt");
    }
}

TEST(LobbyDocumentsTest, AnAdvertisementOfNoOrOneByteOrWithoutItsPictureShowsNoImage)
{
    // The banner's event is expected in all three cases, with a null image, and FetchAll counts on
    // it to end the run. The third text gives no link either, so an empty link is right for each
    // of them.
    for (const char* const advert :
         {"", "x", "<advert image=\"http://127.0.0.1:PORT/motd/varnhold/missing.gif\"/>"}) {
        SCOPED_TRACE(advert);
        DocumentServer server(advert);
        LobbyHarness lobby;
        FetchAll(lobby, server, "");
        const std::vector<SetCrossPromotionEvent*> banners = Seen<SetCrossPromotionEvent>(lobby);
        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(banners[0]->mImage.get(), nullptr);
        EXPECT_TRUE(banners[0]->mLink.empty());
    }
}

TEST(LobbyDocumentsTest, AnAdvertisementNamesOnlyWebAddresses)
{
    struct Case
    {
        const char* mText;
        bool mTaken;
        const char* mImage;
        const char* mLink;
    };
    // Attributes may come in either order and the scheme in either case. Image and link are judged
    // separately: a file: image is refused while its link is still handed back. A space in the
    // address, a missing closing quote and a longer attribute name that merely ends in "image"
    // each leave no image.
    const Case cases[] = {
        {"<advert image=\"http://a/b.png\" link=\"https://c/d\"/>", true, "http://a/b.png",
         "https://c/d"},
        {"<advert link=\"http://c/d\" image=\"HTTP://a/b.png\"/>", true, "HTTP://a/b.png",
         "http://c/d"},
        // A link of another kind would have the player's browser run it: it is dropped.
        {"<advert image=\"http://a/b.png\" link=\"javascript:alert(1)\"/>", true, "http://a/b.png",
         ""},
        {"<advert image=\"file:///etc/passwd\" link=\"http://c/d\"/>", false, "", "http://c/d"},
        {"<advert image=\"http://a/b c.png\"/>", false, "", ""},
        {"<advert backimage=\"http://a/b.png\"/>", false, "", ""},
        {"<advert image=\"http://a/b.png", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        // Both outputs start as "old" to show that the parser overwrites them even when it returns
        // false; a caller never keeps the values of an earlier advertisement.
        std::string image = "old";
        std::string link = "old";
        EXPECT_EQ(LobbyParseAdvert(c.mText, image, link), c.mTaken);
        EXPECT_EQ(image, c.mImage);
        EXPECT_EQ(link, c.mLink);
    }
}

// The browser against the built lobby server's HTTP service over loopback (its documents are the
// pages and pictures a test writes, the pictures from the data root's generator), and against
// local files: the events of a load, the cache's 304 and 200, the history, anchors, Stop during a
// reply that never comes, a redirect to a second server, the system browser and the refusals of
// what a web page may not reach.
#include "BrowserComponent.h"

#include "ControlScene.h"
#include "HTMLTag.h"
#include "HTTPCache.h"
#include "HTTPSession.h"
#include "LobbyServerFixture.h"
#include "MSScrollContainer.h"
#include "QORCommon/QORTestFolder.h"
#include "QORCommon/QORTestSupport.h"
#include "QORSocket/QORSocketTestSupport.h"
#include "Table.h"
#include "TextLineSegment.h"
#include "VHGUIFixtures.h"
#include "WindowEvent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kStatus = ComponentEvent_BrowserStatus;
constexpr int kLocation = ComponentEvent_BrowserDocument;
constexpr int kBusy = ComponentEvent_BrowserBusy;

// The folder the servers serve, written by the tests, and the servers themselves: started once
// for the program and stopped by their process ids when it ends.
QORTest::TestFolder& Documents()
{
    static QORTest::TestFolder folder;
    return folder;
}

// Starts server 0 or 1 on its first use and returns its port. Both serve the same folder, so a
// document written once can be fetched from either, which the redirect test depends on.
uint16_t ServerPort(const int which)
{
    static std::unique_ptr<VHLobbyTest::LobbyServerProcess> servers[2];
    std::unique_ptr<VHLobbyTest::LobbyServerProcess>& server = servers[which];
    if (!server) {
        // The port is given as 0 and the real one is read back from the process afterwards, so no
        // fixed port has to be free.
        server = std::make_unique<VHLobbyTest::LobbyServerProcess>(
            std::vector<std::string>{"--http", "0", "--documents", Documents().Native("")});
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value;
        // the caller carries on after a failure.
        EXPECT_TRUE(server->WaitReady());
    }
    return server->Port("http");
}

std::string Host(const int which = 0)
{
    return "127.0.0.1:" + std::to_string(ServerPort(which));
}

void WriteDocument(const std::string& name, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a server is asked for it.
    std::ofstream(Documents().Native(name), std::ios::binary) << text;
}

void WritePicture(const std::string& name, const std::string& fixture)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(fixture);
    // A failure here leaves this helper but not the test that called it.
    ASSERT_FALSE(bytes.empty()) << fixture;
    std::ofstream(Documents().Native(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The cache's clock, moved on by a test to let cached entries expire.
std::atomic<int64_t> gClockShift{0};
// Handed to the cache as a plain function pointer, so the shift it adds has to be a global.
int64_t ShiftedClock()
{
    return static_cast<int64_t>(std::time(nullptr)) + gClockShift.load();
}

// A browser filling a window, on the test thread as the GUI thread, with its downloads run by a
// core that the test pumps and a cache of its own; a listener notes the browser's events.
struct BrowserScene : ControlScene
{
    BrowserScene() : mCache(new HTTPCache(mCacheFolder.Game("cache"), false))
    {
        // The cache and its clock are installed before the browser exists, so that nothing it does
        // can run against the previous global ones.
        HTTPCache::SetGlobalCache(mCache.get());
        HTTPCache::SetClock(&ShiftedClock);
        // The shift is global and may still hold the value an earlier test left.
        gClockShift = 0;
        mBrowser = new BrowserComponent();
        mWindow->AddComponent(mBrowser.get());
        mBrowser->SetPosSize(0, 0, 400, 300);
        mBrowser->AddListener(mListener.get());
        // Adding and sizing the browser may queue events; they are handed out and forgotten here,
        // so a test's list starts with its own first action.
        Deliver();
        mListener->mTypes.clear();
    }
    ~BrowserScene()
    {
        // The order matters: downloads are stopped and the browser released, then the core is
        // pumped so that stopped work can wind down, and the global clock and cache are taken away
        // last, while the scene's own cache is still alive.
        mBrowser->Stop();
        mWindow->RemoveComponent(mBrowser.get());
        mBrowser = nullptr;
        for (int i = 0; i < 10; ++i)
            mThreadless.mCore.Pump(0, 0);
        HTTPCache::SetClock(nullptr);
        HTTPCache::SetGlobalCache(nullptr);
    }
    // Pumps the downloads and hands out the events until the condition holds.
    bool Until(const std::function<bool()>& condition)
    {
        // Events are delivered before the condition is tested, so a condition may look at what the
        // browser changed in response. Something queued after that delivery can still be waiting
        // on return, which is why tests that compare event lists call Deliver once more.
        return QORTest::PumpUntil(mThreadless.mCore, [&] {
            Deliver();
            return condition();
        });
    }
    // Loaded means that nothing is left to stop, not that the load succeeded: a 404 ends here with
    // true as well, so the outcome needs its own check.
    bool Loaded()
    {
        return Until([&] { return !mBrowser->StopButtonEnabled(); });
    }
    // The colour (0x00RRGGBB) of the picture each IMG tag of the page shows, in page order; 0 for
    // a tag without a picture.
    std::vector<uint32_t> Pictures() const
    {
        std::vector<uint32_t> colors;
        if (HTMLDocument* const document = mBrowser->GetDocument())
            for (const SmartPtr<HTMLTag>& tag : document->mTags) {
                auto* const image = dynamic_cast<HTMLImageTag*>(tag.get());
                // The closing tags are in the same list and would otherwise count as tags without
                // a picture.
                if (image == nullptr || image->IsEnd())
                    continue;
                auto* const native = dynamic_cast<NativeImage*>(image->mImage.get());
                const SmartPtr<RawImage32> raw = native != nullptr ? native->GetRaw() : nullptr;
                // One pixel is enough for pictures told apart by a single colour. The mask drops
                // the top byte, and a black pixel would read the same as no picture.
                colors.push_back(raw ? raw->GetPixel(0, 0) & 0xFFFFFF : 0);
            }
        return colors;
    }
    // Stands in for the page view: it builds the event a link would send and gives it straight to
    // the browser, without the queue. An empty target makes an event with no link, which is how
    // leaving a link is expressed.
    void Link(const int type, const std::string& target, const bool openInBrowser = false)
    {
        const SmartPtr<TextLinkParam> link(
            target.empty() ? nullptr : new TextLinkParam(GUIString(target), openInBrowser));
        const SmartPtr<HyperLinkEvent> event(
            new HyperLinkEvent(mBrowser->GetPageView(), type, link.get()));
        mBrowser->HandleComponentEvent(event.get());
    }

    // Members are destroyed in reverse order, so the browser goes before the cache, the cache
    // before its folder, and the core last of them. The constructor also needs the folder ready
    // before it makes the cache.
    QORTest::ThreadlessCore mThreadless;
    QORTest::TestFolder mCacheFolder;
    SmartPtr<HTTPCache> mCache;
    SmartPtr<BrowserComponent> mBrowser;
};

constexpr uint32_t kRed = VHGUIFixtures::kBrowserRed;
constexpr uint32_t kGreen = VHGUIFixtures::kBrowserGreen;
constexpr uint32_t kBlue = VHGUIFixtures::kBrowserBlue;

TEST(BrowserComponent, APageWithTwoPicturesFiresItsEventsInOrderAndShowsThePictures)
{
    WritePicture("two-red.bmp", "browser-red.bmp");
    WritePicture("two-blue.bmp", "browser-blue.bmp");
    WriteDocument(
        "two.html",
        "<html><body>Two <img src=\"two-red.bmp\"> <img src=\"two-blue.bmp\"></body></html>");
    BrowserScene scene;
    const std::string page = "http://" + Host() + "/two.html";
    scene.mBrowser->Go(GUIString(page));
    // Nothing has been pumped yet: Go enables Stop and sets the location at once, while the
    // document location is checked after the load.
    EXPECT_TRUE(scene.mBrowser->StopButtonEnabled());
    EXPECT_EQ(scene.mBrowser->GetLocation().GetString(), page);
    ASSERT_TRUE(scene.Loaded());
    scene.Deliver();
    // The document event comes twice for a page that is shown, as here, and once for the missing
    // page tested further down.
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{kBusy, kLocation, kBusy, kStatus, kLocation, kStatus, kStatus,
                                kStatus, kBusy}));
    EXPECT_EQ(scene.mBrowser->GetStatus().GetString(), "");
    EXPECT_EQ(scene.mBrowser->GetDocumentLocation().GetString(), page);
    EXPECT_EQ(scene.mBrowser->GetPendingDownloads(), 0);
    EXPECT_EQ(scene.Pictures(), (std::vector<uint32_t>{kRed, kBlue}));
}

TEST(BrowserComponent, A304KeepsTheCachedPictureAndA200DecodesTheNewFile)
{
    WritePicture("cached.bmp", "browser-red.bmp");
    WriteDocument("cached.html", "<html><body><img src=\"cached.bmp\"></body></html>");
    BrowserScene scene;
    scene.mBrowser->Go(GUIString("http://" + Host() + "/cached.html"));
    ASSERT_TRUE(scene.Loaded());
    ASSERT_EQ(scene.Pictures(), std::vector<uint32_t>{kRed});

    // The server's picture changes, with its size and time as before (so its tag too): once the
    // cached copy has expired the server answers 304, and the cached picture stays.
    const std::string native = Documents().Native("cached.bmp");
    struct stat before = {};
    ASSERT_EQ(::stat(native.c_str(), &before), 0);
    WritePicture("cached.bmp", "browser-green.bmp");
    // Puts the old times back on the rewritten file, which now holds the green picture, so that by
    // its size and time it looks unchanged.
    utimbuf times = {before.st_atime, before.st_mtime};
    ASSERT_EQ(::utime(native.c_str(), &times), 0);
    // Moves the cache's clock 1000 seconds on without waiting, so that Refresh has to ask the
    // server again.
    gClockShift = 1000;
    scene.mBrowser->Refresh();
    ASSERT_TRUE(scene.Loaded());
    // Red, although the file on disk is green by now: the picture can have come from the cache
    // alone.
    EXPECT_EQ(scene.Pictures(), std::vector<uint32_t>{kRed});

    // A new time gives a new tag: 200, and the new file is decoded.
    times.modtime = before.st_mtime + 100;
    ASSERT_EQ(::utime(native.c_str(), &times), 0);
    // Another 1000 seconds after the first refresh, so the copy is old again for the second one.
    gClockShift = 2000;
    scene.mBrowser->Refresh();
    ASSERT_TRUE(scene.Loaded());
    EXPECT_EQ(scene.Pictures(), std::vector<uint32_t>{kGreen});
}

TEST(BrowserComponent, HistoryKeepsTheLast100LocationsAndANewGoDropsTheForwardOnes)
{
    QORTest::TestFolder folder;
    std::ofstream(folder.Native("page.html")) << "<html><body>page</body></html>";
    const std::string page = folder.Game("page.html");
    BrowserScene scene;
    scene.mBrowser->Go(GUIString(page + "#a0"));
    scene.mBrowser->Go(GUIString(page + "#a0"));
    EXPECT_EQ(scene.mBrowser->GetHistory().size(), 1u) << "the same location twice is one entry";
    // With #a0 this makes 101 locations. The limit of 100 pushes out the oldest, so #a1 is at
    // index 0 and #a100 at index 99.
    for (int i = 1; i <= 100; ++i)
        scene.mBrowser->Go(GUIString(page + "#a" + std::to_string(i)));
    ASSERT_EQ(scene.mBrowser->GetHistory().size(), 100u);
    EXPECT_EQ(scene.mBrowser->GetHistory().front().mLocation.GetString(), page + "#a1");
    EXPECT_EQ(scene.mBrowser->GetHistory().back().mLocation.GetString(), page + "#a100");
    EXPECT_TRUE(scene.mBrowser->BackButtonEnabled());
    EXPECT_FALSE(scene.mBrowser->ForwardButtonEnabled());

    scene.mBrowser->Back();
    scene.mBrowser->Back();
    EXPECT_EQ(scene.mBrowser->GetLocation().GetString(), page + "#a98");
    EXPECT_TRUE(scene.mBrowser->ForwardButtonEnabled());
    scene.mBrowser->Forward();
    EXPECT_EQ(scene.mBrowser->GetLocation().GetString(), page + "#a99");
    // The current entry is #a99 at index 98. Going somewhere new drops #a100 behind it and appends
    // #new at index 99, so the size stays at 100.
    scene.mBrowser->Go(GUIString(page + "#new"));
    EXPECT_FALSE(scene.mBrowser->ForwardButtonEnabled());
    ASSERT_EQ(scene.mBrowser->GetHistory().size(), 100u);
    EXPECT_EQ(scene.mBrowser->GetHistory()[98].mLocation.GetString(), page + "#a99");
    EXPECT_EQ(scene.mBrowser->GetHistory()[99].mLocation.GetString(), page + "#new");

    // Reset empties the history but leaves the shown document in place.
    scene.mBrowser->Reset();
    EXPECT_FALSE(scene.mBrowser->BackButtonEnabled());
    EXPECT_NE(scene.mBrowser->GetDocument(), nullptr) << "the page stays";
}

TEST(BrowserComponent, AnchorsScrollWithoutReloadingAndBackRestoresTheOffset)
{
    QORTest::TestFolder folder;
    std::string text = "<html><body><a name=\"top\">top</a>";
    // The 80 lines on either side make the page far taller than the 300-pixel browser, so the
    // section has to be scrolled to, and enough text follows it to bring its anchor to the top of
    // the view.
    for (int i = 0; i < 80; ++i)
        text += "line " + std::to_string(i) + "<br>";
    text += "<a name=\"sec\">section</a> <a href=\"#top\">up</a>";
    for (int i = 0; i < 80; ++i)
        text += "more " + std::to_string(i) + "<br>";
    text += "</body></html>";
    std::ofstream(folder.Native("long.html")) << text;
    // The document counts as the same with either separator.
    std::string page = folder.Game("long.html");
    BrowserScene scene;
    scene.mBrowser->Go(GUIString(page + "#sec"));
    scene.Deliver();
    // The document's address serves as its identity: the same pointer after a move means that the
    // page was scrolled and not loaded again.
    const HTMLDocument* const document = scene.mBrowser->GetDocument();
    ASSERT_NE(document, nullptr);
    Table* const view = scene.mBrowser->GetPageView();
    // Kept for the Back step, which has to return to this offset after the link has moved the view
    // to the top anchor.
    const int sectionOffset = view->mVertOffset;
    ASSERT_EQ(view->mAnchors.count(GUIString("sec")), 1u);
    EXPECT_EQ(sectionOffset, view->mAnchors.at(GUIString("sec")).mY);
    EXPECT_GT(sectionOffset, view->mAnchors.at(GUIString("top")).mY);

    scene.Link(ComponentEvent_HyperLinkActivated, "#top");
    EXPECT_EQ(scene.mBrowser->GetDocument(), document) << "no reload";
    EXPECT_EQ(view->mVertOffset, view->mAnchors.at(GUIString("top")).mY);
    EXPECT_EQ(scene.mBrowser->GetHistory().size(), 2u);

    scene.mBrowser->Back();
    EXPECT_EQ(scene.mBrowser->GetDocument(), document);
    EXPECT_EQ(view->mVertOffset, sectionOffset);

    for (char& c : page)
        if (c == '/')
            c = '\\';
    scene.mBrowser->Go(GUIString(page + "#top"));
    EXPECT_EQ(scene.mBrowser->GetDocument(), document) << "a backslash counts as a slash";
    scene.mBrowser->Refresh();
    EXPECT_NE(scene.mBrowser->GetDocument(), document) << "Refresh reloads";
}

TEST(BrowserComponent, StopDuringAReplyThatNeverComesReportsTheKilledPictures)
{
    WritePicture("stalled-y.bmp", "browser-red.bmp");
    WritePicture("stalled-z.bmp", "browser-blue.bmp");
    WriteDocument("stalled.html", "<html><body><img src=\"/test/stall/a.bmp\">"
                                  "<img src=\"stalled-y.bmp\"><img src=\"stalled-z.bmp\">"
                                  "</body></html>");
    BrowserScene scene;
    scene.mBrowser->Go(GUIString("http://" + Host() + "/stalled.html"));
    // The page is shown while its pictures load: the first one's reply never comes, and the
    // others wait behind it on the one connection.
    ASSERT_TRUE(scene.Until([&] { return scene.mBrowser->GetPendingDownloads() == 3; }));
    ASSERT_NE(scene.mBrowser->GetDocument(), nullptr);
    scene.Deliver();
    // Forgets the events of the load, so the list below holds just what Stop causes.
    scene.mListener->mTypes.clear();
    scene.mBrowser->Stop();
    EXPECT_FALSE(scene.mBrowser->StopButtonEnabled());
    const std::string killed = "Killed " + Host() + "/stalled-z.bmp.";
    // The kill reports arrive through the pumped core and not from Stop itself. The last picture's
    // report is awaited because that request is certain to be waiting still.
    ASSERT_TRUE(scene.Until([&] { return scene.mBrowser->GetStatus().GetString() == killed; }))
        << scene.mBrowser->GetStatus().GetString();
    scene.Deliver();
    // The one in flight ends without a word; each one still waiting (the last one always, the
    // middle one when its request had not left yet) reports itself killed.
    const std::vector<int>& types = scene.mListener->mTypes;
    ASSERT_GE(types.size(), 2u);
    EXPECT_LE(types.size(), 3u);
    EXPECT_EQ(types[0], kBusy);
    // Counting from the second entry checks that everything after the busy event is a status: one
    // or two of them, depending on how far the middle request had got.
    EXPECT_EQ(std::count(types.begin() + 1, types.end(), kStatus),
              static_cast<std::ptrdiff_t>(types.size() - 1));
    EXPECT_EQ(scene.mBrowser->GetPendingDownloads(), 0);
    EXPECT_EQ(scene.mBrowser->GetSession()->GetNumOps(), 0);
    EXPECT_EQ(scene.Pictures(), (std::vector<uint32_t>{0u, 0u, 0u}));
}

TEST(BrowserComponent, ARedirectToASecondServerSetsTheDocumentLocationThere)
{
    WritePicture("moved-blue.bmp", "browser-blue.bmp");
    WriteDocument("moved.html", "<html><body><img src=\"moved-blue.bmp\"> "
                                "<a href=\"next.html\">next</a></body></html>");
    BrowserScene scene;
    const std::string second = Host(1);
    // The first server's goto path names the second server's port and the document to fetch there.
    scene.mBrowser->Go(GUIString("http://" + Host() + "/test/goto/" +
                                 std::to_string(ServerPort(1)) + "/moved.html"));
    ASSERT_TRUE(scene.Loaded());
    EXPECT_EQ(scene.mBrowser->GetDocumentLocation().GetString(),
              "http://" + second + "/moved.html");
    EXPECT_EQ(scene.mBrowser->GetLocation().GetString(), "http://" + second + "/moved.html");
    EXPECT_EQ(scene.Pictures(), std::vector<uint32_t>{kBlue});
    std::string resolved;
    // Relative names resolve against the address reached after the redirect. Resolved against the
    // address first asked for, next.html would point to the first server.
    scene.mBrowser->GetLinkPath("next.html", resolved);
    EXPECT_EQ(resolved, "http://" + second + "/next.html");
    scene.Link(ComponentEvent_HyperLinkHover, "next.html");
    EXPECT_EQ(scene.mBrowser->GetStatus().GetString(), "http://" + second + "/next.html");
    scene.Link(ComponentEvent_HyperLinkHover, "");
    EXPECT_EQ(scene.mBrowser->GetStatus().GetString(), "") << "leaving a link clears the status";
}

TEST(BrowserComponent, AFailedDocumentLeavesAnEmptyPageAndNamesTheFailure)
{
    BrowserScene scene;
    scene.mBrowser->Go(GUIString("http://" + Host() + "/missing.html"));
    ASSERT_TRUE(scene.Loaded());
    scene.Deliver();
    // Differs from a page that loads: no second document event follows, and a status naming the
    // failure comes last.
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{kBusy, kLocation, kBusy, kStatus, kBusy, kStatus}));
    const std::string status = scene.mBrowser->GetStatus().GetString();
    // rfind with position 0 tests for a prefix. The text between the address and the closing 404
    // is left open.
    EXPECT_EQ(status.rfind("Got " + Host() + "/missing.html - ", 0), 0u) << status;
    EXPECT_EQ(status.substr(status.size() - 4), " 404") << status;
    EXPECT_EQ(scene.mBrowser->GetDocument(), nullptr);
}

// What a click hands to the system's browser, and what it loads instead.
struct ClickCase
{
    const char* mTarget;
    bool mOpenInBrowser;
    // As the cases show, 1 sends an ordinary link to the system browser, and 2 keeps a link marked
    // for the system browser in this one.
    int mModifiers;
    const char* mOpened; // null: nothing opened
    bool mNavigates;
};

TEST(BrowserComponent, ClicksOpenTheSystemBrowserOnlyForWebAddresses)
{
    WriteDocument("links.html", "<html><body>links</body></html>");
    const std::string here = "http://" + Host();
    // A named string that outlives the table, because the cases keep pointers into it.
    const std::string resolved = here + "/other.html";
    const ClickCase cases[] = {
        {"other.html", false, 0, nullptr, true},
        {"other.html", false, 1, resolved.c_str(), false},
        {"other.html", true, 0, resolved.c_str(), false},
        {"other.html", true, 2, nullptr, true},
        {"https://example.invalid/x", true, 0, "https://example.invalid/x", false},
        // A file never reaches the system from a page.
        {"file:///etc/passwd", true, 1, nullptr, false},
        // A web page never follows a link to a local file.
        {"file:///etc/passwd", false, 0, nullptr, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(std::string(c.mTarget) + " modifiers " + std::to_string(c.mModifiers));
        // A fresh browser for each case, so that a case that navigates does not change where the
        // next one starts.
        BrowserScene scene;
        scene.mBrowser->Go(GUIString(here + "/links.html"));
        ASSERT_TRUE(scene.Loaded());
        const HTMLDocument* const document = scene.mBrowser->GetDocument();
        scene.mGui.mPlat.mOpenedURLs.clear();
        // The modifiers are read from the window, not carried by the event, so they are set around
        // the click and cleared again.
        scene.mWindow->mModifiers = c.mModifiers;
        scene.Link(ComponentEvent_HyperLinkActivated, c.mTarget, c.mOpenInBrowser);
        scene.mWindow->mModifiers = 0;
        EXPECT_EQ(scene.mGui.mPlat.mOpenedURLs, c.mOpened != nullptr
                                                    ? std::vector<std::string>{c.mOpened}
                                                    : std::vector<std::string>{});
        // Checked without pumping, as a navigation sets the location at once. The target
        // other.html is never written, so its load is not waited for; the scene's destructor stops
        // it.
        EXPECT_EQ(scene.mBrowser->GetLocation().GetString(),
                  c.mNavigates ? resolved : here + "/links.html");
        EXPECT_EQ(scene.mBrowser->StopButtonEnabled(), c.mNavigates) << "loads only when it goes";
        // These are the two file links: neither opened nor followed, they must leave a status that
        // begins with Refused.
        if (!c.mNavigates && c.mOpened == nullptr) {
            EXPECT_EQ(scene.mBrowser->GetStatus().GetString().rfind("Refused", 0), 0u);
        }
        if (!c.mNavigates) {
            EXPECT_EQ(scene.mBrowser->GetDocument(), document);
        }
    }
}

TEST(BrowserComponent, AWebPageNeverReadsALocalPictureWhileALocalPageDoes)
{
    QORTest::TestFolder folder;
    const std::vector<uint8_t>& red = VHGUIFixtures::FixtureBytes("browser-red.bmp");
    std::ofstream(folder.Native("red.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(red.data()), static_cast<std::streamsize>(red.size()));
    // Both pages carry this same tag, so where the page came from is the one thing that differs
    // between the two loads.
    const std::string image = "<img src=\"file://" + folder.Native("red.bmp") + "\">";
    WriteDocument("local-image.html", "<html><body>" + image + "</body></html>");
    std::ofstream(folder.Native("local.html")) << "<html><body>" << image << "</body></html>";
    {
        // This scene gets a block of its own because a scene installs the global cache and clock
        // and clears them when it ends; ending after the second one was set up, it would take that
        // one's away.
        BrowserScene scene;
        scene.mBrowser->Go(GUIString("http://" + Host() + "/local-image.html"));
        ASSERT_TRUE(scene.Loaded());
        scene.Deliver();
        // The refusal is a status of its own between the document's and the assembly's.
        EXPECT_EQ(scene.mListener->mTypes, (std::vector<int>{kBusy, kLocation, kBusy, kStatus,
                                                             kStatus, kStatus, kBusy, kLocation}));
        // The tag is still on the page and counts with 0, meaning no picture, instead of being
        // left out.
        EXPECT_EQ(scene.Pictures(), std::vector<uint32_t>{0u});
    }
    BrowserScene scene;
    // A local page needs no pumping: after Go and one delivery its picture is there.
    scene.mBrowser->Go(GUIString(folder.Game("local.html")));
    scene.Deliver();
    EXPECT_EQ(scene.Pictures(), std::vector<uint32_t>{kRed});
}

TEST(BrowserComponent, JoiningAParentGivesAPlainScrollContainerOverTheWholeBrowser)
{
    BrowserScene scene;
    // The scroller was created when the scene added the browser to its window; the test does not
    // make one.
    auto* const scroller = dynamic_cast<MSScrollContainer*>(scene.mBrowser->GetScroller());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->GetScrollArea(), scene.mBrowser->GetPageView());
    EXPECT_EQ(scroller->mHorzCondition, kScrollbarConditional);
    EXPECT_EQ(scroller->mVertCondition, kScrollbarConditional);
    scene.Deliver();
    EXPECT_EQ(scroller->GetWidth(), 400);
    EXPECT_EQ(scroller->GetHeight(), 300);

    Table* const view = scene.mBrowser->GetPageView();
    // Transparency shows as a flag on the page view, and has to be cleared again when switched
    // off.
    EXPECT_FALSE(view->HasComponentFlags(kComponentGrabBG));
    scene.mBrowser->SetTransparent(true);
    EXPECT_TRUE(view->HasComponentFlags(kComponentGrabBG));
    scene.mBrowser->SetTransparent(false);
    EXPECT_FALSE(view->HasComponentFlags(kComponentGrabBG));
}

TEST(BrowserComponent, TheLobbysCloseEndsTheDownloadsOfEveryBrowser)
{
    BrowserScene scene;
    scene.mBrowser->Go(GUIString("http://" + Host() + "/test/stall/page.html"));
    ASSERT_TRUE(scene.mBrowser->StopButtonEnabled());
    // Waits until the request is counted in the session, so that the kill has something to end.
    ASSERT_TRUE(scene.Until([&] { return scene.mBrowser->GetSession()->GetNumOps() == 1; }));
    BrowserComponent::KillAllSessions();
    // Checked without pumping: the static call has ended the operation and disabled Stop by the
    // time it returns.
    EXPECT_FALSE(scene.mBrowser->StopButtonEnabled());
    EXPECT_EQ(scene.mBrowser->GetSession()->GetNumOps(), 0);
}

} // namespace
} // namespace QORAPI

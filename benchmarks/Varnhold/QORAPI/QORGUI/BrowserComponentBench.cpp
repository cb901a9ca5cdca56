// The browser loading a page with two pictures from the built lobby server over loopback (started
// on port 0 and stopped by its process id), up to the page's assembly, each time into an empty
// cache; beside it the same GETs through one HTTP session into an empty cache, the page first and
// then its two pictures pipelined, as the browser sends them, with nothing parsed, decoded or laid
// out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "../QORBenchCore.h"
#include "BrowserComponent.h"
#include "HTTPCache.h"
#include "HTTPGetOp.h"
#include "HTTPSession.h"
#include "LobbyServerFixture.h"
#include "PlatGUIPlatform.h"
#include "PlatGUIWindow.h"
#include "PlatNativeImage.h"
#include "PlatWindowManager.h"
#include "VHGUIFixtures.h"

namespace QORAPI {
namespace {

const std::string& Documents()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/vhbrowserbenchXXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        const std::string made = pattern;
        for (const char* name : {"browser-red.bmp", "browser-blue.bmp"}) {
            const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes(name);
            std::ofstream(made + "/" + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(made + "/page.html")
            << "<html><body><h3>Two pictures</h3><p>Some text before them.</p>"
               "<img src=\"browser-red.bmp\"> <img src=\"browser-blue.bmp\"></body></html>";
        return made;
    }();
    return folder;
}

std::string Host()
{
    static VHLobbyTest::LobbyServerProcess* const server = [] {
        auto* process =
            new VHLobbyTest::LobbyServerProcess({"--http", "0", "--documents", Documents()});
        if (!process->WaitReady())
            std::abort();
        return process;
    }();
    return "127.0.0.1:" + std::to_string(server->Port("http"));
}

int NoEvent(PlatInputEvent*, uint32_t)
{
    return 0;
}

void NoWake() {}

void NoSleep(uint32_t) {}

// The platform's own table without waits, a manager and a top window.
struct Desk
{
    Desk()
    {
        mFunctions.mWaitEvent = NoEvent;
        mFunctions.mWake = NoWake;
        mFunctions.mSleep = NoSleep;
        mPrevious = PlatGUISetFunctions(&mFunctions);
        mManager = new PlatWindowManager();
        mManager->SetSurfaceSize(640, 480, 1.0f);
        mTop = static_cast<PlatGUIWindow*>(CreateNativeWindow());
        mTop->Create(QORRectangle());
    }
    ~Desk()
    {
        mTop = nullptr;
        mManager = nullptr;
        PlatGUISetFunctions(mPrevious);
        PlatGUISetScale(1.0f);
    }
    PlatGUIFunctions mFunctions = PlatGUIDefaultFunctions();
    const PlatGUIFunctions* mPrevious;
    SmartPtr<PlatWindowManager> mManager;
    SmartPtr<PlatGUIWindow> mTop;
};

// An empty cache in a folder of its own, removed afterwards.
struct FreshCache
{
    explicit FreshCache(const int serial)
        : mFolder(Documents() + "-cache" + std::to_string(serial)),
          mCache(new HTTPCache(mFolder, false))
    {
        std::filesystem::create_directories(mFolder);
        HTTPCache::SetGlobalCache(mCache.get());
    }
    ~FreshCache()
    {
        HTTPCache::SetGlobalCache(nullptr);
        mCache = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    std::string mFolder;
    SmartPtr<HTTPCache> mCache;
};

void BM_BrowserPageWithTwoPictures(benchmark::State& state)
{
    QORAPICoreEx& core = QORBench::Core();
    const std::string page = "http://" + Host() + "/page.html";
    Desk desk;
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<FreshCache>(serial++);
        const SmartPtr<BrowserComponent> browser(new BrowserComponent());
        desk.mTop->AddComponent(browser.get());
        browser->SetPosSize(0, 0, 640, 480);
        state.ResumeTiming();
        browser->Go(GUIString(page));
        while (browser->StopButtonEnabled() || browser->GetDocument() == nullptr) {
            core.Pump(1, 0);
            desk.mManager->ProcessEvents();
        }
        state.PauseTiming();
        desk.mTop->RemoveComponent(browser.get());
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BrowserPageWithTwoPictures)->Unit(benchmark::kMillisecond);

// Counts the completions of a figure's GETs.
class Counted : public AsyncOpCompletion
{
public:
    explicit Counted(int& count) : mCount(count) {}
    void Complete(SmartPtr<AsyncOp>) override { ++mCount; }
    int& mCount;
};

void BM_SessionThreeGetsBaseline(benchmark::State& state)
{
    QORAPICoreEx& core = QORBench::Core();
    const std::string host = Host();
    int serial = 1000000;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<FreshCache>(serial++);
        const SmartPtr<HTTPSession> session(new HTTPSession());
        state.ResumeTiming();
        int done = 0;
        std::vector<SmartPtr<HTTPGetOp>> ops;
        const auto get = [&](const char* path) {
            ops.emplace_back(new HTTPGetOp(host, path));
            ops.back()->SetCache(cache->mCache.get());
            ops.back()->SetCompletion(SmartPtr<AsyncOpCompletion>(new Counted(done)));
            session->AddOp(ops.back().get());
        };
        get("/page.html");
        while (done < 1)
            core.Pump(1, 0);
        get("/browser-red.bmp");
        get("/browser-blue.bmp");
        while (done < 3)
            core.Pump(1, 0);
        state.PauseTiming();
        session->KillAll();
        ops.clear();
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SessionThreeGetsBaseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QORAPI

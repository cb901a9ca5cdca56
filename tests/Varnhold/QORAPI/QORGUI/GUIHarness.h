// A headless toolkit for tests of the lobby's screens: a platform window manager on the fake
// platform table (FakePlat.h) with an 800 x 600 surface and game window, whose passes the test
// runs itself (Pass: ProcessEvents then PaintAndComposite, or the two alone), the composed frame
// read back under LockFrame and a listener that records the component events reaching it. Its
// frames compare with the PNG goldens of the folder's golden/ directory through
// UICompareWithGoldenStrict (UIGoldenPicture.h; written instead with VH_WRITE_GOLDEN=1).
#pragma once

#include "Component.h"
#include "FakePlat.h"
#include "PlatGUIWindow.h"
#include "PlatWindowManager.h"
#include "TreeProbe.h"
#include "UIGoldenPicture.h"
#include "WindowEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

struct GUIHarness
{
    explicit GUIHarness(int width = 800, int height = 600);
    ~GUIHarness();
    GUIHarness(const GUIHarness&) = delete;
    GUIHarness& operator=(const GUIHarness&) = delete;

    // A created window: top-level without a parent (it fills the surface), else at rect.
    SmartPtr<PlatGUIWindow> MakeWindow(Window* parent, const QORRectangle& rect, int style = 0);
    // ProcessEvents, then PaintAndComposite.
    void Pass();
    // Runs passes until the fake platform's scripted events are used up (and one more).
    void Drain();
    // The last composed frame; empty when LockFrame refuses.
    std::vector<uint32_t> Frame(int* width = nullptr, int* height = nullptr);
    uint32_t Pixel(int x, int y);

    FakePlat mPlat;
    SmartPtr<PlatWindowManager> mManager;
};

// A top-level window with one probe "p" over all of it, painted once; its log starts empty.
struct ProbedWindow
{
    explicit ProbedWindow(GUIHarness& gui);
    // The probe stops noting before the log goes.
    ~ProbedWindow() { mProbe->mLog = nullptr; }

    ProbeLog mLog;
    SmartPtr<PlatGUIWindow> mWindow;
    SmartPtr<Probe> mProbe;
};

// Records the type of every component event handed to it, in order.
class RecordingListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* event) override;

    std::vector<int> mTypes;
    std::vector<Component*> mSources;
};

} // namespace QORAPI

/*
 * Builds the headless window manager on the fake platform table and drives it by hand. Tests make
 * windows, then run Pass or Drain, and read the composed result through Frame or Pixel. Nothing is
 * painted until a test asks for it.
 */
#include "GUIHarness.h"

#include "PlatNativeImage.h"

namespace QORAPI {

GUIHarness::GUIHarness(const int width, const int height)
{
    mPlat.mClientWidth = width;
    mPlat.mClientHeight = height;
    mManager = new PlatWindowManager();
    mManager->SetSurfaceSize(width, height, 1.0f);
}

GUIHarness::~GUIHarness()
{
    // The manager's standard cursors were made on the fake table: they go with it, while the table
    // is still installed.
    mManager = nullptr;
    // The scale outlives the harness, so it is put back to 1 for the next test.
    PlatGUISetScale(1.0f);
}

SmartPtr<PlatGUIWindow> GUIHarness::MakeWindow(Window* const parent, const QORRectangle& rect,
                                               const int style)
{
    SmartPtr<PlatGUIWindow> w(static_cast<PlatGUIWindow*>(CreateNativeWindow()));
    w->SetParent(parent);
    w->mStyle = style;
    w->Create(rect);
    return w;
}

void GUIHarness::Pass()
{
    mManager->ProcessEvents();
    mManager->PaintAndComposite();
}

// The closing call handles what the last event may have queued. With mWaitForWake set it would
// block until something wakes it.
void GUIHarness::Drain()
{
    while (mPlat.PendingEvents() != 0)
        mManager->GetNextEvent();
    mManager->GetNextEvent();
}

std::vector<uint32_t> GUIHarness::Frame(int* const width, int* const height)
{
    const unsigned* pixels = nullptr;
    int w = 0;
    int h = 0;
    int pitch = 0;
    unsigned serial = 0;
    if (!mManager->LockFrame(pixels, w, h, pitch, serial))
        return {};
    // The pixels are copied while the frame is locked, since the pointer is good only until
    // UnlockFrame.
    std::vector<uint32_t> frame(pixels, pixels + static_cast<size_t>(w) * h);
    mManager->UnlockFrame();
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return frame;
}

uint32_t GUIHarness::Pixel(const int x, const int y)
{
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> frame = Frame(&w, &h);
    // A refused lock leaves both sizes at 0, so every position then counts as outside and gives 0.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return frame[static_cast<size_t>(y) * w + x];
}

ProbedWindow::ProbedWindow(GUIHarness& gui)
    : mWindow(gui.MakeWindow(nullptr, QORRectangle())), mProbe(new Probe(&mLog, "p"))
{
    mProbe->SetPosSize(0, 0, gui.mManager->GetLogicalWidth(), gui.mManager->GetLogicalHeight());
    mWindow->AddComponent(mProbe.get());
    gui.Pass();
    // The first paint has already written to the log, so it is emptied for the test.
    mLog.clear();
}

void RecordingListener::HandleComponentEvent(ComponentEvent* const event)
{
    mTypes.push_back(event->mEventType);
    mSources.push_back(event->mControl);
}

} // namespace QORAPI

// Components for tests of the tree that note, under their name, the hooks that reach them into
// one shared log ("a down 3,4 b0", "b enter", "c paint", ...), and paint themselves as one fill.
#pragma once

#include "Container.h"
#include "Graphics.h"
#include "WindowEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {

using ProbeLog = std::vector<std::string>;

// The hooks pass their call on to Base, so a probe in a tree behaves like the class it wraps.
// KeyDown differs in asking Base before it notes anything, and HandleComponentEvent can keep an
// event from Base. Moves and changes of place or size are only counted, which keeps them out of
// logs that tests compare whole.
template <class Base>
class Recorder : public Base
{
public:
    Recorder(ProbeLog* log, std::string name) : mLog(log), mName(std::move(name)) {}

    // A null log mutes the probe. The log is not owned, so a probe that may outlive it must have
    // mLog set to null first.
    void Note(const std::string& what) const
    {
        if (mLog != nullptr)
            mLog->push_back(mName + " " + what);
    }
    static std::string XY(const int x, const int y)
    {
        return std::to_string(x) + "," + std::to_string(y);
    }

    void PositionChanged() override
    {
        ++mPositionChanges;
        Base::PositionChanged();
    }
    void Virtual08() override
    {
        ++mSizeChanges;
        Base::Virtual08();
        // Called after Base, so the callback sees what Base has done about the new size.
        if (mOnSize)
            mOnSize();
    }
    void Paint(Graphics& g) override
    {
        Note("paint");
        g.FillRect(0, 0, this->GetWidth(), this->GetHeight());
        Base::Paint(g);
        if (mOnPaint)
            mOnPaint();
    }
    void MouseEnter(const int x, const int y) override
    {
        Note("enter " + XY(x, y));
        Base::MouseEnter(x, y);
    }
    void MouseExit() override
    {
        Note("exit");
        Base::MouseExit();
    }
    void MouseDown(const int x, const int y, const int button) override
    {
        Note("down " + XY(x, y) + " b" + std::to_string(button));
        Base::MouseDown(x, y, button);
        if (mOnDown)
            mOnDown();
    }
    void MouseUp(const int x, const int y, const int button) override
    {
        Note("up " + XY(x, y) + " b" + std::to_string(button));
        Base::MouseUp(x, y, button);
    }
    void MouseMove(const int x, const int y) override
    {
        ++mMoves;
        Base::MouseMove(x, y);
    }
    void MouseDrag(const int x, const int y) override
    {
        Note("drag " + XY(x, y));
        Base::MouseDrag(x, y);
    }
    bool MouseWheel(const int amount) override
    {
        Note("wheel " + std::to_string(amount));
        Base::MouseWheel(amount);
        // Base's answer is dropped: the caller gets true whatever it was.
        return true;
    }
    void GotFocus() override
    {
        Note("got");
        Base::GotFocus();
    }
    void LostFocus() override
    {
        Note("lost");
        Base::LostFocus();
    }
    bool KeyDown(const int key) override
    {
        // A key that Base takes is not noted, so a missing "key" line can mean that Base used it,
        // not just that it never arrived.
        if (Base::KeyDown(key))
            return true;
        Note("key " + std::to_string(key));
        return mConsumeKeys;
    }
    bool TimerEvent(const int tick) override
    {
        Note("tick " + std::to_string(tick));
        Base::TimerEvent(tick);
        if (mOnTick)
            mOnTick();
        // The old value is compared, then lowered: with mTicksLeft at 2 the first tick returns
        // true and the second false. The default of 1000 gives true 999 times.
        return mTicksLeft-- > 1;
    }
    void HandleComponentEvent(ComponentEvent* const event) override
    {
        Note("event " + std::to_string(event->mEventType));
        // The callback also runs for an event that mConsumeEvents then keeps from Base, and so
        // from bubbling further up.
        if (mOnEvent)
            mOnEvent(event);
        if (!mConsumeEvents)
            Base::HandleComponentEvent(event);
    }

    ProbeLog* mLog;
    std::string mName;
    int mPositionChanges = 0;
    int mSizeChanges = 0;
    int mMoves = 0;
    int mTicksLeft = 1000;
    bool mConsumeKeys = false;
    bool mConsumeEvents = false;
    std::function<void()> mOnPaint;
    std::function<void()> mOnSize;
    std::function<void()> mOnTick;
    std::function<void()> mOnDown;
    std::function<void(ComponentEvent*)> mOnEvent;
};

using Probe = Recorder<Component>;
using ProbeContainer = Recorder<Container>;

} // namespace QORAPI

// The top container of every window: where invalidation ends (the union of everything invalid
// since the last paint, to which each repaint is clipped), the queue of saved backgrounds that
// translucent and grabbing components get back before the next paint, component cursors that
// follow the mouse, and the window drag of children flagged ParentDrag.
#pragma once

#include "Container.h"
#include "Image.h"

#include <cstdint>
#include <map>

namespace QORAPI {

class BackgroundGrabber;
class Window;

class RootContainer : public Container
{
public:
    struct BGStruct
    {
        int32_t x = 0;
        int32_t y = 0;
        QORRectangle clip;
        SmartPtr<Image> image;
    };

    explicit RootContainer(Window* window);

    void Virtual08() override;
    void PrePaint(Graphics& g) override;
    void Paint(Graphics& g) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool KeyChar(int ch) override;
    bool KeyDown(int key) override;
    bool KeyUp(int key) override;
    void InvalidateRect(QORRectangle& r) override;
    void SetCursor(Cursor* cursor) override;
    void RemoveChild(Component* c) override;

    void AddBG(BackgroundGrabber* grabber);

    Window* GetWindow() const { return mWindow; }
    const QORRectangle& GetInvalidRect() const { return mInvalidRect; }
    // Widens the invalid region to the whole root.
    void InvalidateWhole() { mInvalidRect = mRect; }
    Component* GetCursorComponent() const { return mCursorComponent; }
    bool IsDragging() const { return mDragging; }
    const std::map<int64_t, BGStruct>& GetQueuedBackgrounds() const { return mBackgrounds; }

private:
    // Moves the cursor component to follow the pointer at (x, y).
    void MoveCursorComponent(int x, int y);

    QORRectangle mInvalidRect;
    Window* mWindow;
    Component* mCursorComponent = nullptr;
    int32_t mDragStartX = 0;
    int32_t mDragStartY = 0;
    bool mDragging = false;
    std::map<int64_t, BGStruct> mBackgrounds;
};

} // namespace QORAPI

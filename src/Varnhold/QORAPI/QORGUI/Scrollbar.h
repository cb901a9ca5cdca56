// The toolkit's scroll bar: a container of an up arrow, a down arrow, a track (the scroll rect)
// between them and a thumb over the track. It keeps a position within total size less page size,
// moves it by arrow steps, track pages and thumb drags, and reports each change with a
// ScrollbarScrolled event (16). The look comes from subclasses that make the four parts.
#pragma once

#include "Button.h"
#include "Container.h"

#include <cstdint>

namespace QORAPI {

class Scrollbar : public Container
{
public:
    explicit Scrollbar(bool vertical);
    ~Scrollbar() override;

    void Virtual08() override;
    void MouseDown(int x, int y, int button) override;
    void MouseDrag(int x, int y) override;
    void AddedToParent() override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void SetEnabled(bool enable) override;

    void CopyAttributes(const Scrollbar* other);
    // Makes a plain scroll rect when missing, makes the arrows and the track repeat while held,
    // and adds the parts in painting order: scroll rect, thumb, up arrow, down arrow.
    void AddControls();
    void LayoutThumb(bool fromPosition);

    // Part geometry in along/across terms (the vertical bar's x is across).
    void S_SetPos(Component* c, int across, int along) const;
    void S_SetSize(Component* c, int across, int along) const;
    void S_SetPosSize(Component* c, int acrossPos, int alongPos, int acrossLen, int alongLen) const;
    int Along(const Component* c) const { return mVertical ? c->GetY() : c->GetX(); }
    int AlongLen(const Component* c) const { return mVertical ? c->GetHeight() : c->GetWidth(); }
    int Across(const Component* c) const { return mVertical ? c->GetX() : c->GetY(); }
    int AcrossLen(const Component* c) const { return mVertical ? c->GetWidth() : c->GetHeight(); }

    // Setters for the layout keys "VERTICAL", "RESIZETHUMB" and "MINTHUMBSIZE".
    void SetVertical(const bool on) { mVertical = on; }
    void SetResizeThumb(const bool on) { mResizeThumb = on; }
    void SetMinThumbSize(const int size)
    {
        mMinThumbSize = static_cast<uint8_t>(size < 0 ? 0 : (size > 255 ? 255 : size));
    }
    bool IsVertical() const { return mVertical; }

    SmartPtr<Button> mUpArrow;
    SmartPtr<Button> mDownArrow;
    SmartPtr<Button> mScrollRect;
    SmartPtr<Component> mThumb;
    bool mResizeThumb = true;
    bool mVertical;
    uint8_t mMinThumbSize = 10;
    int32_t mPosition = 0;
    int32_t mPageSize = 0;
    int32_t mTotalSize = 0;
    int32_t mUpAmount = 10;
    int32_t mDownAmount = 10;
    int32_t mPageAmount = 50;
    int32_t mDragOffsetX = 0;
    int32_t mDragOffsetY = 0;

private:
    bool HasParts() const { return mUpArrow && mDownArrow && mScrollRect && mThumb; }
};

} // namespace QORAPI

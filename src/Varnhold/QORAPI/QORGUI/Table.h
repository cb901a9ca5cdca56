// The scrolling component that shows one tree of line segments (in practice a page the HTML
// generator built): it lays the tree out to its visible width, paints it, routes the mouse to the
// segment under the pointer, keeps a text selection across segments, copies it, searches the page
// and scrolls to named anchors. Before every call into its tree it makes itself the tree's
// context (LineSegment::mTableContext), and before every layout pass it restarts the numbering.
#pragma once

#include "LineSegment.h"
#include "ScrollArea.h"

#include <map>

namespace QORAPI {

class Table : public ScrollArea, public SegmentAnchorHost
{
public:
    struct AnchorCoordinate
    {
        int32_t mX = 0;
        int32_t mY = 0;
    };
    // Anchor names compare without regard to letter case.
    struct NoCaseLess
    {
        bool operator()(const GUIString& a, const GUIString& b) const;
    };

    explicit Table(LineSegment* contents = nullptr);
    ~Table() override;

    void SetContents(LineSegment* contents);
    LineSegment* GetContents() const { return mContents.get(); }
    void SetMaxWidth(bool adjust);
    void AddAnchor(const GUIString& name, int x, int y) override;
    bool GotoAnchor(const GUIString& name);
    bool FindStr(const GUIString& text, bool forward, bool caseSensitive);
    // The selected text, cut at a string's length.
    GUIString GetSelectedText();
    void CopySelection();

    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool TimerEvent(int tick) override;
    bool KeyChar(int ch) override;
    bool KeyDown(int key) override;
    Component* FindClickChildAt(int x, int y) override;
    void ScrollSizeChanged() override;
    void ScrollPaint(Graphics& g) override;

    SmartPtr<LineSegment> mContents;
    LineSegment* mMouseSegment = nullptr;
    int32_t mSelStartIndex = -1;
    int32_t mSelEndIndex = -1;
    int32_t mSelStartChar = 0;
    int32_t mSelEndChar = 0;
    bool mSelStartMoves = false;
    bool mSelecting = false;
    int32_t mMouseDX = 0;
    int32_t mMouseDY = 0;
    std::map<GUIString, AnchorCoordinate, NoCaseLess> mAnchors;

private:
    // Lays the contents out at the visible width and positions them in the viewport.
    void LayOutContents();
    // Finds the segment under (x, y), given in table coordinates and returned in the segment's.
    void MouseAt(int& x, int& y, bool pressing);
    // Detaches the contents from the viewport (its embedded components lose their parent).
    void DetachContents();
};

} // namespace QORAPI

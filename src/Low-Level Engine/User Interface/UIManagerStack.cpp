// The UI manager's form stack, the list of forms shown with their clip lists, the routing of
// changed areas, and the three drawing passes of the graphics thread. A form A lies inside a form
// B when each edge of A is on or inside B's.
#include <algorithm>

#include "GEColor.h"
#include "GEVertexArray.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIIMECandidate.h"
#include "UIManager.h"

namespace {

// Edges that touch count as inside, so a form pushed with exactly the bounds of a shown one hides
// it.
bool LiesInside(const GERectangle& inner, const GERectangle& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Holds the manager's lock and then its draw lock.
class StackHold
{
public:
    StackHold(TSCriticalSection& lock, TSCriticalSection& drawLock)
        : mLock(lock), mDrawLock(drawLock)
    {
        // PopTo keeps both sections while Pop takes them again, so the thread that holds them must
        // be able to re-enter. Code that needs both must take them in this order, or two threads
        // can each wait for the other.
        mLock.Enter();
        mDrawLock.Enter();
    }
    ~StackHold()
    {
        mDrawLock.Leave();
        mLock.Leave();
    }
    StackHold(const StackHold&) = delete;
    StackHold& operator=(const StackHold&) = delete;

private:
    TSCriticalSection& mLock;
    TSCriticalSection& mDrawLock;
};

// Atomic, because it may be replaced on one thread while another reads it; one watcher serves
// every manager.
std::atomic<UIFormStackWatcher> sStackWatcher{nullptr};

} // namespace

void UIManager::SetStackWatcher(const UIFormStackWatcher watcher)
{
    sStackWatcher.store(watcher);
}

void UIManager::TellStackWatcher(const char* const change, const long formID)
{
    // Loaded once into a local, so a watcher cleared between the test and the call is not called
    // through null. Push, Pop and SwapForm come here with both locks held, so a slow watcher holds
    // up drawing.
    if (const UIFormStackWatcher watcher = sStackWatcher.load())
        watcher(change, formID);
}

UIForm* UIManager::GetTopForm() const
{
    return mFormStack.empty() ? nullptr : mFormStack.back();
}

bool UIManager::IsOnStack(const UIForm* const form) const
{
    return std::find(mFormStack.begin(), mFormStack.end(), form) != mFormStack.end();
}

void UIManager::ClearDrawList()
{
    mDrawForms.clear();
}

// Each shown form is clipped by the forms after it in mVisibleForms, which are drawn over it. With
// A, B and C shown in that order, A gets the rectangles of B and C, B gets C's and C gets none. It
// must run after a change to that list or to a shown form's rectangle.
void UIManager::RebuildClipLists()
{
    for (size_t i = 0; i < mVisibleForms.size(); ++i) {
        mVisibleForms[i]->ClearClipRectangles();
        for (size_t j = i + 1; j < mVisibleForms.size(); ++j)
            mVisibleForms[i]->AddClipRectangle(mVisibleForms[j]->GetRectangle());
    }
}

void UIManager::RemoveVisible(UIForm* const form)
{
    const auto place = std::find(mVisibleForms.begin(), mVisibleForms.end(), form);
    if (place != mVisibleForms.end())
        mVisibleForms.erase(place);
}

// Closes the shown forms below the given one that lie inside it. They leave mVisibleForms but stay
// on mFormStack, where ShowCoveredBy finds them again.
void UIManager::HideCoveredBy(UIForm* const form)
{
    const GERectangle& cover = form->GetRectangle();
    for (size_t i = 0; i < mVisibleForms.size();) {
        UIForm* const below = mVisibleForms[i];
        if (below != form && LiesInside(below->GetRectangle(), cover)) {
            below->Close();
            mVisibleForms.erase(mVisibleForms.begin() + static_cast<long>(i));
            // The erase has moved the next form to i, so the index must not advance.
            continue;
        }
        if (below == form)
            break;
        ++i;
    }
}

// Opens the hidden forms that no form but the leaving one still covers. It scans the stack up to
// that form's place, so it must run before the form is taken off mFormStack.
void UIManager::ShowCoveredBy(UIForm* const leaving)
{
    const auto end = std::find(mFormStack.begin(), mFormStack.end(), leaving);
    const GERectangle& cover = leaving->GetRectangle();
    for (auto s = mFormStack.begin(); s != end; ++s) {
        UIForm* const form = *s;
        if (!LiesInside(form->GetRectangle(), cover))
            continue;
        if (std::find(mVisibleForms.begin(), mVisibleForms.end(), form) != mVisibleForms.end())
            continue;
        // With A inside B and B inside the leaving C, B comes back but A stays closed, since B
        // still covers it.
        bool coveredBetween = false;
        for (auto between = s + 1; between != end && !coveredBetween; ++between)
            coveredBetween = LiesInside(form->GetRectangle(), (*between)->GetRectangle());
        if (coveredBetween)
            continue;
        // Its place: after the shown forms that come before it on the stack.
        auto place = mVisibleForms.begin();
        // For a stack of A, B, C, D with A, C and D shown, B at place 1 passes A at 0 and stops at
        // C at 2, so it goes in between them.
        while (place != mVisibleForms.end()) {
            const auto at = std::find(mFormStack.begin(), mFormStack.end(), *place);
            if (at == mFormStack.end() || at > s)
                break;
            ++place;
        }
        mVisibleForms.insert(place, form);
        form->Open();
    }
}

void UIManager::MarkDirtyFromBottom(const GERectangle& area)
{
    if (!mVisibleForms.empty())
        AddDirtyRectangle(area, mVisibleForms.front());
}

void UIManager::Push(UIForm* const form)
{
    if (form == nullptr)
        return;
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    if (IsOnStack(form))
        return;
    if (form->GetManager() == nullptr)
        form->SetManager(this);
    // Until the next CopyData the drawing passes find no form, so they cannot reach a closed one
    // through the old list.
    ClearDrawList();
    if (UIForm* const old = GetTopForm())
        old->Deactivate();
    mFormStack.push_back(form);
    mVisibleForms.push_back(form);
    form->Open();
    form->Activate();
    HideCoveredBy(form);
    form->AddDirtyRectangle(form->GetRectangle());
    RebuildClipLists();
    TellStackWatcher("push", form->GetID());
}

void UIManager::Pop()
{
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    UIForm* const top = GetTopForm();
    if (top == nullptr) {
        RebuildClipLists();
        return;
    }
    ClearDrawList();
    top->Deactivate();
    top->Close();
    // ShowCoveredBy needs the top still on the stack. The dirty area is marked after pop_back, so
    // it reaches the forms left behind and not the one that goes.
    ShowCoveredBy(top);
    RemoveVisible(top);
    mFormStack.pop_back();
    MarkDirtyFromBottom(top->GetRectangle());
    if (UIForm* const next = GetTopForm())
        next->Activate();
    RebuildClipLists();
    TellStackWatcher("pop", top->GetID());
}

void UIManager::PopTo(UIForm* const form)
{
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    // Without this test a form that is not on the stack would make the loop pop everything.
    if (!IsOnStack(form))
        return;
    while (GetTopForm() != form && GetTopForm() != nullptr)
        Pop();
}

void UIManager::SwapForm(UIForm* const form)
{
    if (form == nullptr)
        return;
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    if (IsOnStack(form))
        return;
    if (form->GetManager() == nullptr)
        form->SetManager(this);
    ClearDrawList();
    UIForm* const old = GetTopForm();
    if (old == nullptr) {
        form->Open();
        form->Activate();
    } else {
        old->Deactivate();
        old->Close();
        form->Open();
        form->Activate();
        // A new form that covers the old one also covers whatever the old one hid, so nothing
        // beneath has to be opened or repainted.
        if (!LiesInside(old->GetRectangle(), form->GetRectangle())) {
            ShowCoveredBy(old);
            RemoveVisible(old);
            mFormStack.pop_back();
            MarkDirtyFromBottom(old->GetRectangle());
        } else {
            RemoveVisible(old);
            mFormStack.pop_back();
        }
    }
    mFormStack.push_back(form);
    mVisibleForms.push_back(form);
    HideCoveredBy(form);
    form->AddDirtyRectangle(form->GetRectangle());
    RebuildClipLists();
    if (old != nullptr)
        TellStackWatcher("pop", old->GetID());
    TellStackWatcher("push", form->GetID());
}

void UIManager::AddDirtyRectangle(const GERectangle& area, UIForm* const form)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    if (mFormStack.empty() || form == nullptr)
        return;
    if (form == GetTopForm()) {
        form->AddDirtyRectangle(area);
        return;
    }
    // A change in a lower form also touches the shown forms above it, so each from there up gets
    // the part that overlaps it. A hidden form is not in the list and marks nothing.
    auto from = std::find(mVisibleForms.begin(), mVisibleForms.end(), form);
    for (; from != mVisibleForms.end(); ++from) {
        GERectangle overlap;
        if (!area.And((*from)->GetRectangle(), overlap))
            continue;
        (*from)->AddDirtyRectangle(overlap);
        (*from)->RedrawIntersectControls(overlap);
    }
}

void UIManager::RedrawAll()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    for (UIForm* const form : mVisibleForms) {
        form->AddDirtyRectangle(form->GetRectangle());
        form->SetAllControlsDirty();
    }
}

void UIManager::RelayoutAllForms()
{
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    unsigned long width = 0, height = 0;
    GetScreenSize(width, height);
    if (width == 0 || height == 0)
        return;
    // The edges are inclusive: a screen 800 wide runs from 0 to 799.
    const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width - 1),
                                                      static_cast<float>(height - 1));
    // Goes through the whole stack, so hidden forms are already laid out for the new size when
    // they are opened again.
    for (UIForm* const form : mFormStack) {
        form->SetScreenSize(width, height);
        form->RelayoutForm(screen);
    }
    RebuildClipLists();
}

void UIManager::ResetClippedForms()
{
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    RebuildClipLists();
}

void UIManager::CopyData()
{
    // The manager's lock, then the draw lock: no stack operation changes the shown forms while
    // they are copied.
    const StackHold hold(*mCriticalSection, *mDrawCriticalSection);
    mDrawForms.clear();
    for (size_t i = 0; i < mVisibleForms.size(); ++i) {
        UIForm* const form = mVisibleForms[i];
        form->CopyData();
        mDrawForms.push_back(form);
    }
    // The drawing passes test this copy and not mIMECandidateOpen, so opening or closing the
    // window takes effect on screen at the next copy.
    mIMECandidateDrawn = mIMECandidateOpen && mIMECandidateWindow != nullptr;
    if (mIMECandidateDrawn)
        mIMECandidateWindow->CopyData();
}

void UIManager::DrawPolygons()
{
    GERasterizer* const rasterizer = GetRasterizer();
    const unsigned long screen = GetScreen();
    const GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(screen) : nullptr;
    // Kept so that the blending can be put back after the pass. With no state to read, 0 is put
    // back for both factors.
    const unsigned long source =
        state != nullptr ? static_cast<unsigned long>(state->mBlendSource) : 0;
    const unsigned long destination =
        state != nullptr ? static_cast<unsigned long>(state->mBlendDestination) : 0;
    if (rasterizer != nullptr)
        rasterizer->SetBlending(4, 5, screen);
    {
        const TSCriticalSectionLock hold(*mDrawCriticalSection);
        for (size_t i = 0; i < mDrawForms.size(); ++i) {
            UIForm* const form = mDrawForms[i];
            // The fill goes under the lowest form alone; under a higher one it would paint over
            // the forms beneath.
            if (i == 0 && rasterizer != nullptr && UIAnchor::GetHasMargins(form)) {
                for (const GERectangle& area : form->GetCopyRectangles()) {
                    GERhombus black;
                    // The area's right and bottom edges are inclusive, so 1 is added to take in
                    // the last pixel: 0 to 799 becomes 0 to 800.
                    black.mBounds = GERectangle::FromEdges(area.left, area.top, area.right + 1.0f,
                                                           area.bottom + 1.0f);
                    black.ComputeRotation();
                    for (unsigned long corner = 0; corner < 4; ++corner)
                        black.GetVertices()->SetColor(GEColor(), corner);
                    rasterizer->Draw(&black, screen);
                }
            }
            form->DrawPolygons();
            // Text drawn here can be covered by the forms drawn after it. Text left to DrawTextA
            // comes after the polygons of all the forms and so lies over them.
            if (!form->GetDrawTextSeparately())
                form->DrawTextA();
        }
        if (mIMECandidateDrawn)
            mIMECandidateWindow->DrawPolygons();
    }
    if (rasterizer != nullptr)
        rasterizer->SetBlending(source, destination, screen);
}

void UIManager::DrawTextA()
{
    const TSCriticalSectionLock hold(*mDrawCriticalSection);
    for (UIForm* const form : mDrawForms)
        if (form->GetDrawTextSeparately())
            form->DrawTextA();
    if (mIMECandidateDrawn)
        mIMECandidateWindow->DrawTextA();
}

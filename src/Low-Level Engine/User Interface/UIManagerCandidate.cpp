// The UI manager's composition candidate window: made once, opened under the control of the top
// form that has the keyboard while it composes text, filled from each candidate list and drawn
// above the forms while it is shown.
#include <cstring>
#include <memory>

#include "TSCriticalSection.h"
#include "UIControl.h"
#include "UIIMECandidate.h"
#include "UIManager.h"

namespace {

// The fractions of the game window the candidate window takes: its height and its width.
constexpr float kCandidateHeightFraction = 0.2f;
constexpr float kCandidateWidthFraction = 0.35f;
// A list of this style with fewer than two candidates has nothing to choose from.
constexpr uint64_t kCandidateStyleHidden = 2;

} // namespace

UIIMECandidate* UIManager::CreateIMECandidateWindow(GEFont* const font)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    if (mIMECandidateWindow == nullptr)
        mIMECandidateWindow = std::make_unique<UIIMECandidate>(this, kCandidateHeightFraction,
                                                               kCandidateWidthFraction, font);
    return mIMECandidateWindow.get();
}

UIControl* UIManager::ComposingControl() const
{
    const UIForm* const top = GetTopForm();
    UIControl* const control = top != nullptr ? top->GetKeyboardCaptured() : nullptr;
    return control != nullptr && control->GetIMEEnabled() ? control : nullptr;
}

void UIManager::OpenIMECandidateWindow()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    const UIControl* const control = ComposingControl();
    unsigned long width = 0;
    unsigned long height = 0;
    GetScreenSize(width, height);
    if (mIMECandidateWindow == nullptr || control == nullptr || width == 0 || height == 0)
        return;
    mIMECandidateOpen = true;
    const GERectangle window =
        GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    mIMECandidateWindow->OpenCandidateWindow(window, control->GetRectangle());
}

void UIManager::ChangeIMECandidateWindow(const UIIMECandidateList& list, const uint64_t bytes)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    const UIControl* const control = ComposingControl();
    if (mIMECandidateWindow == nullptr || control == nullptr)
        return;
    if ((list.mStyle & kCandidateStyleHidden) != 0 && list.mCount < 2) {
        mIMECandidateOpen = false;
        return;
    }
    mIMECandidateOpen = true;
    mIMECandidateWindow->SetCandidateList(list, bytes, control->GetRectangle().left);
}

void UIManager::CloseIMECandidateWindow()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    if (mIMECandidateWindow != nullptr)
        mIMECandidateWindow->CloseCandidateWindow();
    mIMECandidateOpen = false;
}

void UIManager::SetIMECandidates(const std::vector<std::string>& candidates, const long selected)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    if (candidates.empty()) {
        CloseIMECandidateWindow();
        return;
    }
    // The record: the counts, then each string with its NUL.
    uint64_t bytes = sizeof(UIIMECandidateList);
    for (const std::string& candidate : candidates)
        bytes += candidate.size() + 1;
    std::vector<uint64_t> storage((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
    UIIMECandidateList* const list = reinterpret_cast<UIIMECandidateList*>(storage.data());
    list->mSize = bytes;
    list->mStyle = 0;
    list->mCount = candidates.size();
    list->mSelection = selected > 0 && static_cast<uint64_t>(selected) < candidates.size()
                           ? static_cast<uint64_t>(selected)
                           : 0;
    list->mPageStart = 0;
    list->mPageSize = candidates.size();
    list->mOffset = sizeof(UIIMECandidateList);
    char* at = reinterpret_cast<char*>(storage.data()) + list->mOffset;
    for (const std::string& candidate : candidates) {
        std::memcpy(at, candidate.c_str(), candidate.size() + 1);
        at += candidate.size() + 1;
    }
    if (!mIMECandidateOpen)
        OpenIMECandidateWindow();
    ChangeIMECandidateWindow(*list, bytes);
}

bool UIManager::GetCandidateRectangle(GERectangle& rectangle) const
{
    if (!mIMECandidateDrawn || mIMECandidateWindow == nullptr)
        return false;
    rectangle = mIMECandidateWindow->GetRectangle();
    return true;
}

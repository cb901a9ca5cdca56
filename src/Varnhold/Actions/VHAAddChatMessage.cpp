#include "VHAAddChatMessage.h"

#include "UIForm.h"
#include "VHUIManager.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHUIELobbyControls.h"

namespace {

// The slider of the label's scroll bar while the bar is shown (not all the text fits), else null.
UISlider* InUseSlider(const UITextLabel& label)
{
    UIScrollBar* const bar = label.GetScrollBar();
    if (bar == nullptr || label.GetScrollBarUnneeded())
        return nullptr;
    return bar->GetSlider();
}

} // namespace

void VHAAddChatMessage::Virtual4()
{
    if (gUIManager == nullptr)
        return;
    UIForm* const top = gUIManager->GetTopForm();
    if (top == nullptr || top->GetID() != static_cast<unsigned long>(kVHSetupForm))
        return;
    UITextLabel* const list = dynamic_cast<UITextLabel*>(top->GetControl(kVHSetupChatList));
    if (list == nullptr)
        return;
    // A player reading back through the chat keeps the place when others write.
    UISlider* slider = InUseSlider(*list);
    const bool readingBack =
        !mIsOwnMessage && slider != nullptr &&
        static_cast<int64_t>(slider->GetCurrentValue()) != slider->GetMaximum();
    list->AppendText(mText);
    if (readingBack)
        return;
    // The line may have brought the bar in.
    slider = InUseSlider(*list);
    if (slider != nullptr)
        slider->SetCurrentRangeValue(static_cast<long>(slider->GetMaximum()));
}

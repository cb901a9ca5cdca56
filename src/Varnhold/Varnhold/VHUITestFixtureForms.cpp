#include "VHUITestFixtureForms.h"

#include <mutex>

#include "UIManager.h"
#include "VHHeadlessForm.h"
#include "VHUIManager.h"
#include "VHUITestFixture.h"

namespace {

// A button of a headless form: it has a click trigger, which runs the button's action.
class HeadlessButton final : public VHUITestControl
{
public:
    explicit HeadlessButton(const VHHeadlessForm::Button& button) : mButton(button) {}
    VHUITestControlKind GetKind() const override { return VHUITestControlKind::kOther; }
    unsigned long GetID() const override { return mButton.mID; }
    bool HasClickTrigger() const override { return true; }
    void FireClick() override
    {
        if (mButton.mClick)
            mButton.mClick();
    }

private:
    VHHeadlessForm::Button mButton;
};

// The form manager's stack as the screens keep it, under the stack's lock: the ids of its forms
// and the numbered buttons of the top form.
class FormManagerView final : public VHUITestForms
{
public:
    bool Exists() const override { return gUIManager != nullptr; }
    void Lock() override { VHFormStackLock().lock(); }
    void Unlock() override { VHFormStackLock().unlock(); }
    std::vector<unsigned long> GetStack() const override
    {
        std::vector<unsigned long> stack;
        if (gUIManager == nullptr)
            return stack;
        for (const UIForm* const form : gUIManager->GetForms())
            stack.push_back(static_cast<unsigned long>(form->GetID()));
        return stack;
    }
    unsigned long GetControlCount() const override
    {
        const VHHeadlessForm* const form = TopForm();
        return form != nullptr ? static_cast<unsigned long>(form->GetButtons().size()) : 0;
    }
    VHUITestControl* GetControl(unsigned long index) override
    {
        const VHHeadlessForm* const form = TopForm();
        if (form == nullptr || index >= form->GetButtons().size())
            return nullptr;
        mControls.clear();
        mControls.emplace_back(form->GetButtons()[index]);
        return &mControls.back();
    }

private:
    static const VHHeadlessForm* TopForm()
    {
        return gUIManager != nullptr ? dynamic_cast<const VHHeadlessForm*>(gUIManager->GetTopForm())
                                     : nullptr;
    }

    std::vector<HeadlessButton> mControls;
};

FormManagerView sView;

} // namespace

void VHInstallUITestForms()
{
    gVHUITestForms = &sView;
}

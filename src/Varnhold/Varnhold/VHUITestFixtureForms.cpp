#include "VHUITestFixtureForms.h"

#include <mutex>

#include "UIManager.h"
#include "VHUIManager.h"
#include "VHUITestFixture.h"

namespace {

// The form manager's forms carry their ids only: the view shows the stack and no controls. The
// form manager has no lock of its own yet, so the view's lock keeps the fixture's passes apart.
class FormManagerView final : public VHUITestForms
{
public:
    bool Exists() const override { return gUIManager != nullptr; }
    void Lock() override { mLock.lock(); }
    void Unlock() override { mLock.unlock(); }
    std::vector<unsigned long> GetStack() const override
    {
        std::vector<unsigned long> stack;
        if (gUIManager == nullptr)
            return stack;
        for (const UIForm* const form : gUIManager->GetForms())
            stack.push_back(static_cast<unsigned long>(form->GetID()));
        return stack;
    }
    unsigned long GetControlCount() const override { return 0; }
    VHUITestControl* GetControl(unsigned long) override { return nullptr; }

private:
    std::mutex mLock;
};

FormManagerView sView;

} // namespace

void VHInstallUITestForms()
{
    gVHUITestForms = &sView;
}

// The load thread's progress text: one action per text, so that a text waiting in the
// user-interface queue is never changed by a later one. Running it shows the text in the editor's
// load text label (an empty text hides the label).
#pragma once

#include "UWideString.h"
#include "VHAction.h"

// Whoever shows the load text: the editor form.
class VHSELoadTextTarget
{
public:
    virtual ~VHSELoadTextTarget();
    virtual void SetLoadText(const UWideString& text) = 0;
};

class VHSEAChangeLoadText : public VHAction
{
public:
    VHSEAChangeLoadText(VHSELoadTextTarget* target, const UWideString& text)
        : mTarget(target), mText(text)
    {}

    void Virtual4() override;
    void Virtual8() override {}

    const UWideString& GetText() const { return mText; }

private:
    VHSELoadTextTarget* const mTarget;
    const UWideString mText;
};

// The plain look's input box: the toolkit's input box under a sunken field frame.
#pragma once

#include "InputBox.h"

namespace QORAPI {

class MSInputBox : public InputBox
{
public:
    // 100 x 22.
    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;
};

} // namespace QORAPI

// A flat tool-bar button of the plain look: a grey face that shows a raised edge only under the
// mouse and a sunken one while pressed, its left-aligned caption moving one pixel right and down
// while pressed.
#pragma once

#include "GUIString.h"
#include "MSButton.h"

namespace QORAPI {

constexpr uint32_t kToolButtonFace = 0xD0D0D0;
constexpr uint32_t kToolButtonShadow = 0x848484;
constexpr uint32_t kToolButtonLight = 0xFFFFFF;

class MSToolButton : public MSButtonBase
{
public:
    explicit MSToolButton(const GUIString& text);

    void Paint(Graphics& g) override;
};

} // namespace QORAPI

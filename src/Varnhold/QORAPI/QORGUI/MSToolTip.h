// A pale yellow tooltip label of the plain look: the "MSButton" font, text centred both ways, 6
// pixels wider and 4 higher than its text.
#pragma once

#include "GUIString.h"
#include "Label.h"

namespace QORAPI {

constexpr uint32_t kToolTipBackColor = 0xFFFFDD;

class MSToolTip : public Label
{
public:
    explicit MSToolTip(const GUIString& text);
};

} // namespace QORAPI

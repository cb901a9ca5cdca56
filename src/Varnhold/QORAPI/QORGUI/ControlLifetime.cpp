// Construction and destruction of the screen container.
#include "ScreenContainer.h"

namespace QORAPI {

ScreenContainer::ScreenContainer() = default;

ScreenContainer::~ScreenContainer()
{
    mCurScreen = nullptr;
}

} // namespace QORAPI

#include "RefCount.h"

#include "PlatAtomic.h"

namespace QORAPI {

RefCount::~RefCount() = default;

void RefCount::AddRef() const
{
    PlatAtomicIncrement(&mRefCount);
}

void RefCount::Release() const
{
    if (PlatAtomicDecrement(&mRefCount) <= 0)
        delete this;
}

} // namespace QORAPI

#include "VHHeadlessForm.h"

std::recursive_mutex& VHFormStackLock()
{
    static std::recursive_mutex lock;
    return lock;
}

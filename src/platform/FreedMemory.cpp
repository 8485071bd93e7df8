/*
 * Asks glibc's malloc_trim to release free heap memory, keeping no padding.
 */
#include "platform/FreedMemory.h"

#include <malloc.h>

namespace platform {

void returnFreedMemory()
{
    malloc_trim(0);
}

}  // namespace platform

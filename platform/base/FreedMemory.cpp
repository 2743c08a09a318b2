/*
 * malloc_trim with 0 asks glibc to leave no spare padding.
 */
#include "platform/base/FreedMemory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedMemory()
{
    ::malloc_trim(0);
}

}  // namespace platform

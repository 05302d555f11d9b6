#include "virtualHidOutput.h"

namespace platform {

// hidraw keeps a queue of its own for every open file and has no count to set: any positive number
// is accepted.
bool setHidInputBufferCount(HidHandle&, int count)
{
    return count > 0;
}

} // namespace platform

#pragma once
// Every operator new of a test executable that links AllocationLimit.cpp goes through it: it counts the
// bytes each thread asks for and can make this thread's requests fail as an allocation the system
// cannot grant does (std::bad_alloc). Only the calling thread is counted or limited, so the other
// threads of a component under test go on as usual. The parser's malloc is not counted.

#include <cstddef>

namespace testsupport {

// Bytes this thread has asked operator new for so far.
size_t bytesRequestedByThisThread();

// While in scope, every request of this thread for `bytes` or more throws std::bad_alloc.
class AllocationLimit {
public:
    explicit AllocationLimit(size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    size_t previous_;
};

} // namespace testsupport

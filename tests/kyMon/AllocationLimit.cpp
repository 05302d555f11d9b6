/*
 * Replaces the global plain operator new and delete family so each thread's requested bytes are
 * counted, and requests at or above a per-thread threshold throw std::bad_alloc. Both counters are
 * thread_local. AllocationLimit saves the caller's threshold and restores it on destruction, so
 * limits can nest. Every delete calls std::free, matching the malloc in countedAllocation.
 */
#include "AllocationLimit.h"

#include <cstdlib>
#include <limits>
#include <new>

// The whole family of the plain (not over-aligned) operators is replaced, so that no block is freed by
// an operator of another family (the sanitizers' operators among them would report a mismatch).

namespace {

thread_local size_t threadRequestedBytes = 0;
// The largest size_t means no request fails until a limit is set.
thread_local size_t threadFailingRequest = std::numeric_limits<size_t>::max();

void* countedAllocation(size_t size)
{
    // The check comes before the count, so refused requests are not added to threadRequestedBytes.
    if (size >= threadFailingRequest)
        throw std::bad_alloc();
    threadRequestedBytes += size;
    // A zero-byte request asks malloc for one byte so the block is still a distinct, non-null
    // pointer.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// The nothrow forms turn both a refused request and a malloc failure into a null return.
void* countedAllocationOrNull(size_t size) noexcept
{
    try {
        return countedAllocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(size_t size)
{
    return countedAllocation(size);
}
void* operator new[](size_t size)
{
    return countedAllocation(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocationOrNull(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocationOrNull(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace testsupport {

size_t bytesRequestedByThisThread()
{
    return threadRequestedBytes;
}

AllocationLimit::AllocationLimit(size_t bytes) : previous_(threadFailingRequest)
{
    threadFailingRequest = bytes;
}

AllocationLimit::~AllocationLimit()
{
    threadFailingRequest = previous_;
}

} // namespace testsupport

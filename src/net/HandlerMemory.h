#pragma once

#include <atomic>
#include <cstddef>
#include <new>

namespace vornith {

// Room for one posted handler at a time, kept as long as its owner: a step posted from the main thread every frame
// costs no allocation. A handler that finds the room taken, or too small, goes to the heap. Any thread.
class HandlerMemory {
public:
    static constexpr size_t CAPACITY = 256;

    HandlerMemory() = default;
    HandlerMemory(const HandlerMemory&) = delete;
    HandlerMemory& operator=(const HandlerMemory&) = delete;

    void* Allocate(size_t iSize) {
        if (iSize <= CAPACITY && !m_bInUse.exchange(true, std::memory_order_acquire)) return m_kStorage;
        return ::operator new(iSize);
    }

    void Deallocate(void* pMemory) {
        if (pMemory == m_kStorage)
            m_bInUse.store(false, std::memory_order_release);
        else
            ::operator delete(pMemory);
    }

private:
    alignas(std::max_align_t) unsigned char m_kStorage[CAPACITY];
    std::atomic<bool> m_bInUse{false};
};

// The allocator asio takes for a handler (asio::bind_allocator), drawing on one HandlerMemory.
template <typename T>
class HandlerAllocator {
public:
    using value_type = T;

    explicit HandlerAllocator(HandlerMemory& kMemory) noexcept : m_pMemory(&kMemory) {}
    template <typename U>
    HandlerAllocator(const HandlerAllocator<U>& kOther) noexcept : m_pMemory(kOther.Memory()) {}

    T* allocate(size_t iCount) { return static_cast<T*>(m_pMemory->Allocate(sizeof(T) * iCount)); }
    void deallocate(T* pMemory, size_t) noexcept { m_pMemory->Deallocate(pMemory); }

    HandlerMemory* Memory() const noexcept { return m_pMemory; }
    template <typename U>
    bool operator==(const HandlerAllocator<U>& kOther) const noexcept {
        return m_pMemory == kOther.Memory();
    }

private:
    HandlerMemory* m_pMemory;
};

}  // namespace vornith

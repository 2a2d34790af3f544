#pragma once

#include <atomic>

namespace telvor {

// The user's wish to stop the running work. Setting it is safe from anywhere, a signal handler
// included; the work looks at it at its next check (after every line while reading).
class StopRequest {
public:
    void request() noexcept { m_requested.store(true, std::memory_order_relaxed); }
    void clear() noexcept { m_requested.store(false, std::memory_order_relaxed); }
    bool isRequested() const noexcept { return m_requested.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_requested{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

} // namespace telvor

// Starts `count` threads that wait for one another, so that their first
// requests overlap, runs body(i) on thread i, and returns when all are done.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace velta::testing {

template <class Body>
void run_together(std::size_t count, Body body) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            body(i);
        });
    }
    go.store(true);
    for (auto& thread : threads) thread.join();
}

}  // namespace velta::testing

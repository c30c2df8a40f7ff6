// Block scheduling over threads, with progress reports from the calling thread.
#include "core/workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace zylr3d_tool {
namespace core {

bool RunBlocks(unsigned threads, size_t blocks, const char* stage, const ProgressFunction& progress,
               const BlockWork& work, std::string* error) {
  if (blocks == 0) {
    return true;
  }
  if (threads == 0) {
    threads = 1;
  }
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable allDone;
  size_t failedBlock = blocks;
  std::string failure;
  unsigned running = threads;

  auto body = [&](unsigned thread) {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) {
        break;
      }
      const size_t block = next.fetch_add(1);
      if (block >= blocks) {
        break;
      }
      std::string message;
      bool ok = false;
      try {
        ok = work(thread, block, &message);
      } catch (const std::bad_alloc&) {
        message = "out of memory";
      } catch (const std::exception& e) {
        message = e.what();
      }
      if (!ok) {
        std::lock_guard<std::mutex> lock(mutex);
        if (block < failedBlock) {
          failedBlock = block;
          failure = message;
        }
        stop.store(true);
      }
      finished.fetch_add(1);
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (--running == 0) {
      allDone.notify_all();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(threads);
  try {
    for (unsigned t = 0; t < threads; ++t) {
      pool.emplace_back(body, t);
    }
  } catch (const std::exception&) {
    // Fewer threads than asked: the ones started do all the work.
    std::lock_guard<std::mutex> lock(mutex);
    running -= threads - static_cast<unsigned>(pool.size());
    if (pool.empty()) {
      *error = std::string(stage) + ": cannot start a thread";
      return false;
    }
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      allDone.wait_for(lock, std::chrono::milliseconds(100));
      if (running > 0 && progress) {
        const double done = static_cast<double>(finished.load()) / static_cast<double>(blocks);
        lock.unlock();
        progress(stage, done);
        lock.lock();
      }
    }
  }
  for (std::thread& t : pool) {
    t.join();
  }
  if (failedBlock < blocks) {
    *error = failure;
    return false;
  }
  return true;
}

}  // namespace core
}  // namespace zylr3d_tool

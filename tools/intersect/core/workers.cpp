// The worker pool.
#include "core/workers.h"

#include <chrono>
#include <exception>
#include <new>
#include <utility>

namespace zylr3d_tool {
namespace core {

// Numbering starts at 1 because 0 is the calling thread: a request for 4 starts threads 1, 2 and
// 3. A request for 0 or 1 starts none, and Run then takes its serial path.
WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned t = 1; t < threads; ++t) {
    try {
      threads_.emplace_back(&WorkerPool::Loop, this, t);
    } catch (const std::exception&) {
      break;  // fewer threads: the ones started and the calling thread do all the work
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a thread which has just tested the wait condition cannot go to
    // sleep and miss the notification.
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void WorkerPool::Fail(size_t block, std::string message) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Failures can arrive in any order: if block 7 fails and then block 4, the message of 4 replaces
  // that of 7. Run sets failedBlock_ to the block count, so the first failure is kept whatever its
  // number.
  if (block < failedBlock_) {
    failedBlock_ = block;
    failure_ = std::move(message);
  }
  stop_.store(true, std::memory_order_relaxed);
}

void WorkerPool::Work(unsigned thread, const BlockWork& work, size_t blocks, const ProgressFunction* progress,
                      const char* stage) {
  auto last = std::chrono::steady_clock::now();
  while (!stop_.load(std::memory_order_relaxed)) {
    // Each number is handed out once. The counter may run past `blocks`, by at most one step per
    // thread, and Run resets it for the next job.
    const size_t block = next_.fetch_add(1, std::memory_order_relaxed);
    if (block >= blocks) {
      return;
    }
    std::string message;
    bool ok = false;
    // An exception leaving a pool thread would end the process, so standard exceptions become an
    // ordinary failure of the block, with ok still false.
    try {
      ok = work(thread, block, &message);
    } catch (const std::bad_alloc&) {
      message = "out of memory";
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!ok) {
      Fail(block, std::move(message));
    }
    const size_t done = finished_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (progress != nullptr && std::chrono::steady_clock::now() - last > std::chrono::milliseconds(100)) {
      (*progress)(stage, static_cast<double>(done) / static_cast<double>(blocks));
      last = std::chrono::steady_clock::now();
    }
  }
}

void WorkerPool::Loop(unsigned thread) {
  // Matches the initial generation_, so a thread that first gets here after a Run has begun still
  // notices that job.
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
    if (quit_) {
      return;
    }
    seen = generation_;
    if (!open_) {
      continue;  // woken for a job that is already over
    }
    // Joining happens under the same lock as the open_ test, so Run cannot see zero active threads
    // and return between the two.
    ++active_;
    const BlockWork* work = work_;
    const size_t blocks = blocks_;
    lock.unlock();
    Work(thread, *work, blocks, nullptr, nullptr);
    lock.lock();
    if (--active_ == 0) {
      done_.notify_all();
    }
  }
}

bool WorkerPool::Run(const char* stage, size_t blocks, const ProgressFunction& progress, const BlockWork& work,
                     std::string* error) {
  if (blocks == 0) {
    return true;
  }
  if (threads_.empty() || blocks == 1) {
    // On the calling thread, in block order, with progress between blocks.
    auto last = std::chrono::steady_clock::now();
    for (size_t block = 0; block < blocks; ++block) {
      std::string message;
      bool ok = false;
      try {
        ok = work(0, block, &message);
      } catch (const std::bad_alloc&) {
        message = "out of memory";
      } catch (const std::exception& e) {
        message = e.what();
      }
      if (!ok) {
        *error = message;
        return false;
      }
      if (progress && std::chrono::steady_clock::now() - last > std::chrono::milliseconds(100)) {
        progress(stage, static_cast<double>(block + 1) / static_cast<double>(blocks));
        last = std::chrono::steady_clock::now();
      }
    }
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work_ = &work;
    blocks_ = blocks;
    next_.store(0, std::memory_order_relaxed);
    finished_.store(0, std::memory_order_relaxed);
    stop_.store(false, std::memory_order_relaxed);
    // One past the last block number, meaning that nothing has failed; the test at the end of Run
    // relies on it.
    failedBlock_ = blocks;
    failure_.clear();
    open_ = true;
    ++generation_;
  }
  wake_.notify_all();
  Work(0, work, blocks, progress ? &progress : nullptr, stage);
  std::unique_lock<std::mutex> lock(mutex_);
  // Done when no thread is still inside the job (every block was handed out, or the job stopped).
  auto over = [&] { return active_ == 0; };
  // Threads that have not woken yet are not waited for. The timeout only serves to report
  // progress.
  while (!done_.wait_for(lock, std::chrono::milliseconds(100), over)) {
    if (progress) {
      const double share = static_cast<double>(finished_.load(std::memory_order_relaxed)) / static_cast<double>(blocks);
      // Released during the callback so that finishing threads can leave the job. A notification
      // sent meanwhile is not lost, since wait_for tests the condition before it sleeps.
      lock.unlock();
      progress(stage, share);
      lock.lock();
    }
  }
  // Still under the lock that saw active_ at 0, so a thread waking late finds the job closed and
  // never uses the caller's `work`.
  open_ = false;
  work_ = nullptr;
  blocks_ = 0;
  if (failedBlock_ < blocks) {
    *error = failure_;
    return false;
  }
  return true;
}

}  // namespace core
}  // namespace zylr3d_tool

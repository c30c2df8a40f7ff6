// The worker pool.
#include "core/workers.h"

#include <chrono>
#include <exception>
#include <new>

namespace zylr3d_tool {
namespace core {

WorkerPool::WorkerPool(unsigned threads) {
  if (threads <= 1) {
    return;  // one thread: the calling thread does the work itself
  }
  for (unsigned t = 0; t < threads; ++t) {
    try {
      threads_.emplace_back(&WorkerPool::Loop, this, t);
    } catch (const std::exception&) {
      break;  // fewer threads: the ones started do all the work
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void WorkerPool::Loop(unsigned thread) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
    if (quit_) {
      return;
    }
    seen = generation_;
    ++active_;
    while (!stop_ && next_ < blocks_) {
      const size_t block = next_++;
      lock.unlock();
      std::string message;
      bool ok = false;
      try {
        ok = (*work_)(thread, block, &message);
      } catch (const std::bad_alloc&) {
        message = "out of memory";
      } catch (const std::exception& e) {
        message = e.what();
      }
      lock.lock();
      if (!ok) {
        if (block < failedBlock_) {
          failedBlock_ = block;
          failure_ = message;
        }
        stop_ = true;
      }
      ++finished_;
    }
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
  if (threads_.empty()) {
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
  std::unique_lock<std::mutex> lock(mutex_);
  work_ = &work;
  blocks_ = blocks;
  next_ = 0;
  finished_ = 0;
  stop_ = false;
  failedBlock_ = blocks;
  failure_.clear();
  ++generation_;
  wake_.notify_all();
  // Done when every block was handed out (or the job stopped) and no thread is still inside it.
  auto over = [&] { return (stop_ || next_ >= blocks_) && active_ == 0; };
  while (!done_.wait_for(lock, std::chrono::milliseconds(100), over)) {
    if (progress) {
      const double share = static_cast<double>(finished_) / static_cast<double>(blocks_);
      lock.unlock();
      progress(stage, share);
      lock.lock();
    }
  }
  blocks_ = 0;
  work_ = nullptr;
  if (failedBlock_ < blocks) {
    *error = failure_;
    return false;
  }
  return true;
}

}  // namespace core
}  // namespace zylr3d_tool

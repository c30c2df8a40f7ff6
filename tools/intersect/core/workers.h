// A fixed set of threads that run numbered blocks of work, stage after stage. The calling thread works
// too (as thread 0, beside the pool's threads 1 to N - 1), so a stage of little work is done by it
// while the others are still waking, and no stage waits for a thread that has nothing to do. Blocks are
// handed out in increasing order from one atomic counter; after a failure no new block starts, and the
// failure reported is that of the lowest failing block (every lower block was handed out before it and
// runs to its end), so the outcome does not depend on the scheduling. With one thread the calling thread
// does all the work.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zylr3d_tool {
namespace core {

using BlockWork = std::function<bool(unsigned thread, size_t block, std::string* error)>;
using ProgressFunction = std::function<void(const char* stage, double done)>;

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads doing the work: the calling thread and the pool's (fewer than asked when the system gave
  // fewer).
  unsigned Threads() const { return static_cast<unsigned>(threads_.size()) + 1u; }

  // Runs work(thread, block) for every block; `progress` (may be empty) is called about ten times a
  // second from the calling thread. False with the lowest failing block's message. A job of one block
  // runs on the calling thread alone.
  bool Run(const char* stage, size_t blocks, const ProgressFunction& progress, const BlockWork& work,
           std::string* error);

 private:
  void Loop(unsigned thread);
  // Takes blocks of the current job until none is left or the job stopped; the calling thread reports
  // progress between its blocks.
  void Work(unsigned thread, const BlockWork& work, size_t blocks, const ProgressFunction* progress, const char* stage);
  void Fail(size_t block, std::string message);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t generation_ = 0;  // one per Run that wakes the pool
  bool quit_ = false;
  // The current job: open while Run waits for it; a thread joins it (and counts in active_) only while
  // it is open, under the mutex, so none touches a job after Run returned.
  const BlockWork* work_ = nullptr;
  size_t blocks_ = 0;
  bool open_ = false;
  unsigned active_ = 0;
  size_t failedBlock_ = 0;
  std::string failure_;
  // Taken without the mutex.
  std::atomic<size_t> next_{0};
  std::atomic<size_t> finished_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace core
}  // namespace zylr3d_tool

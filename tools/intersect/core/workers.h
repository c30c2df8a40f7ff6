// A fixed set of threads that run numbered blocks of work, stage after stage. Blocks are handed out in
// increasing order; after a failure no new block starts, and the failure reported is that of the lowest
// failing block, so the outcome does not depend on the scheduling. The calling thread waits and reports
// progress; with one thread it does the work itself.
#pragma once

#include <condition_variable>
#include <cstddef>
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

  // Threads doing the work: the pool's, or the calling thread alone when one was asked for (or the
  // system gave none).
  unsigned Threads() const { return threads_.empty() ? 1u : static_cast<unsigned>(threads_.size()); }

  // Runs work(thread, block) for every block; `progress` (may be empty) is called about ten times a
  // second from the calling thread. False with the lowest failing block's message.
  bool Run(const char* stage, size_t blocks, const ProgressFunction& progress, const BlockWork& work,
           std::string* error);

 private:
  void Loop(unsigned thread);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  uint64_t generation_ = 0;  // one per Run
  bool quit_ = false;
  // The current job.
  const BlockWork* work_ = nullptr;
  size_t blocks_ = 0;
  size_t next_ = 0;
  size_t finished_ = 0;
  unsigned active_ = 0;
  bool stop_ = false;
  size_t failedBlock_ = 0;
  std::string failure_;
};

}  // namespace core
}  // namespace zylr3d_tool

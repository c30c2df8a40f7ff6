// Runs numbered blocks of work on a fixed number of threads. Blocks are handed out in increasing order;
// after a failure no new block starts, and the failure reported is that of the lowest failing block,
// so the outcome does not depend on the scheduling. The calling thread only waits and reports
// progress.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zylr3d_tool {
namespace core {

using BlockWork = std::function<bool(unsigned thread, size_t block, std::string* error)>;
using ProgressFunction = std::function<void(const char* stage, double done)>;

bool RunBlocks(unsigned threads, size_t blocks, const char* stage, const ProgressFunction& progress,
               const BlockWork& work, std::string* error);

}  // namespace core
}  // namespace zylr3d_tool

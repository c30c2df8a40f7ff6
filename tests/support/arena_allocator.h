// A counting arena allocator for tests: hands out aligned blocks, can be told to fail, frees everything
// when destroyed (the library never hands memory back).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "public/ZYLIR3DPredicatesAllocator.h"

class ArenaAllocator : public ZYLIR3DPredicatesAllocator {
 public:
  void* Allocate(std::size_t size) override;

  // Number of calls of Allocate, and of those that gave memory.
  int Calls() const { return calls_; }
  int Given() const { return static_cast<int>(blocks_.size()); }
  // Makes every later call return null (fail = true), or only the calls after `succeed` more successes.
  void FailFromNow(bool fail = true) { fail_after_ = fail ? 0 : -1; }
  void FailAfter(int successes) { fail_after_ = successes; }

 private:
  struct Deleter {
    void operator()(unsigned char* p) const;
  };
  std::vector<std::unique_ptr<unsigned char, Deleter>> blocks_;
  int calls_ = 0;
  int fail_after_ = -1;  // -1: never fail
};

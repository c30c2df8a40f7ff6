// Where the fuzz harnesses send what they find: faults (a promise of the library broken), and faults of
// the known classes of issue 13, which other changes are mending: the harnesses recognise each of those
// classes precisely and count it instead of stopping, so that fuzzing goes on finding others.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>

enum class KnownFault {
  // Operation 21 measures a triangle of finite points on rounded edge vectors that overflow, and so may
  // call it null (or not null) against its exact edge vectors (issue 13, fault 5).
  kNullAreaOnOverflow,
};
constexpr int kKnownFaultClasses = 1;

const char* Name(KnownFault k);

class FuzzReport {
 public:
  virtual ~FuzzReport() = default;
  // A fault: the harness stops (libFuzzer keeps the input) or the test fails.
  virtual void Fault(const std::string& text) = 0;
  // A fault of a known class: counted; the first of each class and variant (such as the vertex type it
  // showed on) is printed with its reproducer.
  // `text` is asked for only when printed.
  void Known(KnownFault k, const std::string& variant, const std::function<std::string()>& text);
  int KnownCount(KnownFault k) const { return known_[static_cast<int>(k)]; }

 protected:
  virtual void PrintKnown(KnownFault k, const std::string& variant, const std::string& text);
  // Called for every fault of a known class, after it was counted (and printed if first).
  virtual void Counted(KnownFault, const std::string&) {}

 private:
  std::array<int, kKnownFaultClasses> known_{};
  std::set<std::pair<int, std::string>> printed_;
};

// A report that prints the fault and aborts (for libFuzzer, which then saves the input). With
// ZYLR3D_FUZZ_STOP_ON_KNOWN=<n> it also stops on the known class n (its number in the order above, from 0), and
// with ZYLR3D_FUZZ_STOP_ON_VARIANT=<text> only on that variant ("type 4"), so that libFuzzer can
// minimise an input of it (-minimize_crash=1).
class AbortingReport : public FuzzReport {
 public:
  AbortingReport();
  void Fault(const std::string& text) override;

 protected:
  void Counted(KnownFault k, const std::string& variant) override;

 private:
  int stopOnKnown_ = -1;
  std::string stopOnVariant_;
};

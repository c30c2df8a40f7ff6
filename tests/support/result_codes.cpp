/*
 * Lists, for each numbered operation, the return codes a test may accept from the filter, the
 * filter without an exact object, and the exact object. CodesOf serves these sets from static
 * tables built on its first call, with Union merging the codes one operation passes on from
 * another. Join and Name turn sets and kinds into text. IsSignOrOrder separates operations that
 * answer with a sign or order from the rest.
 */
#include "support/result_codes.h"

namespace {

const Codes kBools = {0, 1};
const Codes kSigns = {-1, 0, 1};

// Filter codes of operations 15 and 20, which the filter's operation 11 passes on.
const Codes kOp15Filter = {0, 2, 13, 22};
const Codes kOp15Exact = {0, 1, 2, 12, 333};
const Codes kOp20Filter = {0, 2, 13, 22};
// In the reference computation 10 and 11 come from the nested record, and 12 from failing to get a
// pair.
const Codes kOp20Exact = {0, 1, 2, 3, 10, 11, 12};

}  // namespace

// Codes present in several sets appear once in the result.
Codes Union(std::initializer_list<Codes> sets) {
  Codes u;
  for (const Codes& s : sets) {
    u.insert(s.begin(), s.end());
  }
  return u;
}

std::string Join(const Codes& codes) {
  std::string s = "{";
  for (int32_t c : codes) {
    // The string starts with the brace, so a size above 1 means a code is already there: 0 and 2
    // give "{0, 2}", an empty set "{}".
    s += (s.size() > 1 ? ", " : "") + std::to_string(c);
  }
  return s + "}";
}

const char* Name(Kind c) {
  switch (c) {
    case Kind::kFilter:
      return "filter";
    case Kind::kFilterWithoutExact:
      return "filter-without-exact";
    case Kind::kExact:
      return "exact";
  }
  return "?";
}

const OpCodes& CodesOf(int op) {
  static const Codes kOp11Filter = Union({{0, 1, 2, 3, 12, 13, 22, 666}, kOp15Filter, kOp20Filter});
  // Operation 11 hands TTT and CoplanarIE records to operations 15 and 20, so their codes can come
  // back through it.
  static const Codes kOp11Exact = Union({{0, 1, 2, 3, 12, 13, 20, 666}, kOp15Exact, kOp20Exact});
  // Non-zero codes of the filter's operation 11 other than 22 (which hands the question over).
  static const Codes kOp11FilterFailures = [] {
    // Works on a copy, and needs kOp11Filter to be initialised first.
    Codes c = kOp11Filter;
    c.erase(0);
    c.erase(22);
    return c;
  }();
  static const OpCodes k8 = {
      Union({{-1, 0, 1, 666, 10, 11, 12, 13}, kOp11FilterFailures}), {0}, {-1, 0, 1, 666, 10, 11, 12, 13}};
  static const OpCodes k9 = k8;
  static const OpCodes kBool = {kBools, {0}, kBools};
  // The filter's above test answers from the positions alone before it looks for an exact object.
  static const OpCodes k16 = {kBools, kBools, kBools};
  static const OpCodes k11 = {kOp11Filter, kOp11Filter, kOp11Exact};
  static const OpCodes k12 = {{-1, 0, 1, 666, 11, 12, 13, 14}, {0}, {-1, 0, 1, 666, 11}};
  static const OpCodes k13 = {{-1, 0, 1, 666, 7, 8, 11, 12, 13}, {0}, {-1, 0, 1, 666, 7, 8, 11}};
  static const OpCodes k14 = {{-1, 0, 1, 666, 11, 12}, {0, 666}, {-1, 0, 1, 666, 11}};
  static const OpCodes k15 = {kOp15Filter, kOp15Filter, kOp15Exact};
  static const OpCodes k17 = {{-1, 0, 1, 666, 10, 11}, {0, 666}, {-1, 0, 1, 666, 10, 11}};
  static const OpCodes k19 = {{-1, 0, 1, 666}, {0}, {-1, 0, 1, 666}};
  static const OpCodes k20 = {kOp20Filter, kOp20Filter, kOp20Exact};
  static const OpCodes kNone = {{}, {}, {}};
  static const OpCodes kSign3 = {kSigns, kSigns, kSigns};
  static const OpCodes kSign2 = {kSigns, {-1, 0, 1, 666}, kSigns};
  switch (op) {
    case 8:
      return k8;
    case 9:
      return k9;
    case 10:
      return kBool;
    case 11:
      return k11;
    case 12:
      return k12;
    case 13:
      return k13;
    case 14:
      return k14;
    case 15:
      return k15;
    case 16:
      return k16;
    case 17:
      return k17;
    case 18:
      // Operation 18 shares the table of operation 17.
      return k17;
    case 19:
      return k19;
    case 20:
      return k20;
    case 21:
      return kBool;
    case 25:
    case 26:
    case 27:
      return kSign3;
    case 28:
    case 29:
    case 30:
      return kSign2;
    default:
      // Operations without an entry get empty sets, so no code counts as allowed.
      return kNone;
  }
}

// True here does not limit the result to -1, 0 and 1, since several of these operations also list
// failure codes.
bool IsSignOrOrder(int op) {
  switch (op) {
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
      return true;
    default:
      return false;
  }
}

// Result codes shared by many operations, and the not-computed marker of barycentric blocks.
// Codes that belong to one operation family are named at the top of that family's source.
#pragma once

#include <cstdint>

constexpr int32_t kZYLSuccess = 0;
constexpr int32_t kZYLGeneralFailure = 1;        // null record, missing data, degenerate input
constexpr int32_t kZYLFirstDirectionZero = 7;    // exact object: first compared direction is zero
constexpr int32_t kZYLSecondDirectionZero = 8;   // exact object: second compared direction is zero
constexpr int32_t kZYLDegenerateIntersection = 20;  // exact object: degenerate EE or EF configuration
constexpr int32_t kZYLUndecided = 22;            // filter: intervals did not decide, ask the exact object
constexpr int32_t kZYLPlanesDoNotMeet = 333;     // exact object: the three planes of a TTT vertex
constexpr int32_t kZYLNullArgument = 666;        // a required pointer is null
constexpr int32_t kZYLUndecided666 = 666;        // filter internals: undecided
constexpr int32_t kZYLUndecidedNegated = -666;   // the negation of an undecided 666

// Value of every number of a new barycentric block, read as "not computed".
constexpr double kZYLNotComputedMarker = -1.0;

// True for the undecided answers of the filter's internal steps (callers test both 666 and -666).
inline bool IsUndecided666(int32_t code) { return code == kZYLUndecided666 || code == kZYLUndecidedNegated; }

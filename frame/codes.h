// Result codes shared by many operations, one name for each, and the not-computed marker of barycentric
// blocks. Codes that belong to one operation family (2, 3, 10 to 14) are named at the top of that family's
// source, beside the table of what the family's operations answer; those of ComputeBarycentricCoordinates,
// answered by its helpers in four sources of each implementation, are named here.
#pragma once

#include <cstdint>

constexpr int32_t kZYLSuccess = 0;
constexpr int32_t kZYLGeneralFailure = 1;           // null record, missing data, degenerate input
constexpr int32_t kZYLFirstDirectionZero = 7;       // exact object: first compared direction is zero
constexpr int32_t kZYLSecondDirectionZero = 8;      // exact object: second compared direction is zero
constexpr int32_t kZYLDegenerateIntersection = 20;  // exact object: degenerate EE or EF configuration
constexpr int32_t kZYLUndecided = 22;               // filter: intervals did not decide, ask the exact object
constexpr int32_t kZYLPlanesDoNotMeet = 333;        // exact object: the three planes of a TTT vertex
// A required pointer is null; also the answer of the few calls that cannot be answered at all, each
// listed with its operation (a degenerate local edge, no frame around an edge, a filter without exact
// object whose intervals do not decide).
constexpr int32_t kZYLNullArgument = 666;

// ComputeBarycentricCoordinates and its helpers: a record of the wrong type in the first or second role
// of the helper, and no block (filter) or exact pair (exact object) for the record in the main or the
// partner role.
constexpr int32_t kZYLBarycentricFirstRecordWrongType = 2;
constexpr int32_t kZYLBarycentricSecondRecordWrongType = 3;
constexpr int32_t kZYLBarycentricMainBlockMissing = 12;
constexpr int32_t kZYLBarycentricPartnerBlockMissing = 13;

// Value of every number of a new barycentric block, read as "not computed".
constexpr double kZYLNotComputedMarker = -1.0;

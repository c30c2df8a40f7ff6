// Internal helpers of the exact object's face-around-edge operations (17, 18, 19).
#pragma once

#include <cstdint>
#include <optional>

#include "rational/cyclic_order.h"
#include "rational/exact_numbers.h"

class ZYLR3DPredicates2FromRationalCoordinates;

// Order of two faces about the edge vector d, from their normals n1, n2 and orientation factors s1,
// s2, in the frame of the axis *direction (0: the first axis x, y, z whose cross product with d is not
// zero, written to *direction). d, n1 and n2 are integers: each a positive multiple of the exact
// vector (the inputs scaled to powers of two, denominators cleared), which changes no sign and no
// order of the result. The cyclic order of the two projected normals (which names a zero projected
// normal), or nothing when no frame can be built (message, ErrorFlag set).
std::optional<ZYLExactCyclicOrder> CompareFaceAroundEdgeCore(ZYLR3DPredicates2FromRationalCoordinates& exact,
                                                             const ZYLExactWideVector& d, const ZYLExactWideVector& n1,
                                                             const ZYLExactWideVector& n2, int32_t s1, int32_t s2,
                                                             uint32_t* direction);

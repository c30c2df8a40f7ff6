/// @file
/// The library's entry points: three factories, and a marker function.
#pragma once

#include "ZYLIR3DPredicates2.h"
#include "ZYLR3DPredicates2Export.h"

/// The factories of the predicate objects. The class has no data; objects are destroyed with delete
/// through ZYLIR3DPredicates2's virtual destructor.
class ZYLR3D_API ZYLR3DPredicates2Imp2Inter {
 public:
  /// There is no double-precision implementation.
  /// @return Null, always.
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromDoubleCoordinates();
  /// A new interval filter, holding its own new exact object, without allocator (call SetAllocator),
  /// with its error flag and call counter at 0. Throws std::bad_alloc when memory runs out.
  /// @return The filter; the caller owns it.
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromIntervalCoordinates();
  /// A new exact object, without allocator and without filter, with its error flag and call counter at
  /// 0. Throws std::bad_alloc when memory runs out.
  /// @return The exact object; the caller owns it (or hands it to a filter with SetRationalPredicates).
  static ZYLIR3DPredicates2* CreateZYLR3DPredicates2FromRationalCoordinates();

  /// Does nothing.
  /// @param other Ignored.
  /// @return This object, unchanged.
  ZYLR3DPredicates2Imp2Inter& operator=(const ZYLR3DPredicates2Imp2Inter& other);
  /// Does nothing.
  /// @param other Ignored.
  /// @return This object, unchanged.
  ZYLR3DPredicates2Imp2Inter& operator=(ZYLR3DPredicates2Imp2Inter&& other) noexcept;
};

/// Marker of the library's presence, for loaders and build checks.
/// @return 1.
extern "C" ZYLR3D_API int VANTREX_PQE2_INTERNAL_ZYLR3DPredicates2Imp2();

/// @file
/// The predicate interface ZYLIR3DPredicates2: its 30 operations and the rules they share.
#pragma once

#include <cstdint>

#include "ZYLIR3DPredicatesAllocator.h"
#include "ZYLR3DLocalVertexDataForPredicates.h"

/// The predicate interface: robust predicates and constructions on the vertices of the arrangement of
/// two triangle meshes, and orientation signs of raw double points.
///
/// Objects come from the factories of ZYLR3DPredicates2Imp2Inter and are destroyed with delete through
/// the virtual destructor. The guide (@ref md_docs_guide) explains the concepts and walks through an
/// example; the typical cost of each operation is in one table, @ref md_docs_costs.
///
/// @par Filter and exact object
/// The filter (CreateZYLR3DPredicates2FromIntervalCoordinates) evaluates each predicate in interval
/// arithmetic and answers when the intervals prove the answer; otherwise it calls the same operation of
/// the exact object it holds, with the same arguments, and returns that answer. The exact object
/// (CreateZYLR3DPredicates2FromRationalCoordinates) decides every sign on exact numbers. Neither is ever
/// wrong because of rounding: a sign, order or classification the filter returns is the exact one
/// (apart from the documented differences of IsAbove). Use the filter; use an exact object directly only
/// where its own answer is wanted (for instance RoundToInitialCoordinatesType's nearest doubles). A
/// filter whose exact object was removed (SetRationalPredicates(nullptr)) answers what its intervals
/// prove and 0, false or nothing where they do not; each operation says what.
///
/// @par Result codes
/// Signs and orders are -1, 0 and +1. Failures are small codes, each operation listing its own; they
/// recur with these meanings:
/// - 1, 2, 3: a record is null, of the wrong vertex type, without nested record, or its twin has the
///   wrong type. Fix the description of the vertex.
/// - 7, 8 (exact object): the first or second compared direction is the zero vector (error flag set). Two
///   of the vertices coincide: treat the local edge as degenerate.
/// - 10 to 14: the barycentric values, local coordinates or point of one operand could not be had (the
///   operation names which). Check that an allocator is set and has memory, that the record receives
///   values (a VE or VF record has none of its own), and the error flag.
/// - 20 (exact object): an EE or EF vertex whose elements are parallel or degenerate (error flag set).
///   The vertex is not of that kind: classify the contact again.
/// - 22 (filter, barycentric computations only): the intervals did not decide; the record holds the
///   not-computed marker. Nothing to do: every predicate then asks the exact object.
/// - 333 (exact object): the three planes of a TTT vertex do not meet in one point (error flag set).
///   The vertex is not a TTT vertex: classify again.
/// - 666: a required pointer argument is null, or no frame could be built (faces around an edge). Fix
///   the call.
///
/// @par Error flag and counters
/// Each object keeps an error flag, 0 at creation and set to 1 for good by an operation that meets an
/// internal failure (missing data after a computation, degenerate input to an exact construction); the
/// failing call also returns its code. GetErrorFlag reports the object's own flag: a filter does not
/// report its exact object's, so a caller who wants both creates the exact object, links it with
/// SetRationalPredicates and keeps the pointer to ask it. Each object also counts the calls of its
/// counted operations (each operation says whether it is counted); a call the filter hands over is
/// counted again by the exact object, so GetRationalCallCount / GetIntervalCallCount read on a filter is
/// about the share of calls that needed exact arithmetic (calls made to the exact object directly, and
/// those of operation 29, which only the exact object counts, add to the numerator). Counters wrap
/// around silently; nothing resets them.
///
/// @par Records, blocks and null pointers
/// The operations read the caller's records (ZYLR3DLocalVertexDataForPredicates) and compute, on first
/// need, each record's barycentric values into a block that they hang off it, from the caller's
/// allocator; the values of a record and of its twin are usually computed together. "Computes the
/// records' values" below means exactly this, for the records named and their twins. Release every record
/// with DeleteBarycentricCoordinates before freeing the allocator's memory. Points are pointers to three
/// doubles x, y, z (point3) or two doubles x, y (point2); a triangle is nine doubles, three points in a
/// row. A pointer may be null only where the operation says so; coordinate arrays, triangles, edges and
/// outputs are never tested for null unless stated.
///
/// @par Ownership
/// The caller owns every object it created and deletes it. A filter owns the exact object it holds and
/// destroys it with itself. When SetRationalPredicates replaces the exact object, the one the filter
/// created itself is destroyed at once; one the caller gave goes back to the caller (and no longer refers
/// to the filter). An exact object destroys the auxiliary filter that it created for itself, never a
/// filter that linked it. Records, triangles, edges and the allocator stay the caller's; blocks placed in
/// the allocator's memory are never handed back to it.
///
/// @par Threads
/// The library starts no threads and takes no lock on the predicates' paths. Safe across threads:
/// separate objects used by different threads at once, each filter with its own exact object, records and
/// allocator (the objects share nothing writable; the exact constants they share are only read); each
/// thread's floating-point environment (a call switches and restores the calling thread's own control
/// register, whatever other threads run in); the diagnostic sink (ZYLR3DSetDiagnosticSink). Not safe:
/// one object used by two threads at once (a filter, its exact object, or an exact object linked to a
/// filter: call counters, error flags and the filter's memory of built edges are written without
/// synchronisation), and one local vertex record, its twin or its nested records used by objects in two
/// threads at once (the library caches barycentric blocks in them, and the filter writes an initial
/// edge's Direction). An allocator given to objects that several threads use must itself be safe to call
/// from those threads.
///
/// @par Floating-point environment
/// Every operation computes in its own environment (round to nearest, subnormals kept, every exception
/// masked) and gives the caller back its rounding mode, its exception masks and its flush-to-zero and
/// denormals-are-zero settings as they were; no answer depends on them. The control register (x86-64:
/// MXCSR; aarch64: FPCR, with its default-NaN mode) is switched for the call only when the caller's
/// differs; on other processors only the rounding mode is set. Status flags are not restored: an
/// operation may raise any exception flag, as any floating-point computation may (inexact on nearly
/// every call; underflow, overflow or invalid on degenerate, huge or non-finite input), and it never
/// clears one; a caller who tests flags around a call saves and restores them itself. With the
/// underflow, overflow, invalid, divide-by-zero or (x86) denormal-operand exception unmasked, no
/// operation traps. The inexact trap is not supported: the first stage of the raw-coordinate signs runs
/// in the caller's environment, to spare reading the control word on every call, and raises inexact.
/// The library is built without fast-math and without floating-point contraction; the caller's own
/// compiler options do not affect it.
class ZYLIR3DPredicates2 {
 public:
  /// Destroys the object: a filter also destroys the exact object it holds at that moment; an exact
  /// object destroys the auxiliary filter it created, if any.
  virtual ~ZYLIR3DPredicates2() = default;

  /// @name Configuration and statistics (operations 1 to 7)
  /// Not counted.
  /// @{

  /// Operation 1. Does nothing.
  /// @param value Ignored.
  virtual void SetReserved(intptr_t value) = 0;  // 1
  /// Operation 2. Filter: takes @p exactObject as the exact object to ask when the intervals do not
  /// decide, and owns it from now on (it is destroyed with the filter). The exact object held before is
  /// destroyed when the filter created it, otherwise handed back to the caller, who owns it again. Call
  /// SetAllocator afterwards: it reaches only the exact object held at that moment. Exact object: does
  /// nothing.
  /// @param exactObject An exact object from CreateZYLR3DPredicates2FromRationalCoordinates, or null to
  ///   leave the filter without exact object. The filter itself is refused (the call does nothing).
  virtual void SetRationalPredicates(ZYLIR3DPredicates2* exactObject) = 0;  // 2
  /// Operation 3. Sets the allocator from which the object takes the memory of barycentric blocks; on a
  /// filter, also that of the exact object it holds; on an exact object, also that of its auxiliary
  /// filter. Until it is called, every operation that needs a record's barycentric values reports them as
  /// unavailable. The allocator is not owned and must outlive every use of the object.
  /// @param allocator The caller's allocator, or null for none.
  virtual void SetAllocator(ZYLIR3DPredicatesAllocator* allocator) = 0;  // 3
  /// Operation 4. The object's own error flag (not that of a filter's exact object).
  /// @return 0, or 1 once an operation of this object met an internal failure; never cleared.
  virtual uint32_t GetErrorFlag() = 0;  // 4
  /// Operation 5.
  /// @return 0, always.
  virtual uint32_t GetReservedCount() = 0;  // 5
  /// Operation 6. Calls answered by exact arithmetic.
  /// @return Exact object: its count of counted calls. Filter: that of the exact object it holds (0
  ///   without one).
  virtual uint32_t GetRationalCallCount() = 0;  // 6
  /// Operation 7. Calls answered by the filter, decided or handed over.
  /// @return Filter: its count of counted calls. Exact object: 0.
  virtual uint32_t GetIntervalCallCount() = 0;  // 7

  /// @}

  /// @name Orders along edges (operations 8 to 10)
  /// @{

  /// Operation 8. Order of two vertices on one edge of their mesh, by their parameter t on it.
  ///
  /// @p a and @p b are records whose own element is the same edge (types EV, EE, EF), listed in the
  /// same order (A, B) by both callbacks, so that t weights A in both: the vertex with the greater t lies
  /// nearer A. Computes the records' values. Counted by both objects, before any test.
  /// @param a First vertex; null gives 666.
  /// @param b Second vertex; null gives 666.
  /// @retval -1 a's t is smaller than b's.
  /// @retval 0 Equal (the same point); also the answer of a filter without exact object.
  /// @retval +1 a's t is greater.
  /// @retval 666 a or b is null.
  /// @retval 10,12 Exact object: computing a's (10) or b's (12) values failed (no allocator, a record of
  ///   the wrong type...).
  /// @retval 11,13 a's (11) or b's (13) values are still missing after a computation that succeeded
  ///   (error flag set): a record that receives no value of its own (VE, VF), or, exact object, a
  ///   degenerate element.
  /// @retval other Filter: the failure code of ComputeBarycentricCoordinates for a or b, such as 12
  ///   without allocator (error flag set).
  virtual int32_t CompareLVOnEdge(ZYLR3DLocalVertexDataForPredicates* a,
                                  ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 8
  /// Operation 9. Order of two vertices inside a triangle along a local edge of it.
  ///
  /// @p p and @p q lie inside the triangle (position InIT: their values t and s are their local
  /// coordinates) on the local edge from @p a to @p b, which may have any positions in the same triangle.
  /// The order is read on the first local axis on which a and b differ. Computes the records' values.
  /// Counted by both objects, before any test.
  /// @param a Start of the local edge; null gives 666.
  /// @param b End of the local edge; null gives 666.
  /// @param p First vertex compared; null gives 666.
  /// @param q Second vertex compared; null gives 666.
  /// @retval -1 p comes before q going from a to b.
  /// @retval 0 p and q are at the same place; the filter also answers 0 at once for the same record or
  ///   the same vertex (equal keys), and when it has no exact object.
  /// @retval +1 p comes after q.
  /// @retval 666 A null argument; exact object: a and b are at the same local point (message, error
  ///   flag).
  /// @retval 10 Exact object: the local coordinates of a, or computing p's values, failed.
  /// @retval 11 Exact object: the local coordinates of b failed; both: p's values still missing after
  ///   the computation (error flag).
  /// @retval 12 Exact object: computing q's values failed.
  /// @retval 13 Filter: the local coordinates of a or b failed (error flag); both: q's values still
  ///   missing (error flag).
  /// @retval other Filter: the failure code of ComputeBarycentricCoordinates for p or q (error flag).
  virtual int32_t CompareLVAlongLEonIT(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                                       ZYLR3DLocalVertexDataForPredicates* p,
                                       ZYLR3DLocalVertexDataForPredicates* q) = 0;  // 9
  /// Operation 10. Whether two records built on the same defining elements are the same point.
  ///
  /// The caller guarantees that @p a and @p b have the same vertex type and defining elements. Compared:
  /// t for edge-owned types (EV, EE, EF); s, then t, for triangle-owned types (FV, FE, TTT, CoplanarIE).
  /// Vertex-owned records: VV is always equal; VE and VF records hold no values of their own, so the
  /// answer is false with the error flag set. The filter can only prove a difference; equality always
  /// comes from the exact object. Computes the records' values. Counted by both objects, before any test.
  /// @param a First record; null gives false with the error flag set.
  /// @param b Second record; null gives false with the error flag set.
  /// @return True when they are the same point. False also for every failure, and from a filter without
  ///   exact object. An unknown vertex type: the filter writes a message and answers false, the exact
  ///   object answers true.
  virtual bool IsLVEqualOnSameSupport(ZYLR3DLocalVertexDataForPredicates* a,
                                      ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 10

  /// @}

  /// @name Barycentric coordinates of vertices (operations 11, 15, 20)
  /// Not counted. The filter's versions never ask the exact object: they answer 22 where their intervals
  /// do not decide, and the predicates that need the values then ask the exact object themselves.
  /// @{

  /// Operation 11. Computes the barycentric values of a vertex and stores them in its block (and in its
  /// twin's, where one computation gives both).
  ///
  /// The records are chosen as (first, second) when both are given, (first, first->Twin) when only
  /// @p first is, (second, none) when only @p second is. The first record's type decides: VV creates its
  /// block and computes nothing; VE/EV fill the EV record's t; VF/FV the FV record's t and s; EE both
  /// records' t; EF/FE the EF record's t and the FE record's t and s; TTT and CoplanarIE are handed to
  /// operations 15 and 20 of the same object. Records whose own element is a vertex (VE, VF) receive
  /// nothing. The twin must have the mirror type (message and 1 otherwise). The filter writes intervals,
  /// the exact object exact numbers; a second call recomputes and overwrites. Every predicate calls this
  /// on its own when a record's values are missing: calling it first is never required.
  /// @param first The record to compute, or null.
  /// @param second Its twin, or null to use first->Twin; when @p first is null, the record to compute
  ///   alone.
  /// @retval 0 Values stored, or nothing to compute (VV). Exact object: also for a zero-length edge (VE)
  ///   or a zero-area triangle (VF), with a message, the error flag set and nothing stored.
  /// @retval 1 The twin has the wrong type, the type is outside 0 to 9, or the record that must receive
  ///   values is missing (a VE or VF record without twin).
  /// @retval 12 The first receiving record's block (filter) or exact numbers (exact object) could not be
  ///   allocated.
  /// @retval 13 The same for its partner; the first record keeps the values it received.
  /// @retval 20 Exact object: an EE or EF vertex whose elements are parallel, of zero length or area, or
  ///   not finite (message, error flag, nothing stored).
  /// @retval 22 Filter: the intervals did not decide (for instance a nearly degenerate configuration, or
  ///   non-finite input); the values the record would receive hold the not-computed marker. Not an
  ///   error.
  /// @retval 666 Both records are null.
  /// @retval other The result of operation 15 for a TTT record, or of operation 20 for a CoplanarIE
  ///   record (for instance 2 or 3 for a malformed one).
  virtual int32_t ComputeBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* first,
                                                ZYLR3DLocalVertexDataForPredicates* second) = 0;  // 11

  /// @}

  /// @name Orders inside a triangle (operations 12 to 14)
  /// In the triangle's local frame (u, v) (see ZYLR3DPosition); all records belong to one triangle.
  /// @{

  /// Operation 12. Orientation of two local edges: the sign of the cross product of a->b and c->d,
  /// (ub - ua)(vd - vc) - (vb - va)(ud - uc), positive when c->d turns counter-clockwise from a->b within
  /// a half-turn. Computes the records' values. Counted by both objects, before any test.
  /// @param a Start of the first local edge; null gives 666.
  /// @param b End of the first local edge; null gives 666.
  /// @param c Start of the second local edge; null gives 666.
  /// @param d End of the second local edge; null gives 666.
  /// @retval +1 Counter-clockwise.
  /// @retval -1 Clockwise.
  /// @retval 0 Parallel (exact object); also the answer of a filter without exact object.
  /// @retval 666 A null argument.
  /// @retval 11,12,13,14 Filter: the local coordinates of a, b, c or d could not be had (error flag).
  ///   Exact object: 11 for any of the four.
  virtual int32_t SignOfOrientationOfLVs(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                                         ZYLR3DLocalVertexDataForPredicates* c,
                                         ZYLR3DLocalVertexDataForPredicates* d) = 0;  // 12
  /// Operation 13. Cyclic order of two local edges leaving one vertex: center->a and center->b, by the
  /// angle of their directions, counter-clockwise from growing u towards growing v, in [0, 2 pi). The
  /// filter reads the quadrant of a direction from the records' positions where they force it (center on
  /// a triangle vertex or edge). Computes the records' values. Counted by both objects, before any test.
  /// @param center The common start; null gives 666.
  /// @param a End of the first local edge; null gives 666.
  /// @param b End of the second local edge; null gives 666.
  /// @retval -1 center->a comes first.
  /// @retval +1 center->b comes first.
  /// @retval 0 Exact object: the same direction. Filter: no exact object.
  /// @retval 666 A null argument.
  /// @retval 7,8 Exact object: a (7) or b (8) lies at center's place (message, error flag).
  /// @retval 11,12,13 Filter: the local coordinates of center, a or b could not be had (error flag).
  ///   Exact object: 11 for any of the three.
  virtual int32_t CompareLEAroundLVonIT(ZYLR3DLocalVertexDataForPredicates* center,
                                        ZYLR3DLocalVertexDataForPredicates* a,
                                        ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 13
  /// Operation 14. Lexicographic order of two vertices in their triangle: by u, then by v. The filter
  /// decides most pairs from the two positions alone, without computing anything. Counted by the filter
  /// only, after its null and exact-object tests; the exact object does not count it.
  /// @param a First vertex; null gives 666 (the filter also writes a message).
  /// @param b Second vertex; null gives 666.
  /// @retval -1 a comes first (smaller u, or equal u and smaller v).
  /// @retval 0 Same place; also the answer of a filter without exact object.
  /// @retval +1 b comes first.
  /// @retval 666 a or b is null.
  /// @retval 11 Filter: a's local coordinates could not be had, or its position is undefined (error
  ///   flag). Exact object: a's or b's local coordinates could not be had.
  /// @retval 12 Filter: the same for b (error flag).
  virtual int32_t GiveLexicographicOrderInTriangle(ZYLR3DLocalVertexDataForPredicates* a,
                                                   ZYLR3DLocalVertexDataForPredicates* b) = 0;  // 14

  /// @}

  /// @name Barycentric coordinates of vertices (continued)
  /// @{

  /// Operation 15. Computes the barycentric values (t, s) of a TTT vertex in its own triangle, the first
  /// of the three whose planes meet in it, and stores them in its block. Also reached through operation
  /// 11. The callback lists the three triangles, own triangle first. Not counted.
  /// @param lv A TTT record. Filter: null gives 2. Exact object: null gives 1.
  /// @retval 0 t and s stored.
  /// @retval 1 Exact object: lv is null.
  /// @retval 2 Filter: lv is null or not of type TTT. Exact object: not of type TTT.
  /// @retval 12 Exact object: no room for the exact numbers.
  /// @retval 13 Filter: no block could be had (the filter asks for it before looking at the planes).
  /// @retval 22 Filter: the planes' determinant is too close to zero to decide; both values hold the
  ///   not-computed marker.
  /// @retval 333 Exact object: the three planes do not meet in one point (parallel planes, three planes
  ///   through one line, a degenerate triangle, no callback, non-finite input); message, error flag,
  ///   nothing stored. Checked before the exact numbers are allocated.
  virtual int32_t ComputeCoordinateForTTTVertex(ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 15

  /// @}

  /// @name Above/below classification (operation 16)
  /// @{

  /// Operation 16. Whether the local edge c-d lies above the local edge a-b in their triangle's local
  /// frame: v is the height and u the horizontal position, and c-d lies above a-b when, over the values
  /// of u that both edges cover, it has the greater v. The two edges must not cross (create their crossing
  /// vertex first); the ends may be given in any order.
  ///
  /// The filter first reads on which triangle edge each local edge lies (from the positions of its
  /// ends): many cases, such as a lying on the bottom edge (v = 0) or c-d on the top edge (u + v = 1),
  /// are answered without any coordinate; then intervals decide, then the exact object. Filter and exact
  /// object agree on edges that share a u range of positive length and do not touch. They may differ
  /// when the edges touch (share an end) or have no u in common: the filter then answers from positions
  /// and from the order of the ends (a-b = (0.2, 0.1)-(0.4, 0.2) and c-d = (0.4, 0.2)-(0.6, 0.4), sharing
  /// (0.4, 0.2): true), while the exact object answers only from heights and from ends lying within the
  /// other edge's u range, and so gives false there. Computes the records'
  /// values where coordinates are needed. Counted by both objects on entry (the filter's own
  /// CompareLVOnEdge calls, for edges on triangle edge 0, are counted as well).
  /// @param a First end of the lower candidate; null gives false.
  /// @param b Second end of the lower candidate; null gives false.
  /// @param c First end of the upper candidate; null gives false.
  /// @param d Second end of the upper candidate; null gives false.
  /// @return True when c-d lies above a-b. False otherwise, for the same edge given twice, for a null
  ///   argument and for every failure. Exact object: edges that cross get false and two messages. Filter
  ///   without exact object: the answers read from positions stand, every other answer is false.
  virtual bool IsAbove(ZYLR3DLocalVertexDataForPredicates* a, ZYLR3DLocalVertexDataForPredicates* b,
                       ZYLR3DLocalVertexDataForPredicates* c,
                       ZYLR3DLocalVertexDataForPredicates* d) = 0;  // 16

  /// @}

  /// @name Faces around an edge (operations 17 to 19)
  /// A face is a triangle of nine doubles (three points in a row) with its normal (Q1 - Q0) x (Q2 - Q0),
  /// formed from coordinate differences rounded to double in both objects, times an orientation factor.
  /// Faces are ordered by the angle of their projected oriented normals about the edge vector D,
  /// counter-clockwise by the right-hand rule, in a frame (W, V) built from D and a reference axis. All
  /// faces around one edge must be compared in one frame: the axis is kept in the initial edge's
  /// Direction, or in the filter's memory of the last built edge, and handed in and out through
  /// @p direction (0 none yet, 1 x, 2 y, 3 z). A null start, end, triangle, edge or direction argument is
  /// answered 666: by the filter's 17 and 18 with their "null operand(s)" message and uncounted, by the
  /// 19 of a filter that holds an exact object and by the exact object's 17, 18 and 19 counted and
  /// silently.
  /// @{

  /// Operation 17. Sense of rotation about the built edge from @p start to @p end, from face 1 to face 2:
  /// the sign of (N1 x N2) . D, with D = point(end) - point(start) evaluated from the records (exactly in
  /// the exact object). No frame, no axis, no orientation factors. Computes the records' values.
  /// Counted: exact object always; filter only when both records are given and it has an exact object.
  /// @param start First end of the edge; null gives 666 (the filter also writes a message).
  /// @param end Second end of the edge; null gives 666.
  /// @param triangle1 The first face, nine doubles; null gives 666.
  /// @param triangle2 The second face, nine doubles; null gives 666.
  /// @retval +1 Counter-clockwise about D, turning from N1 to N2 by less than half a turn.
  /// @retval -1 Clockwise.
  /// @retval 0 Exact object: parallel normals, D in the plane of the normals, or degenerate input. Filter:
  ///   also the answer without exact object.
  /// @retval 666 A null argument.
  /// @retval 10,11 Exact object: the point of start (10) or end (11) could not be had (message).
  virtual int32_t SignOfRotationOfFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                          ZYLR3DLocalVertexDataForPredicates* end,
                                                          const double* triangle1,
                                                          const double* triangle2) = 0;  // 17
  /// Operation 18. Order of two oriented faces about the built edge from @p start to @p end, whose vector
  /// D = point(end) - point(start) is evaluated from the records (exactly in the exact object).
  ///
  /// The filter remembers the last built edge by the addresses of (start, end), in that order: the first
  /// comparison of an edge uses the caller's *direction (0: it chooses the axis) and remembers the axis
  /// it ended with; later comparisons of the same two records, one after the other, reuse that axis
  /// whatever *direction holds. Comparing another pair replaces the memory, so compare all faces around
  /// one edge before the next edge. The exact object uses the direction it is given (0: it chooses the
  /// first axis that gives a frame). Computes the records' values. Counted: exact object always; filter
  /// only when both records are given and it has an exact object.
  /// @param start First end of the edge; null gives 666 (the filter also writes a message).
  /// @param end Second end of the edge; null gives 666.
  /// @param triangle1 The first face, nine doubles; null gives 666.
  /// @param triangle2 The second face, nine doubles; null gives 666.
  /// @param orientation1 Factor of face 1's normal, normally +1 or -1 (-1 turns the face round).
  /// @param orientation2 Factor of face 2's normal.
  /// @param direction In: the reference axis (0 to 3). Out: the axis used. Null gives 666.
  /// @retval -1 Face 1 comes first: the angle of its oriented normal is smaller.
  /// @retval +1 Face 2 comes first.
  /// @retval 0 Both oriented normals point the same way; exact object: also a projected normal that is
  ///   the zero vector (messages, error flag). Filter: also the answer without exact object.
  /// @retval 666 A null argument; or no frame could be built (zero edge vector, or a direction outside 0
  ///   to 3): messages and error flag from the exact object.
  /// @retval 10,11 Exact object: the point of start (10) or end (11) could not be had (message).
  virtual int32_t CompareFaceAroundEdgeBuiltEdge(ZYLR3DLocalVertexDataForPredicates* start,
                                                 ZYLR3DLocalVertexDataForPredicates* end, const double* triangle1,
                                                 const double* triangle2, int32_t orientation1, int32_t orientation2,
                                                 uint32_t* direction) = 0;  // 18
  /// Operation 19. Order of two oriented faces about an initial edge, whose vector D = End - Start is
  /// formed from coordinate differences rounded to double, in both objects.
  ///
  /// The filter reads the edge's Direction: when it is not 0 it is the axis used (and *direction
  /// receives it); while it is 0, the comparison uses the caller's *direction and then stores the axis it
  /// ended with in Direction (an invalid one is never stored). The exact object uses *direction and
  /// neither reads nor writes the edge's Direction. Counted by both objects, always (the filter also
  /// without exact object).
  /// @param edge The initial edge; its Direction is written by the filter. Null gives 666.
  /// @param triangle1 The first face, nine doubles; null gives 666.
  /// @param triangle2 The second face, nine doubles; null gives 666.
  /// @param orientation1 Factor of face 1's normal, normally +1 or -1 (-1 turns the face round).
  /// @param orientation2 Factor of face 2's normal.
  /// @param direction In: the reference axis (0 to 3) when the edge has none yet. Out: the axis used.
  ///   Null gives 666.
  /// @retval -1 Face 1 comes first.
  /// @retval +1 Face 2 comes first.
  /// @retval 0 Both oriented normals point the same way; exact object: also a projected normal that is
  ///   the zero vector (a degenerate face, a normal parallel to the edge, a factor 0; messages, error
  ///   flag). Filter: also the answer without exact object.
  /// @retval 666 A null argument (a filter without exact object answers 0 first); or no frame could be
  ///   built: a zero edge vector, or a direction outside 0 to 3 (messages, error flag in the exact
  ///   object).
  virtual int32_t CompareFaceAroundEdgeInitEdge(ZYLR3DInitEdgeDataForPredicates* edge, const double* triangle1,
                                                const double* triangle2, int32_t orientation1, int32_t orientation2,
                                                uint32_t* direction) = 0;  // 19

  /// @}

  /// @name Barycentric coordinates of vertices (continued)
  /// @{

  /// Operation 20. Computes the barycentric values (t, s) of a CoplanarIE vertex in its own triangle from
  /// the value t of its nested record on the coplanar input edge (SupportKeys[3]), and stores them in
  /// its block. The callback lists the triangle, then the edge's ends in the order the nested record's t
  /// weights them. Computes the nested record's values when they are missing. Also reached through
  /// operation 11. Not counted.
  /// @param lv A CoplanarIE record. Filter: null gives 2. Exact object: null gives 1.
  /// @retval 0 t and s stored.
  /// @retval 1 Exact object: lv is null; or the triangle has zero area (message) or the values would not
  ///   be finite: error flag set, nothing stored.
  /// @retval 2 Filter: lv is null, not of type CoplanarIE, or without nested record. Exact object: not of
  ///   type CoplanarIE.
  /// @retval 3 Exact object: no nested record (a chain of nested records longer than 8, or one that leads
  ///   back to itself, counts as none).
  /// @retval 10 Exact object: computing the nested record's values failed.
  /// @retval 11 Exact object: the nested record's values are still missing after the computation (error
  ///   flag).
  /// @retval 12 Exact object: no room for the exact numbers.
  /// @retval 13 Filter: no block could be had.
  /// @retval 22 Filter: undecided (the triangle's normal is too close to zero, or the nested record's
  ///   intervals are not available); lv's values hold the not-computed marker.
  virtual int32_t ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(
      ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 20

  /// @}

  /// @name Raw coordinates: null-area test (operation 21)
  /// @{

  /// Operation 21. Whether the triangle has zero area, measured on its edge vectors rounded to double
  /// (both objects decide exactly whether those rounded vectors are parallel; when a difference of finite
  /// coordinates is too large for a double, every edge vector is taken exactly, so a huge triangle is
  /// answered for its true points); when it
  /// has, which edge is the longest. The filter only rules a null area out; the exact object affirms it.
  /// Counted by both objects. Neither pointer may be null.
  /// @param triangle Nine doubles, the points P0, P1, P2; must not be null.
  /// @param longestEdge Output, written only when the answer is true: the index k of the longest edge,
  ///   edge k being opposite Pk (the first of equally long edges wins), or -1 when the three points
  ///   coincide (with a message). Must not be null.
  /// @return True when the rounded edge vectors are parallel (null area). A filter without exact object
  ///   answers false for every triangle.
  virtual bool IsANullAreaTriangle(const double* triangle, int32_t* longestEdge) = 0;  // 21

  /// @}

  /// @name Vertex points and the records' cache (operations 22 to 24)
  /// Not counted.
  /// @{

  /// Operation 22. The 3D point of a vertex as three doubles, from its own element's points and its
  /// barycentric values (computed when missing). Exact object: the nearest doubles of the exact point.
  /// Filter: a double inside its own enclosure of each coordinate when every enclosure is at most 2^-40
  /// times the largest defining coordinate wide, otherwise the exact object's answer; so the filter's
  /// doubles are within that width of the exact point but not always the nearest ones, and two records of
  /// one vertex may round differently through the filter. A caller that needs the nearest doubles (one
  /// output point per vertex) asks an exact object.
  /// @param lv The vertex. Null: nothing is written (a message from each object that sees it).
  /// @param out Output, three doubles x, y, z, written only on success. Null: nothing is written (the
  ///   exact object writes a message). A filter without exact object writes nothing.
  virtual void RoundToInitialCoordinatesType(ZYLR3DLocalVertexDataForPredicates* lv,
                                             double* out) = 0;  // 22
  /// Operation 23. Releases a record's cached values: the end of the life of its block.
  ///
  /// Filter: ends the life of the block's exact numbers (through its exact object, or itself when it has
  /// none) and of the block, and sets BarycentricData to null; the next predicate on the record computes
  /// it anew. Exact object: ends the life of the exact numbers only and keeps the block attached, with
  /// its intervals. The memory itself stays the allocator's. Call it, on a filter, for every record the
  /// library has seen before freeing the allocator's memory or discarding the record: the exact numbers
  /// hold heap memory of their own, which is lost otherwise.
  /// @param lv The record; null does nothing.
  virtual void DeleteBarycentricCoordinates(ZYLR3DLocalVertexDataForPredicates* lv) = 0;  // 23
  /// Operation 24. The local coordinates (u, v) of a vertex in its triangle (see ZYLR3DPosition) as two
  /// doubles, computing the record's values when missing.
  ///
  /// Filter: its own doubles (from inside its intervals) when both intervals are at most 2^-40 wide, or
  /// when @p useExact is false; otherwise the exact object's answer. When it cannot give coordinates
  /// (and may not or cannot ask the exact object) it writes (-1, -1). Exact object: the nearest doubles;
  /// on failure @p out is left as it was (preset it to detect a failure).
  /// @param lv The vertex; null counts as a failure.
  /// @param out Output, two doubles u, v. Null: nothing is written.
  /// @param useExact Filter: whether it may ask its exact object. Ignored by the exact object.
  virtual void GetApproximateLocalCoordinates(ZYLR3DLocalVertexDataForPredicates* lv, double* out,
                                              bool useExact) = 0;  // 24

  /// @}

  /// @name Raw coordinates: orientation signs (operations 25 to 30)
  /// Signs +1, 0, -1 of determinants of double points. SignOfOrientation3D and
  /// SignOfMixedProductOfSegments3D give the sign for the exact input points. SignOfOrientation2D,
  /// SignOfCrossProductOfSegments2D and ComputeCoeffForSOSInMS (like IsANullAreaTriangle and the face
  /// normals of operations 17 to 19) work on coordinate differences rounded to double (to nearest): they
  /// give the exact sign for those rounded differences, which is the true orientation only when the
  /// differences are representable. A caller who needs the true orientation of such points uses
  /// operation 25, or passes exact differences to SignOfDeterminant2x2. When a difference of two finite
  /// coordinates is too large for a double (beyond 1.8e308), these operations take every difference they
  /// form exactly, and so answer for the true points. The point
  /// arguments of 25, 26, 28 and 30 must not be null (these operations have no code for a missing point);
  /// ComputeCoeffForSOSInMS answers 0 for a null point.
  /// @{

  /// Operation 25. Orientation of four points in space: the sign of ((q - p) x (r - p)) . (s - p), for
  /// the exact points. +1 when s lies on the side of the plane (p, q, r) towards which (q - p) x (r - p)
  /// points (p, q, r counter-clockwise seen from s). Operation 26 on (p, q, p, r, p, s), counted as it
  /// is.
  /// @param p First point of the plane (point3).
  /// @param q Second point of the plane (point3).
  /// @param r Third point of the plane (point3).
  /// @param s The point tested (point3).
  /// @retval +1 s above the plane, as above.
  /// @retval -1 s below.
  /// @retval 0 The four points are coplanar (also for non-finite input); also the answer of a filter
  ///   without exact object when its intervals do not decide.
  virtual int32_t SignOfOrientation3D(const double* p, const double* q, const double* r,
                                      const double* s) = 0;  // 25
  /// Operation 26. Sign of the mixed product of three segments, ((p2 - p1) x (p4 - p3)) . (p6 - p5), for
  /// the exact points (the differences are not rounded). Counted by both objects.
  /// @param p1 Start of the first segment (point3).
  /// @param p2 End of the first segment (point3).
  /// @param p3 Start of the second segment (point3).
  /// @param p4 End of the second segment (point3).
  /// @param p5 Start of the third segment (point3).
  /// @param p6 End of the third segment (point3).
  /// @retval +1 Positive: the three segment vectors form a right-handed frame.
  /// @retval -1 Negative.
  /// @retval 0 Zero (also for non-finite input); also the answer of a filter without exact object when
  ///   its intervals do not decide.
  virtual int32_t SignOfMixedProductOfSegments3D(const double* p1, const double* p2, const double* p3, const double* p4,
                                                 const double* p5,
                                                 const double* p6) = 0;  // 26
  /// Operation 27. Sign of one first-order coefficient of the mixed product of the segments S1 = p2 - p1,
  /// S2 = p4 - p3, S3 = p6 - p5 (differences rounded to double) when some segments turn about a coordinate
  /// axis, for simulation of simplicity: @p contrib chooses the moved segments, @p degree the axis e, and
  /// the coefficient is the rate of change of det(S1, S2, S3), det(U, V, W) = (U x V) . W:
  /// | contrib | Coefficient |
  /// |---|---|
  /// | 0 | det(e x S1, S2, S3) + det(S1, e x S2, S3) |
  /// | 1 | det(e x S1, S2, S3) + det(S1, S2, e x S3) |
  /// | 2 | det(e x S1, S2, S3) |
  /// | 3 | det(S1, S2, e x S3) |
  ///
  /// Not counted; the error flag is not touched.
  /// @param p1 Start of the first segment (point3); null gives 0.
  /// @param p2 End of the first segment (point3); null gives 0.
  /// @param p3 Start of the second segment (point3); null gives 0.
  /// @param p4 End of the second segment (point3); null gives 0.
  /// @param p5 Start of the third segment (point3); null gives 0.
  /// @param p6 End of the third segment (point3); null gives 0.
  /// @param contrib 0 to 3, the moved segments (table above).
  /// @param degree The axis: 1 z, 2 y, 3 x.
  /// @retval +1 The coefficient is positive.
  /// @retval -1 Negative.
  /// @retval 0 Zero; also contrib or degree out of range (a message; contrib is checked first), a null
  ///   point (no message), and the answer of a filter without exact object, silently and before any
  ///   check. A coordinate difference that the coefficient reads and that is not finite gives 0; contrib
  ///   2 does not read S1's coordinate on the axis of degree, contrib 3 not S3's: a NaN or an infinity
  ///   there leaves the sign of the rest, which may be +1 or -1.
  virtual int32_t ComputeCoeffForSOSInMS(const double* p1, const double* p2, const double* p3, const double* p4,
                                         const double* p5, const double* p6, int32_t contrib,
                                         int32_t degree) = 0;  // 27
  /// Operation 28. Sign of the 2x2 determinant of the rows q - p and s - r (point2 differences rounded to
  /// double): SignOfDeterminant2x2(q.x - p.x, q.y - p.y, s.x - r.x, s.y - r.y), counted as it is.
  /// @param p Start of the first segment (point2).
  /// @param q End of the first segment (point2).
  /// @param r Start of the second segment (point2).
  /// @param s End of the second segment (point2).
  /// @retval +1 s - r turns counter-clockwise from q - p (within a half-turn).
  /// @retval -1 Clockwise.
  /// @retval 0 Parallel (for the rounded differences).
  /// @retval 666 Filter without exact object, when its intervals do not decide.
  virtual int32_t SignOfCrossProductOfSegments2D(const double* p, const double* q, const double* r,
                                                 const double* s) = 0;  // 28
  /// Operation 29. Sign of a d - b c, the determinant of the rows (a, b) and (c, d), for the exact
  /// doubles given. Counted by the exact object only (a filter's call is counted when it hands over).
  /// @param a Row 1, x.
  /// @param b Row 1, y.
  /// @param c Row 2, x.
  /// @param d Row 2, y.
  /// @retval +1 Positive: (c, d) turns counter-clockwise from (a, b) within a half-turn.
  /// @retval -1 Negative.
  /// @retval 0 Zero (also for non-finite input in the exact object); the filter answers 0 at once for a
  ///   zero row.
  /// @retval 666 Filter without exact object, when its intervals do not decide.
  virtual int32_t SignOfDeterminant2x2(double a, double b, double c, double d) = 0;  // 29
  /// Operation 30. Orientation of three points in the (x, y) plane, for the differences rounded to
  /// double: SignOfDeterminant2x2(q.x - p.x, q.y - p.y, r.x - p.x, r.y - p.y), counted as it is.
  /// @param p First point (point2).
  /// @param q Second point (point2).
  /// @param r Third point (point2).
  /// @retval +1 p, q, r turn counter-clockwise.
  /// @retval -1 Clockwise.
  /// @retval 0 Collinear (for the rounded differences).
  /// @retval 666 Filter without exact object, when its intervals do not decide.
  virtual int32_t SignOfOrientation2D(const double* p, const double* q, const double* r) = 0;  // 30

  /// @}
};

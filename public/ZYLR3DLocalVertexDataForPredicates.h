/// @file
/// The caller's records: a local vertex (LV) with its vertex type, position code and geometry callback,
/// and an initial edge.
///
/// The caller owns every record and all geometry. The library reads the records; the only fields it
/// writes are an LV's @ref ZYLR3DLocalVertexDataForPredicates::BarycentricData (its cache) and an
/// initial edge's @ref ZYLR3DInitEdgeDataForPredicates::Direction. The guide (@ref md_docs_guide) shows
/// how the vertices of an arrangement of two meshes are described with these records.
#pragma once

#include <cstdint>

/// The library's cache of one LV's barycentric values, opaque to the caller.
///
/// Created by the library on first need in memory from the caller's allocator and hung off
/// @ref ZYLR3DLocalVertexDataForPredicates::BarycentricData. It holds the values t and s as intervals
/// (written only by a filter) and, once an exact object has needed them, as exact numbers, whose digits
/// live on the heap. Its life ends with ZYLIR3DPredicates2::DeleteBarycentricCoordinates; its memory
/// goes back with the allocator's.
struct ZYLR3DBarycentricBlock;

/// Kind of symbolic vertex, stored in @ref ZYLR3DLocalVertexDataForPredicates::VertexType.
///
/// The first letter names the LV's own element, in its own mesh: a Vertex, an Edge or a Face (triangle).
/// The second names the element of the other mesh that it meets. The two records of one vertex of the
/// arrangement, one on each mesh, have mirror types (VE and EV, VF and FV, EF and FE; VV and EE are their
/// own mirrors) and point at each other through @ref ZYLR3DLocalVertexDataForPredicates::Twin.
///
/// | Own element | Types | Barycentric values the record receives |
/// |---|---|---|
/// | a vertex | VV, VE, VF | none: the point is the vertex itself |
/// | an edge (A, B) | EV, EE, EF | t, with the point t A + (1 - t) B |
/// | a triangle (A, B, C) | FV, FE, TTT, CoplanarIE | t and s, with the point t A + s B + (1 - t - s) C |
enum ZYLR3DVertexType : int32_t {
  VV = 0,  ///< A vertex of this mesh on a vertex of the other mesh. Twin: VV.
  VE = 1,  ///< A vertex of this mesh on an edge of the other mesh. Twin: EV.
  EV = 2,  ///< A vertex of the other mesh on an edge of this mesh. Twin: VE.
  VF = 3,  ///< A vertex of this mesh inside a triangle of the other mesh. Twin: FV.
  FV = 4,  ///< A vertex of the other mesh inside a triangle of this mesh. Twin: VF.
  EE = 5,  ///< An edge of this mesh crossing an edge of the other mesh. Twin: EE.
  EF = 6,  ///< An edge of this mesh piercing a triangle of the other mesh. Twin: FE.
  FE = 7,  ///< An edge of the other mesh piercing a triangle of this mesh. Twin: EF.
  /// The common point of three triangle planes, seen in the first of the three triangles (the own one);
  /// SupportKeys[1] and [2] are the two other triangles, in either order. No twin is used.
  TTT = 8,
  /// A vertex inside the own triangle that lies on an input edge of the other mesh which is coplanar with
  /// that triangle. SupportKeys[3] holds a pointer to the nested LV: the same point as a record on that
  /// edge (an edge-owned type), whose value t places it on the edge. No twin is used.
  CoplanarIE = 9,
};

/// Where an LV lies in its own triangle, stored in @ref ZYLR3DLocalVertexDataForPredicates::Position.
///
/// The triangle's vertices 0, 1, 2 are the three points that the callback lists for it, in that order.
/// Triangle edge k joins vertices k+1 and k+2 (mod 3): edge 0 joins 1 and 2, edge 1 joins 2 and 0, edge 2
/// joins 0 and 1. For an LV on an edge, positions 3 to 5 say that the edge's first point A (as the
/// callback lists the edge) is triangle vertex k+1, positions 6 to 8 that A is vertex k+2: they measure
/// the same edge from opposite ends. A caller that lists every mesh edge in one fixed order (for instance
/// from its smaller vertex index to its larger) chooses the position per triangle accordingly, and then
/// every record on that edge carries the same t.
///
/// The local frame of the triangle, in which all orders and classifications inside a triangle are
/// read: u is the weight of vertex 0 and v the weight of vertex 1, so vertex 2 is the origin (0, 0),
/// vertex 0 is (1, 0) and vertex 1 is (0, 1). Angles turn counter-clockwise from growing u towards
/// growing v. With t and s the record's barycentric values:
///
/// | Position | (u, v) |
/// |---|---|
/// | OnIV0, OnIV1, OnIV2 | (1, 0), (0, 1), (0, 0); no barycentric value is read |
/// | OnIE0, OnIE1, OnIE2 | (0, t), (1 - t, 0), (t, 1 - t) |
/// | OnIE0Opposite, OnIE1Opposite, OnIE2Opposite | (0, 1 - t), (t, 0), (1 - t, t) |
/// | InIT | (t, s) |
/// | PositionUndefined, any other value | none: the operations that need local coordinates fail |
enum ZYLR3DPosition : int32_t {
  OnIV0 = 0,               ///< At triangle vertex 0.
  OnIV1 = 1,               ///< At triangle vertex 1.
  OnIV2 = 2,               ///< At triangle vertex 2.
  OnIE0 = 3,               ///< On edge 0 (u = 0); t weights vertex 1.
  OnIE1 = 4,               ///< On edge 1 (v = 0); t weights vertex 2.
  OnIE2 = 5,               ///< On edge 2 (u + v = 1); t weights vertex 0.
  OnIE0Opposite = 6,       ///< On edge 0 (u = 0); t weights vertex 2.
  OnIE1Opposite = 7,       ///< On edge 1 (v = 0); t weights vertex 0.
  OnIE2Opposite = 8,       ///< On edge 2 (u + v = 1); t weights vertex 1.
  InIT = 9,                ///< Inside the triangle; t and s are the weights of vertices 0 and 1.
  PositionUndefined = 10,  ///< Not set (the default of a new record).
};

/// Writes the double coordinates of the points that define a vertex.
///
/// The library calls it whenever it computes a record's barycentric values or its 3D point; it keeps
/// none of the points. The points go into @p out as x, y, z per point, in a row, own element first,
/// in the order the record's @ref ZYLR3DLocalVertexDataForPredicates::Position assumes (for a triangle,
/// its vertices 0, 1, 2; for an edge, the point A that t weights, then B). The library sets @p out to
/// zero before each call; a record without callback therefore stands for points all at the origin, and
/// an edge- or triangle-owned vertex without callback cannot be placed (the computation reports a
/// degenerate element).
///
/// | Type | ownElementOnly = true | ownElementOnly = false (own element first) |
/// |---|---|---|
/// | VV, VE, VF | 1 point: the vertex | not asked |
/// | EV | 2: the edge A, B | 3: A, B, then the other mesh's vertex |
/// | FV | 3: the triangle | 4: the triangle, then the other mesh's vertex |
/// | EE | 2: the own edge | 4: the own edge, then the other mesh's edge |
/// | EF | 2: the edge | 5: the edge, then the other mesh's triangle |
/// | FE | 3: the triangle | 5: the triangle, then the other mesh's edge |
/// | TTT | 3: the own triangle | 9: the own triangle, then the two other triangles |
/// | CoplanarIE | 3: the triangle | 5: the triangle, then the two ends of the coplanar input edge |
///
/// Both records of a vertex must describe the shared elements alike: the other mesh's element that one
/// record lists after its own element must come in the order that its twin's position assumes, because
/// one computation, from one record's callback, fills both records (EE: the partner's t is measured on
/// the second edge as listed; EF: the FE record's t and s weight the first two triangle points as
/// listed). For a CoplanarIE record the edge's ends come in the order its nested LV's t weights them.
///
/// The callback runs inside the library's call, in the library's floating-point environment (round to
/// nearest, subnormals kept, exceptions masked). It must not change the record it is called for, nor
/// call the predicate object that called it.
///
/// @param keys The record's four @ref ZYLR3DLocalVertexDataForPredicates::SupportKeys.
/// @param vertexType The record's @ref ZYLR3DLocalVertexDataForPredicates::VertexType.
/// @param out Room for the points the table lists for this type and flag, set to zero before the call.
/// @param ownElementOnly True where the vertex's 3D point is formed (the own element only), false where
///   its barycentric values are computed (all defining elements).
/// @return Ignored by the library.
typedef int (*ZYLR3DGeometryCallback)(const uint64_t* keys, int32_t vertexType, double* out, bool ownElementOnly);

/// A local vertex (LV): one vertex of the arrangement of two meshes as it lies in one triangle of one
/// mesh, described symbolically by the mesh elements that meet there.
///
/// A vertex on an edge shared by two triangles of its mesh is one LV per triangle, each with its own
/// position; the vertex of the arrangement is usually also seen from the other mesh, as the twin record.
/// Records are plain data owned by the caller: the library reads them during a call and keeps no pointer
/// to them afterwards, apart from the block it hangs off BarycentricData and the filter's memory of the
/// last built edge (ZYLIR3DPredicates2::CompareFaceAroundEdgeBuiltEdge compares addresses only).
///
/// A record whose block exists must not be copied into another record that the library will also see:
/// both would share one block, and releasing one would leave the other pointing at a dead block. Copy
/// records before the library has computed anything for them, or clear BarycentricData in the copy.
struct ZYLR3DLocalVertexDataForPredicates {
  /// Where the vertex lies in its own triangle (a @ref ZYLR3DPosition). Read by every operation that
  /// works in the triangle's local frame; the barycentric computations do not read it.
  int32_t Position = PositionUndefined;
  void* CallerData = nullptr;  ///< The caller's own data; never read or written by the library.
  /// The library's cache, null until the library first needs the record's barycentric values.
  ///
  /// Set by the library to a block placed in memory from the caller's allocator (or left null when
  /// there is no allocator or it returns null). The caller initialises it to null, never writes it
  /// afterwards, and ends the block's life with ZYLIR3DPredicates2::DeleteBarycentricCoordinates before
  /// the allocator's memory is freed: the filter's call also clears this pointer, the exact object's
  /// keeps the block attached and releases only its exact numbers.
  ZYLR3DBarycentricBlock* BarycentricData = nullptr;
  /// Kind of vertex (a @ref ZYLR3DVertexType). Another value makes the barycentric computation fail
  /// (result 1).
  int32_t VertexType = VV;
  /// Writes the points that define the vertex; may be null (points at the origin). See
  /// @ref ZYLR3DGeometryCallback.
  ZYLR3DGeometryCallback GeometryCallback = nullptr;
  /// Keys of the defining elements: opaque to the library, handed to the callback and compared for
  /// equality.
  ///
  /// SupportKeys[0] names the own element (a vertex, edge or triangle of this mesh), SupportKeys[1] the
  /// element of the other mesh that it meets; for TTT, SupportKeys[1] and [2] name the two other
  /// triangles, in either order. Two records define the same vertex when they have the same type and
  /// SupportKeys[0] and, by type: nothing more for VV, VE and VF; equal SupportKeys[1] for EV, FV, EE,
  /// EF and FE; the same unordered pair SupportKeys[1], [2] for TTT; equal SupportKeys[1] and the same
  /// nested vertex for CoplanarIE. The filter uses that test to answer at once for a vertex compared with
  /// itself (CompareLVAlongLEonIT, IsAbove). SupportKeys[3] of a CoplanarIE record holds the address of
  /// its nested LV (0 counts as missing); for the other types the library only hands SupportKeys[3] to
  /// the callback, so it may carry anything the callback needs.
  uint64_t SupportKeys[4] = {0, 0, 0, 0};
  /// The record of the same vertex on the other mesh (of the mirror type), or null. The barycentric
  /// computation of a record asked alone uses it to fill both records at once, and checks its type.
  /// Needed by VE and VF records, which receive nothing themselves: their values go to the twin.
  ZYLR3DLocalVertexDataForPredicates* Twin = nullptr;
};

/// An initial edge: an edge of an input mesh, given by the double coordinates of its ends, around which
/// faces are ordered by ZYLIR3DPredicates2::CompareFaceAroundEdgeInitEdge.
struct ZYLR3DInitEdgeDataForPredicates {
  double Start[3] = {0, 0, 0};  ///< x, y, z of the first end.
  double End[3] = {0, 0, 0};    ///< x, y, z of the second end; the edge vector is End - Start.
  /// Reference axis of the edge's frame: 0 none chosen yet, 1 x, 2 y, 3 z. While it is 0, each filter
  /// comparison around this edge writes the axis it ended with (0 when no frame could be built), so
  /// that every later comparison around the same edge uses the same frame and the faces' cyclic order
  /// is consistent. The caller sets it to 0 for a new edge and may reset it to 0; the exact object
  /// neither reads nor writes it.
  uint32_t Direction = 0;
};

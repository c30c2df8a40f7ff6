/*
 * Builds records for predicate tests in two ways: single records with one chosen defect in their
 * callback, twin or nested pointer, and whole scenes whose records agree with one integer
 * geometry. Operations are chosen by number and their results come back as an Outcome. For a
 * scene, BuildConsistent comes first, DiffCalls draws indices into its records and faces, and
 * CallDiff runs those calls. CheckEnclosures goes last, since it reads the barycentric blocks that
 * the calls left in the records.
 */
#include "support/hostile_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>

#include "support/gmp_exact_bridge.h"
#include "support/hex_text.h"
#include "vertex/barycentric_block.h"

namespace hostile {
namespace {

// Keys of a record of `type`: own element, other element, third element.
void KeysFor(int32_t type, uint64_t* keys) {
  // Only TTT writes a third key, so callers zero the array first; a type not listed takes the
  // triangle and the coplanar edge.
  switch (type) {
    case VV:
      keys[0] = kInner;
      keys[1] = kInner;
      break;
    case VE:
      keys[0] = kOnC;
      keys[1] = kCoplanarEdge;
      break;
    case EV:
      keys[0] = kCoplanarEdge;
      keys[1] = kOnC;
      break;
    case VF:
      keys[0] = kInner;
      keys[1] = kTriangle;
      break;
    case FV:
      keys[0] = kTriangle;
      keys[1] = kInner;
      break;
    case EE:
      keys[0] = kSide;
      keys[1] = kCrossing;
      break;
    case EF:
      keys[0] = kPiercing;
      keys[1] = kTriangle;
      break;
    case FE:
      keys[0] = kTriangle;
      keys[1] = kPiercing;
      break;
    case TTT:
      keys[0] = kTriangle;
      keys[1] = kPlaneX;
      keys[2] = kPlaneY;
      break;
    default:
      keys[0] = kTriangle;
      keys[1] = kCoplanarEdge;
      break;
  }
}

// The two triangles operations 17 and 18 turn about a built edge.
const double kFaceA[9] = {0, 0, 0, 4, 0, 0, 0, 4, 1};
// Shares its first two corners with kFaceA. The apexes lie at z = 1 and z = -3, and the two faces
// are not coplanar.
const double kFaceB[9] = {0, 0, 0, 4, 0, 0, 1, 1, -3};

std::string HexInterval(const ZYLCldInterval& a) {
  const double bounds[2] = {a.Lower(), a.Upper()};
  return HexBraced(bounds, 2);
}

// Values a record's block holds: 1 on an edge, 2 on a triangle, none for a vertex-owned type.
int StoredValues(int32_t type) {
  switch (type) {
    case EV:
    case EE:
    case EF:
      return 1;
    case FV:
    case FE:
    case TTT:
    case CoplanarIE:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

const char* Name(Defect d) {
  switch (d) {
    case Defect::kNone:
      return "well-formed";
    case Defect::kNoCallback:
      return "no callback";
    case Defect::kNoTwin:
      return "no twin";
    case Defect::kWrongTwin:
      return "twin of wrong type";
    case Defect::kTwinNoCallback:
      return "twin without callback";
    case Defect::kNestedNull:
      return "nested null";
    case Defect::kNestedSelf:
      return "nested itself";
    case Defect::kNestedCycle:
      return "nested cycle";
    case Defect::kSelfTwin:
      return "its own twin";
    case Defect::kOneWayTwin:
      return "twin not linked back";
    case Defect::kNestedDeepChain:
      return "nested chain of 12";
    case Defect::kNestedWrongType:
      return "nested record inside a triangle";
  }
  return "?";
}

// Works in three steps: the record, its twin where the type has one, then the nested pointer. A
// defect disturbs one of these steps and leaves the others as they are for a well-formed record.
// The nested defects write the pointer whatever the type is, while a well-formed nested record is
// linked for CoplanarIE alone.
LV* MakeRecord(LVWorld& w, int32_t type, int32_t position, Defect defect) {
  uint64_t keys[4] = {0, 0, 0, 0};
  KeysFor(type, keys);
  LV* lv = w.Make(type, keys[0], keys[1], keys[2], 0, position, defect != Defect::kNoCallback);
  const int32_t mirror = MirrorType(type);
  if (defect == Defect::kSelfTwin) {
    lv->Twin = lv;
  } else if (HasTwinType(type) && defect != Defect::kNoTwin) {
    // Adding 3 modulo 10 cannot give the mirror type back and stays within 0 to 9: 8 becomes 1,
    // for example. The twin's keys then follow this type, so it is consistent in itself and wrong
    // only as a twin.
    const int32_t twinType = defect == Defect::kWrongTwin ? (mirror + 3) % 10 : mirror;
    uint64_t twinKeys[4] = {0, 0, 0, 0};
    KeysFor(twinType, twinKeys);
    LV* twin = w.Make(twinType, twinKeys[0], twinKeys[1], twinKeys[2], 0, InIT, defect != Defect::kTwinNoCallback);
    lv->Twin = twin;
    twin->Twin = defect == Defect::kOneWayTwin ? nullptr : lv;
  }
  // The fourth support key holds the nested record's address as an integer, so the nested record
  // has to live as long as the outer one is in use.
  auto link = [](LV* from, LV* to) { from->SupportKeys[3] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(to)); };
  switch (defect) {
    case Defect::kNestedNull:
      link(lv, nullptr);
      break;
    case Defect::kNestedSelf:
      link(lv, lv);
      break;
    case Defect::kNestedCycle: {
      // Two records nest each other, which a check comparing a record with its own nested pointer
      // alone would not notice.
      LV* nested = w.Make(CoplanarIE, kTriangle, kCoplanarEdge, 0, 0, InIT);
      link(nested, lv);
      link(lv, nested);
      break;
    }
    case Defect::kNestedWrongType:
      link(lv, w.MakeVF(kInner, kTriangle, InIT).second);
      break;
    case Defect::kNestedDeepChain: {
      // The chain does end, at an edge record, but after 13 links: one from lv, eleven between the
      // twelve CoplanarIE records and one to the tail.
      LV* tail = w.MakeVE(kOnC, kCoplanarEdge).second;
      for (int k = 0; k < 12; ++k) {
        LV* next = w.Make(CoplanarIE, kTriangle, kCoplanarEdge, 0, 0, InIT);
        link(next, tail);
        tail = next;
      }
      link(lv, tail);
      break;
    }
    default:
      if (type == CoplanarIE) {
        link(lv, w.MakeVE(kOnC, kCoplanarEdge).second);
      }
      break;
  }
  return lv;
}

Partners MakePartners(LVWorld& w) {
  Partners p;
  p.corner2 = w.Make(VV, kP2, kP2, 0, 0, OnIV2);
  p.corner0 = w.Make(VV, kP0, kP0, 0, 0, OnIV0);
  p.inner = w.MakeVF(kInner, kTriangle, InIT).second;
  p.innerEF = w.MakeEF(kPiercing, kTriangle, PositionUndefined, InIT).second;
  p.onEdge = w.MakeVE(kOnC, kCoplanarEdge, OnIE2).second;
  return p;
}

// Has to agree with CallLV, which reads a[0] up to a[SlotsOf(op) - 1]; too small a count here
// would let it read slots the caller did not fill.
int SlotsOf(int op) {
  switch (op) {
    case 8:
    case 10:
    case 11:
    case 14:
    case 17:
    case 18:
      return 2;
    case 9:
    case 12:
    case 16:
      return 4;
    case 13:
      return 3;
    default:
      return 1;  // 15, 20, 22, 23, 24
  }
}

// Runs one operation on the records in `a`, with the fixed faces for 17 and 18. Operations without
// a result give NoCode(), and so does a number that is not listed, for which nothing is called.
Outcome CallLV(ZYLIR3DPredicates2& o, int op, LV* const* a, uint32_t* direction) {
  // Takes the coordinates written by 22, 24 and 124, which are dropped here; CallDiff passes the
  // caller's array for 22 and 24 instead.
  double out[3] = {-7, -7, -7};
  switch (op) {
    case 8:
      return Code(o.CompareLVOnEdge(a[0], a[1]));
    case 9:
      return Code(o.CompareLVAlongLEonIT(a[0], a[1], a[2], a[3]));
    case 10:
      return Bool(o.IsLVEqualOnSameSupport(a[0], a[1]));
    case 11:
      return Code(o.ComputeBarycentricCoordinates(a[0], a[1]));
    case 12:
      return Code(o.SignOfOrientationOfLVs(a[0], a[1], a[2], a[3]));
    case 13:
      return Code(o.CompareLEAroundLVonIT(a[0], a[1], a[2]));
    case 14:
      return Code(o.GiveLexicographicOrderInTriangle(a[0], a[1]));
    case 15:
      return Code(o.ComputeCoordinateForTTTVertex(a[0]));
    case 16:
      return Bool(o.IsAbove(a[0], a[1], a[2], a[3]));
    case 17:
      return Code(o.SignOfRotationOfFaceAroundEdgeBuiltEdge(a[0], a[1], kFaceA, kFaceB));
    case 18:
      return Code(o.CompareFaceAroundEdgeBuiltEdge(a[0], a[1], kFaceA, kFaceB, 1, -1, direction));
    case 20:
      return Code(o.ComputeBarycentricCoordinatesOnTriangleFromVertexOnCoplanarIEdge(a[0]));
    case 22:
      o.RoundToInitialCoordinatesType(a[0], out);
      return NoCode();
    case 23:
      o.DeleteBarycentricCoordinates(a[0]);
      return NoCode();
    case 24:
      o.GetApproximateLocalCoordinates(a[0], out, true);
      return NoCode();
    case 124:  // operation 24 without the exact object's help
      o.GetApproximateLocalCoordinates(a[0], out, false);
      return NoCode();
  }
  return NoCode();
}

// Works in integers and scales them at the end, so incidences hold exactly. The order of the
// records matters: 3 corners, 12 edge points and 6 inner vertices put the collinear ones at index
// 21, where DiffCalls expects them through kFirstOnLine. All draws come from one generator, so an
// added or removed draw changes the rest of the scene for the same seed.
ConsistentScene BuildConsistent(LVWorld& w, const Magnitude& m, uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto coordinate = [&](int axis, long long integer) {
    // Scaling each axis by its own power of two keeps points collinear or coplanar, and it is
    // exact as long as the results stay in the normal range.
    return std::ldexp(static_cast<double>(integer), m.exponent[axis]);
  };
  long long corner[3][3];
  for (;;) {
    for (auto& c : corner) {
      for (long long& x : c) {
        // Multiples of 64 leave room for two divisions by 8 in a row: an inner point is a multiple
        // of 8, and a point between two inner points is still an integer.
        x = 64 * (static_cast<long long>(rng() % 2001) - 1000);
      }
    }
    if (m.planar) {
      corner[1][2] = corner[0][2];
      corner[2][2] = corner[0][2];
    }
    // Non-zero area in every coordinate plane keeps each projection usable.
    long long area = 0;
    // The absolute values are summed, so the corners are drawn again when all three projected
    // areas are zero, that is, when the corners are collinear. A planar triangle has area in the
    // x-y projection alone.
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3;
      area += std::llabs((corner[1][a] - corner[0][a]) * (corner[2][b] - corner[0][b]) -
                         (corner[1][b] - corner[0][b]) * (corner[2][a] - corner[0][a]));
    }
    if (area != 0) {
      break;
    }
  }
  // Points, edges and triangles take their keys from one counter, so no two elements of the scene
  // share a key.
  uint64_t next = 1000;
  double maxAbs = 0;
  auto point = [&](const long long* integer) {
    const uint64_t id = next++;
    w.AddPoint(id, coordinate(0, integer[0]), coordinate(1, integer[1]), coordinate(2, integer[2]));
    for (int k = 0; k < 3; ++k) {
      maxAbs = std::max(maxAbs, std::fabs(coordinate(k, integer[k])));
    }
    return id;
  };
  const uint64_t p[3] = {point(corner[0]), point(corner[1]), point(corner[2])};
  const uint64_t triangle = next++;
  w.AddTriangle(triangle, p[0], p[1], p[2]);
  ConsistentScene scene;
  for (int k = 0; k < 3; ++k) {
    // The position is computed by offset here and for the edges below, so the OnIV codes and the
    // six OnIE codes must be consecutive.
    scene.records.push_back(w.Make(VV, p[k], p[k], 0, 0, OnIV0 + k));
  }
  struct EdgeElement {
    uint64_t id;
    int first;
    int second;
  };
  std::vector<EdgeElement> edges;
  for (int e = 0; e < 3; ++e) {
    // Edge e joins the two corners other than e, and is added once in each direction. For e = 1
    // and opposite = 1 the element runs from corner 0 to corner 2, has group 3 and position OnIE0
    // + 4.
    const int a = (e + 1) % 3;
    const int b = (e + 2) % 3;
    for (int opposite = 0; opposite < 2; ++opposite) {
      const int first = opposite ? b : a;
      const int second = opposite ? a : b;
      const uint64_t edge = next++;
      w.AddEdge(edge, p[first], p[second]);
      for (int j = 0; j < 2; ++j) {
        // With t from 1 to 7 the point lies strictly between the ends of the edge.
        const long long t = 1 + static_cast<long long>(rng() % 7);
        long long v[3];
        for (int k = 0; k < 3; ++k) {
          v[k] = (t * corner[first][k] + (8 - t) * corner[second][k]) / 8;
        }
        // The size before the push is the index the new record will have.
        scene.onEdgeElement[e * 2 + opposite].push_back(static_cast<int>(scene.records.size()));
        scene.records.push_back(w.MakeVE(point(v), edge, OnIE0 + e + 3 * opposite).second);
      }
      edges.push_back({edge, first, second});
    }
  }
  auto innerPoint = [&](long long* v) {
    // The weights are at least 1 each and sum to 8, so the point is strictly inside the triangle.
    // A first weight of 6 leaves 7 - 6 = 1 choice for the second, giving 6, 1, 1.
    long long wgt[3] = {1 + static_cast<long long>(rng() % 6), 0, 0};
    wgt[1] = 1 + static_cast<long long>(rng() % static_cast<uint64_t>(7 - wgt[0]));
    wgt[2] = 8 - wgt[0] - wgt[1];
    for (int k = 0; k < 3; ++k) {
      v[k] = (wgt[0] * corner[0][k] + wgt[1] * corner[1][k] + wgt[2] * corner[2][k]) / 8;
    }
  };
  // Inner vertices; in a plane z = constant, every second one is the previous one moved by a few ulps
  // in x or y (still in the plane: a nudge off the plane would make the filter's projection and the
  // exact object's describe different points).
  long long previous[3] = {0, 0, 0};
  for (int j = 0; j < 6; ++j) {
    long long v[3];
    innerPoint(v);
    if (m.planar && j % 2 == 1) {
      std::copy(previous, previous + 3, v);
    }
    std::copy(v, v + 3, previous);
    const uint64_t id = point(v);
    if (m.planar && j % 2 == 1) {
      // The nudge works on the scaled doubles, since an ulp has no counterpart in the integers;
      // axis 0 or 1 leaves z untouched.
      std::array<double, 3> q = w.Point(id);
      const int axis = static_cast<int>(rng() % 2);
      const int ulps = 1 + static_cast<int>(rng() % 3);
      const double towards = rng() % 2 ? HUGE_VAL : -HUGE_VAL;
      for (int u = 0; u < ulps; ++u) {
        q[axis] = std::nextafter(q[axis], towards);
      }
      w.MovePoint(id, q[0], q[1], q[2]);
    }
    scene.records.push_back(w.MakeVF(id, triangle, InIT).second);
  }
  // Inner vertices exactly on one line, X + j/8 (Y - X): the local edges of CompareLVAlongLEonIT.
  long long x[3];
  long long y[3];
  innerPoint(x);
  // Equal end points would give a line without direction, so Y is drawn until it differs from X.
  do {
    innerPoint(y);
  } while (x[0] == y[0] && x[1] == y[1] && x[2] == y[2]);
  for (int j = 0; j < kOnLine; ++j) {
    // The first record is X itself and the second is Y; the others lie strictly between them. Both
    // ends are multiples of 8, so the division is exact: from 8 to 72, step 3 gives 8 + 3 * 64 / 8
    // = 32.
    const long long step = j == 0 ? 0 : j == 1 ? 8 : static_cast<long long>(1 + rng() % 7);
    long long v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = x[k] + step * (y[k] - x[k]) / 8;
    }
    scene.records.push_back(w.MakeVF(point(v), triangle, InIT).second);
  }
  // EE vertices: each edge element crossed by the segment from the opposite corner C through a point V
  // of the element to 2 V - C, in the triangle's plane.
  for (int g = 0; g < 6; ++g) {
    const EdgeElement& element = edges[static_cast<size_t>(g)];
    // The corner indices sum to 3, so an element between corners 1 and 2 has corner 0 opposite.
    const int opposite = 3 - element.first - element.second;
    const long long t = 1 + static_cast<long long>(rng() % 7);
    long long v[3];
    long long q[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = (t * corner[element.first][k] + (8 - t) * corner[element.second][k]) / 8;
      // V is the midpoint of C and this end, so the crossing is inside both segments and not at an
      // end of either.
      q[k] = 2 * v[k] - corner[opposite][k];
    }
    const uint64_t other = next++;
    w.AddEdge(other, p[opposite], point(q));
    // `edges` was filled in the order of the groups, so element g belongs to group g; g / 2 is the
    // edge and g % 2 its direction.
    scene.onEdgeElement[g].push_back(static_cast<int>(scene.records.size()));
    scene.records.push_back(w.MakeEE(element.id, other, OnIE0 + g / 2 + 3 * (g % 2)).first);
  }
  // Integer normal of the triangle: off the plane for piercing edges.
  long long normal[3];
  // Corner differences are at most 128000, so each component stays below 2^35, and the points up
  // to three normals away are still exact as doubles.
  for (int k = 0; k < 3; ++k) {
    const int a = (k + 1) % 3;
    const int b = (k + 2) % 3;
    normal[k] = (corner[1][a] - corner[0][a]) * (corner[2][b] - corner[0][b]) -
                (corner[1][b] - corner[0][b]) * (corner[2][a] - corner[0][a]);
  }
  for (int j = 0; j < 2; ++j) {
    // FE: the edge from X + N to X - 3 N pierces the triangle at X.
    long long x0[3];
    innerPoint(x0);
    long long e0[3];
    long long e1[3];
    for (int k = 0; k < 3; ++k) {
      // The ends lie on opposite sides of the plane, and X = (3 e0 + e1) / 4 is a quarter of the
      // way from e0, so the piercing point is not an end.
      e0[k] = x0[k] + normal[k];
      e1[k] = x0[k] - 3 * normal[k];
    }
    const uint64_t piercing = next++;
    w.AddEdge(piercing, point(e0), point(e1));
    scene.records.push_back(w.MakeEF(piercing, triangle, PositionUndefined, InIT).second);
    // TTT: two more planes through an inner point, meeting the triangle's plane in that point only.
    long long x1[3];
    innerPoint(x1);
    uint64_t planes[2];
    for (;;) {
      long long d[4][3];
      for (auto& dk : d) {
        for (long long& c : dk) {
          c = 8 * (static_cast<long long>(rng() % 201) - 100);
        }
      }
      // The determinant below can reach about 10^23: components of n go up to 1.28 million and
      // those of the triangle's normal up to about 3.3 * 10^10. That is beyond 64 bits.
      __int128 n[2][3];
      for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
          const int a = (k + 1) % 3;
          const int b = (k + 2) % 3;
          n[t][k] = static_cast<__int128>(d[2 * t][a]) * d[2 * t + 1][b] -
                    static_cast<__int128>(d[2 * t][b]) * d[2 * t + 1][a];
        }
      }
      // The triple product of the three plane normals. Zero means that the planes do not meet in a
      // single point, or that two directions of d were parallel and span no plane; both cases are
      // drawn again.
      const __int128 det = normal[0] * (n[0][1] * n[1][2] - n[0][2] * n[1][1]) -
                           normal[1] * (n[0][0] * n[1][2] - n[0][2] * n[1][0]) +
                           normal[2] * (n[0][0] * n[1][1] - n[0][1] * n[1][0]);
      if (det == 0) {
        continue;
      }
      for (int t = 0; t < 2; ++t) {
        long long a[3];
        long long b[3];
        for (int k = 0; k < 3; ++k) {
          // Both planes have X1 as their first corner, so it is on each of them as well as on the
          // scene's triangle.
          a[k] = x1[k] + d[2 * t][k];
          b[k] = x1[k] + d[2 * t + 1][k];
        }
        planes[t] = next++;
        w.AddTriangle(planes[t], point(x1), point(a), point(b));
      }
      break;
    }
    scene.records.push_back(w.MakeTTT(triangle, planes[0], planes[1], InIT));
    // CoplanarIE: a point of the segment between two inner points, nested as an EV vertex of it.
    long long d0[3];
    long long d1[3];
    innerPoint(d0);
    innerPoint(d1);
    // A segment needs two different ends. An inner point cannot equal a corner, so corner 0 is a
    // valid replacement, and as a multiple of 64 it keeps the division by 8 exact.
    if (d0[0] == d1[0] && d0[1] == d1[1] && d0[2] == d1[2]) {
      d1[0] = corner[0][0];
      d1[1] = corner[0][1];
      d1[2] = corner[0][2];
    }
    const long long t = 1 + static_cast<long long>(rng() % 7);
    long long v[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = (t * d0[k] + (8 - t) * d1[k]) / 8;
    }
    const uint64_t coplanar = next++;
    w.AddEdge(coplanar, point(d0), point(d1));
    // The nested record uses the same edge as the outer one, with the point given as a vertex on
    // it.
    LV* nested = w.MakeVE(point(v), coplanar).second;
    scene.records.push_back(w.MakeCoplanarIE(triangle, coplanar, nested, InIT));
  }
  // Faces for the built-edge operations: the triangle itself and triangles towards random apexes.
  for (int j = 0; j < 4; ++j) {
    Face t;
    for (int k = 0; k < 3; ++k) {
      t.q[k] = coordinate(k, corner[0][k]);
      // Faces 0 and 2 contain the edge from corner 0 to corner 1, faces 1 and 3 the one from
      // corner 0 to corner 2.
      t.q[3 + k] = coordinate(k, corner[j % 2 + 1][k]);
      t.q[6 + k] =
          j == 0 ? coordinate(k, corner[2][k]) : coordinate(k, 8 * (static_cast<long long>(rng() % 2001) - 1000));
    }
    scene.faces.push_back(t);
  }
  // A second record of every vertex, with the same type, keys, position, callback and twin.
  scene.distinct = static_cast<int>(scene.records.size());
  // The copy of record i gets index distinct + i, which DiffCalls relies on for operation 10. The
  // bound is the count saved above because `records` grows inside the loop. The twin is shared
  // with the original, not copied.
  for (int i = 0; i < scene.distinct; ++i) {
    const LV* original = scene.records[static_cast<size_t>(i)];
    LV* copy = w.Make(original->VertexType, original->SupportKeys[0], original->SupportKeys[1],
                      original->SupportKeys[2], original->SupportKeys[3], original->Position);
    copy->Twin = original->Twin;
    scene.records.push_back(copy);
  }
  scene.maxAbs = maxAbs;
  return scene;
}

// Draws 150 calls for each of 11 operations, 1650 in all. Indices are random first and then
// replaced for the operations that require related records.
std::vector<DiffCall> DiffCalls(const ConsistentScene& scene, uint64_t seed) {
  std::mt19937_64 rng(seed);
  // Counts the repeated records too, so any() mixes originals and copies.
  const int n = static_cast<int>(scene.records.size());
  auto any = [&] { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  auto onLine = [&] { return kFirstOnLine + static_cast<int>(rng() % kOnLine); };
  std::vector<DiffCall> calls;
  for (int op : {8, 9, 10, 12, 13, 14, 16, 17, 18, 22, 24}) {
    for (int j = 0; j < 150; ++j) {
      // The elements of a braced list are evaluated from left to right, so the draws have a fixed
      // order and a seed gives the same calls again.
      DiffCall c{op,
                 {any(), any(), any(), any()},
                 {static_cast<int>(rng() % 4), static_cast<int>(rng() % 4)},
                 static_cast<uint32_t>(1 + rng() % 3)};
      if (op == 8) {
        // Two vertices of one edge element.
        const std::vector<int>& group = scene.onEdgeElement[rng() % 6];
        // The groups hold original records alone, and both picks may be the same one.
        c.index[0] = group[rng() % group.size()];
        c.index[1] = group[rng() % group.size()];
      }
      if (op == 9) {
        // P and Q on the local edge from A to B, as the operation requires.
        for (int& index : c.index) {
          index = onLine();
        }
      }
      if (op == 10) {
        // Two records of the same support: a vertex and its repetition.
        c.index[0] = static_cast<int>(rng() % static_cast<uint64_t>(scene.distinct));
        c.index[1] = c.index[0] + scene.distinct;
      }
      calls.push_back(c);
    }
  }
  return calls;
}

// Handles the operations that use the scene's faces or the caller's outputs, and leaves the rest
// to CallLV. `out` is passed on for 22 and 24 and `direction` is used by 18; other operations do
// not touch them.
Outcome CallDiff(ZYLIR3DPredicates2& o, const ConsistentScene& scene, const DiffCall& c, double* out,
                 uint32_t& direction) {
  LV* a[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = scene.records[static_cast<size_t>(c.index[k])];
  }
  const double* t1 = scene.faces[static_cast<size_t>(c.face[0])].q;
  const double* t2 = scene.faces[static_cast<size_t>(c.face[1])].q;
  switch (c.op) {
    case 11:
      // The second record is the first's twin or null: any other record would have the first's
      // values stored in it, which is the caller's error and poisons its cache.
      return Code(o.ComputeBarycentricCoordinates(a[0], c.index[1] % 2 == 0 ? a[0]->Twin : nullptr));
    case 17:
      return Code(o.SignOfRotationOfFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2));
    case 18:
      return Code(o.CompareFaceAroundEdgeBuiltEdge(a[0], a[1], t1, t2, 1, -1, &direction));
    case 22:
      o.RoundToInitialCoordinatesType(a[0], out);
      return NoCode();
    case 24:
      o.GetApproximateLocalCoordinates(a[0], out, true);
      return NoCode();
    default:
      return CallLV(o, c.op, a, &direction);
  }
}

// Checks that each stored interval contains the exact value stored beside it. It computes nothing
// itself and returns the number of pairs compared, so a caller can tell a run that found no pairs
// from one where all of them held.
int CheckEnclosures(const ConsistentScene& scene, const std::string& context) {
  int compared = 0;
  for (size_t i = 0; i < scene.records.size(); ++i) {
    const LV* lv = scene.records[i];
    const ZYLR3DBarycentricBlock* block = lv->BarycentricData;
    // A record that no call has filled, or that has an interval but no exact pair, gives nothing
    // to compare.
    if (block == nullptr || block->RationalPair == nullptr) {
      continue;
    }
    const ZYLCldInterval* intervals[2] = {&block->FirstInterval, &block->SecondInterval};
    for (int k = 0; k < StoredValues(lv->VertexType); ++k) {
      const ZYLCldFloatFieldExtension& exact = block->RationalPair[k];
      EXPECT_FALSE(exact.IsUndefined()) << "record " << i << " value " << k << "\n" << context;
      // The expectation above does not stop the function, and an undefined number has no fraction
      // text to parse below.
      if (exact.IsUndefined()) {
        continue;
      }
      const mpq_class q(exact.ToFractionString());
      // An interval that was not computed makes no claim to check; an exact value of -1 is skipped
      // as well, and neither is counted.
      if (IsNotComputed(*intervals[k]) || q == -1) {
        continue;
      }
      ++compared;
      EXPECT_TRUE(IntervalContains(*intervals[k], q))
          << "record " << i << " type " << lv->VertexType << " value " << k << ": " << HexInterval(*intervals[k])
          << " does not hold " << q.get_str() << "\n"
          << context;
    }
  }
  return compared;
}

}  // namespace hostile

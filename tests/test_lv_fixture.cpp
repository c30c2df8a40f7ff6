// The shared test world: the geometry callback writes the layouts the library relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/lv_fixture.h"

TEST(LVWorld, CallbackLayoutsByTypeAndFlag) {
  LVWorld w;
  for (uint64_t id = 1; id <= 9; ++id) {
    w.AddPoint(id, 10.0 * id + 1, 10.0 * id + 2, 10.0 * id + 3);
  }
  w.AddEdge(20, 1, 2);
  w.AddEdge(21, 4, 5);
  w.AddTriangle(30, 1, 2, 3);
  w.AddTriangle(31, 4, 5, 6);
  w.AddTriangle(32, 7, 8, 9);
  struct Row {
    LV* lv;
    bool own;
    std::vector<uint64_t> points;  // expected point ids in order; 0: zeros
  };
  const Row rows[] = {
      {w.MakeVV(1, 4).first, true, {1}},
      {w.MakeVE(4, 20).second, true, {1, 2}},
      {w.MakeVE(4, 20).second, false, {1, 2, 4}},
      {w.MakeVF(4, 30).second, false, {1, 2, 3, 4}},
      {w.MakeVF(4, 30).second, true, {1, 2, 3}},
      {w.MakeEE(20, 21).first, false, {1, 2, 4, 5}},
      {w.MakeEE(20, 21).second, false, {4, 5, 1, 2}},
      {w.MakeEF(20, 31).first, false, {1, 2, 4, 5, 6}},
      {w.MakeEF(20, 31).second, false, {4, 5, 6, 1, 2}},
      {w.MakeTTT(30, 31, 32), false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {w.MakeTTT(30, 31, 32), true, {1, 2, 3}},
      {w.MakeCoplanarIE(30, 21, nullptr), false, {1, 2, 3, 4, 5}},
      {w.MakeVE(4, 99).second, false, {0, 0, 4}},  // unknown edge id
      {w.Make(12, 30, 31), false, {1, 2, 3}},
  };
  for (const Row& row : rows) {
    std::vector<double> out(27 + 3, 0.0);
    row.lv->GeometryCallback(row.lv->SupportKeys, row.lv->VertexType, out.data(), row.own);
    std::vector<double> expected(out.size(), 0.0);
    for (size_t i = 0; i < row.points.size(); ++i) {
      if (row.points[i] != 0) {
        const auto p = w.Point(row.points[i]);
        expected[3 * i] = p[0];
        expected[3 * i + 1] = p[1];
        expected[3 * i + 2] = p[2];
      }
    }
    EXPECT_EQ(out, expected) << "type " << row.lv->VertexType << " own " << row.own;
    EXPECT_EQ(w.LastOwnElementOnly(), row.own);
    EXPECT_EQ(w.LastVertexType(), row.lv->VertexType);
  }
  w.MovePoint(1, -1, -2, -3);
  std::vector<double> out(6, 0.0);
  LV* ev = w.MakeVE(4, 20).second;
  ev->GeometryCallback(ev->SupportKeys, EV, out.data(), true);
  EXPECT_EQ(out, (std::vector<double>{-1, -2, -3, 21, 22, 23}));
}

// Records over point lists: the callback writes the list's first points, as many as the type reads, in
// the list's order; points the list lacks stay zero, and records of other keys keep their own points.
TEST(LVWorld, RecordsOverPointLists) {
  LVWorld w;
  std::vector<double> xyz(27);
  for (size_t i = 0; i < xyz.size(); ++i) {
    xyz[i] = 100.0 * static_cast<double>(i / 3) + static_cast<double>(i % 3) + 1;
  }
  struct Row {
    int32_t type;
    size_t own;  // points written with own element only
    size_t all;  // points written with all elements
  };
  const Row rows[] = {{VV, 1, 1}, {VE, 1, 1}, {VF, 1, 1},  {EV, 2, 3},         {FV, 3, 4}, {EE, 2, 4},
                      {EF, 2, 5}, {FE, 3, 5}, {TTT, 3, 9}, {CoplanarIE, 3, 5}, {12, 3, 3}};
  uint64_t key = 1;
  for (const Row& row : rows) {
    LV* lv = w.MakeOver(row.type, key++, xyz);
    EXPECT_EQ(lv->Position, InIT);
    EXPECT_EQ(lv->Twin, nullptr);
    for (bool own : {true, false}) {
      std::vector<double> out(27 + 3, 0.0);
      lv->GeometryCallback(lv->SupportKeys, lv->VertexType, out.data(), own);
      std::vector<double> expected(out.size(), 0.0);
      std::copy(xyz.begin(), xyz.begin() + 3 * static_cast<long>(own ? row.own : row.all), expected.begin());
      EXPECT_EQ(out, expected) << "type " << row.type << " own " << own;
    }
  }
  // Two points of an EV's three: the vertex writes nothing.
  LV* ev = w.MakeOver(EV, key++, {1, 2, 3, 4, 5, 6}, OnIE0);
  EXPECT_EQ(ev->Position, OnIE0);
  std::vector<double> out(9, -1.0);
  ev->GeometryCallback(ev->SupportKeys, EV, out.data(), false);
  EXPECT_EQ(out, (std::vector<double>{1, 2, 3, 4, 5, 6, -1, -1, -1}));
}

// The shared test world: the geometry callback writes the layouts the library relies on.
#include <gtest/gtest.h>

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

/*
 * Checks overlap, ray and collider-cast queries: which colliders they report, in what order, and
 * how filters, small buffers and unusable arguments change the result. The scenes are walls and
 * crates at known places, so expected distances follow from their edges. No test here steps the
 * simulation, so queries have to see colliders as soon as they are created, moved, disabled or put
 * on another layer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics2d/physics2d_test_support.h"

using namespace engine;
using physics2d_test::Physics2DTest;

namespace {

class Queries2DTest : public Physics2DTest {
 protected:
  // Runs after the base constructor has set its own gravity, so this value wins; the base
  // destructor restores the engine's default.
  Queries2DTest() { Physics2D::SetGravity({0.0f, 0.0f}); }
};

}  // namespace

TEST_F(Queries2DTest, QueriesStartingInsideAColliderReportIt) {
  BoxCollider2D* big = Wall({0.0f, 0.0f}, {4.0f, 4.0f});
  BoxCollider2D* behind = Wall({5.0f, 0.0f}, {1.0f, 1.0f});
  Collider2D* found[4] = {};
  ASSERT_EQ(Physics2D::OverlapCircle({0.5f, 0.5f}, 0.1f, found), 1);
  EXPECT_EQ(found[0], big);

  RaycastHit2D hits[4];
  // The box around the origin counts once, at its start, and not again where the ray leaves it.
  // The second box's near face is at x 4.5, which gives 4.5 - 0.5 = 4 and a fraction of 4 / 10.
  ASSERT_EQ(Physics2D::Raycast({0.5f, 0.5f}, {1.0f, 0.0f}, hits, 10.0f), 2);
  EXPECT_EQ(hits[0].collider, big);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vector2(0.5f, 0.5f));
  EXPECT_EQ(hits[0].normal, Vector2(-1.0f, 0.0f)) << "facing back along the ray";
  EXPECT_EQ(hits[1].collider, behind);
  EXPECT_NEAR(hits[1].distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hits[1].fraction, 0.4f, 1e-5f);
  EXPECT_EQ(hits[1].normal, Vector2(-1.0f, 0.0f));
}

TEST_F(Queries2DTest, ColliderCastStartsAtItsBodyAndSkipsItsOwnColliders) {
  Rigidbody2D* caster = Crate({0.0f, 0.0f});
  auto* second = caster->gameObject()->AddComponent<CircleCollider2D>(0.5f);
  // Puts the body's second collider across the ray, from x 0.5 to 1.5, so skipping only the
  // casting collider would give a third hit.
  second->SetOffset({1.0f, 0.0f});
  BoxCollider2D* wall = Wall({0.0f, 0.0f}, {0.2f, 10.0f});  // the caster's origin lies inside it
  BoxCollider2D* far = Wall({3.0f, 0.0f}, {1.0f, 1.0f});
  RaycastHit2D hits[8];
  const int n = caster->GetComponent<BoxCollider2D>()->Raycast({1.0f, 0.0f}, hits, 5.0f);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider, wall);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[1].collider, far);
  // The far wall's near face is at 3 - 0.5 = 2.5, measured from the body's origin.
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4f);
  EXPECT_EQ(hits[1].rigidbody(), nullptr) << "scenery has no body";
  EXPECT_EQ(hits[1].transform(), far->transform());
}

struct FilterCase {
  const char* name;
  std::function<void(ContactFilter2D&)> set;
  // Changes the scene before the query, while `set` changes only the filter. May be null.
  std::function<void(Collider2D& plain, Collider2D& trigger, Collider2D& deep)> tweak;
  // How often each collider must be found, 0 or 1.
  int expectPlain, expectTrigger, expectDeep;
  friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class FilterRules : public Queries2DTest, public ::testing::WithParamInterface<FilterCase> {};

const FilterCase kFilterCases[] = {
    {"default skips triggers", [](ContactFilter2D&) {}, nullptr, 1, 0, 1},
    {"no filter takes triggers", [](ContactFilter2D& f) { f = ContactFilter2D::NoFilter(); }, nullptr, 1, 1, 1},
    {"layer mask", [](ContactFilter2D& f) { f.SetLayerMask(1 << 8); }, nullptr, 0, 0, 1},
    {"cleared layer mask", [](ContactFilter2D& f) { f.SetLayerMask(1 << 8); f.ClearLayerMask(); }, nullptr, 1, 0, 1},
    {"depth range on z", [](ContactFilter2D& f) { f.SetDepth(0.5f, -2.0f); }, nullptr, 1, 0, 0},
    {"disabled collider", [](ContactFilter2D&) {}, [](Collider2D& p, Collider2D&, Collider2D&) { p.SetEnabled(false); }, 0, 0, 1},
    {"inactive object", [](ContactFilter2D&) {}, [](Collider2D&, Collider2D&, Collider2D& d) { d.gameObject()->SetActive(false); }, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Filters, FilterRules, ::testing::ValuesIn(kFilterCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

TEST_P(FilterRules, DecideWhatQueriesReport) {
  BoxCollider2D* plain = Wall({-1.0f, 0.0f}, {1.0f, 1.0f});
  BoxCollider2D* trigger = Wall({0.0f, 0.0f}, {1.0f, 1.0f});
  trigger->SetIsTrigger(true);
  BoxCollider2D* deep = Wall({1.0f, 0.0f}, {1.0f, 1.0f});
  deep->gameObject()->SetLayer(8);
  deep->transform()->SetPosition(Vector3(1.0f, 0.0f, 5.0f));
  // An empty std::function throws when called, hence the test first.
  if (GetParam().tweak) GetParam().tweak(*plain, *trigger, *deep);
  ContactFilter2D filter;
  GetParam().set(filter);

  Collider2D* found[8] = {};
  // Radius 2 covers the whole row, which spans x -1.5 to 1.5, so only the filter and the tweak can
  // remove a collider.
  const int n = Physics2D::OverlapCircle({0.0f, 0.0f}, 2.0f, filter, found);
  // Counts within the first n entries, the ones the query filled. A collider reported twice would
  // give 2 and fail.
  auto count = [&](const Collider2D* c) { return static_cast<int>(std::count(found, found + n, c)); };
  EXPECT_EQ(count(plain), GetParam().expectPlain);
  EXPECT_EQ(count(trigger), GetParam().expectTrigger);
  EXPECT_EQ(count(deep), GetParam().expectDeep);

  RaycastHit2D hits[8];
  const int m = Physics2D::Raycast({-3.0f, 0.0f}, {1.0f, 0.0f}, filter, hits, 10.0f);
  // The ray crosses the same three walls, so it must agree with the overlap in total.
  EXPECT_EQ(m, GetParam().expectPlain + GetParam().expectTrigger + GetParam().expectDeep);
  // Ray hits come sorted from near to far.
  for (int i = 1; i < m; ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(Queries2DTest, ResultsFillOnlyTheCallersBuffer) {
  std::vector<BoxCollider2D*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(Wall({static_cast<float>(i) * 0.5f, 0.0f}, {0.4f, 0.4f}));
  Collider2D* two[2] = {};
  // All five boxes lie within the circle, so the result is the number written, not the number that
  // match.
  EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 0.0f}, 3.0f, two), 2);
  EXPECT_EQ(two[0], boxes[0]) << "in creation order";
  EXPECT_EQ(two[1], boxes[1]);
  RaycastHit2D one[1];
  // The ray comes from the right and meets the box created last. A short buffer therefore keeps
  // the nearest hit, where an overlap keeps the earliest created.
  EXPECT_EQ(Physics2D::Raycast({5.0f, 0.0f}, {-1.0f, 0.0f}, one, 10.0f), 1);
  EXPECT_EQ(one[0].collider, boxes[4]) << "the nearest";
  EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 0.0f}, 3.0f, std::span<Collider2D*>()), 0);
}

TEST_F(Queries2DTest, MaskQueriesAndBadInput) {
  BoxCollider2D* a = Wall({0.0f, 0.0f}, {1.0f, 1.0f});
  a->gameObject()->SetLayer(3);
  BoxCollider2D* ignored = Wall({2.0f, 0.0f}, {1.0f, 1.0f});
  ignored->gameObject()->SetLayer(2);  // the ignore-raycast layer
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.0f}, 0.2f), a);
  // The box is on layer 3, so a mask holding only layer 4 misses it and the result is null.
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.0f}, 0.2f, 1 << 4), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({2.0f, 3.0f}, {0.0f, -1.0f}, 10.0f)) << "default layers skip layer 2";
  EXPECT_TRUE(Physics2D::Raycast({2.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, Physics2D::kAllLayers));
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 3.0f}, {0.0f, 0.0f}, 10.0f)) << "no direction";
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, -1.0f)) << "negative length";
  // A NaN origin must give no hit, like the other unusable arguments.
  EXPECT_FALSE(Physics2D::Raycast({std::nanf(""), 3.0f}, {0.0f, -1.0f}, 10.0f));
  RaycastHit2D hit = Physics2D::Raycast({0.0f, 3.0f}, {0.0f, -1.0f});
  ASSERT_TRUE(hit) << "an endless ray";
  // From y 3 down to the box's top face at 0.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(Queries2DTest, BoundsFollowTheShapeAndAreEmptyWhenOff) {
  Rigidbody2D* rb = Crate({2.0f, 1.0f}, {2.0f, 1.0f});
  rb->transform()->SetLocalScale(Vector3(2.0f, 1.0f, 1.0f));
  auto* box = rb->GetComponent<BoxCollider2D>();
  box->SetOffset({0.5f, 0.0f});
  const Bounds b = box->bounds();
  // The offset is scaled with the object: 0.5 * 2 = 1, added to the position 2. The width becomes
  // 2 * 2 = 4, while the height keeps its scale of 1.
  EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, 4.0f, 1e-5f) << "scaled by the object";
  EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);
  box->SetEnabled(false);
  EXPECT_EQ(box->bounds().size(), Vector3());
}

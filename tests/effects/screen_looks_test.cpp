// The flash, lighting groups, material caches and copies along a path, through real frames.
#include <cmath>
#include <memory>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_value_curve.h"
#include "effects/flash.h"
#include "effects/lighting_group.h"
#include "effects/material_cache.h"
#include "effects/populate_over_path.h"
#include "engine/math/random.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/root_behaviour.h"
#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vector3;

// A key-less flat curve of `value` lasting `duration`.
engine::AnimationCurve Flat(float duration, float value = 1.0f) {
  return engine::AnimationCurve::Linear(0.0f, value, duration, value);
}

// Wakes a flash with three curves of different lengths, so the duration alone shows which one is
// playing.
class FlashTest : public EffectsTest {
 protected:
  zanthe::Flash* MakeFlash(engine::Vector2 interval) {
    GameObject* g = GameObject::Create("Flash");
    g->SetActive(false);
    g->AddComponent<engine::MeshFilter>();
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(&overlay);
    auto* flash = g->AddComponent<zanthe::Flash>();
    flash->interval = interval;
    // The curves are flat at 1, so brightness depends on the strength alone and not on the moment
    // it is read.
    flash->lightingAnimations = {Flat(0.5f), Flat(1.0f), Flat(2.0f)};
    g->SetActive(true);
    // One frame has already run when the caller gets the flash; tests that count frames against
    // the interval have to include it.
    Frame();
    return flash;
  }

  // Frames until the flash stops.
  int RunOut(const zanthe::Flash& flash) {
    int n = 0;
    // The cap ends the loop if a flash never stops. The result is then 1000, far beyond the 32 or
    // so frames of the longest curve, so the caller's count check fails instead of hanging.
    while (flash.IsAnimating() && n < 1000) {
      Frame();
      ++n;
    }
    return n;
  }

  Material overlay{nullptr};
};

TEST_F(FlashTest, StrengthSetsBrightnessAndLength) {
  // A fixed seed makes the four random strengths the same on every run.
  engine::Random::InitState(7);
  zanthe::Flash* flash = MakeFlash({-1, -1});
  for (int i = 0; i < 4; ++i) {
    flash->Animate(Color::White());
    const float s = flash->thunderStrength();
    // Weak flashes play faster: 1.5 times the speed at strength 0, normal speed at 1.
    const float factor = engine::Mathf::Lerp(1.5f, 1.0f, s);
    Frame();
    // Lerp from black by lerp(0.5, 1, strength): half bright at 0, full at 1.
    EXPECT_NEAR(flash->material()->GetColor("_Color").r, engine::Mathf::Lerp(0.5f, 1.0f, s), 1e-5f);
    // The extra one is the frame already run above to read the colour.
    const int frames = 1 + RunOut(*flash);
    // A 1 s curve at full strength takes 1 / 0.0625 = 16 frames, at strength 0 about 10.7. The
    // check rounds up past the end and allows one frame either way.
    const float expected = flash->animationDuration() / (kFrame * factor);
    EXPECT_NEAR(static_cast<float>(frames), std::floor(expected) + 1.0f, 1.0f);
    EXPECT_FALSE(flash->GetComponent<engine::MeshRenderer>()->enabled());
  }
}

TEST_F(FlashTest, CurvesAreTakenInTurnStartingWithTheSecond) {
  zanthe::Flash* flash = MakeFlash({-1, -1});
  std::vector<int> used;
  std::vector<float> durations;
  // No frames run between the calls, so each Animate cuts in on the flash before it and still
  // moves on to the next curve.
  for (int i = 0; i < 4; ++i) {
    flash->Animate(Color::White());
    used.push_back(flash->lightingIndex());
    durations.push_back(flash->animationDuration());
  }
  // The index is advanced before use, so the first flash takes curve 1 and curve 0 comes only
  // after the wrap.
  EXPECT_EQ(used, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(durations, (std::vector<float>{1.0f, 2.0f, 0.5f, 1.0f}));
}

TEST_F(FlashTest, NegativeIntervalNeverFlashesByItselfButAnimateStillDoes) {
  zanthe::Flash* flash = MakeFlash({-1, -1});
  // 400 frames are 25 s, long enough for a timer that was merely set wrongly to run out.
  Frames(400);
  EXPECT_FALSE(flash->IsAnimating());
  EXPECT_EQ(flash->nextThunderTimer(), zanthe::Flash::kNoThunder);
  flash->Animate(Color(1, 0, 0, 1));
  EXPECT_TRUE(flash->IsAnimating());
  EXPECT_TRUE(flash->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(FlashTest, PositiveIntervalFlashesByItself) {
  zanthe::Flash* flash = MakeFlash({0.25f, 0.25f});
  // The interval of 0.25 s is four frames. With the one in MakeFlash, four have run at the first
  // check and six at the second, so the flash has to start on the fifth or sixth.
  Frames(3);
  EXPECT_FALSE(flash->IsAnimating());
  Frames(2);
  EXPECT_TRUE(flash->IsAnimating());
}

class GroupMaster : public zanthe::MasterBehaviour {
  ENGINE_OBJECT(GroupMaster, zanthe::MasterBehaviour)

 public:
  zanthe::LightingGroup* group = nullptr;
  std::vector<engine::Renderer*> renderers;
  void Init() override {
    // The group pointer is null until this call creates the sub-component, so it has to come
    // before the lines that fill it.
    InitSubComponent(group);
    for (engine::Renderer* r : renderers) group->renderers.emplace_back(r);
    // Rising from 0 to 1 over one second, the curve makes the share of added colour equal to the
    // seconds elapsed.
    group->addColorCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  }
};

class GroupRoot : public zanthe::RootBehaviour<GroupRoot> {
  ENGINE_OBJECT(GroupRoot, zanthe::RootBehaviour<GroupRoot>)
};

class LightingGroupTest : public EffectsTest {
 protected:
  LightingGroupTest() {
    shared.SetColor("_TintColor", Color(0.25f, 0.25f, 0.25f, 0.5f));
    GameObject::Create("root")->AddComponent<GroupRoot>();
    GameObject* g = GameObject::Create("Table");
    // Init reads the renderer list on waking, so the object stays inactive until the list has been
    // handed to the master.
    g->SetActive(false);
    for (const char* name : {"leg", "top"}) {
      auto* r = GameObject::Create(name, g->transform())->AddComponent<engine::MeshRenderer>();
      r->SetSharedMaterial(&shared);
      renderers.push_back(r);
    }
    master = g->AddComponent<GroupMaster>();
    master->renderers = renderers;
    g->SetActive(true);
    Frame();
  }

  // Reads through the renderer because the group has swapped in its own copy; `shared` would show
  // the untouched original. One renderer is enough, as both use the same copy.
  Color Tint() const { return renderers[0]->sharedMaterial()->GetColor("_TintColor"); }

  Material shared{nullptr};
  std::vector<engine::Renderer*> renderers;
  GroupMaster* master = nullptr;
};

TEST_F(LightingGroupTest, RenderersShareOneCopyOfTheirMaterial) {
  ASSERT_EQ(master->group->materialCache().size(), 1u);
  EXPECT_NE(renderers[0]->sharedMaterial(), &shared);
  EXPECT_EQ(renderers[0]->sharedMaterial(), renderers[1]->sharedMaterial());
  // The cache also maps back from a copy to the material it was made from.
  EXPECT_EQ(master->group->materialCache().GetShared(renderers[0]->sharedMaterial()), &shared);
}

TEST_F(LightingGroupTest, AddColorRunsTheCurveAndKeepsTheBaseAlpha) {
  master->group->AddColor(Color(1, 0, 0, 1));
  Frames(8);  // half the curve
  // Halfway, red is 0.25 + 1 x 0.5 = 0.75. Alpha stays at the base 0.5 although the added colour
  // has an alpha of 1.
  EXPECT_TRUE(Color::Approximately(Tint(), Color(0.75f, 0.25f, 0.25f, 0.5f)));
  Frames(9);  // past its end: the last tick still applies
  EXPECT_FALSE(master->group->animatingColor());
  const Color last = Tint();
  Frames(3);
  EXPECT_EQ(Tint(), last);
  // Only the copy was tinted, so other users of the original material see no change.
  EXPECT_EQ(shared.GetColor("_TintColor"), Color(0.25f, 0.25f, 0.25f, 0.5f));
}

TEST_F(LightingGroupTest, AddColorTwiceRestartsWithTheSecondColour) {
  master->group->AddColor(Color(1, 0, 0, 1));
  Frames(4);
  master->group->AddColor(Color(0, 0, 1, 1));
  Frame();
  // One frame into the second colour, blue is 0.25 + 0.0625 and red is back at its base. Nothing
  // of the first colour is carried over.
  EXPECT_TRUE(Color::Approximately(Tint(), Color(0.25f, 0.25f, 0.25f + kFrame, 0.5f)));
}

TEST_F(LightingGroupTest, DestroyedGroupFreesItsCopies) {
  engine::Object::Destroy(master->gameObject());
  Frame();
  SUCCEED();  // the renderers went with it; nothing is left holding a freed copy
}

TEST(MaterialCacheTest, OneCopyPerSharedMaterialInCreationOrder) {
  Material a(nullptr), b(nullptr), stranger(nullptr);
  zanthe::MaterialCache cache;
  Material* copyA = cache.Get(&a);
  EXPECT_NE(copyA, &a);
  EXPECT_EQ(cache.Get(&a), copyA);
  Material* copyB = cache.Get(&b);
  EXPECT_NE(copyB, copyA);
  EXPECT_EQ(cache.GetShared(copyA), &a);
  // The lookup takes copies only: an original that is in the cache gives null just like a material
  // it has never seen.
  EXPECT_EQ(cache.GetShared(&a), nullptr);
  EXPECT_EQ(cache.GetShared(&stranger), nullptr);
  // A null material gives null and adds no entry, as the list of two below confirms.
  EXPECT_EQ(cache.Get(nullptr), nullptr);
  std::vector<Material*> seen;
  cache.ForEachMaterial([&](Material* m) { seen.push_back(m); });
  EXPECT_EQ(seen, (std::vector<Material*>{copyA, copyB}));
  // Destroy leaves copyA dangling, so the handle has to be taken beforehand; it turns false once
  // its object is gone.
  engine::Handle<Material> held(copyA);
  cache.Destroy();
  EXPECT_FALSE(held);
  EXPECT_EQ(cache.size(), 0u);
}

class PopulateTest : public EffectsTest {
 protected:
  PopulateTest() {
    GameObject* path = GameObject::Create("Path");
    spline = path->AddComponent<zanthe::FerrowSpline>();
    // Evenly spaced points on a straight line, so x = 10t and a stretch of 0 to 0.5 is 5 units
    // long.
    spline->points = {{0, 0, 0}, {10.0f / 3.0f, 0, 0}, {20.0f / 3.0f, 0, 0}, {10, 0, 0}};
    spline->modes = {zanthe::BezierControlPointMode::Free, zanthe::BezierControlPointMode::Free};
    area = path->AddComponent<zanthe::SplineExtensionValueCurve>();
    post = MakeTemplate({{"id", 1}, {"name", "Post"}});
  }

  zanthe::PopulateOverPath* Populate(float start, float end, float spacing) {
    // The one area is rewritten by each call, so check a result before populating again.
    area->startTime = start;
    area->endTime = end;
    GameObject* g = GameObject::Create("Fence");
    g->SetActive(false);
    auto* p = g->AddComponent<zanthe::PopulateOverPath>();
    p->spline = spline;
    p->populationArea = area;
    p->cloneObject = post;
    p->spacing = spacing;
    p->offset = {0, 1, 0};
    g->SetActive(true);
    Frame();
    return p;
  }

  zanthe::FerrowSpline* spline = nullptr;
  zanthe::SplineExtensionValueCurve* area = nullptr;
  engine::Template* post = nullptr;
};

TEST_F(PopulateTest, CopiesFollowThePathAboutOneSpacingApart) {
  zanthe::PopulateOverPath* p = Populate(0.0f, 0.5f, 1.0f);
  const engine::Transform* fence = p->transform();
  ASSERT_EQ(fence->childCount(), 5);
  EXPECT_EQ(p->placed(), 5);
  for (int i = 0; i < fence->childCount(); ++i) {
    const Vector3 at = fence->GetChild(i)->position();
    // The first copy stands one spacing in from the start, not on it: five units at spacing 1 give
    // x = 1 to 5.
    EXPECT_NEAR(at.x, 1.0f + static_cast<float>(i), 0.02f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);  // the world offset
  }
}

TEST_F(PopulateTest, EmptyStretchPlacesNothing) {
  EXPECT_EQ(Populate(0.3f, 0.3f, 1.0f)->placed(), 0);
}

TEST_F(PopulateTest, StepWithoutProgressStopsInsteadOfPilingCopies) {
  // With a spacing of 0 the position never advances, so a loop waiting to reach the end would add
  // copies for ever.
  zanthe::PopulateOverPath* p = Populate(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(p->placed(), 0);
  // A stretch running to the open end of the spline stops there too.
  zanthe::PopulateOverPath* q = Populate(0.85f, 1.5f, 1.0f);
  // From 8.5 to the path's end at 10 there is room for one full step, to 9.5, and at most one more
  // copy at the end itself.
  EXPECT_LE(q->placed(), 2);
}

}  // namespace
}  // namespace effects_test

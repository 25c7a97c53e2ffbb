#pragma once
// The flow inside the big monster: it runs while a hose runs, or while an eye asks for it, and
// dies away over five seconds after.
#include <limits>

#include "engine/object/transform.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"

namespace zanthe {

class KitchenVacuum;

class KitchenBigMonsterPhysics : public KitchenBigMonsterSubComponent {
 public:
  static constexpr float CIRCULATION_AFTERTIME = 5.0f;

  engine::Handle<KitchenVacuum> SuctionVauum, BlowVacuum;

  template <class V>
  void Visit(V& v) {
    v("SuctionVauum", SuctionVauum);
    v("BlowVacuum", BlowVacuum);
  }

  void Tick() override;
  // Renewed every frame by a poked eye; lasts 0.2 s beyond the last renewal.
  void CreateInsideFlow(bool clockWise);
  bool IsSuctionActive() const { return _suctionTime > 0.0f || _suctionActiveOverride; }
  bool IsBlowActive() const { return _blowTime > 0.0f || _blowActiveOverride; }
  float GetCirculationSpeed() const;

 private:
  bool _suctionActiveOverride = false, _blowActiveOverride = false;
  float _lastRotationOverrideTime = std::numeric_limits<float>::max();
  float _suctionTime = 0.0f, _blowTime = 0.0f;
};

}  // namespace zanthe

#pragma once
// The cross-promotion tile on the home screen (child "Promo"). After the service client has its
// promotion, it waits for the host to have the tile's image and web view ready, then reports
// completion; the controller decides when the tile is shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/routine.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class Native;

enum class PromoState : int { Unknown = 0, Loading = 1, Complete = 2, Error = 3 };

class Promo : public engine::Behaviour {
  ENGINE_OBJECT(Promo, engine::Behaviour)

 public:
  // The message is always empty.
  using PromoCallback = std::function<void(Promo&, const std::optional<std::string>& message)>;
  static constexpr const char* PromoPrefsKey = "cross_promotion_enabled";

  std::vector<PromoCallback> OnComplete;
  std::vector<PromoCallback> OnError;
  std::optional<std::string> Error;
  PromoState State = PromoState::Unknown;

  void CrossPromoDisabledByRemoteConfig(bool disabled) { crossPromoDisabledByRemoteConfig = disabled; }
  // Off when remote configuration switched it off or the parents' switch is 0.
  bool IsEnabled() const;
  std::optional<std::string> ImageUrl() const;

  // Starts the loading sequence only in Unknown.
  void Load();
  // Hides the tile, stops loading, forgets the error.
  void Clear();
  void TurnContentOn(bool animated);
  void TurnContentOff(bool animated);

 private:
  // One of the host's parts of the tile: how to ask for it and where the host answers.
  struct HostPart {
    void (Native::*preload)();
    bool Native::*ready;
    std::optional<std::string> Native::*error;
    bool (Native::*supported)() const;  // null: always supported
  };
  engine::Routine LoadAsync();
  engine::Routine LoadHostPart(HostPart part);
  void Raise(const std::vector<PromoCallback>& callbacks);

  bool crossPromoDisabledByRemoteConfig = false;
};

}  // namespace zanthe

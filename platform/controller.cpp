#include "platform/controller.h"

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "platform/analytics.h"
#include "platform/android_settings.h"
#include "platform/mixpanel_constants.h"
#include "platform/native.h"

namespace zanthe {
namespace {

template <class T>
T* AddChild(engine::GameObject& root, const char* name) {
  engine::GameObject* child = engine::GameObject::Create(name, root.transform());
  if constexpr (std::is_void_v<T>) {
    return nullptr;
  } else {
    return child->AddComponent<T>();
  }
}

}  // namespace

Controller* Controller::Instance() {
  if (Controller* c = s_Instance.Get()) return c;
  if (IsQuitting || !engine::Application::isPlaying() || !engine::Runtime::Exists()) return nullptr;
  engine::GameObject* root = engine::GameObject::Create(kRootName);
  Controller* c = root->AddComponent<Controller>();
  s_Instance = c;
  c->m_Analytics = AddChild<Analytics>(*root, "Analytics");
  AddChild<void>(*root, "Lock");
  c->m_Native = AddChild<Native>(*root, "Native");
  c->m_Settings = AddChild<Settings>(*root, "Settings");
  engine::Runtime::Current().DontDestroyOnLoad(root);
  return c;
}

Analytics* Controller::analytics() const { return m_Analytics.Get(); }
Native* Controller::native() const { return m_Native.Get(); }
Settings* Controller::settings() const { return m_Settings.Get(); }

Native* Controller::NativeOrNull() {
  Controller* c = Instance();
  return c != nullptr ? c->native() : nullptr;
}

Analytics* Controller::AnalyticsOrNull() {
  Controller* c = Instance();
  return c != nullptr ? c->analytics() : nullptr;
}

void Controller::RegisterSettings() {
  for (const OmbrixSetting& s : GetPlatformData().Settings) {
    if (s.Key == "parents_enabled" && !ParentsEnabled()) continue;
    if (s.Key == "cross_promotion_enabled" && !PromoEnabled()) continue;
    AndroidSettings::RegisterSetting(ToAndroidSetting(s));
  }
}

void Controller::SendEventAppStarted() {
  if (Analytics* a = analytics()) a->TrackEvent(MixpanelConstants::EventAppStarted);
}

void Controller::Reset() {
  IsQuitting = false;
  s_Instance = nullptr;
}

}  // namespace zanthe

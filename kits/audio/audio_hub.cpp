#include "kits/audio/audio_hub.h"

#include <algorithm>

namespace zanthe {

void SceneAudioHub::AddBinder(std::vector<BinderEntry>& list, const void* ref, Binder bind) {
  auto same = [ref](const BinderEntry& e) { return e.ref == ref; };
  if (std::none_of(list.begin(), list.end(), same)) list.push_back({ref, std::move(bind)});
}

void SceneAudioHub::RunBinders(const std::vector<BinderEntry>& list, SceneAudioHub* hub) {
  for (const BinderEntry& e : list) e.bind(hub);
}

void SceneAudioHub::SetAudioHub(SceneAudioHub* hub) {
  current_ = hub;
  RunBinders(sceneBinders_, hub);
}

void AudioHub::SetRefs(SceneAudioHub* hub) {
  sceneHub_ = hub;
  generalHub = hub != nullptr ? hub->general : engine::Handle<AudioHub>();
  RunBinders(refBinders_, hub);
}

}  // namespace zanthe

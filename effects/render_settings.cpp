/*
 * Each behaviour applies its scene-set values once to a renderer and does nothing without one.
 */
#include "effects/render_settings.h"

#include "engine/object/game_object.h"
#include "engine/render/material.h"

namespace zanthe {

void SetSortingLayer::Init() {
  engine::Renderer* r = rendererRef ? rendererRef.Get() : GetComponent<engine::Renderer>();
  if (r == nullptr) return;
  r->SetSortingLayerName(sortingLayerName);
  r->SetSortingOrder(sortingOrder);
}

void SetRenderQueue::Start() {
  engine::Renderer* r = GetComponent<engine::Renderer>();
  // Uses material(), not the shared material, so other renderers keep their queue.
  engine::Material* own = r != nullptr ? r->material() : nullptr;
  if (own != nullptr) own->SetRenderQueue(renderQueue);
}

}  // namespace zanthe

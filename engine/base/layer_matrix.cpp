/*
 * Checks layer numbers before they reach the shifts and array indexes of the matrix, which do no
 * checking of their own. The settings write through references to a matrix and a version kept
 * elsewhere, and both setters bump the version even when the bits end up the same.
 */
#include "engine/base/layer_matrix.h"

#include <string>

#include "engine/base/log.h"

namespace engine {
namespace {

bool ValidLayer(int layer, const char* api, const char* where) {
  if (layer >= 0 && layer < 32) return true;
  Debug::LogError(std::string(api) + "." + where + ": layer " + std::to_string(layer) + " is not in 0..31");
  return false;
}

}  // namespace

int LayerSettings::GetLayerCollisionMask(int layer) const {
  if (!ValidLayer(layer, api, "GetLayerCollisionMask")) return 0;
  // The cast keeps the bits, so a layer that collides with all 32 reads as -1.
  return static_cast<int>(matrix.masks[layer]);
}

void LayerSettings::SetLayerCollisionMask(int layer, int mask) {
  if (!ValidLayer(layer, api, "SetLayerCollisionMask")) return;
  matrix.SetMask(layer, static_cast<std::uint32_t>(mask));
  ++version;
}

void LayerSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, api, "IgnoreLayerCollision") || !ValidLayer(layerB, api, "IgnoreLayerCollision")) return;
  matrix.Set(layerA, layerB, !ignore);
  ++version;
}

bool LayerSettings::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return matrix.Collide(layerA, layerB);
}

}  // namespace engine

#pragma once
// Process-wide 3D simulation settings: the 32-layer collision matrix and collider pairs that
// ignore each other. (Gravity is Physics::gravity(); the scene queries are in physics.h.)
// Colliders attached to one body share that body's layer (the body object's) for contacts.
namespace engine {

class Collider;

class PhysicsWorld3D {
 public:
  static int GetLayerCollisionMask(int layer);
  // The matrix stays symmetric: setting a row sets the matching column.
  static void SetLayerCollisionMask(int layer, int mask);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool LayersCollide(int layerA, int layerB);

  // Kept until undone or until either collider is destroyed.
  static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // Makes the simulation match the colliders and transforms now (each step does it itself).
  static void SyncTransforms();
};

}  // namespace engine

#pragma once
// Rendering quality switches read by the renderer. Main thread.
namespace engine {

class QualitySettings {
 public:
  // Multisample count: 0, 2, 4 or 8; other values round down to the nearest of these.
  static int antiAliasing() { return antiAliasing_; }
  static void SetAntiAliasing(int samples);
  // Vertical blanks per frame, 0 (off) to 4; clamped.
  static int vSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int count);
  // Index of the active quality level, >= 0.
  static int qualityLevel() { return qualityLevel_; }
  static void SetQualityLevel(int level);

  // Pipelines are built on first use; nothing to warm up.
  static void WarmupAllShaders() {}

  static void ResetToDefaults();

 private:
  static inline int antiAliasing_ = 0;
  static inline int vSyncCount_ = 1;
  static inline int qualityLevel_ = 0;
};

// Memory is freed deterministically; collection has nothing to do.
struct GC {
  static void Collect() {}
};

}  // namespace engine

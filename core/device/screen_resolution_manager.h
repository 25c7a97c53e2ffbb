#pragma once
// Render-resolution changes relative to the screen size recorded once per process, so applying a
// part twice never compounds.
namespace zanthe {

struct ScreenResolution {
  int width = 0;
  int height = 0;
};

class ScreenResolutionManager {
 public:
  using Resolution = ScreenResolution;
  static Resolution nativeResolution();
  // Height = floor(native height * part), the native shape kept; full screen.
  static void SetResolution(float partResolution);
  static void SetResolution(int newHeight);
  static void SetResolution(int newHeight, int newWidth);
  // Native height / current height.
  static float GetCurrentResolutionPart();

  // Tests: forget the recorded native size.
  static void ResetForTests();

 private:
  static inline bool recorded_ = false;
  static inline Resolution native_;
};

}  // namespace zanthe

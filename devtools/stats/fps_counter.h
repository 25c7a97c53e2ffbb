#pragma once
// The on-screen frame counter: the mean frame rate and frame time, and the fixed-step rate,
// sampled every `frequency` seconds of game time and drawn as two lines, coloured by rate.
#include <string>

#include "engine/gui/gui.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace zanthe {

class FPSCounter : public engine::GuiBehaviour {
  ENGINE_OBJECT(FPSCounter, engine::GuiBehaviour)

 public:
  engine::Rect startRect{10.0f, 10.0f, 75.0f, 10.0f};
  bool updateColor = true;
  float frequency = 0.5f;  // seconds
  int nbDecimal = 1;       // used clamped to 0..10

  const std::string& sFPS() const { return sFPS_; }
  const std::string& sMS() const { return sMS_; }
  const std::string& sFFPS() const { return sFFPS_; }
  engine::Color color() const { return color_; }
  engine::Color fixedColor() const { return fixedColor_; }

  // Green from 30 up, red above 10, yellow at 10 and below.
  static engine::Color RateColor(float rate);
  // Fixed-point with that many decimals (clamped to 0..10).
  static std::string Format(float value, int decimals);

  // The two lines as drawn.
  std::string FirstLine() const;
  std::string SecondLine() const;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;

 private:
  void Sample();

  float accum = 0.0f;
  int frames = 0;
  float fixedAccum = 0.0f;
  int fixedFrames = 0;
  float sinceSample_ = 0.0f;
  engine::Color color_ = engine::Color::White();
  engine::Color fixedColor_ = engine::Color::White();
  std::string sFPS_, sMS_, sFFPS_;
};

}  // namespace zanthe

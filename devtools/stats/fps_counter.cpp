/*
 * Measures the per-frame and fixed-step rates and draws them as text. Update and FixedUpdate add
 * up one rate per step; once frequency seconds have passed, Sample turns the sums into averages,
 * strings and colours and clears them. OnGUI draws the stored results, so the rates hold still
 * between samples.
 */
#include "devtools/stats/fps_counter.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/time.h"
#include "engine/platform/quality_settings.h"

namespace zanthe {

engine::Color FPSCounter::RateColor(float rate) {
  if (rate >= 30.0f) return engine::Color::Green();
  if (rate > 10.0f) return engine::Color::Red();
  return engine::Color::Yellow();
}

std::string FPSCounter::Format(float value, int decimals) {
  char buffer[64];
  // The clamp bounds the length: the largest float has 39 digits before the point, so with a sign,
  // the point, 10 decimals and the terminator it needs 52 of the 64 bytes.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 10), static_cast<double>(value));
  return buffer;
}

void FPSCounter::Update() {
  accum += engine::Time::timeScale() / engine::Time::deltaTime();
  ++frames;
  sinceSample_ += engine::Time::deltaTime();
  if (sinceSample_ >= frequency) {
    sinceSample_ = 0.0f;
    Sample();
  }
}

void FPSCounter::FixedUpdate() {
  fixedAccum += engine::Time::timeScale() / engine::Time::fixedDeltaTime();
  ++fixedFrames;
}

void FPSCounter::Sample() {
  const float fps = accum / static_cast<float>(frames);
  // Frame time is the inverse of the mean rate: 30 frames at 60 per second sum to 1800, giving 60
  // FPS and 16.7 ms.
  const float ms = static_cast<float>(frames) / accum * 1000.0f;
  const float fixedFps = fixedAccum / static_cast<float>(fixedFrames);
  sMS_ = Format(ms, 1);
  sFPS_ = Format(fps, nbDecimal);
  sFFPS_ = Format(fixedFps, nbDecimal);
  color_ = RateColor(fps);
  fixedColor_ = RateColor(fixedFps);
  accum = 0.0f;
  frames = 0;
  fixedAccum = 0.0f;
  fixedFrames = 0;
}

std::string FPSCounter::FirstLine() const { return sFPS_ + " FPS " + sMS_ + " ms"; }

std::string FPSCounter::SecondLine() const {
  return sFFPS_ + " Fixed Q: " + std::to_string(engine::QualitySettings::qualityLevel());
}

void FPSCounter::OnGUI() {
  engine::GUIStyle style;
  style.textColor = engine::Color::White();
  style.alignment = engine::TextAnchor::UpperLeft;
  engine::GUI::SetColor(updateColor ? color_ : engine::Color::White());
  engine::GUI::Label(startRect, FirstLine(), style);
  engine::GUI::SetColor(updateColor ? fixedColor_ : engine::Color::White());
  engine::GUI::Label(engine::Rect(startRect.x, startRect.y + 20.0f, startRect.width, startRect.height), SecondLine(), style);
}

}  // namespace zanthe

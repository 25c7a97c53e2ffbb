#pragma once
// An engine module that takes part in the frame (physics, animation, particles, audio, render,
// scene loading). Every hook has an empty default; the loop calls them in the frame order.
namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart() {}               // after input is sampled; scene activation happens here
  virtual void FixedStep(float /*step*/) {}  // after the fixed-update callbacks of one step
  virtual void Animate(float /*dt*/) {}      // after routines, before late update
  virtual void Particles(float /*dt*/) {}    // after late update
  virtual void AudioSync(float /*dt*/) {}
  virtual void Render() {}
  virtual void GuiDrawn() {}                 // after the GUI pass has recorded the frame's draw list
  virtual void FrameEnd() {}                 // after end-of-frame routines
};

}  // namespace engine

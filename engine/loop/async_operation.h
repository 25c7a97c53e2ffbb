#pragma once
// Something that completes over several frames (a scene load, a resource load, a web request).
namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

}  // namespace engine

#pragma once
// Feeds a graph material: a ring of graphPoints samples of the mean frame rate over every
// updateFrame frames, handed to the object's renderer material as the float array arrayName.
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/render/material.h"

namespace zanthe {

class VertGraphUpdater : public engine::Behaviour {
  ENGINE_OBJECT(VertGraphUpdater, engine::Behaviour)

 public:
  int graphPoints = 99;
  int updateFrame = 5;
  std::string arrayName = "_GraphArray";

  const std::vector<float>& arrayValues() const { return arrayValues_; }
  int graphIndex() const { return graphIndex_; }

  template <class V>
  void Visit(V& v) {
    v("graphPoints", graphPoints);
    v("updateFrame", updateFrame);
    v("arrayName", arrayName);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Hand() const;

  std::vector<float> arrayValues_;
  engine::Handle<engine::Material> mat;
  int graphIndex_ = 0;
  float frameTime = 0.0f;
};

}  // namespace zanthe

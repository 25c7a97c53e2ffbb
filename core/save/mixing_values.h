/*
 * Groups named values by the aspect of a monster they modify and gathers the groups in one data
 * asset. Each struct offers a templated Visit that hands the visitor a text key and a reference
 * per field. MixingValues passes its groups and the groups pass their lists, so a visitor that
 * descends into nested values reaches the entries from the root. A new field has to be added to
 * its struct's Visit as well, or visitors will not see it.
 */
#pragma once
// Named value tables for authoring mix results. At run time only the texture table is read:
// entry 0 marks "no texture", entry 1 "random texture", and entries from 2 on are the pool a
// random texture is drawn from.
#include <string>
#include <vector>

#include "core/save/lab_mix_result.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

struct RenderModificationValuesInfo {
  struct TextureInfo {
    std::string name;
    engine::Handle<engine::Texture> texture;
    // The key is a string of its own: renaming the member leaves it unchanged, while editing the
    // string changes what visitors see.
    template <class V> void Visit(V& v) { v("name", name); v("texture", texture); }
  };
  struct MaterialInfo {
    std::string name;
    engine::Handle<engine::Material> material;
    template <class V> void Visit(V& v) { v("name", name); v("material", material); }
  };
  struct BlendShapeInfo {
    std::string name;
    LabMonsterBlendShapeEnum blendShape = LabMonsterBlendShapeEnum::Normal;
    template <class V> void Visit(V& v) { v("name", name); v("blendShape", blendShape); }
  };
  // Order matters here, because the index constants in MixingValues address this list by position;
  // inserting an entry at the front would shift both markers.
  std::vector<TextureInfo> textures;
  std::vector<MaterialInfo> materials;
  std::vector<BlendShapeInfo> blendShapes;
  template <class V> void Visit(V& v) { v("textures", textures); v("materials", materials); v("blendShapes", blendShapes); }
};

struct TransformModificationValuesInfo {
  struct TransformInfo {
    std::string name;
    std::string regExp;
    template <class V> void Visit(V& v) { v("name", name); v("regExp", regExp); }
  };
  struct ScaleInfo {
    std::string name;
    float scale = 1.0f;
    template <class V> void Visit(V& v) { v("name", name); v("scale", scale); }
  };
  std::vector<TransformInfo> transformInfos;
  std::vector<ScaleInfo> scaleInfo;
  // The key scaleInfo is singular, unlike furScaleInfos in the attachments group, so code that
  // matches keys needs the exact spelling.
  template <class V> void Visit(V& v) { v("transformInfos", transformInfos); v("scaleInfo", scaleInfo); }
};

struct AttachmentsModificationValuesInfo {
  struct FurMeshInfo {
    std::string name;
    std::int32_t meshIndex = 0;
    template <class V> void Visit(V& v) { v("name", name); v("meshIndex", meshIndex); }
  };
  struct FurScaleInfo {
    std::string name;
    float scale = 1.0f;
    template <class V> void Visit(V& v) { v("name", name); v("scale", scale); }
  };
  std::vector<FurMeshInfo> furMeshInfos;
  std::vector<FurScaleInfo> furScaleInfos;
  template <class V> void Visit(V& v) { v("furMeshInfos", furMeshInfos); v("furScaleInfos", furScaleInfos); }
};

struct AnimationModificationValuesInfo {
  struct AnimationHitInfo {
    std::string name;
    float scale = 1.0f;
    template <class V> void Visit(V& v) { v("name", name); v("scale", scale); }
  };
  // Empty because the struct has no data members; visitors can still treat it like the other
  // groups.
  template <class V> void Visit(V&) {}
};

class MixingValues : public engine::DataAsset {
  ENGINE_OBJECT(MixingValues, engine::DataAsset)

 public:
  static constexpr int kNoTextureIndex = 0;
  static constexpr int kRandomTextureIndex = 1;
  // With five textures the pool is indices 2 to 4; a table of two or fewer entries has an empty
  // pool.
  static constexpr int kFirstPoolTextureIndex = 2;

  RenderModificationValuesInfo renderValues;
  TransformModificationValuesInfo transformValues;
  AttachmentsModificationValuesInfo attachmentValues;
  AnimationModificationValuesInfo animationValues;

  template <class V>
  void Visit(V& v) {
    v("renderValues", renderValues);
    v("transformValues", transformValues);
    v("attachmentValues", attachmentValues);
    v("animationValues", animationValues);
  }
};

}  // namespace zanthe

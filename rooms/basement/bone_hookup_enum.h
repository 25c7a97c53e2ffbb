/*
 * Builds an enum and its name table from one macro list, so the numbers and the texts can't drift
 * apart. The list is expanded twice, once into enum members and once into table rows, and each
 * helper macro is undefined right after use to keep it from leaking into files that include this
 * one. Text goes back to a member through ParseHookupEnum, which searches that same table. To add
 * a node, extend the list alone, at the place that matches the bone array.
 */
#pragma once
// The singing head's rig nodes, by name and by their index in the head's bone array.
#include <span>
#include <string_view>

#include "engine/base/text.h"

namespace zanthe {

// Every rig node in bone-array order; the position in this list is the node's index.
#define ZANTHE_BASEMENT_RIG_NODES(X) \
  X(basementHead_blendshape_rig) X(blendshapes_GRP) X(geo_GRP) X(brain_GRP) \
  X(m_brain_GEO) X(m_brainGoo01_GEO) X(m_brainGoo02_GEO) X(m_brainGoo03_GEO) \
  X(m_brainGoo04_GEO) X(m_brainGoo05_GEO) X(m_brainStem_GEO) X(l_ear_GEO) \
  X(l_eye_GRP) X(l_eye_GEO) X(l_eyeString_GEO) X(l_lidLow_GEO) \
  X(l_lidTop_GEO) X(l_lidTop_lashes_GEO) X(l_pupil_GEO) X(m_face_expressionFrown_GEO) \
  X(m_face_GEO) X(m_headTop_GEO) X(m_mouthGumLow_GEO) X(m_mouthGumTop_GEO) \
  X(m_mouthInside_GEO) X(m_nose_GEO) X(m_tongue_GEO) X(r_ear_GEO) \
  X(r_eye_GRP) X(r_eye_GEO) X(r_eyeString_GEO) X(r_lidLow_GEO) \
  X(r_lidTop_GEO) X(r_lidTop_lashes_GEO) X(r_pupil_GEO) X(stitches_GRP) \
  X(m_stitch01_GEO) X(m_stitch02_GEO) X(m_stitch03_GEO) X(m_stitch04_GEO) \
  X(teethLow_GRP) X(m_toothLow01_GEO) X(m_toothLow02_GEO) X(m_toothLow03_GEO) \
  X(m_toothLow04_GEO) X(m_toothLow05_GEO) X(m_toothLow06_GEO) X(m_toothLow07_GEO) \
  X(teethUp_GRP) X(m_toothUp01_GEO) X(m_toothUp02_GEO) X(m_toothUp03_GEO) \
  X(m_toothUp04_GEO) X(m_toothUp05_GEO) X(m_toothUp06_GEO) X(m_toothUp07_GEO) \
  X(skeleton_GRP) X(m_main01_JNT) X(m_main02_LOC) X(m_main02_JNT) \
  X(l_cheekLow_TOUCH) X(l_cheekLow_JNT) X(l_cheekTop_TOUCH) X(l_cheekTop_JNT) \
  X(l_earRoot_JNT) X(l_earMid_TOUCH) X(l_earMid_JNT) X(l_earLow_TOUCH) \
  X(l_earLow_JNT) X(l_earTop_TOUCH) X(l_earTop_JNT) X(m_brainStemRoot_JNT) \
  X(m_jawRoot_JNT) X(m_jawLow_JNT) X(l_mouthSideLow_TOUCH) X(l_mouthSideLow_JNT) \
  X(m_mouthLow_TOUCH) X(m_mouthLow_JNT) X(r_mouthSideLow_TOUCH) X(r_mouthSideLow_JNT) \
  X(m_jawTop_JNT) X(l_mouthCornerTop_TOUCH) X(l_mouthCornerTop_JNT) X(l_mouthSideTop_TOUCH) \
  X(l_mouthSideTop_JNT) X(m_mouthTop_TOUCH) X(m_mouthTop_JNT) X(r_mouthCornerTop_TOUCH) \
  X(r_mouthCornerTop_JNT) X(r_mouthSideTop_TOUCH) X(r_mouthSideTop_JNT) X(m_main03_JNT) \
  X(l_eyeBall_JNT) X(l_eyePupil_JNT) X(l_eyeStringEnd_JNT) X(l_eyeRoot_TOUCH) \
  X(l_eyeRoot_JNT) X(l_eyeBrowRoot_TOUCH) X(l_eyeBrowRoot_JNT) X(l_eyeBrowIn_TOUCH) \
  X(l_eyeBrowIn_JNT) X(l_eyeBrowMid_JNT) X(l_eyeBrowOut_JNT) X(l_eyeLidLowRoot_JNT) \
  X(l_eyeLidLowEnd_JNT) X(l_eyeLidUpRoot_JNT) X(l_eyeLidUpEnd_JNT) X(l_eyeStringRoot_JNT) \
  X(m_brainGoo01Root_JNT) X(m_brainGoo02Root_JNT) X(m_brainGoo03Root_JNT) X(m_brainGoo04Root_JNT) \
  X(m_brainGoo05Root_JNT) X(m_brainRoot_JNT) X(m_brainGoo01End_JNT) X(m_brainGoo02End_JNT) \
  X(m_brainGoo03End_JNT) X(m_brainGoo04End_JNT) X(m_brainGoo05LeftEnd_JNT) X(m_brainGoo05RIghtEnd_JNT) \
  X(m_brainLow_JNT) X(m_brainStemEnd_JNT) X(m_main04_TOUCH) X(m_main04_JNT) \
  X(m_main05_TOUCH) X(m_main05_JNT) X(m_main06_TOUCH) X(m_main06_JNT) \
  X(m_noseRoot_JNT) X(l_nostril_TOUCH) X(l_nostril_JNT) X(m_noseMid_TOUCH) \
  X(m_noseMid_JNT) X(m_noseTop_TOUCH) X(m_noseTop_JNT) X(r_nostril_TOUCH) \
  X(r_nostril_JNT) X(r_eyeBall_JNT) X(r_eyePupil_JNT) X(r_eyeStringEnd_JNT) \
  X(r_eyeRoot_TOUCH) X(r_eyeRoot_JNT) X(r_eyeBrowRoot_TOUCH) X(r_eyeBrowRoot_JNT) \
  X(r_eyeBrowIn_TOUCH) X(r_eyeBrowIn_JNT) X(r_eyeBrowMid_JNT) X(r_eyeBrowOut_JNT) \
  X(r_eyeLidLowRoot_JNT) X(r_eyeLidLowEnd_JNT) X(r_eyeLidUpRoot_JNT) X(r_eyeLidUpEnd_JNT) \
  X(r_eyeStringRoot_JNT) X(r_stitch01Root_JNT) X(r_stitch01End_JNT) X(r_stitch02Root_JNT) \
  X(r_stitch02End_JNT) X(r_stitch03Root_JNT) X(r_stitch03End_JNT) X(r_stitch04Root_JNT) \
  X(r_stitch04End_JNT) X(m_tongueRoot_JNT) X(m_tongueMid_JNT) X(m_tongueTip_JNT) \
  X(m_uvulaRoot_JNT) X(m_uvulaMid_JNT) X(m_uvulaEnd_JNT) X(r_cheekLow_JNT) \
  X(r_cheekTop_TOUCH) X(r_cheekTop_JNT) X(r_earRoot_JNT) X(r_earMid_TOUCH) \
  X(r_earMid_JNT) X(r_earLow_TOUCH) X(r_earLow_JNT) X(r_earTop_TOUCH) \
  X(r_earTop_JNT)

// Members carry no values of their own, so each takes the one before it plus one. Inserting a node
// in the middle raises every later member by one: anything that stored the old numbers would then
// point at a neighbouring bone, while stored names would still match.
enum class BoneHookupEnum : int {
  // Starting at -1 is what makes the first listed node 0. Counting on from there,
  // basementHead_blendshape_rig is 0, blendshapes_GRP is 1 and m_face_GEO is 20. As an index, none
  // must be ruled out before the array is read.
  none = -1,
#define ZANTHE_RIG_NODE_MEMBER(name) name,
  ZANTHE_BASEMENT_RIG_NODES(ZANTHE_RIG_NODE_MEMBER)
#undef ZANTHE_RIG_NODE_MEMBER
};

// The names as the rig has them, `none` first.
[[maybe_unused]] inline std::span<const engine::EnumEntry<BoneHookupEnum>> EnumNameTable(BoneHookupEnum) {
  static constexpr engine::EnumEntry<BoneHookupEnum> kTable[] = {
      {BoneHookupEnum::none, "none"},
#define ZANTHE_RIG_NODE_ENTRY(name) {BoneHookupEnum::name, #name},
      ZANTHE_BASEMENT_RIG_NODES(ZANTHE_RIG_NODE_ENTRY)
#undef ZANTHE_RIG_NODE_ENTRY
  };
  // The span only refers to the table, which is static and so outlives the call.
  return kTable;
}

// The member whose name is exactly `name`; none for any other text.
inline BoneHookupEnum ParseHookupEnum(std::string_view name) {
  // An unknown name and the literal text "none" give the same result, so a caller that must tell
  // them apart has to look at the text itself.
  return engine::EnumFromString<BoneHookupEnum>(name).value_or(BoneHookupEnum::none);
}

}  // namespace zanthe

#pragma once
// The look of a mix on a liquid's material (the tube's column and the balloons): the colour set
// and the texture its result gives, drawn with the mix's own seed so they match the monster's.
#include "core/save/lab_mix.h"
#include "engine/render/material.h"

namespace zanthe {

// "_ActColorSet" (-1 when the result sets none), "_MainTex" and "_MainTexOpacity".
void ApplyMixLook(engine::Material* material, const LabMix& mix);

}  // namespace zanthe

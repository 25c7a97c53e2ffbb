#pragma once
// Readers shared by the clip and controller formats. Each returns false and fills `error` with
// a message naming the place (`where`) when the value is missing or of the wrong kind.
#include <string>
#include <string_view>

#include "engine/math/animation_curve.h"
#include "engine/platform/json.h"

namespace engine::animation_json {

// A number, or the texts "Infinity" / "-Infinity" (step tangents).
bool ReadFloat(const Json& value, float& out);
// "Default", "Once", "Clamp", "Loop", "PingPong", "ClampForever" (case ignored).
bool ReadWrapMode(const Json& value, WrapMode& out);
const char* WrapModeName(WrapMode mode);

// Keys as an array of [time, value(, inTangent, outTangent(, inWeight, outWeight))] or of
// {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight"}; either bare or as
// {"keys": [...], "preWrapMode", "postWrapMode"}.
bool ReadCurve(const Json& value, AnimationCurve& out, std::string_view where, std::string& error);

// Optional members: absent leaves `out` unchanged; present but of the wrong kind is an error.
bool OptionalFloat(const Json& object, std::string_view key, float& out, std::string_view where, std::string& error);
bool OptionalBool(const Json& object, std::string_view key, bool& out, std::string_view where, std::string& error);
bool OptionalInt(const Json& object, std::string_view key, int& out, std::string_view where, std::string& error);
bool OptionalString(const Json& object, std::string_view key, std::string& out, std::string_view where,
                    std::string& error);

bool Fail(std::string& error, std::string_view where, std::string_view what);

}  // namespace engine::animation_json

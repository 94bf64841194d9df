// Vector and rotation types shared by every layer: glm, with the few helpers
// the game needs spelled once.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;

inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// A rotation about the vertical axis by `radians`; positive turns +z towards +x.
inline Quat YawQuat(float radians) { return glm::angleAxis(radians, Vec3(0.0f, 1.0f, 0.0f)); }

inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace eng

#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Any unit vector perpendicular to the unit vector u.
Vector3 AnyPerpendicular(const Vector3& u) {
  const Vector3 other = std::fabs(u.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  return Vector3::Cross(u, other).Normalized();
}

// Rotation whose columns are the orthonormal axes r (x), u (y), f (z).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four candidate terms to stay clear of cancellation.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

// Degrees into [0, 360); values that round up to 360 and -0 read as 0.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  const float f = static_cast<float>(r);
  return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
  const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
  const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
  const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
  const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix in double: R = Ry * Rx * Rz.
  const double qx = x, qy = y, qz = z, qw = w;
  const double n = qx * qx + qy * qy + qz * qz + qw * qw;
  if (n < 1e-30) return Vector3::Zero();
  const double s = 2.0 / n;
  const double m00 = 1.0 - s * (qy * qy + qz * qz);
  const double m01 = s * (qx * qy - qw * qz);
  const double m02 = s * (qx * qz + qw * qy);
  const double m10 = s * (qx * qy + qw * qz);
  const double m11 = 1.0 - s * (qx * qx + qz * qz);
  const double m12 = s * (qy * qz - qw * qx);

  // m12 = -sin(x); (m10, m11) = cos(x) * (sin z, cos z).
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double ax = std::atan2(-m12, cosX);
  const double az = cosX > 1e-6 ? std::atan2(m10, m11) : 0.0;
  // y from R * (Rx * Rz)^-1 = Ry, so y absorbs any error of x and z (and the whole turn
  // at gimbal lock) and the angles always rebuild this rotation.
  const double sx = std::sin(ax), cx = std::cos(ax), sz = std::sin(az), cz = std::cos(az);
  const double ry00 = m00 * cz - m01 * sz;
  const double ry02 = (m00 * sz + m01 * cz) * sx + m02 * cx;
  const double ay = std::atan2(ry02, ry00);

  constexpr double kToDeg = 180.0 / 3.14159265358979323846;
  return {Wrap360(ax * kToDeg), Wrap360(ay * kToDeg), Wrap360(az * kToDeg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  degrees = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
  axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward(), f);
  r = r.Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
  // The rotation about a x h by twice the angle to the half-way vector h.
  const Vector3 sum = a + b;
  const float sumLength = sum.Magnitude();
  if (sumLength < 1e-6f) {
    const Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 h = sum / sumLength;
  const Vector3 c = Vector3::Cross(a, h);
  return Normalize({c.x, c.y, c.z, Vector3::Dot(a, h)});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation Inverse(a) * b for unit a: its w is Dot(a, b).
  const Quaternion conj(-a.x, -a.y, -a.z, a.w);
  const Quaternion r = conj * b;
  const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float d = Dot(a, b);
  Quaternion e = b;
  if (d < 0.0f) {  // the shorter way round
    e = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.0f - t;
  float wb = t;
  if (d < 0.9995f) {  // above, the sine weights lose precision and a lerp is as good
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb,
                    a.w * wa + e.w * wb});
}

}  // namespace engine

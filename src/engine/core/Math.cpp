/*
 * Implements the larger quaternion, matrix and colour operations. Angles are in degrees at the
 * interface and in radians inside. Matrices act on column vectors and TRS fills them column by
 * column, with the translation in m[12] to m[14]. LookRotation, the projections and EulerAngles
 * share one convention: z points forward, and depth grows along it. Degenerate input gives a
 * fallback value instead of an error.
 */
#include "engine/core/Math.h"

#include <charconv>

namespace vornith::engine {

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(x, y, z) = Ry * Rx * Rz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    // Rounding can push the sine past 1, where asin gives NaN, so the pitch is pinned to 90
    // degrees up or down.
    if (std::fabs(sinX) >= 1.0f) ex = std::copysign(90.0f, sinX);
    else ex = std::asin(sinX) * Mathf::Rad2Deg;
    const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
    const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    // Moves negative angles up by a full turn: a pitch of -90 is returned as 270.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // A forward of almost no length has no direction, so the default quaternion is returned.
    if (f.SqrMagnitude() < Mathf::Epsilon) return {};
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // With up parallel to forward the cross product vanishes; another reference axis then supplies
    // the right vector.
    if (r.SqrMagnitude() < Mathf::Epsilon) r = Vector3::Cross(Vector3::forward(), f).Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch divides by s, four times the component it takes from the diagonal. Choosing a
    // large component keeps s away from zero. For a half turn about y the diagonal is -1, 1, -1
    // and the trace -1; the m11 branch gets s = 4 and y = 1, where the first branch would have
    // divided by zero.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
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
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1.0f - t, s1 = t;
    // For nearly equal rotations the sine is close to zero, so the linear weights stay. This also
    // keeps a dot product rounded above 1 away from acos. Otherwise, for rotations 90 degrees
    // apart and t = 0.5, omega is 45 degrees and both weights are about 0.541.
    if (1.0f - cosom > 1e-5f) {
        const float omega = std::acos(cosom), sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so unit quaternions give 0 to 180 degrees. The
    // dot product is the cosine of half the angle, hence the factor 2 below.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Returns the target exactly when it is within reach, and avoids dividing by an angle near
    // zero.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 by Slerp
    // and gives from.
    return Slerp(from, to, maxDegrees / angle);
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // The scaled and rotated axes become the columns, so a point is scaled first, then rotated,
    // then moved.
    const Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x; out.m[1] = cx.y; out.m[2] = cx.z; out.m[3] = 0;
    out.m[4] = cy.x; out.m[5] = cy.y; out.m[6] = cy.z; out.m[7] = 0;
    out.m[8] = cz.x; out.m[9] = cz.y; out.m[10] = cz.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

// The field of view is vertical, since aspect divides only the x scale. Depth runs from -1 at
// zNear to 1 at zFar after the division by w: with planes at 1 and 3 the depth row is 2z - 3,
// giving -1/1 and 3/3. The planes must differ and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 out;
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    for (float& v : out.m) v = 0;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (zFar + zNear) / (zFar - zNear);
    out.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Puts the view depth z into w, which makes distant things smaller.
    out.at(3, 2) = 1.0f;
    return out;
}

// Maps each range to -1..1: with l = 0 and r = 800, x = 0 gives -1 and x = 800 gives 1. Opposite
// bounds must differ. Entries not set here keep the default matrix's values.
Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.at(0, 0) = 2.0f / (r - l);
    out.at(1, 1) = 2.0f / (t - b);
    out.at(2, 2) = 2.0f / (f - n);
    out.at(0, 3) = -(r + l) / (r - l);
    out.at(1, 3) = -(t + b) / (t - b);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // A separate result, since the operands are still being read while it is filled. On a vector,
    // the right operand acts first.
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            out.at(row, col) = sum;
        }
    return out;
}

// The arrays must not overlap, because each row reads all of in after earlier rows have written to
// out.
void Matrix4x4::MultiplyVec4(const float in[4], float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const float in[4] = {p.x, p.y, p.z, 1};
    float out[4];
    MultiplyVec4(in, out);
    // A w near zero cannot be divided by; the point is then returned undivided.
    const float w = std::fabs(out[3]) > Mathf::Epsilon ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

// Leaves out the last row and the division, so it agrees with MultiplyPoint only when that row is
// 0, 0, 0, 1, as TRS makes it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation, as suits directions; scale still changes the length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Builds the adjugate from cofactors and divides it by the determinant. This holds for either
// storage order, since the inverse of a transpose is the transpose of the inverse.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A determinant this small counts as singular and yields the default matrix. The limit is
    // absolute: a uniform scale of 0.00005 has a determinant of about 1.25e-13 and falls under it.
    if (std::fabs(det) < 1e-12f) return out;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * det;
    return out;
}

// Accepts six or eight hex digits after an optional '#'; on failure out becomes white. "#FF8000"
// gives 1, 128/255 and 0, with alpha left at 1.
bool Color::TryParseHex(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) {
        out = white();
        return false;
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        unsigned value = 0;
        const auto res = std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, value, 16);
        // from_chars stops at the first character that is no digit, so the end is checked too:
        // "1G" would otherwise pass as 1.
        if (res.ec != std::errc() || res.ptr != text.data() + i * 2 + 2) {
            out = white();
            return false;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string Color::ToHexRGBA() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const float channel : {r, g, b, a}) {
        // Rounds, then clamps, so each channel fills exactly two digits: 0.5 becomes 128 and "80",
        // and 1.2 is held at "FF".
        const int value = std::clamp(static_cast<int>(std::lround(channel * 255.0f)), 0, 255);
        out.push_back(kDigits[value >> 4]);
        out.push_back(kDigits[value & 15]);
    }
    return out;
}

}  // namespace vornith::engine

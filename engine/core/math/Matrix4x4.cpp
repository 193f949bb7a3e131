/*
 * Builds, combines and inverts 4x4 transforms stored column by column, so m[12], m[13] and m[14]
 * hold the translation and a product A * B applies B first. Points go through MultiplyPoint or
 * MultiplyPoint3x4, directions through MultiplyVector. determinant and inverse expand the same
 * twelve 2x2 minors, so a change to that expansion has to be made in both.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r = identity();
    // The columns of a rotation matrix are the rotated axes, so turning right, up and forward by q
    // yields the upper 3x3 directly. q has to be of unit length, because the vector product does
    // not normalize it.
    Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
    r.m[0] = cx.x;
    r.m[1] = cx.y;
    r.m[2] = cx.z;
    r.m[4] = cy.x;
    r.m[5] = cy.y;
    r.m[6] = cy.z;
    r.m[8] = cz.x;
    r.m[9] = cz.y;
    r.m[10] = cz.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    // The matrix starts out all zero, so this 1 is needed to carry w through unchanged.
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling the columns equals Rotate(q) * Scale(s) without a full product. With t = (5, 0, 0),
    // no rotation and s = (2, 2, 2), the point (1, 0, 0) lands at (7, 0, 0).
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 r;
    // f is the cotangent of half the vertical angle, so 90 degrees gives f = 1. aspect must not be
    // zero and zNear must differ from zFar, or the divisions below break down.
    float f = 1.0f / std::tan(fovYDegrees * 0.5f * 0.017453292519943295f);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w, so dividing by w shrinks distant points. With zNear 1 and zFar 3, z = -1
    // gives clip z -1 and w 1, while z = -3 gives 3 and 3, so depth runs from -1 to 1.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    // Negative because the camera looks down -z. With zNear 1 and zFar 3 this is -1 and the offset
    // below is -2, so z = -1 maps to -1 and z = -3 to 1.
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = (*this) * Vector4(p, 1.0f);
    // With w = 0 there is nothing to divide by, so x, y and z are returned as they are.
    float w = r.w == 0.0f ? 1.0f : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out column 3, so translation does not move a direction. The result keeps any scale in the
// matrix and is not normalized.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
    return r;
}

float Matrix4x4::determinant() const {
    const auto& a = m;
    // b00 to b05 are minors of columns 0 and 1, b06 to b11 of columns 2 and 3. Pairing the
    // complementary ones gives the determinant.
    float b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4], b02 = a[0] * a[7] - a[3] * a[4];
    float b03 = a[1] * a[6] - a[2] * a[5], b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
    float b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12],
          b08 = a[8] * a[15] - a[11] * a[12];
    float b09 = a[9] * a[14] - a[10] * a[13], b10 = a[9] * a[15] - a[11] * a[13],
          b11 = a[10] * a[15] - a[11] * a[14];
    return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
}

Matrix4x4 Matrix4x4::inverse() const {
    const auto& a = m;
    float b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4], b02 = a[0] * a[7] - a[3] * a[4];
    float b03 = a[1] * a[6] - a[2] * a[5], b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
    float b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12],
          b08 = a[8] * a[15] - a[11] * a[12];
    float b09 = a[9] * a[14] - a[10] * a[13], b10 = a[9] * a[15] - a[11] * a[13],
          b11 = a[10] * a[15] - a[11] * a[14];
    float det = b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
    // The comparison with zero is exact, so a tiny but non-zero determinant still goes on to the
    // division.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float inv = 1.0f / det;
    Matrix4x4 r;
    r.m[0] = (a[5] * b11 - a[6] * b10 + a[7] * b09) * inv;
    r.m[1] = (a[2] * b10 - a[1] * b11 - a[3] * b09) * inv;
    r.m[2] = (a[13] * b05 - a[14] * b04 + a[15] * b03) * inv;
    r.m[3] = (a[10] * b04 - a[9] * b05 - a[11] * b03) * inv;
    r.m[4] = (a[6] * b08 - a[4] * b11 - a[7] * b07) * inv;
    r.m[5] = (a[0] * b11 - a[2] * b08 + a[3] * b07) * inv;
    r.m[6] = (a[14] * b02 - a[12] * b05 - a[15] * b01) * inv;
    r.m[7] = (a[8] * b05 - a[10] * b02 + a[11] * b01) * inv;
    r.m[8] = (a[4] * b10 - a[5] * b08 + a[7] * b06) * inv;
    r.m[9] = (a[1] * b08 - a[0] * b10 - a[3] * b06) * inv;
    r.m[10] = (a[12] * b04 - a[13] * b02 + a[15] * b00) * inv;
    r.m[11] = (a[9] * b02 - a[8] * b04 - a[11] * b00) * inv;
    r.m[12] = (a[5] * b07 - a[4] * b09 - a[6] * b06) * inv;
    r.m[13] = (a[0] * b09 - a[1] * b07 + a[2] * b06) * inv;
    r.m[14] = (a[13] * b01 - a[12] * b03 - a[14] * b00) * inv;
    r.m[15] = (a[8] * b03 - a[9] * b01 + a[10] * b00) * inv;
    return r;
}

}  // namespace Engine

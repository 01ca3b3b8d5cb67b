// Column-major 4x4 matrix: node transforms and the projection the renderer uses.
#pragma once

#include "math/Vec2.h"

namespace cocos2d {

class Mat4 {
public:
    // m[column * 4 + row], as OpenGL expects.
    float m[16];

    Mat4();
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
         float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;

    static Mat4 translation(float tx, float ty, float tz = 0.0f);
    static Mat4 scaling(float sx, float sy, float sz = 1.0f);
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    bool isIdentity() const;
    void setIdentity();
    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other) { return *this = *this * other; }
    bool operator==(const Mat4& other) const;
    void translate(float tx, float ty, float tz = 0.0f) { *this *= translation(tx, ty, tz); }
    void scale(float sx, float sy, float sz = 1.0f) { *this *= scaling(sx, sy, sz); }
    void rotateZ(float radians) { *this *= rotationZ(radians); }
    // General inverse; a singular matrix gives the identity.
    Mat4 getInversed() const;
    // Point transform (w = 1), dropping z.
    Vec2 transformPoint(const Vec2& p) const;
    Vec4 transformVector(const Vec4& v) const;
};

} // namespace cocos2d

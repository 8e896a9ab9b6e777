/*
 * Defines small value types for vectors, rotations, matrices, colours and rectangles, with short
 * arithmetic inline and longer routines only declared. The types hold plain numbers and share no
 * state. A Vec2 widens to a Vec3 implicitly, while the way back needs an explicit cast, and Vec4
 * adds the w that a full matrix product needs. Transforms store rotations as Quat and combine them
 * with position and scale into a Mat4 through TRS. Equality compares components exactly, with no
 * tolerance, so computed results seldom suit it.
 */
#pragma once
// Vectors, quaternions, matrices and the scalar helpers game code leans on.
// Conventions: left-handed, +X right, +Y up, +Z forward; angles in degrees unless named otherwise;
// Euler angles apply Z, then X, then Y.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tl {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest normal float, not a general tolerance: adding it to 1.0f changes nothing, so it
// only tells values apart from zero.
inline constexpr float kEpsilon = 1.17549435e-38f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no guard for s == 0: components become infinite or NaN, so callers check the
    // divisor first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared limit: for a reach of 5, test against
    // 25.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const;
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
    static float Angle(Vec2 from, Vec2 to);  // unsigned, degrees
    static float SignedAngle(Vec2 from, Vec2 to);
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on
    // the z = 0 plane.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // The index is not range-checked: 0 is x, 1 is y, and any other value, negative ones included,
    // reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Drops z, which is why it has to be requested by a cast.
    constexpr explicit operator Vec2() const { return {x, y}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const;  // zero for vectors shorter than 1e-5

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign. With a = right (1,0,0) and b = up
    // (0,1,0) only the last term survives, 1 * 1 - 0 * 0, giving forward (0,0,1).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static float HorizontalDistance(Vec3 a, Vec3 b);  // distance on the ground plane, ignoring height
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);        // t clamped to [0, 1]
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
    static Vec3 Slerp(Vec3 a, Vec3 b, float t);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    static Vec3 Project(Vec3 v, Vec3 onNormal);
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
    static Vec3 Reflect(Vec3 direction, Vec3 normal);
    static float Angle(Vec3 from, Vec3 to);  // unsigned, degrees in [0, 180]
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    // Works on each axis separately, so the result may equal neither input: (1,5,0) and (2,3,0)
    // give (1,3,0). Paired with Max it yields the corners of a bounding box.
    static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for a point, so that a matrix's translation column applies, and w = 0 for a
    // direction, which cancels it.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vec4&) const = default;
    // Discards w without dividing by it, so a projected point still needs its perspective divide.
    constexpr Vec3 xyz() const { return {x, y, z}; }
};

struct Quat {
    // w starts at 1 so that a default Quat is the identity; all zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // The right operand acts first: parent * local turns by the local rotation and then by the
    // parent's. The product is not commutative.
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    // q and -q describe the same rotation yet compare unequal here.
    constexpr bool operator==(const Quat&) const = default;

    Vec3 eulerAngles() const;  // degrees, each in [0, 360)
    Quat normalized() const;
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());  // +Z to forward, +Y towards up
    static Quat FromToRotation(Vec3 from, Vec3 to);
    // Only negates the vector part, which is the true inverse just for unit quaternions. For
    // (0,0,0,2) it returns (0,0,0,2), while the real inverse is (0,0,0,0.5), so normalise first.
    static Quat Inverse(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }
    // For unit quaternions this is the cosine of half the angle between them; a negative value
    // means that negating one operand gives the shorter arc.
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(const Quat& a, const Quat& b);  // degrees
    static Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
};

// Column-major 4x4 matrix (m[column][row]), as GL expects.
struct Mat4 {
    // Each inner brace is a column, not a row. Identity() relies on these initialisers, so
    // changing them changes what it returns.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(const Quat& q);
    // Projection for our left-handed view space (camera looks down +Z) into GL clip space.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 MultiplyPoint(Vec3 p) const;   // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
    // Sixteen consecutive floats, column after column, with the translation at indices 12 to 14.
    // The pointer refers to this matrix's own storage, so it must not outlive it.
    const float* data() const { return &m[0][0]; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the colour: white() * 0.5f is half transparent as well as grey.
    // Nothing is clamped, so components may exceed 1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(Color a, Color b, float t);
    static Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    static bool ParseHtml(const char* text, Color& out);  // "#rrggbb" or "#rrggbbaa"
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the pure (1, 1, 0), so do not compare it with a hand-built yellow.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // The low edges are inside and the high edges outside, so adjoining rectangles never both
    // claim a point. A Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5), and one with zero or
    // negative width contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

// Scalar helpers with the familiar engine's semantics.
struct Mathf {
    static constexpr float PI = kPi;
    static constexpr float Deg2Rad = kDeg2Rad;
    static constexpr float Rad2Deg = kRad2Deg;
    static constexpr float Infinity = INFINITY;

    // Expects lo <= hi. NaN fails both comparisons and is returned unchanged.
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // t is limited to [0, 1], so Lerp(10, 20, 1.5) stays at 20, where LerpUnclamped runs on to 25.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. A descending range works too:
    // InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Rounding the quotient down, not towards zero, makes negative input wrap upwards: Repeat(-30,
    // 360) is -30 - (-1 * 360) = 330. length must be positive. The clamp absorbs rounding error,
    // and for a tiny negative t the result can equal length itself.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]
    static float LerpAngle(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);
    // velocity is read and written by reference, so the caller keeps one variable per smoothed
    // value and passes it again each frame.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = INFINITY);
    static bool Approximately(float a, float b);
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }  // 1 for zero, as the engine does
    static int RoundToInt(float f);   // halves go to the even neighbour
    static float Round(float f);      // halves go to the even neighbour
    // Rounds down before the cast, because a bare cast cuts towards zero: -1.5 gives -2 here, not
    // -1. The result must fit in an int, as the cast is undefined otherwise.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static float Abs(float f) { return std::fabs(f); }
    static float Sqrt(float f) { return std::sqrt(f); }
    // The trigonometric wrappers take and return radians, unlike the degree-based helpers; convert
    // with Deg2Rad, as in Sin(90 * Deg2Rad).
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    // y comes first. Using both signs puts the angle in the right quadrant, from -PI to PI.
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float b, float e) { return std::pow(b, e); }
    static float PerlinNoise(float x, float y);  // smooth noise in [0, 1]
};

}  // namespace tl

/*
 * The three-component counterpart of Vector2, with conversions between the two. A Vector2 turns
 * into a Vector3 implicitly, with z = 0, so it can stand where a Vector3 is expected. Going back
 * drops z and must be asked for, by a cast or xy().
 */
#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

// A 3D vector; the game is 2D, z only orders and offsets things in depth.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor): as in every engine

  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }

  // A Vector2 on the right converts too: {1, 2, 5} plus Vector2{1, 1} gives {2, 3, 5}.
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;

  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Depth counts: {0, 0, 0} and {3, 4, 12} are 13 apart, but only 5 when compared through xy().
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Zero() { return {}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// For a Vector2 operand the overload in Vector2.h is the closer match, so the result stays 2D.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

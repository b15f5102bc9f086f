#pragma once
// The sizes the fallback door can be given by touch.
namespace ds {
inline constexpr float kPinchMinScale = 0.3f;
inline constexpr float kPinchMaxScale = 6.0f;
} // namespace ds

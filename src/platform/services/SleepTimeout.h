#pragma once
// The screen's sleep time-out. The emulated device has no screen to dim: the value is recorded
// for inspection and logged.

namespace ds {

inline constexpr int kSleepNever = -1;
inline constexpr int kSleepSystemSetting = -2;

void setSleepTimeout(int value); // kSleepNever, kSleepSystemSetting, or seconds (>= 0)
int sleepTimeout();              // kSleepSystemSetting until set

} // namespace ds

// A short message over the editor ("Сохранено: 005") that goes away by itself.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/uMeForm.h"

class TNotice {
 public:
  // Centred on (X, Y) on the wide button picture.
  TNotice(int32_t X, int32_t Y);
  ~TNotice();
  TNotice(const TNotice&) = delete;
  TNotice& operator=(const TNotice&) = delete;

  // Shows Text for Ticks timer ticks, the last kFadeTicks of them fading out.
  void Show(const std::string& Text, int32_t Ticks = kTicks);
  // One timer tick.
  void Tick();
  void Draw() const;
  bool Shown() const { return TicksLeft > 0; }

  static constexpr int32_t kTicks = 200;  // 3 s of 15 ms ticks
  static constexpr int32_t kFadeTicks = 40;

  int32_t X, Y;
  std::string Text;
  int32_t TicksLeft = 0;

 private:
  TMeDrawRect* Background;
};

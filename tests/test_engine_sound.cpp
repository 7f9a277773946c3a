// The real engine library's sound, bound as the game binds it, in headless
// main loops (SDL's dummy video driver): with an audio driver that cannot be
// had, and with SDL's disk driver, which writes what the device would play to
// a file.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

class EngineSound : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BindEngine("ZenGL.dll", false)); }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    FakeEngine unbind;
  }
};

// What one headless run did, shared with its callbacks.
struct SoundRun {
  std::string errors;  // the engine's own lines on standard error while loading
  zglPSound blast = nullptr, missing = nullptr;
  int32_t channel = -2, second = -2, foreign = -2, none = -2;
  Uint32 startMs = 0;
  int frames = 0;
} run;

std::string EngineLines(const std::string& text) {
  std::string out;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (text.compare(at, 6, "ZenGL:") == 0) out += text.substr(at, end - at + 1);
  return out;
}

void OnLoad() {
  run.errors = EngineLines(CaptureStderr([] {
    run.blast = snd_LoadFromFile(SOURCE_DIR "\\data\\sound\\blast.wav");
    run.missing = snd_LoadFromFile(SOURCE_DIR "\\data\\sound\\none.wav");
  }));
  // The blast all to the left, at full volume.
  run.channel = snd_Play(run.blast, 1.0f, -1.0f);
  run.second = snd_Play(run.blast, 0.0f, 0.0f);
  snd_StopChannel(run.second);
  snd_StopChannel(-1);
  snd_SetMasterVolume(1.0f);
  int notASound = 0;
  run.foreign = snd_Play(reinterpret_cast<zglPSound>(&notASound), 1, 0);
  run.none = snd_Play(nullptr, 1, 0);
  run.startMs = SDL_GetTicks();
}

// A little more than the blast's second of sound.
void OnDraw() {
  run.frames++;
  if (SDL_GetTicks() - run.startMs > 1300 || run.frames > 100000) zgl_Exit();
}

void RunLoop(const char* audioDriver) {
  run = SoundRun();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
  zgl_Reg(SYS_LOAD, OnLoad);
  zgl_Reg(SYS_DRAW, OnDraw);
  scr_SetOptions(64, 64, 0, false, false);
  zgl_Init(0, 0);
}

}  // namespace

// No device to be had: one line says so, and every operation does nothing.
TEST_F(EngineSound, WithoutADeviceOneLineSaysSoAndNothingPlays) {
  RunLoop("no-such-driver");
  EXPECT_EQ(run.errors.rfind("ZenGL: no sound: ", 0), 0u) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.blast, nullptr);
  EXPECT_EQ(run.missing, nullptr);
  EXPECT_EQ(run.channel, -1);
  EXPECT_EQ(run.none, -1);
  EXPECT_GT(run.frames, 0);
}

// Through SDL's disk driver the output can be read back: the blast, all to
// the left, at its own peak on the left and nothing on the right. A file
// that is not there says why; what was not loaded plays on no channel.
TEST_F(EngineSound, WhatPlaysReachesTheDevice) {
  const std::string file = "/tmp/zgl-sound-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  RunLoop("disk");
  const std::string missing = "ZenGL: cannot load the sound \"" SOURCE_DIR "\\data\\sound\\none.wav\": ";
  EXPECT_EQ(run.errors.rfind(missing, 0), 0u) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  ASSERT_NE(run.blast, nullptr);
  EXPECT_EQ(run.missing, nullptr);
  EXPECT_GE(run.channel, 0);
  EXPECT_GE(run.second, 0);
  EXPECT_NE(run.second, run.channel);
  EXPECT_EQ(run.foreign, -1);
  EXPECT_EQ(run.none, -1);
  // Audio closed with the loop: the sound is gone.
  EXPECT_EQ(snd_Play(run.blast, 1, 0), -1);

  std::ifstream in(file, std::ios::binary);
  std::vector<float> out;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
  std::remove(file.c_str());
  ASSERT_GT(out.size(), 2u * 44100) << "a second of stereo";
  float left = 0, right = 0;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  EXPECT_NEAR(left, 0.5f, 0.02f);  // the blast peaks 6 dB below full scale
  EXPECT_EQ(right, 0.0f);
}

// The editor over a scratch copy of the game's data with the shipped levels,
// its level list handed over as the shell does, and the player's progress
// kept in the scratch folder; Open loads one of the levels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorHarness.h"
#include "ScratchDir.h"
#include "editor/uLevelDocument.h"
#include "editor/uPuzzlePlay.h"
#include "level/uProgress.h"
#include "scenes/uLevelMenu.h"

class ShippedLevelsHarness : public EditorHarness {
 protected:
  explicit ShippedLevelsHarness(const char* scratchName) : scratch(scratchName, true) {}
  void SetUp() override {
    ASSERT_TRUE(scratch.Ok());
    EditorHarness::SetUp();
    ed->Player->Progress = TProgress(kProgressFile);
    list = std::make_unique<TLevelMenu>(512, 128, 255, ed.get());
    UseLevelList(*ed, list.get());
  }
  void TearDown() override {
    list.reset();
    CaptureStdout([&] { EditorHarness::TearDown(); });
  }
  void Open(const std::string& name) {
    bool opened = false;
    CaptureStdout([&] { opened = OpenLevel(*ed, name); });
    ASSERT_TRUE(opened) << name;
    Tick();
  }

  ScratchDir scratch;
  std::unique_ptr<TLevelMenu> list;
};

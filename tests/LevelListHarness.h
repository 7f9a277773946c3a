// An editor with a level list of its own, in a fresh scratch working folder,
// so no shipped level is touched; the editor is handed the list as the shell
// hands it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "EditorHarness.h"
#include "ScratchDir.h"
#include "editor/uLevelDocument.h"
#include "scenes/uLevelMenu.h"

class LevelListHarness : public EditorHarness {
 protected:
  explicit LevelListHarness(std::string scratchName) : scratchName_(std::move(scratchName)) {}
  void SetUp() override {
    scratch.emplace(scratchName_);
    ASSERT_TRUE(scratch->Ok());
    EditorHarness::SetUp();
    list = std::make_unique<TLevelMenu>(512, 128, 255, ed.get());
    UseLevelList(*ed, list.get());
  }
  void TearDown() override {
    list.reset();
    EditorHarness::TearDown();
    scratch.reset();
  }

  std::optional<ScratchDir> scratch;
  std::unique_ptr<TLevelMenu> list;

 private:
  std::string scratchName_;
};

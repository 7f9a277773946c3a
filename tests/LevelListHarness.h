// An editor with a level list of its own, in a fresh scratch working folder
// with an empty data/level/, so no shipped level is touched; the editor is
// handed the list as the shell hands it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    std::filesystem::create_directories("data/level");
    EditorHarness::SetUp();
    HandList();
  }
  void TearDown() override {
    list.reset();
    EditorHarness::TearDown();
    scratch.reset();
  }

  // A new editor and level list, as at start-up, and their first tick.
  void Fresh() {
    list.reset();
    ed = std::make_unique<TEditor>(0);
    HandList();
    Tick();
  }

  // Files in data/level/: one of size placeholder bytes, one of the given bytes.
  static void Touch(const std::string& name, size_t size = 0) {
    std::ofstream(LevelPath(name), std::ios::binary) << std::string(size, 'x');
  }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(LevelPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static uintmax_t SizeOf(const std::string& name) { return std::filesystem::file_size(LevelPath(name)); }

  std::optional<ScratchDir> scratch;
  std::unique_ptr<TLevelMenu> list;

 private:
  static std::filesystem::path LevelPath(const std::string& name) { return std::filesystem::path("data/level") / name; }
  void HandList() {
    list = std::make_unique<TLevelMenu>(512, 128, 255, ed.get());
    UseLevelList(*ed, list.get());
  }

  std::string scratchName_;
};

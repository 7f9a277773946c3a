// Feeds arbitrary bytes to the start-up's recovery: they are left as the
// recovery file of a copy that is gone, a start opens them into the editor,
// which then draws, takes a few ticks (the autosave among them) and ends as
// the user ends it. Runs in a scratch folder of its own, with the recording
// fake engine in place. Give libFuzzer its folders as absolute paths: the
// target works in its scratch folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/uEditor.h"
#include "level/uMap.h"
#include "shell/uRecovery.h"
#include "shell/uRecoverySlots.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

// Trace lines would flood the fuzzer's output; the scratch folder keeps the
// recovery files away from the repository's data/.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::fflush(stdout);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::perror("fuzz_recovery: /dev/null");
  static char dir[] = "/tmp/fuzz-recovery-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0 || mkdir("data", 0755) != 0) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Once();
  static FakeEngine* engine = new FakeEngine();
  static TEditor* editor = [] {
    LoadGuiResources();
    return new TEditor(0);
  }();
  engine->ClearCalls();
  std::ofstream(RecoveryFilePath(1), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto recovery = std::make_unique<TRecovery>();
  if (!recovery->Restore(*editor)) std::abort();  // a regular file under the limit is always read
  editor->Draw();
  for (int i = 0; i < 3; ++i) {
    editor->Update();
    recovery->Tick(*editor);
  }
  editor->Draw();
  // Play what was recovered for a few ticks, then back to editing.
  editor->Map->Play();
  for (int i = 0; i < 3; ++i) editor->Map->Step();
  editor->Map->Playing = false;
  recovery->AtExit(*editor, true);
  return 0;
}

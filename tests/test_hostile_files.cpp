// Hostile files in every place the game reads: the recovery file at
// start-up, the level folder's entries (listed, opened, replaced) and their
// previews. Each kind gives its stated outcome, nothing blocks, and nothing
// outside the game's folder changes: the folder around it is printed before
// and after and must be the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "GameScenes.h"
#include "engine/zgl_probes.h"
#include "HostileFiles.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "level/uLevelFile.h"
#include "level/uLevelFolder.h"
#include "level/uMapFile.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"
#include "shell/uApp.h"
#include "shell/uGuiFiles.h"
#include "shell/uRecovery.h"

namespace fs = std::filesystem;
using hostile::Kind;

namespace {

TLevelRecord Block(int32_t x, int32_t y) {
  TLevelRecord r;
  r.X = x;
  r.Y = y;
  r.Size1 = r.Size2 = r.W = r.H = 26;
  r.DX = r.DY = -13;
  r.Look = 2;
  r.ShapeTag = "RECT";
  r.KindTag = "MAPOBJ";
  r.Dynamic = true;
  return r;
}

// A good level of n blocks.
std::vector<uint8_t> Blocks(int n) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; i++) {
    uint8_t buf[kRecordSize];
    EncodeRecord(Block(70 + 35 * i, 70), buf);
    out.insert(out.end(), buf, buf + kRecordSize);
  }
  return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file type bits of what is at path, links not followed; 0 when nothing is.
mode_t TypeAt(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

mode_t TypeOf(Kind k) {
  switch (k) {
    case hostile::Fifo:
      return S_IFIFO;
    case hostile::Folder:
      return S_IFDIR;
    case hostile::LinkLoop:
    case hostile::DanglingLink:
    case hostile::DeviceLink:
    case hostile::LinkOut:
      return S_IFLNK;
    default:
      return S_IFREG;
  }
}

// The game runs in outer/game; outer also holds files a path out of the
// level folder would reach ("x.map" three folders up from data/level/) and
// the file a link out of the folder leads to.
class AroundTheGame {
 protected:
  void MakeFolders(const char* prefix) {
    scratch.emplace(prefix);
    ASSERT_TRUE(scratch->Ok());
    outer = scratch->Path();
    // The unprivileged reader must reach the game's folder.
    ASSERT_EQ(::chmod(outer.c_str(), 0755), 0);
    WriteFile(outer + "/x.map", Blocks(1));
    WriteFile(outer + "/outside.map", Blocks(2));
    fs::create_directories(outer + "/game");
    fs::current_path(outer + "/game");
    around = hostile::Print(outer, outer + "/game");
    ASSERT_EQ(around.size(), 2u);  // the two files
    // A read that blocks fails the test instead of hanging it.
    ::alarm(120);
  }
  void FreshData() {
    fs::current_path(outer + "/game");
    std::error_code ec;
    fs::remove_all("data", ec);
    fs::create_directories("data/level");
    ASSERT_EQ(::chmod("data", 0777), 0);  // the unprivileged reader moves files aside here
  }
  void ExpectNothingAroundChanged() const { EXPECT_EQ(hostile::Print(outer, outer + "/game"), around); }
  std::string Outside() const { return outer + "/outside.map"; }

  std::optional<ScratchDir> scratch;
  std::string outer;
  std::map<std::string, std::string> around;
};

// ---- the recovery file, read at start-up ----------------------------------------

class HostileRecovery : public ::testing::Test, protected AroundTheGame {
 protected:
  void SetUp() override { MakeFolders("hostile-recovery"); }
  void TearDown() override {
    ::alarm(0);
    Unload();
    scratch.reset();
  }
  // A start of the game: the engine's load callback, then a frame.
  void Start(bool asNobody) {
    Unload();
    StartGame();
    {
      std::optional<hostile::AsNobody> nobody;
      if (asNobody) nobody.emplace();
      loadOutput = CaptureStdout([this] { fake.onLoad(); });
    }
    ed = dynamic_cast<TEditor*>(Scene);
    ASSERT_NE(ed, nullptr);
  }
  void Unload() {
    FreeGameScenes();
    ed = nullptr;
  }
  void Tick(int n) { CaptureStdout([&] { fake.Tick(n); }); }
  // What data/ holds that was moved aside.
  static std::vector<std::string> Aside() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator("data"))
      if (e.path().filename().string().rfind("recovery-unreadable-", 0) == 0) names.push_back(e.path().string());
    return names;
  }

  FakeEngine fake;
  TEditor* ed = nullptr;
  std::string loadOutput;
};

enum class Outcome { Restored, MovedAside, Ignored };

struct RecoveryCase {
  std::string name;
  std::function<bool()> make;
  Outcome outcome;
  std::string path;  // what was made
  mode_t type;
  bool asNobody = false;
};

TEST_F(HostileRecovery, EveryKindAtStartUp) {
  const std::vector<uint8_t> good = Blocks(3);
  std::vector<RecoveryCase> cases;
  const std::string recovery = "data/recovery.map";
  for (int k = hostile::Empty; k <= hostile::Unreadable; k++) {
    const Kind kind = static_cast<Kind>(k);
    const bool readable = kind == hostile::Empty || kind == hostile::Short || kind == hostile::Random;
    cases.push_back({hostile::Name(kind),
                     [=] { return hostile::Make(kind, recovery, good, Outside(), kMaxLevelFileBytes); },
                     readable ? Outcome::Restored : Outcome::MovedAside, recovery, TypeOf(kind),
                     kind == hostile::Unreadable});
  }
  // Names that are no recovery file of the game's, holding good work: left alone.
  const std::string backslash = "data\\recovery.map";
  const std::string longName = "data/recovery-" + std::string(241, '7') + ".map";  // 255 bytes in data/
  const std::string cyrillic = "data/восстановление.map";
  for (const std::string& p : {backslash, longName, cyrillic})
    cases.push_back({"the name " + p.substr(0, 24), [=] { WriteFile(p, good); return true; }, Outcome::Ignored, p,
                     S_IFREG});

  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshData();
    ASSERT_TRUE(c.make());
    const auto made = hostile::Print(".");

    Start(c.asNobody);
    ASSERT_FALSE(HasFatalFailure());
    switch (c.outcome) {
      case Outcome::Restored:
        EXPECT_NE(loadOutput.find("Recovered the unsaved level from data/recovery.map"), std::string::npos);
        EXPECT_TRUE(HasUnsavedChanges(*ed));
        EXPECT_EQ(TypeAt(c.path), S_IFREG) << "kept where it was until saved";
        EXPECT_TRUE(Aside().empty());
        EXPECT_FALSE(ed->Notice->Shown());
        break;
      case Outcome::MovedAside: {
        EXPECT_EQ(loadOutput.find("Recovered"), std::string::npos);
        EXPECT_EQ(TypeAt(c.path), 0u) << "moved away";
        const std::vector<std::string> aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TypeAt(aside[0]), c.type) << "moved as it was, never read through nor removed";
        EXPECT_TRUE(ed->Notice->Shown());
        EXPECT_EQ(ed->Notice->Text, "Файл восстановления не читается, он сохранен как " + aside[0]);
        // Longer than a save's message: a path to read.
        Tick(TNotice::kTicks);
        EXPECT_TRUE(ed->Notice->Shown());
        EXPECT_TRUE(ed->Map->Obj.empty());
        EXPECT_FALSE(HasUnsavedChanges(*ed));
        break;
      }
      case Outcome::Ignored:
        EXPECT_EQ(loadOutput.find("Recovered"), std::string::npos);
        EXPECT_TRUE(ed->Map->Obj.empty());
        EXPECT_TRUE(Aside().empty());
        break;
    }

    // The run goes on: an edit reaches a recovery file of the copy's own; an
    // ordinary end removes that, and only that.
    ed->Map->Obj.clear();
    LoadLevelBytes(*ed->Map, Blocks(1));
    ed->History->Record(LevelSnapshot(*ed->Map), false);
    Tick(TRecovery::kDelayTicks + 1);
    EXPECT_EQ(TypeAt(recovery), S_IFREG);
    EXPECT_EQ(FileBytes(recovery), LevelSnapshot(*ed->Map));
    EndGame();
    CaptureStdout([this] { fake.onExit(); });
    EXPECT_EQ(TypeAt(recovery), 0u);
    const std::vector<std::string> asideAfter = Aside();
    EXPECT_EQ(asideAfter.size(), c.outcome == Outcome::MovedAside ? 1u : 0u) << "what was moved aside stays";
    if (c.outcome == Outcome::Ignored) {
      auto now = hostile::Print(".");
      const std::string key = "./" + c.path;
      ASSERT_EQ(made.count(key), 1u);
      EXPECT_EQ(now[key], made.at(key)) << "untouched";
    }
    ExpectNothingAroundChanged();
  }
}

// Several files that cannot be read, moved aside in the same second: each
// under a name of its own, none over another.
TEST_F(HostileRecovery, FilesMovedAsideTogetherKeepNamesOfTheirOwn) {
  FreshData();
  for (const char* path : {"data/recovery.map", "data/recovery-2.map", "data/recovery-3.map"})
    ASSERT_EQ(::mkdir(path, 0755), 0);
  ASSERT_TRUE(hostile::Make(hostile::Fifo, "data/recovery-4.map", {}, Outside(), kMaxLevelFileBytes));
  Start(false);
  std::vector<std::string> aside = Aside();
  ASSERT_EQ(aside.size(), 4u);
  std::sort(aside.begin(), aside.end());
  size_t folders = 0, fifos = 0;
  for (const std::string& a : aside) {
    folders += TypeAt(a) == S_IFDIR;
    fifos += TypeAt(a) == S_IFIFO;
  }
  EXPECT_EQ(folders, 3u);
  EXPECT_EQ(fifos, 1u);
  ExpectNothingAroundChanged();
}

// ---- the level folder's entries and their previews ------------------------------

class HostileEntries : public EditorHarness, protected AroundTheGame {
 protected:
  void SetUp() override {
    MakeFolders("hostile-entries");
    ASSERT_FALSE(HasFatalFailure());
    EditorHarness::SetUp();
    list = std::make_unique<TLevelMenu>(512, 128, 255, ed.get());
    UseLevelList(*ed, list.get());
  }
  void TearDown() override {
    ::alarm(0);
    list.reset();
    EditorHarness::TearDown();
    scratch.reset();
  }
  // The level the editor holds before each case: two blocks, saved nowhere.
  void TwoBlocks() {
    CaptureStdout([&] { LoadLevelBytes(*ed->Map, Blocks(2)); });
    ed->History->Record(LevelSnapshot(*ed->Map), false);
  }
  size_t IndexOf(const std::string& fileName) const {
    for (size_t i = 0; i < list->Levels.size(); i++)
      if (list->Levels[i].FileName == fileName) return i;
    return SIZE_MAX;
  }
  const TButtonLM* ButtonOf(size_t index) const {
    for (const TMeFormObject* o : list->Objects)
      if (auto* b = dynamic_cast<const TButtonLM*>(o); b && b->Index == static_cast<int32_t>(index)) return b;
    return nullptr;
  }
  ui::Pt At(size_t index) const {
    return ui::Pt{344 + 84 * static_cast<int32_t>(index % 5), 256 + 84 * static_cast<int32_t>(index / 5)};
  }

  std::unique_ptr<TLevelMenu> list;
};

enum class Opens { Yes, Refused, NotOffered };

struct EntryCase {
  std::string name;
  std::string fileName;
  std::function<bool(const std::string& path)> make;
  Opens opens;
  size_t objects;  // after opening, when it opens
  std::string caption;
  bool replaceable;  // "Заменить" writes the level there
  bool asNobody = false;
};

TEST_F(HostileEntries, EveryKindListedOpenedPreviewedAndReplaced) {
  const std::vector<uint8_t> good = Blocks(3);
  std::vector<EntryCase> cases;
  for (int k = hostile::Empty; k <= hostile::Unreadable; k++) {
    const Kind kind = static_cast<Kind>(k);
    const bool readable = kind == hostile::Empty || kind == hostile::Short || kind == hostile::Random;
    // Random bytes hold no record a loader takes.
    cases.push_back({hostile::Name(kind), "2001.map",
                     [=](const std::string& p) { return hostile::Make(kind, p, good, Outside(), kMaxLevelFileBytes); },
                     readable ? Opens::Yes : Opens::Refused, 0, "001", kind != hostile::Folder,
                     kind == hostile::Unreadable});
  }
  auto goodFile = [good](const std::string& p) {
    WriteFile(p, good);
    return true;
  };
  const std::string longest = "5" + std::string(250, 'z') + ".map";  // 255 bytes
  cases.push_back({"a name with backslashes", "..\\..\\..\\x.map", goodFile, Opens::NotOffered, 0, ".\\..\\..\\x",
                   false});
  cases.push_back({"a name of 255 bytes", longest, goodFile, Opens::Yes, 3, std::string(250, 'z'), true});
  cases.push_back({"a Cyrillic name", "уровень.map", goodFile, Opens::Yes, 3, "ровень", true});

  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshData();
    WriteFile("data/level/1001.map", Blocks(1));
    ASSERT_TRUE(c.make("data/level/" + c.fileName));
    TwoBlocks();
    const std::vector<uint8_t> before = LevelSnapshot(*ed->Map);

    // Open mode: listed with its caption, previewed, clicked.
    {
      std::optional<hostile::AsNobody> nobody;
      if (c.asNobody) nobody.emplace();
      CaptureStdout([&] { ShowLevelList(*ed, false); });
    }
    const size_t i = IndexOf(c.fileName);
    ASSERT_NE(i, SIZE_MAX) << "listed";
    const TButtonLM* button = ButtonOf(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption, c.caption);
    EXPECT_EQ(button->Enabled, c.opens != Opens::NotOffered);
    ASSERT_LT(i, list->Previews.size());
    const TLevelPreview& preview = list->Previews[i];
    EXPECT_EQ(preview.Readable, c.opens == Opens::Yes);
    if (c.opens == Opens::Yes) {
      EXPECT_EQ(preview.Objects, c.objects);
    }

    testing::internal::CaptureStderr();
    {
      std::optional<hostile::AsNobody> nobody;
      if (c.asNobody) nobody.emplace();
      CaptureStdout([&] { ClickAt(At(i)); });
    }
    const std::string err = testing::internal::GetCapturedStderr();
    switch (c.opens) {
      case Opens::Yes:
        EXPECT_FALSE(list->Visible);
        EXPECT_EQ(ed->Map->Obj.size(), c.objects);
        EXPECT_EQ(ed->History->Document().FileName, c.fileName);
        break;
      case Opens::Refused:
        EXPECT_FALSE(list->Visible);
        EXPECT_EQ(LevelSnapshot(*ed->Map), before) << "the open level stays";
        EXPECT_NE(err.find("Cannot load level data/level/" + c.fileName), std::string::npos) << err;
        break;
      case Opens::NotOffered:
        EXPECT_TRUE(list->Visible) << "a disabled entry takes no click";
        EXPECT_EQ(LevelSnapshot(*ed->Map), before);
        EXPECT_FALSE(OpenLevel(*ed, c.fileName)) << "nor is it opened by name";
        list->Visible = false;
        break;
    }

    // Save mode: "Заменить" writes exactly the entry's file, as a regular file.
    TwoBlocks();
    CaptureStdout([&] { ShowLevelList(*ed, true); });
    ed->Notice->TicksLeft = 0;
    if (c.opens == Opens::NotOffered) {
      testing::internal::CaptureStderr();
      SaveLevelAs(*ed, c.fileName);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(ed->Notice->Text, "Не удалось сохранить " + c.caption);
      EXPECT_EQ(FileBytes("data/level/" + c.fileName), good) << "the entry itself untouched";
    } else {
      ClickAt(At(IndexOf(c.fileName)));
      ASSERT_EQ(ed->Overlay, ed->Question);
      testing::internal::CaptureStderr();
      ClickAt(ui::kQuestionAnswer[0]);  // "Заменить"
      testing::internal::GetCapturedStderr();
      if (c.replaceable) {
        EXPECT_EQ(ed->Notice->Text, "Сохранено: " + c.caption);
        EXPECT_EQ(TypeAt("data/level/" + c.fileName), S_IFREG);
        EXPECT_EQ(FileBytes("data/level/" + c.fileName), EncodeLevel(*ed->Map));
      } else {
        EXPECT_EQ(ed->Notice->Text, "Не удалось сохранить " + c.caption);
        EXPECT_EQ(TypeAt("data/level/" + c.fileName), S_IFDIR);
      }
    }
    // Nothing else in the folder changed, nothing around it either.
    EXPECT_EQ(FileBytes("data/level/1001.map"), Blocks(1));
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator("data/level")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"1001.map", c.fileName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    ExpectNothingAroundChanged();
  }
}

}  // namespace

// ---- the GUI files, checked at start-up -------------------------------------------

namespace {

std::vector<uint8_t> ShippedFile(const char* name) { return FileBytes(std::string(SOURCE_DIR) + "/data/" + name); }

// A .zfi font of one glyph, 'A': it loads, but has none of the game's letters.
std::vector<uint8_t> LatinOnlyFont() {
  std::vector<uint8_t> b = {'Z', 'F', 'I', '1'};
  auto u16 = [&](int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  u16(6), u16(5), u16(4), u16(4);
  u16(1), u16(0);
  u16('A'), u16(0);
  u16(0), u16(0), u16(4), u16(4);
  u16(0), u16(-4 & 0xFFFF), u16(5);
  b.insert(b.end(), 16, 255);
  return b;
}

// The shipped picture with its header's size changed; the rest is left as it
// was, so only a loader that decodes before it looks would notice more.
std::vector<uint8_t> PictureClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = ShippedFile("panel_r.png");
  for (int i = 0; i < 4; i++) {
    b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
  return b;
}

}  // namespace

class HostileGuiFiles : public ::testing::Test, protected AroundTheGame {
 protected:
  void SetUp() override {
    MakeFolders("hostile-gui");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(BindEngine("ZenGL.dll", false));
    ASSERT_TRUE(probes.Bind(EngineLibraryPath("ZenGL.dll")));
  }
  void TearDown() override {
    ::alarm(0);
    FakeEngine unbind;
    scratch.reset();
  }
  // The start-up's checks with the real engine, drawing into a picture of its
  // own instead of a window: true when the game would go on. *said is what
  // went to standard error.
  bool StartUp(std::string* said, bool asNobody) {
    bool ok = false;
    testing::internal::CaptureStderr();
    {
      std::optional<hostile::AsNobody> nobody;
      if (asNobody) nobody.emplace();
      if (CheckGuiFiles(false) && probes.zgl_OpenOffscreen(64, 64)) {
        LoadGuiResources();
        ok = GuiResourcesUsable(false);
        probes.zgl_CloseOffscreen();
      }
    }
    *said = testing::internal::GetCapturedStderr();
    PanelTexture = nullptr;
    MenuFont = nullptr;
    return ok;
  }

  ZglProbes probes;
};

struct GuiCase {
  std::string name;
  const char* file;  // "panel_r.png" or "font_1.zfi"
  std::function<bool(const std::string& path)> make;
  std::string why;  // what the message says after the file's name; "" when the game goes on
  bool asNobody = false;
};

TEST_F(HostileGuiFiles, EveryKindStopsTheGameWithAMessageNamingTheFile) {
  std::vector<GuiCase> cases;
  auto bytes = [](std::vector<uint8_t> b) {
    return [b](const std::string& p) {
      WriteFile(p, b);
      return true;
    };
  };
  const std::vector<uint8_t> picture = ShippedFile("panel_r.png"), font = ShippedFile("font_1.zfi");
  const std::string dead = "the engine could not load the ";
  for (const char* file : {"panel_r.png", "font_1.zfi"}) {
    const bool isPicture = std::string(file) == "panel_r.png";
    const std::vector<uint8_t>& good = isPicture ? picture : font;
    cases.push_back({"the shipped file", file, bytes(good), ""});
    cases.push_back({"a link to the shipped file, as the package makes it", file,
                     [file](const std::string& p) {
                       return ::symlink((std::string(SOURCE_DIR) + "/data/" + file).c_str(), p.c_str()) == 0;
                     },
                     ""});
    const std::string undecodable = dead + (isPicture ? "picture" : "font");
    const std::string noHeader = isPicture ? "not a PNG picture" : undecodable;
    const std::string whys[] = {"the file is empty",
                                undecodable,  // short: a picture's header, then nothing
                                noHeader,
                                "File too large",
                                "File too large",
                                "not a regular file but a FIFO",
                                "not a regular file but a folder",
                                "Too many levels of symbolic links",
                                "No such file or directory",
                                "not a regular file but a device",
                                noHeader,  // a level file outside, followed
                                "Permission denied"};
    for (int k = hostile::Empty; k <= hostile::Unreadable; k++) {
      const Kind kind = static_cast<Kind>(k);
      cases.push_back({hostile::Name(kind), file,
                       [=](const std::string& p) { return hostile::Make(kind, p, good, Outside(), kMaxGuiFileBytes); },
                       whys[k], kind == hostile::Unreadable});
    }
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    cases.push_back({"cut in half", file, bytes(cut), undecodable});
    std::vector<uint8_t> garbled = good;
    for (size_t i = good.size() / 3; i < good.size() / 3 + 4000; i++) garbled[i] ^= 0x5A;
    cases.push_back({"garbled inside", file, bytes(garbled), isPicture ? undecodable : ""});
  }
  cases.push_back({"a header of 20000 x 20000 pixels", "panel_r.png", bytes(PictureClaiming(20000, 20000)),
                   "the picture is 20000 x 20000 pixels, not 1024 x 512 up to 4096 x 4096"});
  cases.push_back({"a header of 1 x 1 pixels", "panel_r.png", bytes(PictureClaiming(1, 1)),
                   "the picture is 1 x 1 pixels, not 1024 x 512 up to 4096 x 4096"});
  cases.push_back({"a font without the game's letters", "font_1.zfi", bytes(LatinOnlyFont()),
                   "the font lacks the game's letters"});

  for (const GuiCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.name);
    FreshData();
    WriteFile("data/panel_r.png", picture);
    WriteFile("data/font_1.zfi", font);
    const std::string path = std::string("data/") + c.file;
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_TRUE(c.make(path));
    std::string said;
    const bool goesOn = StartUp(&said, c.asNobody);
    EXPECT_EQ(goesOn, c.why.empty());
    if (c.why.empty()) {
      EXPECT_EQ(said.find("Error while loading"), std::string::npos) << said;
    } else {
      // The engine may say more before; the game's own line is the last.
      const std::string line = "Error while loading " + path + ": " + c.why + "\n";
      ASSERT_GE(said.size(), line.size()) << said;
      EXPECT_EQ(said.substr(said.size() - line.size()), line) << said;
    }
    ExpectNothingAroundChanged();
  }
}

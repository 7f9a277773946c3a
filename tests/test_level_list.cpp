// The level list beyond one screen, and its preview: pages for lists that do
// not fit, and each level drawn small while the mouse is over its entry. In a
// scratch working directory with its own data/level/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "LevelListHarness.h"
#include "LevelRecords.h"
#include "level/uLevelFile.h"
#include "level/uMapFile.h"
#include "scenes/uLevelPages.h"
#include "scenes/uLevelPreview.h"

namespace fs = std::filesystem;

namespace {

// A mirror plank turned by 30 degrees, a ball, and a rope from the plank's
// centre to 16 px above the ball's.
std::vector<uint8_t> SmallLevel() {
  TLevelRecord mirror = PlankRecord(100, 200);
  mirror.Angle = 30;
  mirror.Color = 2;
  TLevelRecord rope = RopeRecord(0, 1);
  rope.OffBy = 16;
  return LevelFileBytes({mirror, BallRecord(300, 400), rope});
}

struct Box {
  float x0, y0, x1, y1;
};
bool Overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
const Box kPanel{kPreviewPanel.X, kPreviewPanel.Y, kPreviewPanel.X + kPreviewPanel.W,
                 kPreviewPanel.Y + kPreviewPanel.H};

}  // namespace

class LevelList : public LevelListHarness {
 protected:
  LevelList() : LevelListHarness("levellist") {}
  // Files 1001.map ... with n balls each, so each level can be told apart.
  void WriteLevels(int count) {
    for (int i = 1; i <= count; i++) {
      std::vector<TLevelRecord> balls;
      for (int k = 0; k < i; k++) balls.push_back(BallRecord(35 + 10 * k, 70));
      Write(std::to_string(1000 + i) + ".map", LevelFileBytes(balls));
    }
  }
  void OpenList() {
    FromMenu(ui::kMenuOpen);
  }
  // The list's buttons on screen: centre, caption, and whether each is enabled.
  struct Button {
    int32_t x, y;
    std::string caption;
    bool enabled;
    int32_t index;  // the entry, -1 for the close and page buttons
  };
  std::vector<Button> Buttons() const {
    std::vector<Button> out;
    for (const TMeFormObject* o : list->Objects) {
      Button b{o->X + list->X, o->Y + list->Y, "", o->Enabled, -1};
      if (auto* l = dynamic_cast<const TButtonLM*>(o)) {
        b.caption = l->Caption;
        b.index = l->Index;
      }
      if (auto* c = dynamic_cast<const TButtonEM*>(o)) b.caption = "[" + c->Caption + "]";
      out.push_back(b);
    }
    return out;
  }
  std::optional<Button> Find(const std::string& caption) const {
    for (const Button& b : Buttons())
      if (b.caption == caption) return b;
    return std::nullopt;
  }
  bool PanelDrawn() const {
    return fake.Find(FakeCall::Rect, [](const FakeCall& c) {
      return c.X == kPreviewPanel.X && c.Y == kPreviewPanel.Y && c.W == kPreviewPanel.W && (c.fx & PR2D_FILL);
    }) != nullptr;
  }
  // Calls of that kind made after the panel's background, that is inside it.
  size_t DrawnInPanel(FakeCall::Kind kind) const {
    auto at = std::find_if(fake.calls.begin(), fake.calls.end(), [](const FakeCall& c) {
      return c.kind == FakeCall::Rect && c.X == kPreviewPanel.X && c.Y == kPreviewPanel.Y && (c.fx & PR2D_FILL);
    });
    return static_cast<size_t>(std::count_if(at, fake.calls.end(), [&](const FakeCall& c) { return c.kind == kind; }));
  }
  bool TextDrawn(const std::string& text) const {
    return fake.Find(FakeCall::Text, [&](const FakeCall& c) { return c.text == text; }) != nullptr;
  }

};

// ---- pages ---------------------------------------------------------------------

TEST(LevelPages, EntriesSplitIntoPagesOfThirty) {
  struct Case {
    size_t entries;
    int32_t page;
    TLevelPage want;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 0, 0}},     {30, 0, {0, 1, 0, 30}},   {30, 3, {0, 1, 0, 30}},
      {31, 0, {0, 2, 0, 30}},   {31, 1, {1, 2, 30, 1}},   {41, 1, {1, 2, 30, 11}},
      {61, 2, {2, 3, 60, 1}},   {61, 9, {2, 3, 60, 1}},   {61, -4, {0, 3, 0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, page " + std::to_string(c.page));
    const TLevelPage p = LevelPage(c.entries, c.page);
    EXPECT_EQ(p.Page, c.want.Page);
    EXPECT_EQ(p.Pages, c.want.Pages);
    EXPECT_EQ(p.First, c.want.First);
    EXPECT_EQ(p.Count, c.want.Count);
  }
}

// Up to a full page the list is laid out as it always was; past it, each page
// is laid out the same way, "Закрыть" stays at a full page's place and the
// page buttons stand beside it.
TEST_F(LevelList, ListsThatDoNotFitArePaged) {
  struct Case {
    int files;
    bool save;
    int turns;  // presses of "Далее" before looking
    size_t levelButtons;
    int32_t firstIndex;
    std::string lastCaption;
    ui::Pt last, close;
    bool paged, backEnabled, nextEnabled;
  };
  const Case cases[] = {
      {30, false, 0, 30, 0, "030", {680, 676}, {512, 756}, false, false, false},
      {29, true, 0, 30, 0, "+", {680, 676}, {512, 756}, false, false, false},
      {31, false, 0, 30, 0, "030", {680, 676}, {512, 756}, true, false, true},
      {31, false, 1, 1, 30, "031", {344, 256}, {512, 756}, true, true, false},
      {30, true, 1, 1, 30, "+", {344, 256}, {512, 756}, true, true, false},
      {40, true, 1, 11, 30, "+", {344, 424}, {512, 756}, true, true, false},
      {65, false, 1, 30, 30, "060", {680, 676}, {512, 756}, true, true, true},
      {65, false, 2, 5, 60, "065", {680, 256}, {512, 756}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + (c.save ? " files, save, " : " files, open, ") +
                 std::to_string(c.turns) + " turns");
    fs::remove_all("data/level");
    fs::create_directories("data/level");
    WriteLevels(c.files);
    list->Show(ed->Map, c.save);
    ed->Overlay = list.get();
    for (int t = 0; t < c.turns; t++) {
      const std::optional<Button> next = Find("[Далее >]");
      ASSERT_TRUE(next);
      ClickAt(ui::Pt{next->x, next->y});
    }
    const std::vector<Button> got = Buttons();
    std::vector<Button> levels;
    for (const Button& b : got)
      if (b.index >= 0) levels.push_back(b);
    ASSERT_EQ(levels.size(), c.levelButtons);
    EXPECT_EQ(levels.front().index, c.firstIndex);
    // Each entry where the same position of an unpaged list puts it.
    for (size_t i = 0; i < levels.size(); i++) {
      EXPECT_EQ(levels[i].x, 344 + 84 * static_cast<int32_t>(i % 5)) << i;
      EXPECT_EQ(levels[i].y, 256 + 84 * static_cast<int32_t>(i / 5)) << i;
      EXPECT_EQ(levels[i].index, c.firstIndex + static_cast<int32_t>(i));
    }
    EXPECT_EQ(levels.back().caption, c.lastCaption);
    EXPECT_EQ(levels.back().x, c.last.x);
    EXPECT_EQ(levels.back().y, c.last.y);
    const std::optional<Button> close = Find("[Закрыть]");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->x, c.close.x);
    EXPECT_EQ(close->y, c.close.y);
    const std::optional<Button> back = Find("[< Назад]"), next = Find("[Далее >]");
    ASSERT_EQ(back.has_value(), c.paged);
    ASSERT_EQ(next.has_value(), c.paged);
    if (c.paged) {
      EXPECT_EQ(back->x, 512 - 184);
      EXPECT_EQ(back->y, 756);
      EXPECT_EQ(next->x, 512 + 184);
      EXPECT_EQ(next->y, 756);
      EXPECT_EQ(back->enabled, c.backEnabled);
      EXPECT_EQ(next->enabled, c.nextEnabled);
    }
  }
}

// Whatever the number of entries, the close button's centre is on the
// screen, every entry is on exactly one page, and no button is drawn over
// another.
TEST_F(LevelList, EveryEntryIsOnOnePageAndCloseIsAlwaysOnScreen) {
  for (size_t n : {0u, 1u, 29u, 30u, 31u, 59u, 60u, 61u, 100u}) {
    SCOPED_TRACE(n);
    list->Levels.assign(n, TLevel{"x.map", "x"});
    std::vector<int> seen(n, 0);
    const int32_t pages = LevelPage(n, 0).Pages;
    for (int32_t p = 0; p < pages; p++) {
      list->Page = p;
      list->BuildButtons();
      std::vector<Box> drawn;
      for (const TMeFormObject* o : list->Objects) {
        const float x = static_cast<float>(o->X + list->X), y = static_cast<float>(o->Y + list->Y);
        EXPECT_LT(y, 768.0f);
        EXPECT_GT(y, 0.0f);
        if (auto* b = dynamic_cast<const TButtonLM*>(o)) {
          seen.at(static_cast<size_t>(b->Index))++;
          drawn.push_back({x - 32, y - 32, x + 32, y + 32});  // the hit circle's square
        } else {
          drawn.push_back({x - 81, y - 15, x + 81, y + 15});  // the hit rectangle
        }
      }
      for (size_t i = 0; i < drawn.size(); i++)
        for (size_t k = i + 1; k < drawn.size(); k++) EXPECT_FALSE(Overlap(drawn[i], drawn[k])) << i << " " << k;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
  }
}

// A list of 40 levels pages; the last level is opened from the second page
// with the mouse, and "Назад" goes back.
TEST_F(LevelList, TheLastOfFortyLevelsOpens) {
  WriteLevels(40);
  OpenList();
  ASSERT_EQ(ed->Overlay, list.get());
  EXPECT_FALSE(Find("040")) << "not on the first page";
  ClickAt(ui::Pt{512 + 184, 756});  // "Далее >"
  EXPECT_TRUE(list->Visible);
  EXPECT_EQ(list->Page, 1);
  ASSERT_TRUE(Find("040"));
  EXPECT_EQ(Find("040")->x, 680);
  EXPECT_EQ(Find("040")->y, 340);
  ClickAt(ui::Pt{512 + 184, 756});  // disabled on the last page: nothing
  EXPECT_EQ(list->Page, 1);
  ClickAt(ui::Pt{512 - 184, 756});  // "< Назад"
  EXPECT_EQ(list->Page, 0);
  ClickAt(ui::Pt{512 + 184, 756});
  std::string out = CaptureStdout([&] { ClickAt(ui::Pt{680, 340}); });
  EXPECT_FALSE(list->Visible);
  EXPECT_EQ(ed->Map->Obj.size(), 40u) << "1040.map, the level of 40 balls, is open";
  // Shown again, the list starts at its first page.
  OpenList();
  EXPECT_EQ(list->Page, 0);
  ASSERT_TRUE(Find("001"));
}

// ---- the preview ------------------------------------------------------------

TEST(LevelPreview, ObjectsInTheirEditingPosesAndRopesAsLines) {
  const std::vector<uint8_t> bytes = SmallLevel();
  const TLevelPreview p = MakeLevelPreview("1003.map", &bytes);
  EXPECT_TRUE(p.Readable);
  EXPECT_EQ(p.Objects, 2u);
  EXPECT_EQ(p.Ropes, 1u);
  ASSERT_EQ(p.Sprites.size(), 2u);
  // The plank: 26 x 70 at 0.4 is 10 x 28, centred on (762 + 40, 222 + 80).
  EXPECT_EQ(p.Sprites[0].Look, 1);
  EXPECT_EQ(p.Sprites[0].Color, 2);
  EXPECT_FLOAT_EQ(p.Sprites[0].W, 10);
  EXPECT_FLOAT_EQ(p.Sprites[0].H, 28);
  EXPECT_FLOAT_EQ(p.Sprites[0].X, 797);
  EXPECT_FLOAT_EQ(p.Sprites[0].Y, 288);
  EXPECT_FLOAT_EQ(p.Sprites[0].Angle, 30);
  ASSERT_EQ(p.Lines.size(), 1u);
  EXPECT_FLOAT_EQ(p.Lines[0].X1, 802);
  EXPECT_FLOAT_EQ(p.Lines[0].Y1, 302);
  EXPECT_FLOAT_EQ(p.Lines[0].X2, 762 + 300 * 0.4f);
  EXPECT_FLOAT_EQ(p.Lines[0].Y2, 222 + 384 * 0.4f);
}

// Nothing is drawn outside the panel: objects that would reach past the
// field are left out, ropes are cut at its edge.
TEST(LevelPreview, NothingLeavesThePanel) {
  TLevelRecord longPlank = LongPlankRecord(300, 680);
  longPlank.Angle = 90;
  const std::vector<uint8_t> bytes = LevelFileBytes({BlockRecord(300, 300), BlockRecord(-400, 300), longPlank,
                                                     BlockRecord(300, 2000), RopeRecord(0, 1), RopeRecord(0, 3)});
  const TLevelPreview p = MakeLevelPreview("far.map", &bytes);
  EXPECT_EQ(p.Objects, 4u);
  ASSERT_EQ(p.Sprites.size(), 1u) << "only the block in the middle fits";
  ASSERT_EQ(p.Lines.size(), 2u);
  const float left = kPreviewField.X, bottom = kPreviewField.Y + kPreviewField.H;
  EXPECT_NEAR(p.Lines[0].X2, left, 0.01);
  EXPECT_NEAR(p.Lines[0].Y2, 222 + 300 * 0.4f, 0.01);
  EXPECT_NEAR(p.Lines[1].X2, 762 + 300 * 0.4f, 0.01);
  EXPECT_NEAR(p.Lines[1].Y2, bottom, 0.01);
}

TEST(LevelPreview, UnreadableAndAllBadFiles) {
  const TLevelPreview unreadable = MakeLevelPreview("gone.map", nullptr);
  EXPECT_FALSE(unreadable.Readable);
  EXPECT_EQ(unreadable.FileName, "gone.map");
  EXPECT_TRUE(unreadable.Sprites.empty());
  TLevelRecord bad = BlockRecord(100, 100);
  bad.Look = 13;
  const std::vector<uint8_t> bytes = LevelFileBytes({bad, bad, RopeRecord(0, 1)});
  const TLevelPreview allBad = MakeLevelPreview("bad.map", &bytes);
  EXPECT_TRUE(allBad.Readable);
  EXPECT_EQ(allBad.Objects, 0u);
  EXPECT_EQ(allBad.Ropes, 0u);
  EXPECT_TRUE(allBad.Sprites.empty());
  EXPECT_TRUE(allBad.Lines.empty());
}

// Hovering over an entry draws its preview: the panel, the objects as scaled
// sprites of their looks, the rope, the name and the counts; the "+" entry
// and the close button draw none.
TEST_F(LevelList, HoveringAnEntryShowsItsPreview) {
  Write("1001.map", SmallLevel());
  Write("1002.map", LevelFileBytes({BlockRecord(70, 70)}));
  FromMenu(ui::kMenuSave);
  ASSERT_EQ(ed->Overlay, list.get());
  Frame();
  EXPECT_FALSE(PanelDrawn()) << "nothing hovered yet";

  MoveTo(ui::Pt{344, 256});  // 001
  Frame();
  EXPECT_TRUE(PanelDrawn());
  EXPECT_TRUE(TextDrawn("1001.map"));
  EXPECT_TRUE(TextDrawn("объектов: 2, веревок: 1"));
  const FakeCall* plank = fake.Find(FakeCall::Sprite, [](const FakeCall& c) { return c.W == 10 && c.H == 28; });
  ASSERT_NE(plank, nullptr);
  EXPECT_EQ(plank->texture, PanelTexture);
  EXPECT_EQ(plank->cut.X, 576);  // the look's mirror frame
  EXPECT_EQ(plank->cut.W, 26);
  EXPECT_EQ(plank->cut.H, 70);
  EXPECT_EQ(plank->Angle, 30);
  EXPECT_EQ(plank->fx, FX_BLEND);
  EXPECT_NE(fake.Find(FakeCall::Line, [](const FakeCall& c) { return c.X == 802 && c.Y == 302; }), nullptr);
  EXPECT_EQ(DrawnInPanel(FakeCall::Sprite), 2u);
  EXPECT_EQ(DrawnInPanel(FakeCall::Line), 1u);
  // Drawn after the list's buttons, so nothing of the list is drawn over it.
  const auto panelAt = std::find_if(fake.calls.begin(), fake.calls.end(), [](const FakeCall& c) {
    return c.kind == FakeCall::Rect && c.X == kPreviewPanel.X && c.Y == kPreviewPanel.Y;
  });
  EXPECT_TRUE(std::none_of(panelAt, fake.calls.end(), [](const FakeCall& c) { return c.text == "001"; }));

  MoveTo(ui::Pt{428, 256});  // 002
  Frame();
  EXPECT_TRUE(TextDrawn("1002.map"));
  EXPECT_TRUE(TextDrawn("объектов: 1, веревок: 0"));
  EXPECT_FALSE(TextDrawn("1001.map"));

  for (ui::Pt p : {ui::Pt{512, 256}, ui::Pt{512, 336}, ui::Pt{600, 600}}) {  // "+", "Закрыть", nothing
    MoveTo(p);
    Frame();
    EXPECT_FALSE(PanelDrawn()) << p.x << "," << p.y;
  }
}

// The previews come from the files when the list is shown, and reading them
// leaves the editor's level alone.
TEST_F(LevelList, PreviewsAreMadeOncePerShowingFromTheFiles) {
  Write("1001.map", SmallLevel());
  Place(2, 70, 70);
  std::string out = CaptureStdout([&] { OpenList(); });
  EXPECT_EQ(out.find("TMap.New"), std::string::npos) << out;
  EXPECT_EQ(ed->Map->Obj.size(), 1u);
  fs::remove("data/level/1001.map");  // gone after the list was shown
  MoveTo(ui::Pt{344, 256});
  for (int i = 0; i < 3; i++) {
    Frame();
    EXPECT_TRUE(TextDrawn("объектов: 2, веревок: 1"));
  }
  ClickAt(ui::Pt{512, 336});  // "Закрыть"
  Write("1001.map", LevelFileBytes({BlockRecord(70, 70)}));
  OpenList();
  MoveTo(ui::Pt{344, 256});
  Frame();
  EXPECT_TRUE(TextDrawn("объектов: 1, веревок: 0")) << "read again at the next showing";
}

// A file that cannot be read shows an empty panel with its name, one with
// only bad records shows its name and nothing in it; the list still opens
// other levels.
TEST_F(LevelList, BadFilesShowAnEmptyPanelAndTheListStillWorks) {
  fs::create_directories("data/level/1001.map");  // a folder where a file should be
  TLevelRecord bad = BlockRecord(100, 100);
  bad.Look = 13;
  Write("1002.map", LevelFileBytes({bad, bad}));
  Write("1003.map", SmallLevel());
  OpenList();
  struct Case {
    ui::Pt at;
    const char* name;
    const char* second;
  };
  const Case cases[] = {{{344, 256}, "1001.map", "файл не читается"}, {{428, 256}, "1002.map", "объектов: 0, веревок: 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(c.at);
    Frame();
    EXPECT_TRUE(PanelDrawn());
    EXPECT_TRUE(TextDrawn(c.name));
    EXPECT_TRUE(TextDrawn(c.second));
    EXPECT_EQ(DrawnInPanel(FakeCall::Sprite), 0u);
    EXPECT_EQ(DrawnInPanel(FakeCall::Line), 0u);
  }
  CaptureStdout([&] { ClickAt(ui::Pt{512, 256}); });  // 003
  EXPECT_FALSE(list->Visible);
  EXPECT_EQ(ed->Map->Obj.size(), 2u);
}

// The panel covers no entry's picture and no button's, for every number of
// entries a page holds and on every page of a longer list.
TEST_F(LevelList, ThePanelCoversNoEntryAndNoButton) {
  for (size_t n : {1u, 5u, 6u, 25u, 29u, 30u, 31u, 45u}) {
    SCOPED_TRACE(n);
    list->Levels.assign(n, TLevel{"x.map", "x"});
    for (int32_t p = 0; p < LevelPage(n, 0).Pages; p++) {
      list->Page = p;
      list->BuildButtons();
      for (const TMeFormObject* o : list->Objects) {
        const float x = static_cast<float>(o->X + list->X), y = static_cast<float>(o->Y + list->Y);
        const float hw = static_cast<float>(o->DrawRect->W) / 2, hh = static_cast<float>(o->DrawRect->H) / 2;
        EXPECT_FALSE(Overlap(kPanel, Box{x - hw, y - hh, x + hw, y + hh})) << x << "," << y;
      }
    }
  }
  EXPECT_LE(kPanel.x1, 1024);
  EXPECT_LE(kPanel.y1, 768);
  EXPECT_LE(kPreviewField.X + kPreviewField.W, kPanel.x1);
  EXPECT_LE(kPreviewField.Y + kPreviewField.H, kPanel.y1);
}

// Every shipped level lies inside the editor's field: its preview draws all
// of its objects and ropes.
TEST(LevelPreview, EveryShippedLevelFitsItsPreview) {
  int levels = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(SOURCE_DIR) / "data" / "level")) {
    if (e.path().extension() != ".map") continue;
    SCOPED_TRACE(e.path().string());
    ++levels;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(e.path().string(), &bytes, &error)) << error;
    const TLevelPreview p = MakeLevelPreview(e.path().filename().string(), &bytes);
    EXPECT_GT(p.Objects, 0u);
    EXPECT_EQ(p.Sprites.size(), p.Objects);
    EXPECT_EQ(p.Lines.size(), p.Ropes);
  }
  EXPECT_GE(levels, 12);
}

// A name too long for the panel is cut after whole characters, with "...",
// to the panel's width; the text never reaches past the panel.
TEST_F(LevelList, ALongNameIsCutToThePanel) {
  const std::string longName = "уровень-с-очень-длинным-названием-для-проверки.map";  // 50 letters
  Write("1001.map", SmallLevel());
  Write(longName, SmallLevel());
  OpenList();
  auto shownName = [&](ui::Pt at) {
    MoveTo(at);
    Frame();
    const FakeCall* name = fake.Find(FakeCall::Text, [](const FakeCall& c) {
      return c.Y == kPreviewPanel.Y + 15 && c.X == kPreviewPanel.X + 10;
    });
    return name ? name->text : std::string("(none)");
  };
  EXPECT_EQ(shownName({344, 256}), "1001.map");
  const std::string shown = shownName({428, 256});
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  const std::string kept = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(longName.compare(0, kept.size(), kept), 0) << shown;
  const float width = text_GetWidth(MenuFont, shown.c_str(), 0.0f);
  EXPECT_LE(kPreviewPanel.X + 10 + width, kPreviewPanel.X + kPreviewPanel.W - 10);
  // As long as fits: one more letter would not.
  EXPECT_GT(width + FakeEngine::kGlyphWidth, kPreviewPanel.W - 20);
}

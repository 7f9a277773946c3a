// The editor's aids, through the whole editor: the beams' paths while editing
// (B), the buttons' names on hover, a rope's line while tying, and placing off
// the grid (G).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BankShot.h"
#include "EditorHarness.h"
#include "editor/uBeamPreview.h"
#include "editor/uGridSnap.h"
#include "editor/uHoverNames.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"

using ui::Map;

class EditorAids : public EditorHarness {
 protected:
  void BankShot() { mirror = AddBankShot(*ed->Map).mirror; }
  std::vector<FakeCall> PathLines() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Line))
      if (c.color == kBeamColor && c.alpha == kBeamPathAlpha) out.push_back(c);
    return out;
  }
  std::vector<FakeCall> PlayBeamLines() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Line))
      if (c.color == kBeamColor && c.alpha == 215) out.push_back(c);
    return out;
  }
  // Rests the mouse at p for n updates.
  void Rest(ui::Pt p, int n) {
    fake.MoveMouse(p.x, p.y);
    Tick(n);
  }
  // The text drawn with the interface's font that is not a caption (captions are centred).
  std::vector<FakeCall> NameTexts() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Text))
      if (c.font == MenuFont && c.fx == TEXT_VALIGN_CENTER) out.push_back(c);
    return out;
  }

  TMapObj* mirror = nullptr;
};

TEST_F(EditorAids, PathsShowWhileEditingOverTheMapAndBToggles) {
  BankShot();
  Tick();
  Frame();
  EXPECT_TRUE(PathLines().empty()) << "hidden at the first start, as no beam is drawn while editing";
  Key(K_B);
  Frame();
  const std::vector<FakeCall> lines = PathLines();
  ASSERT_EQ(lines.size(), 2u) << "out of the box, then down from the mirror";
  EXPECT_NEAR(lines[0].X, 214 + 52, 0.01f);
  EXPECT_NEAR(lines[1].X2(), lines[1].X, 0.01f);
  // Over the map: after the bomb's sprite (look 8 at (528, 460)).
  size_t bombAt = 0, pathAt = 0;
  for (size_t i = 0; i < fake.calls.size(); i++) {
    const FakeCall& c = fake.calls[i];
    if (c.kind == FakeCall::Sprite && c.cut.X == 528 && c.cut.Y == 460) bombAt = i;
    if (c.kind == FakeCall::Line && c.alpha == kBeamPathAlpha && pathAt == 0) pathAt = i;
  }
  EXPECT_GT(pathAt, bombAt);

  Key(K_B);
  Frame();
  EXPECT_TRUE(PathLines().empty()) << "B hides the paths";
  fake.RepeatKey(K_B);  // the system repeating a held B is no new press
  Tick();
  Frame();
  EXPECT_TRUE(PathLines().empty());
  Key(K_B);
  Frame();
  EXPECT_EQ(PathLines().size(), 2u) << "B again shows them";

  // Playing shows the real beam only; stopping brings the paths back.
  ClickAt(ui::kPlay);
  Tick(40);
  Frame();
  EXPECT_TRUE(PathLines().empty());
  EXPECT_FALSE(PlayBeamLines().empty());
  ClickAt(ui::kStop);
  Frame();
  EXPECT_EQ(PathLines().size(), 2u);
  EXPECT_TRUE(PlayBeamLines().empty());

  // With a menu open B and G do nothing (the menu has all input).
  ClickAt(ui::kMenu);
  Key(K_B);
  Key(K_G);
  EXPECT_TRUE(ed->BeamPreview.Shown);
  EXPECT_TRUE(ed->GridSnap.On);
}

TEST_F(EditorAids, DraggingTheMirrorMovesThePathAtOnce) {
  BankShot();
  Key(K_B);
  Frame();
  const float downBefore = PathLines().at(1).X;
  PressAt(Map(333, 140));
  ASSERT_EQ(ed->Selected, mirror);
  MoveTo(Map(368, 140));
  ASSERT_EQ(mirror->X, 385) << "onto the grid";
  Frame();
  ASSERT_EQ(PathLines().size(), 2u);
  EXPECT_NEAR(PathLines()[1].X, downBefore + 52, 0.01f) << "the next frame shows the moved path";
  Release();
  // Turning it by the stepper sends the beam elsewhere too.
  ClickAt(ui::kAnglePlus);
  Frame();
  EXPECT_NE(PathLines().at(1).X2(), PathLines().at(1).X);
}

TEST_F(EditorAids, ALevelWithoutLaserBoxesDrawsAsBefore) {
  Place(2, 105, 105);
  Place(1, 210, 210);
  Tick();
  Frame();
  const std::vector<FakeCall> shown = fake.calls;
  ed->BeamPreview.Shown = false;
  Frame();
  ASSERT_EQ(fake.calls.size(), shown.size());
  for (size_t i = 0; i < shown.size(); i++) EXPECT_EQ(fake.calls[i].kind, shown[i].kind) << i;
}

// Every named button, with the name it shows.
struct NameCase {
  ui::Pt at;
  float radius;  // the hit circle, or 0 for the wide option buttons (162 x 30)
  const char* name;
};

TEST_F(EditorAids, RestingOnAButtonShowsItsNameBesideIt) {
  const NameCase cases[] = {
      {ui::Tool(0), 32, "Стрелка: выбор объекта щелчком"},
      {ui::Tool(1), 32, "Доска"},
      {ui::Tool(2), 32, "Блок"},
      {ui::Tool(3), 32, "Длинная доска"},
      {ui::Tool(4), 32, "Большой шар"},
      {ui::Tool(5), 32, "Шар"},
      {ui::Tool(6), 32, "Малый шар"},
      {ui::Tool(7), 32, "Веревка: щелкните два объекта"},
      {ui::Tool(8), 32, "Бомба"},
      {ui::Tool(9), 32, "Лазер"},
      {ui::Tool(10), 32, "Столб"},
      {ui::Tool(11), 32, "Ящик"},
      {ui::Tool(12), 32, "Колесо"},
      {ui::Tool(13), 32, "Перемещение: перетащите объект"},
      {ui::Tool(14), 32, "Прицел: выбор среди наложенных объектов"},
      {ui::kDelete, 32, "Удалить выбранный объект"},
      {ui::kAnglePlus, 16, "Угол +15"},
      {ui::kAngleMinus, 16, "Угол -15"},
      {ui::kSizeMinus, 16, "Размер -8"},
      {ui::kSizePlus, 16, "Размер +8"},
      {ui::kWidthMinus, 16, "Ширина -8"},
      {ui::kWidthPlus, 16, "Ширина +8"},
      {ui::kHeightMinus, 16, "Высота -8"},
      {ui::kHeightPlus, 16, "Высота +8"},
      {ui::kPlay, 16, "Играть (звук: M)"},
      {ui::kPause, 16, "Пауза"},
      {ui::kStop, 16, "Стоп"},
      {ui::Option(1), 0, "Падает и сталкивается"},
      {ui::Option(2), 0, "Останавливает луч"},
      {ui::Option(3), 0, "Останавливает луч"},
      {ui::Option(4), 0, "Отражает луч"},
      {ui::Option(5), 0, "Кнопки поворота в игре"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    MoveTo(ui::Map(300, 600));  // away from every button
    Rest(c.at, kHoverRestTicks);
    Frame();
    EXPECT_TRUE(NameTexts().empty()) << "not yet: the mouse has rested a tick less than half a second";
    Tick();
    Frame();
    const std::vector<FakeCall> texts = NameTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.name);
    // The plate: the filled rectangle drawn just before the name.
    const FakeCall* plate = nullptr;
    for (const FakeCall& r : fake.calls)
      if (r.kind == FakeCall::Rect && r.fx == PR2D_FILL && r.color != 0x505050u) plate = &r;
    ASSERT_NE(plate, nullptr);
    EXPECT_GE(plate->X, 0);
    EXPECT_GE(plate->Y, 0);
    EXPECT_LE(plate->X + plate->W, 1024);
    EXPECT_LE(plate->Y + plate->H, 768);
    EXPECT_GE(plate->W, FakeEngine::kGlyphWidth * 3) << "wide enough for its text";
    EXPECT_GE(texts[0].X, plate->X);
    EXPECT_GT(texts[0].Y, plate->Y);
    EXPECT_LT(texts[0].Y, plate->Y + plate->H);
    // Never over the button: the plate and the button's box do not meet.
    const float hw = c.radius > 0 ? c.radius : 81, hh = c.radius > 0 ? c.radius : 15;
    const bool apart = plate->X >= c.at.x + hw || plate->X + plate->W <= c.at.x - hw || plate->Y >= c.at.y + hh ||
                       plate->Y + plate->H <= c.at.y - hh;
    EXPECT_TRUE(apart) << "plate " << plate->X << "," << plate->Y << " " << plate->W << "x" << plate->H;
    // Beside it: just below the play panel, elsewhere level with the button.
    if (c.at.y < 60 && c.at.x > 400 && c.at.x < 600) {
      EXPECT_NEAR(plate->X + plate->W / 2, c.at.x, 1.0f);
      EXPECT_LT(plate->Y, 80);
    } else {
      EXPECT_NEAR(plate->Y + plate->H / 2, c.at.y, 1.0f);
    }
  }
}

TEST_F(EditorAids, ANameNeedsTheMouseToRest) {
  // Moving about over a button, a few pixels at a time, never shows its name.
  for (int i = 0; i < 3 * kHoverRestTicks; i++) {
    fake.MoveMouse(ui::kPlay.x - 8 + 4 * (i % 5), ui::kPlay.y);
    Tick();
  }
  Frame();
  EXPECT_TRUE(NameTexts().empty());
  // A small tremble is still resting.
  Rest(ui::kPlay, kHoverRestTicks / 2);
  Rest(ui::Pt{ui::kPlay.x + 2, ui::kPlay.y + 1}, kHoverRestTicks / 2 + 1);
  Frame();
  EXPECT_EQ(NameTexts().size(), 1u);
  // A press hides the name until the mouse rests again; leaving the button too.
  Rest(ui::kPause, kHoverRestTicks + 1);
  Frame();
  ASSERT_EQ(NameTexts().size(), 1u);
  EXPECT_EQ(NameTexts()[0].text, "Пауза");
  fake.Press();
  Tick();
  fake.Release();
  Frame();
  EXPECT_TRUE(NameTexts().empty());
  Tick(kHoverRestTicks);
  Frame();
  EXPECT_EQ(NameTexts().size(), 1u);
  MoveTo(ui::Map(300, 300));
  Frame();
  EXPECT_TRUE(NameTexts().empty());
  // "Меню" already says what it is: no name.
  Rest(ui::kMenu, kHoverRestTicks + 1);
  Frame();
  EXPECT_TRUE(NameTexts().empty());
}

TEST_F(EditorAids, WhilePlayingOnlyThePlayPanelNamesItsButtons) {
  ClickAt(ui::kPlay);
  Rest(ui::Tool(1), kHoverRestTicks + 1);
  Frame();
  EXPECT_TRUE(NameTexts().empty()) << "the dimmed palette does not act";
  Rest(ui::kStop, kHoverRestTicks + 1);
  Frame();
  ASSERT_EQ(NameTexts().size(), 1u);
  EXPECT_EQ(NameTexts()[0].text, "Стоп");
  // With a menu open nothing is named.
  ClickAt(ui::kStop);
  ClickAt(ui::kMenu);
  Rest(ui::kMenuOpen, kHoverRestTicks + 1);
  Rest(ui::kPlay, kHoverRestTicks + 1);
  Frame();
  EXPECT_TRUE(NameTexts().empty());
}

TEST_F(EditorAids, ARopesLineFollowsTheMouseFromItsFirstEnd) {
  Place(5, 70, 70);
  Place(5, 210, 70);
  auto loose = [this]() {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Line))
      if (c.color == 0xFFFFFFu && c.alpha < 255) out.push_back(c);
    return out;
  };
  ClickAt(ui::Tool(7));
  MoveTo(Map(140, 200));
  Frame();
  EXPECT_TRUE(loose().empty()) << "no first end yet";
  ClickAt(Map(75, 65));  // the first end, 5 px off the ball's centre
  for (const ui::Pt p : {Map(140, 200), Map(300, 20), ui::Pt{900, 700}}) {
    fake.MoveMouse(p.x, p.y);
    Frame();
    const std::vector<FakeCall> lines = loose();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].X, 214 + 75);
    EXPECT_EQ(lines[0].Y, 34 + 65);
    EXPECT_EQ(lines[0].X2(), p.x);
    EXPECT_EQ(lines[0].Y2(), p.y);
  }
  // Put down, the line goes; taken up again, the stored first end shows again.
  ClickAt(ui::Tool(0));
  Frame();
  EXPECT_TRUE(loose().empty());
  ClickAt(ui::Tool(7));
  Frame();
  EXPECT_EQ(loose().size(), 1u);
  // The second end ties the rope: no loose line any more.
  ClickAt(Map(205, 75));
  ASSERT_EQ(ed->Map->Ropes.size(), 1u);
  Frame();
  EXPECT_TRUE(loose().empty());
}

TEST_F(EditorAids, WithoutSnappingObjectsGoWhereTheMouseIsInsideTheField) {
  Key(K_G);
  EXPECT_FALSE(ed->GridSnap.On);
  Frame();
  std::vector<std::string> texts = fake.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), kSnapOffSign), texts.end());
  // Placed at the pixel.
  Place(2, 101, 57);
  ASSERT_EQ(ed->Map->Obj.size(), 1u);
  EXPECT_EQ(Obj(0)->X, 101);
  EXPECT_EQ(Obj(0)->Y, 57);
  // Dragged by single pixels, the picked point staying under the mouse.
  PressAt(Map(103, 57));
  for (int32_t x : {104, 105, 110}) {
    MoveTo(Map(x, 58));
    EXPECT_EQ(Obj(0)->X, x - 2);
    EXPECT_EQ(Obj(0)->Y, 58);
  }
  // The field's bounds still hold: outside it the object stays.
  MoveTo(Map(700, 58));
  EXPECT_EQ(Obj(0)->X, 108);
  MoveTo(Map(614, 58));
  EXPECT_EQ(Obj(0)->X, 612) << "612 is the last x inside";
  Release();
  // A click outside the field places nothing.
  ClickAt(ui::Tool(2));
  MoveTo(Map(620, 100));
  ClickAt(Map(620, 100));
  EXPECT_EQ(ed->Map->Obj.size(), 1u);
  ClickAt(ui::Tool(0));

  // G again: back on the grid, and the sign goes.
  Key(K_G);
  EXPECT_TRUE(ed->GridSnap.On);
  Place(2, 101, 57);
  EXPECT_EQ(Obj(1)->X, 105);
  EXPECT_EQ(Obj(1)->Y, 70);
  Frame();
  texts = fake.Texts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), kSnapOffSign), texts.end());
}

TEST(GridSnap, SnapsToTheNearestCellOnlyWhileOn) {
  TGridSnap snap;
  const int32_t cases[][2] = {{0, 0}, {17, 0}, {18, 35}, {52, 35}, {53, 70}, {612, 595}};
  for (const auto& c : cases) {
    EXPECT_EQ(snap.Apply(c[0], 35), c[1]) << c[0];
    EXPECT_EQ(SnapToCell(c[0], 35), c[1]) << c[0];
  }
  snap.On = false;
  for (const auto& c : cases) EXPECT_EQ(snap.Apply(c[0], 35), c[0]);
}

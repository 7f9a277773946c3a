// The sounds of play, through the fake engine, which records every sound
// started with its loudness, pan and channel, and every channel stopped: which
// sound a tick plays, where between the speakers, and that play's sounds end
// with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uGameForm.h"
#include "sound/uPlaySounds.h"
#include "sound/uSoundBank.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

// One sound heard, with the play tick it started in.
struct Heard {
  int32_t tick;
  std::string name;
  float volume, pan;
  int32_t channel;
};

class PlaySoundsTest : public testing::Test {
 protected:
  PlaySoundsTest() {
    LoadGuiResources();
    map = new TMap(35);
    bank.Load();
  }
  ~PlaySoundsTest() override {
    CaptureStdout([this] { delete map; });
  }

  void Open(const std::string& level) {
    bool ok = false;
    CaptureStdout([&] { ok = map->Load(std::string(SOURCE_DIR) + "/data/level/" + level); });
    ASSERT_TRUE(ok) << level;
  }
  TLazerBox* Laser(int32_t x, int32_t y, int32_t angle, bool interactive = false) {
    return Add(new TLazerBox(map->DrawRects[9], new TShapeRect(40, 20)), x, y, angle, interactive);
  }
  TBomb* Bomb(int32_t x, int32_t y) { return Add(new TBomb(map->DrawRects[8], new TShapeCircle(30)), x, y, 0); }
  TMapObj* Block(int32_t x, int32_t y, bool interactive = false) {
    return Add(new TMapObj(map->DrawRects[2], new TShapeRect(26, 26)), x, y, 0, interactive);
  }

  // Play starts (its own first tick), and is heard.
  void Play(const std::vector<TTurnPress>& presses = {}) {
    CaptureStdout([&] { map->PlayReplaying(presses); });
    Hear();
  }
  // One update of a playing editor: the map's tick, then what it sounded like.
  void Tick(int n = 1) {
    for (int i = 0; i < n; i++) {
      map->Step();
      Hear();
    }
  }
  // A tick in which obj's turn button is pressed, as a click on it would be.
  void TickPressing(TMapObj* obj, int32_t button) {
    map->Step();
    map->PressTurn(obj, button);
    Hear();
  }
  // Ticks until pred holds (at most limit); the tick it held in, or 0.
  template <typename Pred>
  int32_t TickUntil(Pred pred, int32_t limit = 400) {
    while (map->PlayTick < limit) {
      Tick();
      if (pred()) return map->PlayTick;
    }
    return 0;
  }
  void Hear() {
    sounds.Update(*map);
    for (size_t i = seen; i < fake.sounds.size(); i++) {
      const FakeSound& s = fake.sounds[i];
      heard.push_back({map->PlayTick, fake.SoundNames()[i], s.volume, s.pan, s.channel});
    }
    seen = fake.sounds.size();
  }
  std::vector<Heard> Of(const std::string& name) const {
    std::vector<Heard> out;
    for (const Heard& h : heard)
      if (h.name == name) out.push_back(h);
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Heard& h : heard) out.push_back(h.name);
    return out;
  }
  bool Stopped(int32_t channel) const {
    return std::find(fake.stoppedChannels.begin(), fake.stoppedChannels.end(), channel) !=
           fake.stoppedChannels.end();
  }

  FakeEngine fake;
  TMap* map;
  TSoundBank bank;
  TPlaySounds sounds{bank};
  std::vector<Heard> heard;
  size_t seen = 0;

 private:
  template <typename T>
  T* Add(T* obj, int32_t x, int32_t y, int32_t angle, bool interactive = false) {
    obj->X = x;
    obj->Y = y;
    obj->Angle = angle;
    obj->Interactive = interactive;
    map->Obj.push_back(obj);
    return obj;
  }
};

}  // namespace

// The first lesson, played by its stored solution: the laser as play starts,
// a turn for each press, the laser again and the heating tone in the tick the
// second turn puts the beam on the bomb, and in the tick the bomb ignites the
// blast, the tone's end and the chime of the solved level; nothing else.
TEST_F(PlaySoundsTest, AShippedLevelSolvedSoundsEachEventInItsTick) {
  Open("1001.map");
  auto* bomb = dynamic_cast<TBomb*>(map->Obj.at(2));
  ASSERT_NE(bomb, nullptr);
  Play(map->Puzzle.Solution);
  const int32_t heating = TickUntil([&] { return bomb->Heat > 0; });
  const int32_t ignites = TickUntil([&] { return bomb->Exploding; });
  ASSERT_GT(heating, 0);
  ASSERT_GT(ignites, heating);
  Tick(60);

  EXPECT_EQ(Names(), (std::vector<std::string>{"laser", "turn", "turn", "laser", "heat", "blast", "chime"}));
  ASSERT_EQ(heard.size(), 7u);
  const int32_t secondPress = map->Puzzle.Solution.at(1).Tick;
  EXPECT_EQ(heard[0].tick, 1);
  EXPECT_EQ(heard[1].tick, map->Puzzle.Solution.at(0).Tick);
  EXPECT_EQ(heard[2].tick, secondPress);
  EXPECT_EQ(heard[3].tick, secondPress + 1);
  EXPECT_EQ(heard[4].tick, heating);
  EXPECT_EQ(heating, secondPress + 1);
  EXPECT_EQ(heard[5].tick, ignites);
  EXPECT_EQ(heard[6].tick, ignites);
  EXPECT_EQ(map->SolvedCheck.SolvedTick, ignites);
  EXPECT_EQ(fake.stoppedChannels, std::vector<int32_t>{heard[4].channel});
  // The blast sounds where the bomb was when it went off.
  const TSoundPlace place = PlaceOnField(*map, bomb->Blast.cX, bomb->Blast.cY);
  EXPECT_FLOAT_EQ(heard[5].volume, place.Volume);
  EXPECT_FLOAT_EQ(heard[5].pan, place.Pan);
}

// The heating tone lasts while a beam is on the bomb: a turn that takes the
// beam off it ends the tone a short grace later, before the bomb is lit, and
// a turn back starts it again on a channel of its own.
TEST_F(PlaySoundsTest, TheHeatingToneFollowsTheBeamOnAndOff) {
  TLazerBox* box = Laser(100, 300, 0, true);
  TBomb* bomb = Bomb(300, 300);
  Play();
  const int32_t heating = TickUntil([&] { return bomb->Heat > 0; });
  ASSERT_GT(heating, 0);
  ASSERT_EQ(Of("heat").size(), 1u);
  EXPECT_EQ(Of("heat")[0].tick, heating);
  const int32_t first = Of("heat")[0].channel;
  Tick(20);
  EXPECT_FALSE(Stopped(first));

  TickPressing(box, kTurnLeft);
  const int32_t pressed = map->PlayTick;
  const int32_t stopped = TickUntil([&] { return Stopped(first); }, pressed + 10);
  EXPECT_EQ(stopped, pressed + 1 + TPlaySounds::kHeatGraceTicks);
  EXPECT_FALSE(bomb->Lit);
  Tick(10);
  EXPECT_EQ(Of("heat").size(), 1u);

  TickPressing(box, kTurnRight);
  Tick();
  ASSERT_EQ(Of("heat").size(), 2u);
  EXPECT_EQ(Of("heat")[1].tick, map->PlayTick);
  EXPECT_NE(Of("heat")[1].channel, first);
  EXPECT_TRUE(Of("blast").empty());
}

// A rope of the shipped level about ropes, played by its solution: a burn in
// the tick a segment burns through, at that segment, and no more.
TEST_F(PlaySoundsTest, ARopeBurningThroughSoundsInThatTickAtTheSegment) {
  Open("1004.map");
  ASSERT_FALSE(map->Ropes.empty());
  Play(map->Puzzle.Solution);
  // The segment the beam burnt is the hottest of those switched off; the
  // part that fell away with it is switched off cool.
  b2Body* burnt = nullptr;
  const int32_t burns = TickUntil([&] {
    int32_t hottest = -1;
    for (TRope* r : map->Ropes)
      for (size_t k = 0; k < r->Segments.size(); k++)
        if (!r->Segments[k]->IsEnabled() && r->Heat[k] > hottest) {
          hottest = r->Heat[k];
          burnt = r->Segments[k];
        }
    return burnt != nullptr;
  });
  ASSERT_GT(burns, 0);
  Tick(100);
  ASSERT_EQ(Of("burn").size(), 1u);
  EXPECT_EQ(Of("burn")[0].tick, burns);
  const TSoundPlace place = PlaceOnField(*map, burnt->GetPosition().x, burnt->GetPosition().y);
  EXPECT_FLOAT_EQ(Of("burn")[0].pan, place.Pan);
  EXPECT_FLOAT_EQ(Of("burn")[0].volume, place.Volume);
}

// Where a sound is on the field sets its loudness and its place between the
// speakers: full and in the middle at the field's centre, quieter towards the
// corners, never from one speaker alone.
TEST_F(PlaySoundsTest, LoudnessAndPanFollowThePlaceOnTheField) {
  const float w = static_cast<float>(map->MapW), h = static_cast<float>(map->MapH);
  struct Case {
    const char* name;
    float x, y, volume, pan;
  } cases[] = {
      {"the middle", w / 2, h / 2, 1.0f, 0.0f},
      {"the left edge's middle", 0, h / 2, 1.0f - 0.4f * (w / 2) / std::hypot(w / 2, h / 2), -kPanWidth},
      {"the right edge's middle", w, h / 2, 1.0f - 0.4f * (w / 2) / std::hypot(w / 2, h / 2), kPanWidth},
      {"a quarter from the left, on the middle line", w / 4, h / 2, 1.0f - 0.2f * (w / 2) / std::hypot(w / 2, h / 2),
       -kPanWidth / 2},
      {"the top left corner", 0, 0, kEdgeVolume, -kPanWidth},
      {"the bottom right corner", w, h, kEdgeVolume, kPanWidth},
      {"far below, fallen off the field", w, 4 * h, kFarVolume, kPanWidth},
      {"far to the left", -3 * w, h / 2, kFarVolume, -kPanWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TSoundPlace p = PlaceOnField(*map, c.x, c.y);
    EXPECT_NEAR(p.Volume, c.volume, 1e-5f);
    EXPECT_NEAR(p.Pan, c.pan, 1e-5f);
  }

  // In play: two bombs going off in one tick, one each side, are two blasts of
  // that tick, each on its own channel and on its own side.
  TBomb* left = Bomb(100, 300);
  TBomb* right = Bomb(520, 300);
  Play();
  left->Lit = right->Lit = true;
  left->Fuse = right->Fuse = 0;
  Tick();
  ASSERT_EQ(Of("blast").size(), 2u);
  const Heard a = Of("blast")[0], b = Of("blast")[1];
  EXPECT_EQ(a.tick, b.tick);
  EXPECT_NE(a.channel, b.channel);
  EXPECT_LT(a.pan, 0.0f);
  EXPECT_GT(b.pan, 0.0f);
}

// A turn that sends a beam onto something else zaps the laser in the next
// tick; a turn that leaves every beam where it ended does not.
TEST_F(PlaySoundsTest, ATurnThatSendsTheBeamSomewhereNewZapsTheLaser) {
  TLazerBox* box = Laser(100, 300, 0, true);
  Block(250, 300);
  Bomb(250, 340);  // 15 degrees down from the box: tan 15 x 150 = 40
  TMapObj* aside = Block(500, 600, true);
  Play();
  Tick(20);
  ASSERT_EQ(Of("laser").size(), 1u);  // the start's

  TickPressing(aside, kTurnLeft);
  Tick(3);
  EXPECT_EQ(Of("turn").size(), 1u);
  EXPECT_EQ(Of("laser").size(), 1u);

  const TMapObjProt* before = BodyOwner(box->Lazer->Stopper);
  TickPressing(box, kTurnLeft);
  const int32_t pressed = map->PlayTick;
  Tick(3);
  ASSERT_NE(BodyOwner(box->Lazer->Stopper), before);
  ASSERT_EQ(Of("laser").size(), 2u);
  EXPECT_EQ(Of("laser")[1].tick, pressed + 1);
  const TSoundPlace place = PlaceOnField(*map, 100, 300);
  EXPECT_FLOAT_EQ(Of("laser")[1].pan, place.Pan);
}

// Stopping play stops whatever it started, the heating tone too, and nothing
// sounds while editing; a new play is heard from its start again.
TEST_F(PlaySoundsTest, StoppingPlayStopsItsSoundsAndEditingIsSilent) {
  Laser(100, 300, 0);
  TBomb* bomb = Bomb(300, 300);
  Play();
  TickUntil([&] { return bomb->Heat > 0; });
  bomb->Lit = true;
  bomb->Fuse = 0;
  Tick();
  ASSERT_EQ(Names(), (std::vector<std::string>{"laser", "heat", "blast"}));
  Tick(3);
  // The tone ended as the bomb went off; the rest sound on.
  EXPECT_EQ(fake.stoppedChannels, std::vector<int32_t>{heard[1].channel});

  map->Playing = false;  // the stop button
  Hear();
  std::sort(fake.stoppedChannels.begin(), fake.stoppedChannels.end());
  EXPECT_EQ(fake.stoppedChannels, (std::vector<int32_t>{heard[0].channel, heard[1].channel, heard[2].channel}));
  const size_t before = heard.size();
  for (int i = 0; i < 50; i++) {
    map->Step();
    Hear();
  }
  EXPECT_EQ(heard.size(), before);

  // The beam keeps the length it reached: it is on the bomb from the new play's first tick.
  Play();
  ASSERT_EQ(heard.size(), before + 2);
  EXPECT_EQ(heard[before].name, "laser");
  EXPECT_EQ(heard[before + 1].name, "heat");
  EXPECT_EQ(heard.back().tick, 1);
}

// Muted, the master volume is 0 and play starts no sound at all; unmuted, it
// is 1 and play sounds again. Only a change reaches the engine.
TEST_F(PlaySoundsTest, MutedNothingSounds) {
  Open("1001.map");
  bank.SetMuted(false);  // as it is: the engine hears nothing
  EXPECT_TRUE(fake.masterVolumes.empty());
  bank.SetMuted(true);
  EXPECT_EQ(fake.masterVolumes, std::vector<float>{0.0f});
  Play(map->Puzzle.Solution);
  Tick(250);
  ASSERT_TRUE(map->SolvedCheck.Solved);
  EXPECT_TRUE(fake.sounds.empty());

  bank.SetMuted(false);
  EXPECT_EQ(fake.masterVolumes, (std::vector<float>{0.0f, 1.0f}));
  Play(map->Puzzle.Solution);
  Tick(250);
  EXPECT_EQ(Names(), (std::vector<std::string>{"laser", "turn", "turn", "laser", "heat", "blast", "chime"}));
}

// The software renderer's atlas of ready-made pictures: each blended sprite
// as drawn and each small circle is made once into the atlas, then blitted
// from there unturned and unscaled (zgl_atlas has the why).
#include <algorithm>
#include <cmath>

#include "engine/zengl_frame.h"
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"

namespace zengl {

namespace {

bool EnsureAtlas() {
  Engine& e = E();
  SoftPath& soft = e.soft;
  if (soft.atlas) return true;
  if (soft.atlasFailed) return false;
  constexpr int n = ZglPictureCache::kAtlasSize, white = ZglPictureCache::kWhiteSide;
  soft.atlas = SDL_CreateTexture(e.win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, n, n);
  const std::vector<uint32_t> whiteTexels(static_cast<size_t>(white) * white, 0xFFFFFFFF);
  const SDL_Rect whiteBlock{0, 0, white, white};
  if (!soft.atlas || SDL_UpdateTexture(soft.atlas, &whiteBlock, whiteTexels.data(), white * 4) != 0) {
    if (soft.atlas) SDL_DestroyTexture(soft.atlas);
    soft.atlas = nullptr;
    soft.atlasFailed = true;
    return false;
  }
  SDL_SetTextureBlendMode(soft.atlas, SDL_BLENDMODE_BLEND);
  e.frame.batch.SetWhiteTexel(soft.atlas, ZglPictureCache::kWhiteUV, ZglPictureCache::kWhiteUV);
  return true;
}

// A new W x H place in the atlas for Key (not there yet), its texels made by
// Make(Out); nullptr when the picture is to be drawn the slow way instead.
// Add(Key) adds the key's place to the picture cache.
template <class Key, class AddPlace, class MakeTexels>
const ZglPictureCache::Slot* PlacePicture(const Key& key, int W, int H, AddPlace Add, MakeTexels Make) {
  Engine& e = E();
  SoftPath& soft = e.soft;
  if (W <= 0 || H <= 0 || W > ZglPictureCache::kMaxSide || H > ZglPictureCache::kMaxSide || !EnsureAtlas())
    return nullptr;
  const ZglPictureCache::Slot* slot = Add(key);
  if (!slot) {
    // The atlas is full. Start it again, unless that happened in this frame
    // already: then the frame's own pictures do not fit, and the rest of it
    // is drawn the slow way rather than churning the atlas.
    if (soft.atlasResetFrame == e.frame.count) return nullptr;
    DrawQueuedNow();  // what is queued from the atlas is drawn before it is written over
    soft.pictures.Reset();
    soft.atlasResetFrame = soft.atlasRestartedFrame = e.frame.count;
    slot = Add(key);
    if (!slot) return nullptr;
  }
  soft.pictureScratch.resize(static_cast<size_t>(W) * H);
  Make(soft.pictureScratch.data());
  SDL_Rect r{slot->X, slot->Y, W, H};
  if (SDL_UpdateTexture(soft.atlas, &r, soft.pictureScratch.data(), W * 4) != 0) {
    // The place holds nothing usable now; forget every place, as when full.
    DrawQueuedNow();
    soft.pictures.Reset();
    soft.atlasRestartedFrame = e.frame.count;
    return nullptr;
  }
  // A new picture goes where no picture has been since the atlas started
  // again; the frame after a restart is drawn whole, so what draws the
  // picture differs from anything on screen.
  return slot;
}

// A picture from the atlas, unscaled, its corner at (X, Y).
void BlitPicture(const ZglPictureCache::Slot& Slot, float X, float Y) {
  Engine& e = E();
  zglTRect src{float(Slot.X), float(Slot.Y), float(Slot.W), float(Slot.H)};
  constexpr float n = ZglPictureCache::kAtlasSize;
  e.frame.batch.Sprite(e.soft.atlas, n, n, X, Y, src.W, src.H, 0, &src, 0xFFFFFF, 255, true);
}

}  // namespace

void SoftPathOpened() {
  Engine& e = E();
  SDL_RendererInfo info;
  e.soft.on = SDL_GetRendererInfo(e.win.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  e.soft.atlasFailed = false;
  if (e.soft.on) EnsureAtlas();
}

bool DrawSpritePicture(zglTTexture& Texture, float X, float Y, float W, float H, float Angle, const zglTRect* CutRect,
                       uint8_t Alpha) {
  if (!E().soft.on || Texture.texels.empty() || !(W > 0) || !(H > 0)) return false;
  const int angle = zglTurnAngle(Angle);
  const ZglSpriteKey key{&Texture, CutRect ? *CutRect : zglTRect{0, 0, float(Texture.width), float(Texture.height)},
                         W, H, angle, Alpha};
  SoftPath& soft = E().soft;
  const ZglPictureCache::Slot* slot = soft.pictures.Find(key);
  if (!slot) {
    int w, h;
    zglTurnedSize(W, H, angle, w, h);
    slot = PlacePicture(
        key, w, h, [&](const ZglSpriteKey& k) { return soft.pictures.Add(k, w, h); },
        [&](uint32_t* out) {
          zglTurnTexels(Texture.texels.data(), Texture.width, Texture.height, key.Cut, W, H, angle, Alpha, w, h, out);
        });
    if (!slot) return false;
  }
  if (angle == 0) {
    BlitPicture(*slot, X, Y);
  } else {
    // At whole pixels, so the blit lands where the picture was centred.
    BlitPicture(*slot, std::round(X + W / 2 - float(slot->W) / 2), std::round(Y + H / 2 - float(slot->H) / 2));
  }
  return true;
}

bool DrawCirclePicture(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality, bool Fill) {
  Engine& e = E();
  if (!e.soft.on || !ZglCircleCache::Cacheable(Radius)) return false;
  const ZglCircleKey key{static_cast<int>(Radius * 2), std::max<int>(Quality, 3), Fill, Color & 0xFFFFFF, Alpha};
  const ZglPictureCache::Slot* slot = e.soft.pictures.Find(key);
  if (!slot) {
    const std::vector<ZglCircleCache::Span>* spans = e.frame.circles.Get(Radius, Quality, Fill);
    if (!spans) return false;
    int x, y, w, h;
    zglCircleBounds(*spans, x, y, w, h);
    slot = PlacePicture(
        key, w, h, [&](const ZglCircleKey& k) { return e.soft.pictures.Add(k, w, h, x, y); },
        [&](uint32_t* out) { zglCircleTexels(*spans, Color, Alpha, x, y, w, h, out); });
    if (!slot) return false;
  }
  // Runs are whole pixels about the centre, so the picture goes where they would.
  BlitPicture(*slot, X + float(slot->DX), Y + float(slot->DY));
  return true;
}

void FreeAtlas() {
  Engine& e = E();
  if (e.soft.atlas) SDL_DestroyTexture(e.soft.atlas);
  e.soft.atlas = nullptr;
  e.frame.batch.SetWhiteTexel(nullptr, 0, 0);
  e.soft.pictures.Reset();
}

}  // namespace zengl

// Loading textures and fonts into the renderer. A load that fails says so on
// standard error, naming the file as the game spelt it, and returns nullptr.
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/zengl_state.h"
#include "engine/zengl_textures.h"
#include "engine/zgl_path.h"
#include "engine/zgl_texels.h"

using zengl::E;

namespace {

std::nullptr_t LoadFailed(const char* What, const char* FileName, const char* Why) {
  fprintf(stderr, "ZenGL: cannot load the %s \"%s\": %s\n", What, FileName ? FileName : "", Why);
  return nullptr;
}

// Textures live in the renderer, which zgl_Init (or zgl_OpenOffscreen) opens.
constexpr const char* kNoWindow = "no window is open";

}  // namespace

namespace zengl {

bool MakeTexture(SDL_Surface* surface, zglTTexture& out, bool Eager) {
  SDL_Renderer* renderer = E().win.renderer;
  if (!surface || !renderer) return false;
  out.width = surface->w;
  out.height = surface->h;
  // Straight into the texels: a converted copy of a large texture would
  // only add to the peak of the memory the game ever holds.
  out.texels.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  SDL_LockSurface(surface);
  const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, out.texels.data(), surface->w * 4);
  SDL_UnlockSurface(surface);
  if (converted != 0) {
    // A format SDL cannot convert pixel by pixel (one with a palette).
    out.texels.clear();
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      SDL_LockSurface(argb);
      out.texels = zglPackRows(static_cast<const uint8_t*>(argb->pixels), argb->w, argb->h, argb->pitch);
      SDL_UnlockSurface(argb);
      SDL_FreeSurface(argb);
    }
  }
  if (!Eager && !out.texels.empty()) return true;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  out.texture = t;
  return true;
}

SDL_Texture* TextureOf(zglTTexture& Texture) {
  if (Texture.texture || Texture.texels.empty() || Texture.textureTried) return Texture.texture;
  Texture.textureTried = true;
  SDL_Texture* t = SDL_CreateTexture(E().win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     Texture.width, Texture.height);
  if (t && SDL_UpdateTexture(t, nullptr, Texture.texels.data(), Texture.width * 4) == 0) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Texture.texture = t;
  } else if (t) {
    SDL_DestroyTexture(t);
  }
  return Texture.texture;
}

void FreeTextures() {
  Resources& res = E().res;
  for (auto& t : res.textures) {
    if (t->texture) SDL_DestroyTexture(t->texture);
    if (t->smooth) SDL_DestroyTexture(t->smooth);
    for (SDL_Texture* f : t->faded)
      if (f) SDL_DestroyTexture(f);
  }
  for (auto& f : res.fonts)
    if (f->atlas.texture) SDL_DestroyTexture(f->atlas.texture);
  res.textures.clear();
  res.fonts.clear();
}

}  // namespace zengl

ZGL_API zglPTexture tex_LoadFromFile(const char* FileName, uint32_t TransparentColor, uint32_t Flags) {
  constexpr const char* what = "texture";
  if (!E().win.renderer) return LoadFailed(what, FileName, kNoWindow);
  SDL_Surface* loaded = IMG_Load(zglMapPath(FileName).c_str());
  if (!loaded) return LoadFailed(what, FileName, IMG_GetError());
  // Most PNGs load as RGBA32 already, and are used as they are.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  if (!rgba) return LoadFailed(what, FileName, SDL_GetError());
  SDL_LockSurface(rgba);
  zglApplyColorKey(static_cast<uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, TransparentColor);
  SDL_UnlockSurface(rgba);
  auto tex = std::make_unique<zglTTexture>();
  // On the software path most sprites are drawn as pictures made from the
  // texels; the texture itself is made if one is ever drawn otherwise.
  bool ok = zengl::MakeTexture(rgba, *tex, !E().soft.on);
  SDL_FreeSurface(rgba);
  if (!ok) return LoadFailed(what, FileName, SDL_GetError());
  zengl::Resources& res = E().res;
  res.textures.push_back(std::move(tex));
  return res.textures.back().get();
}

ZGL_API zglPFont font_LoadFromFile(const char* FileName) {
  constexpr const char* what = "font";
  if (!E().win.renderer) return LoadFailed(what, FileName, kNoWindow);
  std::ifstream in(zglMapPath(FileName), std::ios::binary);
  if (!in) return LoadFailed(what, FileName, strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = std::make_unique<zglTFont>();
  if (!zglFontParse(bytes.data(), bytes.size(), font->data)) return LoadFailed(what, FileName, "not a .zfi font, or damaged");
  const ZglFontData& d = font->data;
  if (d.atlasW == 0 || d.atlasH == 0 || d.coverage.size() < size_t{d.atlasW} * d.atlasH)
    return LoadFailed(what, FileName, "the font has no glyph atlas");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d.atlasW, d.atlasH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return LoadFailed(what, FileName, SDL_GetError());
  SDL_LockSurface(s);
  zglCoverageToRGBA(d.coverage.data(), d.atlasW, d.atlasH, static_cast<uint8_t*>(s->pixels), s->pitch);
  SDL_UnlockSurface(s);
  bool ok = zengl::MakeTexture(s, font->atlas);
  SDL_FreeSurface(s);
  if (!ok) return LoadFailed(what, FileName, SDL_GetError());
  zengl::Resources& res = E().res;
  res.fonts.push_back(std::move(font));
  return res.fonts.back().get();
}

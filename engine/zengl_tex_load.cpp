// Loading textures and fonts into the renderer. A load that fails says so on
// standard error, naming the file as the game spelt it, and returns nullptr.
// Only regular files are read, opened so that nothing can block, and a
// picture's header is checked for a sane size before it is decoded.
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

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

// Neither a picture nor a font file is read past this size.
constexpr off_t kMaxFileBytes = 64 << 20;
// A picture larger than this, either way or in all, is refused unread.
constexpr uint32_t kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = 16u << 20;

// Reads a regular file whole (a link to one is followed); anything else, or
// a file too big, is refused before it is opened. "" when read.
std::string ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_size > kMaxFileBytes) return strerror(EFBIG);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return strerror(errno);
  std::string why;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kMaxFileBytes) {
    why = "not a regular file";
  } else {
    bytes.resize(static_cast<size_t>(opened.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n < 0 ? strerror(errno) : "the file shrank while being read";
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return why;
}

// The PNG header's size, checked before anything is decoded. "" when sane.
std::string PictureHeaderProblem(const std::vector<uint8_t>& b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24 || memcmp(b.data(), kSignature, 8) != 0 || memcmp(b.data() + 12, "IHDR", 4) != 0)
    return "not a PNG picture";
  auto be32 = [&b](size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide || uint64_t{w} * h > kMaxPicturePixels)
    return "a picture of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels is not of a size that can be loaded";
  return "";
}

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
  std::vector<uint8_t> bytes;
  std::string why = ReadRegularFile(zglMapPath(FileName), bytes);
  if (why.empty()) why = PictureHeaderProblem(bytes);
  if (!why.empty()) return LoadFailed(what, FileName, why.c_str());
  SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, "PNG");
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
  std::vector<uint8_t> bytes;
  const std::string why = ReadRegularFile(zglMapPath(FileName), bytes);
  if (!why.empty()) return LoadFailed(what, FileName, why.c_str());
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

// The engine's loaders with files that are not what they should be: only a
// regular file is read (a link to one is followed), nothing blocks, and a
// picture whose header claims a huge size is refused before it is decoded.
// Into the real engine library's offscreen target.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/zgl_probes.h"
#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates or truncates the file at path and writes b to it.
void Put(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class EngineLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("engine-loading");
    ASSERT_TRUE(scratch->Ok());
    // The engine library must be bound before the probes are bound from the same library, and the
    // offscreen target must be open before any texture can be loaded into it.
    ASSERT_TRUE(BindEngine("ZenGL.dll", false));
    ASSERT_TRUE(probes.Bind(EngineLibraryPath("ZenGL.dll")));
    ASSERT_TRUE(probes.zgl_OpenOffscreen(64, 64));
    // An 8 x 4 picture to start from.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF00FF00);
    // The same 8 x 4 picture is saved as PNG and as BMP, so the "no PNG" case has a real picture
    // that is simply in another format.
    ASSERT_EQ(IMG_SavePNG(s, "small.png"), 0);
    ASSERT_EQ(SDL_SaveBMP(s, "small.bmp"), 0);
    SDL_FreeSurface(s);
    ::alarm(60);  // a load that blocks fails instead of hanging
  }
  // Undoes SetUp in reverse: the offscreen target closes while the engine is still bound, and the
  // FakeEngine is constructed only for its effect on the binding.
  void TearDown() override {
    ::alarm(0);
    probes.zgl_CloseOffscreen();
    FakeEngine unbind;
    scratch.reset();
  }
  // The small picture with its header claiming w x h.
  static std::vector<uint8_t> Claiming(uint32_t w, uint32_t h) {
    // A PNG keeps its width and height big-endian at bytes 16 to 23, right after the signature and
    // the IHDR chunk's length and type; for w = 20000 (0x00004E20), bytes 16 to 19 become 00 00 4E
    // 20.
    std::vector<uint8_t> b = Bytes("small.png");
    for (int i = 0; i < 4; i++) {
      b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return b;
  }

  ZglProbes probes;
  std::optional<ScratchDir> scratch;
};

// One way of making the file "x", and the reason the loader should give for refusing it.
struct LoadCase {
  const char* name;
  std::function<void()> make;  // makes "x"
  const char* why;             // nullptr: it loads
};

}  // namespace

TEST_F(EngineLoading, PicturesOnlyFromRegularFilesOfASaneSize) {
  const LoadCase cases[] = {
      {"a picture", [] { ::link("small.png", "x"); }, nullptr},
      {"a link to a picture", [] { ::symlink("small.png", "x"); }, nullptr},
      {"missing", [] {}, "No such file or directory"},
      {"a FIFO", [] { ::mkfifo("x", 0644); }, "not a regular file"},
      {"a folder", [] { ::mkdir("x", 0755); }, "not a regular file"},
      {"a link to a device", [] { ::symlink("/dev/zero", "x"); }, "not a regular file"},
      {"no PNG", [] { ::link("small.bmp", "x"); }, "not a PNG picture"},
      {"20000 x 20000", [] { Put("x", Claiming(20000, 20000)); },
       "a picture of 20000 x 20000 pixels is not of a size that can be loaded"},
      {"16384 x 2000", [] { Put("x", Claiming(16384, 2000)); },
       "a picture of 16384 x 2000 pixels is not of a size that can be loaded"},
      {"0 x 4", [] { Put("x", Claiming(0, 4)); }, "a picture of 0 x 4 pixels is not of a size that can be loaded"},
  };
  // Each case starts with no "x": unlink removes a file, link or FIFO, and rmdir removes a folder;
  // whichever does not apply just fails.
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("x");
    ::rmdir("x");
    c.make();
    zglPTexture t = nullptr;
    // Only stderr written during the load is compared, so a refusal must print exactly one line in
    // this form.
    const std::string said = CaptureStderr([&] { t = tex_LoadFromFile("x", TEX_NO_COLORKEY, TEX_DEFAULT_2D); });
    // A texture comes back exactly when the case expects success.
    EXPECT_EQ(t != nullptr, c.why == nullptr);
    // A successful load must print nothing at all.
    EXPECT_EQ(said, c.why ? std::string("ZenGL: cannot load the texture \"x\": ") + c.why + "\n" : "");
  }
}

TEST_F(EngineLoading, FontsOnlyFromRegularFiles) {
  // The copy puts the font in a regular file, while the symlink points at the shipped font by its
  // full path, so the link resolves from any directory.
  const std::string shipped = std::string(SOURCE_DIR) + "/data/font_1.zfi";
  const LoadCase cases[] = {
      {"the font", [&] { Put("x", Bytes(shipped)); }, nullptr},
      {"a link to the font", [&] { ::symlink(shipped.c_str(), "x"); }, nullptr},
      {"a FIFO", [] { ::mkfifo("x", 0644); }, "not a regular file"},
      {"a folder", [] { ::mkdir("x", 0755); }, "not a regular file"},
      {"a link to a device", [] { ::symlink("/dev/zero", "x"); }, "not a regular file"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("x");
    ::rmdir("x");
    c.make();
    zglPFont f = nullptr;
    const std::string said = CaptureStderr([&] { f = font_LoadFromFile("x"); });
    EXPECT_EQ(f != nullptr, c.why == nullptr);
    EXPECT_EQ(said, c.why ? std::string("ZenGL: cannot load the font \"x\": ") + c.why + "\n" : "");
  }
}

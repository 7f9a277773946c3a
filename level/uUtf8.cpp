#include "level/uUtf8.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where to cut s at most at byte limit without splitting a character.
size_t CutPoint(const std::string& s, size_t from, size_t limit) {
  size_t cut = std::min(limit, s.size());
  while (cut > from && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  // A run of continuation bytes longer than a part (not text at all) is cut where it falls.
  return cut > from ? cut : std::min(limit, s.size());
}

}  // namespace

size_t Utf8CharLength(const std::string& s, size_t i) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = byte(i);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode's end are not text.
  if ((n == 3 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return n;
}

bool IsOneLineUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8CharLength(s, i);
    if (n == 0) return false;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1 && (c < 0x20 || c == 0x7F)) return false;
    i += n;
  }
  return true;
}

std::vector<std::string> SplitUtf8(const std::string& text, size_t partBytes) {
  std::vector<std::string> parts;
  for (size_t at = 0; at < text.size();) {
    const size_t cut = CutPoint(text, at, at + partBytes);
    parts.push_back(text.substr(at, cut - at));
    at = cut;
  }
  return parts;
}

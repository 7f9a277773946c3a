// UTF-8 text by whole characters: what a name or task needs to be stored in
// parts of a few bytes and shown one line at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The length of the well-formed UTF-8 character at s[i], or 0 when there is none
// (overlong forms and surrogates are none).
size_t Utf8CharLength(const std::string& s, size_t i);
// Well-formed UTF-8 without control characters: one line of text.
bool IsOneLineUtf8(const std::string& s);
// The text in parts of at most partBytes bytes, none cut inside a character;
// none for an empty text.
std::vector<std::string> SplitUtf8(const std::string& text, size_t partBytes);

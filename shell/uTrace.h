// Trace lines on standard output. Flushed at once: tests and tools read them
// from a pipe while the program runs.
#pragma once

#include <cstdio>
#include <string>

// Silenced traces on this thread: while it is above zero, Trace writes nothing.
inline int& TraceSilenceDepth() {
  static thread_local int depth = 0;
  return depth;
}

inline void Trace(const std::string& Line) {
  if (TraceSilenceDepth() > 0) return;
  std::fputs(Line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// While one lives, this thread's trace lines go nowhere: work the user did not
// ask for (a level played to prove its solution) must not speak as the
// level does. Nests.
class TTraceSilence {
 public:
  TTraceSilence() { ++TraceSilenceDepth(); }
  ~TTraceSilence() { --TraceSilenceDepth(); }
  TTraceSilence(const TTraceSilence&) = delete;
  TTraceSilence& operator=(const TTraceSilence&) = delete;
};

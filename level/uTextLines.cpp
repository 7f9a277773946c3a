/*
 * Splits text at '\n', drops one trailing '\r' from each line, and keeps only lines that are not
 * empty and do not start with '#'.
 */
#include "level/uTextLines.h"

std::vector<std::string> ContentLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(std::move(line));
  }
  return lines;
}

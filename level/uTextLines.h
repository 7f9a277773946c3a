// The lines of a small text file of the player's (progress, settings): one
// item a line, "\n" or "\r\n" line ends, blank lines and "#" comments left out.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ContentLines(const std::string& text);

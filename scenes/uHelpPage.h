// The help page (F1), over the level in the menus' look: how a level goes,
// what the turn buttons do, and the keys. Esc or a click anywhere closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/uMeForm.h"

// One row of the page: a heading, a line of text, or a key with what it does.
struct THelpRow {
  enum TKind { Heading, Text, Key } Kind;
  std::string Left;
  std::string Right;  // Key rows: what the key does
};

// The page's rows, top to bottom.
const std::vector<THelpRow>& HelpRows();

class THelpPage : public TMeForm {
 public:
  // Centred on (X, Y); hidden until shown.
  THelpPage(int32_t X, int32_t Y, tScene* Owner);

  void Draw() override;
  // A left click anywhere closes the page.
  bool Update(int32_t MouseX, int32_t MouseY) override;
  // The plate the rows stand on, on screen.
  zglTRect Plate() const;
};

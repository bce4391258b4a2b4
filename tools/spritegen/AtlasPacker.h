// AtlasPacker: places pictures on one atlas page in shelves, tallest first.
#pragma once

#include <string>
#include <vector>

namespace spritegen {

struct PackItem {
  std::string name;
  int width = 0, height = 0;
  int x = 0, y = 0;  // set by Pack, top-left origin
};

// Places every item with `padding` pixels around it on a page `width` wide; returns the page
// height needed (rounded up to a power of two), or -1 when an item is wider than the page.
int Pack(std::vector<PackItem>& items, int width, int padding);

}  // namespace spritegen

// AtlasPacker: shelf packing.
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace spritegen {

int Pack(std::vector<PackItem>& items, int width, int padding) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first; ties keep the recipe order so the atlas is the same on every run.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return items[a].height > items[b].height; });
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    PackItem& it = items[i];
    if (it.width + 2 * padding > width) return -1;
    if (x + it.width + padding > width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    it.x = x;
    it.y = y;
    x += it.width + padding;
    shelf = std::max(shelf, it.height);
  }
  const int needed = y + shelf + padding;
  int height = 1;
  while (height < needed) height *= 2;
  return height;
}

}  // namespace spritegen

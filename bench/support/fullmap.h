// The largest map the document holds, for the benchmarks: 10000 polygons, every sector cell full,
// 1000 scenery entries, 5000 props, every spawn point and collider, 4999 waypoints with 20
// connections each.
#pragma once

#include <memory>

#include "document/document.h"

namespace terramold::bench {

std::unique_ptr<Document> FullDocument();

}  // namespace terramold::bench

// The particles' looks, made in code at start-up: one row of square cells of
// coverage (0 … 255), in the order of SparkLook. A soft disc (dust, glow), a
// five-pointed star (hits), a streak soft across and fading towards its tail
// (sparks with their trail), a flake with soft edges (confetti).
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

inline constexpr int kSparkCell = 32;  // pixels per side of a cell

// kSparkLooks cells side by side: width kSparkCell * kSparkLooks, height kSparkCell.
std::vector<uint8_t> BuildSparkAtlas();

}  // namespace eng

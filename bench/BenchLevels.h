// The benchmarks' big board: a walled level document with a given number of objects on its floor.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quorvel::bench {

// A walled board with `objects` keys, drops and touch tiles spread over its floor.
inline std::string BigLevel(int width, int height, int objects) {
    std::vector<int> cells(size_t(width * height), 1);
    for (int x = 0; x < width; ++x) cells[size_t(x)] = cells[size_t(x + (height - 1) * width)] = 2;
    for (int y = 0; y < height; ++y) cells[size_t(y * width)] = cells[size_t(width - 1 + y * width)] = 2;
    cells[size_t(1 + width)] = 0;
    const int kinds[] = {3, 13, 14, 15, 16, 17, 18};
    int placed = 0;
    for (int y = 2; y < height - 1 && placed < objects; ++y)
        for (int x = 2; x < width - 1 && placed < objects; x += 2) cells[size_t(x + y * width)] = kinds[placed++ % 7];
    return nlohmann::json{{"levelDataBuffer", cells}, {"teleporterConnections", nlohmann::json::array()},
                          {"name", "Bench"}, {"levelWidth", width}, {"levelHeight", height}}
        .dump();
}

}  // namespace quorvel::bench

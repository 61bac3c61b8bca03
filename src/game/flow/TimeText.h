// The game's time text: minutes, ":", two-digit seconds, ".", two-digit hundredths, every part truncated.
#pragma once

#include <string>

namespace quorvel {

// 75.456 s -> "1:15.45", 59.999 s -> "0:59.99". Computed in single precision, as the clock keeps its time.
std::string FormatTime(float seconds);

}  // namespace quorvel

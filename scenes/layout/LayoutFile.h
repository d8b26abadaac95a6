#pragma once

#include "scenes/layout/LayoutBox.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace gb {
class Log;
}

namespace gb::scenes {

/// Reads a layout file over the built-in values of its boxes and colours:
///
///     {"colours": {"starGold": [1.0, 0.82, 0.22, 1.0], ...},
///      "boxes": {"topBar": {"anchor": "topLeft", "position": [40, -40], "size": [520, 110],
///                           "pivot": "topLeft", "fontSize": 60}, ...}}
///
/// A point (anchor, pivot) is one of the nine names bottomLeft … topRight or two shares [x, y] from 0 to 1. A
/// box lists fontSize only when it has words and step only when it places a row of items, as its built-in
/// entry does. Each value that is missing, does not fit or is not known is logged as a warning naming the
/// file and the field, and keeps its built-in value; a file that cannot be read keeps them all. Returns the
/// faults logged.
std::vector<std::string> readLayoutFile(const std::filesystem::path& file,
                                        std::span<const LayoutBoxEntry> boxes,
                                        std::span<const LayoutColourEntry> colours, Log& log);

}  // namespace gb::scenes

#pragma once

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gb::test {

/// One way a player may try to skip an opening sequence, and whether it should skip.
struct SkipPress {
    const char* name;
    void (*press)(Input&, bool down);
    bool skips;
};

inline void PrintTo(const SkipPress& c, std::ostream* os) {
    *os << c.name;
}

/// Every press the openings (the arena entry, the boss entrances) answer to, and the back keys that they
/// must leave alone.
inline const std::vector<SkipPress>& skipPresses() {
    static const std::vector<SkipPress> presses = {
        {"Tap",
         [](Input& i, bool d) {
             i.touchEvent(5, {640, 300}, d, !d);
         },
         true},
        {"Click", [](Input& i, bool d) { i.mouseButton(MouseButton::Left, d); }, true},
        {"Space", [](Input& i, bool d) { i.keyEvent(Key::Space, d); }, true},
        {"PadA", [](Input& i, bool d) { i.padButton(PadButton::A, d); }, true},
        {"Escape", [](Input& i, bool d) { i.keyEvent(Key::Escape, d); }, false},
        {"PadB", [](Input& i, bool d) { i.padButton(PadButton::B, d); }, false},
    };
    return presses;
}

inline std::string skipPressName(const ::testing::TestParamInfo<SkipPress>& info) {
    return info.param.name;
}

}  // namespace gb::test

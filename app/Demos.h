#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gb::app {

/// A component that a demo scene carries to report what happened, as the JSON object that `--json` prints.
class DemoReport : public ComponentOf<DemoReport> {
public:
    /// Filled by the demo's own components as the demo runs.
    nlohmann::json values = nlohmann::json::object();
};

/// The names that `--demo` takes.
std::vector<std::string> demoNames();
/// The builder of a demo scene; empty for an unknown name.
SceneBuilder demoScene(const std::string& name);

}  // namespace gb::app

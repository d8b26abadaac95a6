#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const gb::app::ParseResult parsed = gb::app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    gb::app::GameApp app(*parsed.options);
    return app.run();
}

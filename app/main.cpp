/*
 * Parses the command line, then returns the parser's exit code, runs the balance tool, or plays
 * the game to its end.
 */
#include "app/Balance.h"
#include "app/GameApp.h"
#include "app/Options.h"

#include <iostream>

int main(int argc, char** argv) {
    const gb::app::ParseResult parsed = gb::app::parseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    if (parsed.options->balance) return gb::app::runBalance(*parsed.options);
    gb::app::GameApp app(*parsed.options);
    const int code = app.run();
    app.exitWithoutTeardown(code);
    return code;
}

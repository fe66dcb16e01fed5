/*
 * Parses the command line and runs the game unless parsing asked to exit.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    tvm::CommandLine options = tvm::CommandLine::parse(argc, argv);
    if (options.exitNow) return options.exitCode;
    tvm::GameApp app(std::move(options));
    return app.run();
}

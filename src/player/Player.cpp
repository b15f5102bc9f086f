#include "player/Player.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "player/AppTypes.h"

#include <CLI/CLI.hpp>

namespace ds {

int runPlayer(int argc, char** argv) {
    CLI::App app{"doorsight: try interior doors in your own room"};
    bool headless = false;
    long long frames = 0;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames (0: run until quit)")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    registerAllTypes();
    Engine engine;
    if (frames > 0) engine.run(frames);
    else if (headless) engine.run(1);
    return 0;
}

} // namespace ds

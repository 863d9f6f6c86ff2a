#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sidestrike/options.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/boot.h"

namespace {

// The fixed clock with no window: tests, servers and machines without a display.
int RunHeadless(const sidestrike::Options& options) {
    engine::Application app;
    app.SetFrameTime(1.0 / 60.0);
    if (!Boot::Start(
            {options.dataDir, false, options.seedSet ? std::optional<uint32_t>(options.seed) : std::nullopt}))
        return 1;
    int64_t frames = options.frames;
    if (frames < 0 && options.seconds >= 0) frames = static_cast<int64_t>(options.seconds * 60.0 + 0.5);
    if (frames < 0) frames = 600;
    for (int64_t i = 0; i < frames && !engine::Application::quitRequested; ++i) app.Step();
    std::printf("frames: %lld\n", static_cast<long long>(engine::Time::frameCount()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    sidestrike::Options options;
    std::string error;
    if (!sidestrike::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sidestrike: %s\n%s", error.c_str(), sidestrike::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", sidestrike::Usage().c_str());
        return 0;
    }
    engine::Log::SetThreshold(options.logLevel);
    return RunHeadless(options);
}

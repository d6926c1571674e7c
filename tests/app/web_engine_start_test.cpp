// The executable starts without the web engine: at its first frame the engine's libraries
// are not loaded and none of its processes runs; it is started in the idle moments after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace vlm::testing {
namespace {

// The key=value figures the executable prints with --bench-startup: those of the first frame,
// then, after the start-up has settled, the same ones prefixed "settled-".
std::map<std::string, std::string> startupFigures(const std::string& home) {
    const std::string command = "env VELMORANDI_HOME=" + home + " QT_QPA_PLATFORM=offscreen " +
                                std::string(VLM_BUILD_DIR) + "/velmorandi --bench-startup";
    std::map<std::string, std::string> figures;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return figures;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    std::istringstream words(output);
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos)
            figures[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return figures;
}

// The figures of a first launch (a fresh data folder).
std::map<std::string, std::string> firstLaunchFigures() {
    const auto home = std::filesystem::temp_directory_path() /
                      ("vlm-web-engine-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    auto figures = startupFigures(home.string());
    std::filesystem::remove_all(home);
    return figures;
}

TEST(WebEngineStartTest, EngineIsLoadedAfterTheFirstFrameNotAtProcessStart) {
    auto figures = firstLaunchFigures();

    ASSERT_TRUE(figures.count("first-frame-at-ns")) << "the window painted";
    EXPECT_EQ(figures["launch-picture"], "1") << "the first frame shows the splash picture";
    EXPECT_EQ(figures["webengine-mapped"], "0") << "no engine library at the first frame";
    EXPECT_EQ(figures["webengine-processes"], "0");
    EXPECT_EQ(figures["settled-webengine-mapped"], "1") << "the engine is started when idle";
}

// The first frame is the launch screen; the application and its demo API (a library of its
// own) are made after it, and the sign-in screen follows the splash.
TEST(WebEngineStartTest, FirstLaunchReachesTheSignInScreenAfterTheSplash) {
    auto figures = firstLaunchFigures();
    ASSERT_TRUE(figures.count("first-frame-at-ns")) << "the window painted";
    ASSERT_TRUE(figures.count("sign-in-visible-at-ns")) << "the sign-in screen showed";
    constexpr long long kSplashNs = 1'000'000'000;
    constexpr long long kBeforeFirstPaintNs = 100'000'000;  // the picture goes up, then paints
    EXPECT_GT(
        std::stoll(figures["sign-in-visible-at-ns"]) - std::stoll(figures["first-frame-at-ns"]),
        kSplashNs - kBeforeFirstPaintNs);
}

}  // namespace
}  // namespace vlm::testing

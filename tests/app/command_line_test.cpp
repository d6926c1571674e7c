/*
 * Starts the built program through a shell with no display settings and checks its exit status and
 * usage text. Each case supplies arguments and the status they should give; the output is
 * collected before the checks, so a failure can print it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace vlm::testing {
namespace {

struct ExecutableRun {
    // Stays -1 when the pipe can't be opened or the process does not exit normally, which matches
    // no expected status.
    int status = -1;
    std::string output;  // standard output and error
};

// Runs the built executable as from a terminal without any display: no DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM, so the platform could not start.
ExecutableRun runWithoutDisplay(const std::string& arguments) {
    // popen passes on standard output only, so 2>&1 is needed to catch usage text printed as an
    // error.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(VLM_BUILD_DIR) + "/velmorandi " + arguments + " 2>&1";
    ExecutableRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    // pclose returns a wait status, not the exit code; WEXITSTATUS extracts the 2 of a refused
    // option.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct OptionCase {
    const char* name;
    const char* arguments;
    int status;
};

class CommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, UsageNeedsNoDisplay) {
    const ExecutableRun run = runWithoutDisplay(GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.output;
    for (const char* part :
         {"usage: velmorandi", "--api URL", "--screenshot FILE", "VELMORANDI_HOME"}) {
        EXPECT_NE(run.output.find(part), std::string::npos) << part << " in:\n" << run.output;
    }
}

// Asking for help succeeds with 0; an unknown option and a missing or malformed address give 2.
INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest,
                         ::testing::Values(OptionCase{"Help", "--help", 0},
                                           OptionCase{"UnknownOption", "--colour", 2},
                                           OptionCase{"ApiWithoutAddress", "--api", 2},
                                           OptionCase{"ApiNotAnAddress", "--api kayit", 2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace vlm::testing

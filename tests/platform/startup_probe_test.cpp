#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/ui/startup_probe_p.h"

namespace vlm::testing {
namespace {

// The probe walks every process's entry in /proc while other processes come and go: an entry
// whose process ends between the opening and the reading reads as nothing, it does not end
// this process.
TEST(StartupProbeTest, AnEntryWhoseProcessEndedAfterItWasOpenedReadsAsNothing) {
    std::ifstream own("/proc/self/stat");
    ui::ProcessEntry self;
    ASSERT_TRUE(ui::readProcessStat(own, self));
    EXPECT_EQ(self.parent, ::getppid());
    EXPECT_GT(self.startTicks, 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    std::ifstream ended("/proc/" + std::to_string(child) + "/stat");
    ASSERT_TRUE(ended.is_open());
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ui::ProcessEntry entry;
    EXPECT_FALSE(ui::readProcessStat(ended, entry));
}

}  // namespace
}  // namespace vlm::testing

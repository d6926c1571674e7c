/*
 * Checks that the data folder ends up readable by its owner alone, whether it is newly made,
 * already there with wider rights, or loosened later. The tests point the data folder at
 * subfolders of the fixture's own one and read the permission bits back from the file system.
 */
#include "platform/foundation/app_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

class AppHomeTest : public vlm::testing::PlatformTest {
  protected:
    // Keeps the nine permission bits and drops the file type. When stat fails the test is marked
    // failed and the zeroed info gives 0, which matches no expected mode.
    static unsigned modeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }
};

TEST_F(AppHomeTest, DataFolderIsOwnerOnlyWhateverTheUmaskAndEvenWhenItExisted) {
    const auto original = foundation::dataFolder();
    // With no umask a folder made with default rights would come out as 0777, so 0700 can only
    // come from the code asking for it.
    const mode_t previous = ::umask(0);
    const auto created = original + "/created";
    setDataFolder(created);
    const auto existing = original + "/existing";
    std::filesystem::create_directories(existing);
    ::chmod(existing.c_str(), 0777);
    ::umask(previous);

    EXPECT_EQ(modeOf(created), 0700u);
    setDataFolder(existing);
    EXPECT_EQ(modeOf(existing), 0700u);
    ::chmod(existing.c_str(), 0755);
    // Prepares the current folder again after its rights were widened to 0755, without a new
    // setDataFolder() call.
    EXPECT_TRUE(prepareDataFolder());
    EXPECT_EQ(modeOf(existing), 0700u);
    setDataFolder(original);
}

}  // namespace
}  // namespace vlm::foundation

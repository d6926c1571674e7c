#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/platform_main.h"

namespace {

// A temporary folder of this run, named in TMPDIR for the run and the processes it starts,
// and removed with all in it when the cases are over: what the app leaves there for other
// programs (mail attachments, demo uploads, generated videos) does not pile up run after run.
class RunTemporaryFolder {
  public:
    RunTemporaryFolder() {
        std::error_code error;
        const auto parent = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::string pattern = (parent / "vlm-test-run-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~RunTemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    RunTemporaryFolder(const RunTemporaryFolder&) = delete;
    RunTemporaryFolder& operator=(const RunTemporaryFolder&) = delete;

  private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        const RunTemporaryFolder temporary;
        ::testing::InitGoogleTest(&argc, argv);
        // A death test's child starts afresh from the executable rather than as a fork of this
        // process: a fork copies the locks other threads (the network's, the stand-in's, the
        // sanitizer runtime's own) hold at that moment, and a child that needs one then waits
        // on it for ever.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Listing the cases (ctest counts them to choose the shards) needs no platform.
        if (!GTEST_FLAG_GET(list_tests)) {
            vlm::ui::initialisePlatform(argc, argv);
        }
        status = RUN_ALL_TESTS();
        // What is still to be written goes while the run's folder is there.
        if (vlm::ui::isPlatformInitialised())
            vlm::foundation::UserDefaults::standard().synchronize();
    }
    // As the app ends: the web engine's threads still run, and the exit handlers would destroy
    // globals under them.
    if (vlm::ui::isPlatformInitialised())
        vlm::ui::endProcess(status);
    return status;
}

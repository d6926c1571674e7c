/*
 * Checks that Keychain stores named strings in a file and that its reads follow what the file
 * holds now. Tests write through the shared standard() instance, then look at the same path
 * through a second instance, a plain stream or the file system. The last tests make writing
 * impossible and expect false with the stored state unchanged.
 */
#include "platform/foundation/keychain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

class KeychainTest : public vlm::testing::PlatformTest {
  protected:
    std::string pathIn(const std::string& name) const {
        return (std::filesystem::path(dataFolder()) / name).string();
    }
};

TEST_F(KeychainTest, StoredItemIsReadBackByAFreshInstanceAndRemoved) {
    ASSERT_TRUE(Keychain::standard().setString("token", "s3cr3t"));
    EXPECT_EQ(Keychain::standard().path(), pathIn("Keychain.json"));

    // A second object on the same path has seen none of the earlier calls, so it can find the
    // token only in the file.
    Keychain fresh(Keychain::standard().path());
    EXPECT_EQ(fresh.stringForName("token"), "s3cr3t");
    EXPECT_EQ(fresh.stringForName("other"), std::nullopt);

    EXPECT_TRUE(fresh.remove("token"));
    EXPECT_EQ(Keychain::standard().stringForName("token"), std::nullopt);
}

// The file is the truth: a change made beside this object, even one in place that keeps the
// file's size, is what the next read returns.
TEST_F(KeychainTest, ReadFollowsTheFileWhenSomethingElseChangesIt) {
    ASSERT_TRUE(Keychain::standard().setString("token", "first1"));
    ASSERT_EQ(Keychain::standard().stringForName("token"), "first1");

    // Opening for both input and output overwrites from the start without truncating. "other2" is
    // as long as "first1", so a check of the file's size would miss the change.
    std::ofstream(Keychain::standard().path(), std::ios::in | std::ios::out)
        << R"({"token":"other2"})";
    EXPECT_EQ(Keychain::standard().stringForName("token"), "other2");

    Keychain beside(Keychain::standard().path());
    ASSERT_TRUE(beside.setString("token", "third3"));
    EXPECT_EQ(Keychain::standard().stringForName("token"), "third3");
    std::filesystem::remove(Keychain::standard().path());
    EXPECT_EQ(Keychain::standard().stringForName("token"), std::nullopt);
}

TEST_F(KeychainTest, FileIsReadableOnlyByItsOwner) {
    ASSERT_TRUE(Keychain::standard().setString("token", "s3cr3t"));
    // The second write covers replacing an existing file, which must keep the permissions as tight
    // as creating it did.
    ASSERT_TRUE(Keychain::standard().setString("token", "n3w"));

    struct stat info {};
    ASSERT_EQ(::stat(Keychain::standard().path().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Nothing but the store itself is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
        EXPECT_EQ(entry.path().filename(), "Keychain.json");
    }
}

TEST_F(KeychainTest, FailedWriteReturnsFalseAndKeepsThePreviousValue) {
    // A name so long that no temporary file can be created beside it.
    const auto path = pathIn(std::string(245, 'k') + ".json");
    // The name is 245 + 5 = 250 bytes. That fits the usual limit of 255, so this file can be
    // created, but a temporary name more than 5 bytes longer cannot.
    std::ofstream(path) << R"({"token":"old"})";
    Keychain keychain(path);

    EXPECT_FALSE(keychain.setString("token", "new"));
    EXPECT_EQ(keychain.stringForName("token"), "old");
    EXPECT_FALSE(keychain.remove("token"));
    EXPECT_EQ(keychain.stringForName("token"), "old");
}

TEST_F(KeychainTest, StoreAtAFolderCannotBeWritten) {
    // A folder takes the place of the store file, so writing fails and reading finds no value.
    std::filesystem::create_directories(pathIn("Keychain.json"));

    EXPECT_FALSE(Keychain::standard().setString("token", "s3cr3t"));
    EXPECT_EQ(Keychain::standard().stringForName("token"), std::nullopt);
}

}  // namespace
}  // namespace vlm::foundation

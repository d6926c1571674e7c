/*
 * Tests a key-value store kept in a JSON file by changing it and then reading the file through a
 * second store. A change is visible in memory at once, but its write waits for a later turn, which
 * runPending() plays out; synchronize() writes immediately. A reopened store therefore sees a
 * change only after one of these, or after the process ends through endProcess(). Writes go to a
 * temporary file that is then renamed over the real one, and several tests interrupt that step.
 */
#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/app_home.h"
#include "platform/ui/platform_main.h"
#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

class UserDefaultsTest : public vlm::testing::PlatformTest {
  protected:
    // The same object is returned even after setDataFolder() has pointed it at another file, so a
    // held reference stays valid.
    UserDefaults& defaults() { return UserDefaults::standard(); }

    // A store read anew from the file, as the next launch would.
    std::unique_ptr<UserDefaults> reopened() {
        // Loading is more than a read: it also deletes the store's leftover temporary files and
        // narrows the file's permissions.
        return std::make_unique<UserDefaults>(defaults().path());
    }
};

// The process ends without its exit handlers, as the app does: a change made on the last turn,
// whose write was still to come, is in the file all the same.
TEST_F(UserDefaultsTest, EndingTheProcessKeepsTheLastChange) {
    // The child must write into this case's own folder: it is a fork of this process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in the child, so its change never enters this process's memory and only the
    // file can carry it back. Exit code 3 shows that the child ended through endProcess() and not
    // by a crash.
    EXPECT_EXIT(
        {
            defaults().setString("lastScreen", "newsVC");
            ui::endProcess(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(reopened()->stringForKey("lastScreen"), "newsVC");
}

TEST_F(UserDefaultsTest, StoreLivesInTheCaseDataFolder) {
    EXPECT_EQ(defaults().path(),
              (std::filesystem::path(dataFolder()) / "Preferences.json").string());
}

TEST_F(UserDefaultsTest, EveryKindOfValueRoundTripsThroughTheFile) {
    // Includes zero and bytes above 127, which would not survive being handled as plain text.
    const Data bytes{0, 1, 127, 128, 255};
    // A null inside a list or object is kept as a value; only a null set for the key itself
    // removes the key.
    const auto list = json::Json::array({1, "iki", 3.5, nullptr});
    const auto record = json::Json::parse(R"({"b":1,"a":{"x":null},"menu":[3,1,2]})");
    defaults().setString("text", "Rüzgar hızı");
    // This is 2^53 + 1, the first whole number a double cannot hold: kept as a double, it would
    // come back as 9007199254740992.
    defaults().setInteger("integer", 9007199254740993LL);
    defaults().setObject("double", 3.0);
    defaults().setBool("flag", true);
    defaults().setData("data", bytes);
    defaults().setObject("list", list);
    defaults().setObject("record", record);
    runPending();

    const auto fresh = reopened();

    EXPECT_EQ(fresh->stringForKey("text"), "Rüzgar hızı");
    EXPECT_EQ(fresh->integerForKey("integer"), 9007199254740993LL);
    // Stops here if the value is missing, since the next lines dereference it. They check kind and
    // printed form because 3 and 3.0 could compare as equal numbers.
    ASSERT_TRUE(fresh->objectForKey("double"));
    EXPECT_TRUE(fresh->objectForKey("double")->is_number_float());
    EXPECT_EQ(fresh->objectForKey("double")->dump(), "3.0");
    EXPECT_TRUE(fresh->boolForKey("flag"));
    EXPECT_EQ(fresh->dataForKey("data"), bytes);
    EXPECT_EQ(fresh->objectForKey("list"), list);
    // Compared as text, so key order and number forms have to match too.
    EXPECT_EQ(fresh->objectForKey("record")->dump(), record.dump());
}

TEST_F(UserDefaultsTest, ReadingAsAnotherKindGivesNothing) {
    defaults().setInteger("number", 7);
    defaults().setString("text", "7");
    defaults().setData("data", Data{1, 2});

    // Kinds are not converted: the number 7 is not the text "7", nor the reverse. A mismatch gives
    // nullopt, or 0 from integerForKey(), which is also its answer for a missing key; hasKey()
    // tells the two apart.
    EXPECT_EQ(defaults().stringForKey("number"), std::nullopt);
    EXPECT_EQ(defaults().integerForKey("text"), 0);
    EXPECT_EQ(defaults().dataForKey("text"), std::nullopt);
    EXPECT_EQ(defaults().objectForKey("data"), std::nullopt);
    EXPECT_TRUE(defaults().hasKey("data"));
    EXPECT_FALSE(defaults().boolForKey("missing"));
    EXPECT_EQ(defaults().integerForKey("missing"), 0);
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8IsStoredWithoutFailing) {
    // The byte 0xff never occurs in UTF-8, and a strict JSON writer would throw on it. The second
    // key shows that one such value does not stop the rest from being saved.
    EXPECT_NO_THROW(defaults().setString("name", "Ali\xff"));
    defaults().setString("next", "ok");
    runPending();

    EXPECT_TRUE(reopened()->hasKey("name"));
    EXPECT_EQ(reopened()->stringForKey("next"), "ok");
}

TEST_F(UserDefaultsTest, RemovedKeyIsGoneFromTheFile) {
    defaults().setString("isLogout", "YES");
    // Puts the key in the file first. Without this, both changes would share one write and the
    // removal would have nothing to take out.
    runPending();
    defaults().removeObjectForKey("isLogout");
    runPending();

    EXPECT_FALSE(defaults().hasKey("isLogout"));
    EXPECT_FALSE(reopened()->hasKey("isLogout"));
}

TEST_F(UserDefaultsTest, SettingNullRemovesTheKey) {
    defaults().setString("appVersion", "1.0");
    runPending();
    defaults().setObject("appVersion", nullptr);
    runPending();

    EXPECT_FALSE(reopened()->hasKey("appVersion"));
}

TEST_F(UserDefaultsTest, InterruptedWriteLeavesThePreviousFileIntact) {
    defaults().setString("appVersion", "1.0");
    defaults().setString("libStat", "3");
    runPending();

    // Affects one write only, stopping it after the temporary file is made but before the rename,
    // so the real file keeps its earlier content.
    UserDefaults::interruptNextWriteBeforeRenameForTesting();
    defaults().setString("appVersion", "2.0");
    runPending();

    const auto fresh = reopened();
    EXPECT_EQ(fresh->stringForKey("appVersion"), "1.0");
    EXPECT_EQ(fresh->stringForKey("libStat"), "3");

    // The interrupted value is still in memory, and a write saves the whole store, so changing
    // libStat also brings appVersion 2.0 into the file.
    defaults().setString("libStat", "2");
    runPending();
    EXPECT_EQ(reopened()->stringForKey("appVersion"), "2.0");
    EXPECT_EQ(reopened()->stringForKey("libStat"), "2");
}

TEST_F(UserDefaultsTest, SynchronizeWritesAChangeWhoseWriteWasInterrupted) {
    defaults().setString("appVersion", "1.0");
    runPending();
    UserDefaults::interruptNextWriteBeforeRenameForTesting();
    defaults().setString("appVersion", "2.0");
    runPending();
    // Confirms that the write really was interrupted; otherwise the synchronize() below would
    // prove nothing.
    ASSERT_EQ(reopened()->stringForKey("appVersion"), "1.0");

    // The change still counts as pending after the interruption, so this writes it without a new
    // change.
    EXPECT_TRUE(defaults().synchronize());

    EXPECT_EQ(reopened()->stringForKey("appVersion"), "2.0");
}

TEST_F(UserDefaultsTest, UnreadableFileStartsAnEmptyStore) {
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the store loads it.
    std::ofstream(defaults().path()) << "{not json";

    const auto fresh = reopened();

    EXPECT_FALSE(fresh->hasKey("anything"));
    fresh->setString("key", "value");
    runPending();
    EXPECT_EQ(reopened()->stringForKey("key"), "value");
}

TEST_F(UserDefaultsTest, StandardStoreFollowsTheDataFolder) {
    UserDefaults& held = defaults();
    // No runPending() follows, so this value has to survive the folder switch while its write is
    // still pending.
    held.setString("where", "first");
    const auto second = (std::filesystem::path(dataFolder()) / "second").string();

    setDataFolder(second);
    EXPECT_FALSE(held.hasKey("where"));
    EXPECT_EQ(held.path(), (std::filesystem::path(second) / "Preferences.json").string());
    EXPECT_EQ(&defaults(), &held);

    setDataFolder(dataFolder());
    EXPECT_EQ(held.stringForKey("where"), "first");
}

TEST_F(UserDefaultsTest, ChangesOfOneTurnAreWrittenOnceOnALaterTurn) {
    // The counter need not start at zero, so the test compares against this value.
    const std::size_t before = defaults().fileWritesForTesting();
    defaults().removeObjectForKey("isLogout");
    defaults().setObject("weatherKeys", json::Json::array({"temp", "wind"}));
    defaults().setString("menuItemCounter", "14.12.2026");
    defaults().setString("appVersion", "1.0");
    defaults().setString("libStat", "3");
    defaults().removeObjectForKey("libStat");
    EXPECT_EQ(defaults().fileWritesForTesting(), before) << "written inside the change";
    EXPECT_FALSE(reopened()->hasKey("appVersion"));

    runPending();

    // Six calls lead to one write of the final state; libStat, set and removed within the turn,
    // never reaches the file.
    EXPECT_EQ(defaults().fileWritesForTesting(), before + 1);
    const auto fresh = reopened();
    EXPECT_EQ(fresh->stringForKey("appVersion"), "1.0");
    EXPECT_EQ(fresh->stringForKey("menuItemCounter"), "14.12.2026");
    EXPECT_FALSE(fresh->hasKey("libStat"));
}

TEST_F(UserDefaultsTest, SynchronizeWritesNowAndOnlyWhatIsPending) {
    defaults().setString("appVersion", "1.0");

    EXPECT_TRUE(defaults().synchronize());

    EXPECT_EQ(reopened()->stringForKey("appVersion"), "1.0");
    const std::size_t afterSynchronize = defaults().fileWritesForTesting();
    // Having nothing to write counts as success, but the write counter must not move.
    EXPECT_TRUE(defaults().synchronize());
    EXPECT_EQ(defaults().fileWritesForTesting(), afterSynchronize) << "nothing was pending";
}

TEST_F(UserDefaultsTest, ChangesNotYetWrittenSurviveTheStoreGoing) {
    {
        // The block destroys this store with two changes unwritten. The test accepts a write
        // either at destruction or on the later turn.
        UserDefaults store(defaults().path());
        store.setString("appVersion", "1.0");
        store.setBool("flag", true);
    }
    runPending();

    const auto fresh = reopened();
    EXPECT_EQ(fresh->stringForKey("appVersion"), "1.0");
    EXPECT_TRUE(fresh->boolForKey("flag"));
}

TEST_F(UserDefaultsTest, LoadingRemovesLeftoverTemporaryFilesOnly) {
    defaults().setString("appVersion", "1.0");
    runPending();
    UserDefaults::interruptNextWriteBeforeRenameForTesting();
    defaults().setString("appVersion", "2.0");
    runPending();
    const std::filesystem::path folder = dataFolder();
    // Shares the ".tmp-" marker but belongs to another file, so the cleanup has to match the
    // store's own file name as well.
    std::ofstream(folder / "Other.json.tmp-abcdef") << "{}";
    auto temporaryFiles = [&] {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            if (item.path().filename().string().find(".tmp-") != std::string::npos) {
                names.push_back(item.path().filename().string());
            }
        }
        // Directory iteration has no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    };
    // One file comes from the interrupted write and one from the line above; both must exist for
    // the cleanup to be tested.
    ASSERT_EQ(temporaryFiles().size(), 2u);

    const auto fresh = reopened();

    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{"Other.json.tmp-abcdef"});
    // The leftover is discarded, not adopted, so the value is still the last one fully written.
    EXPECT_EQ(fresh->stringForKey("appVersion"), "1.0");
}

TEST_F(UserDefaultsTest, FileIsReadableByItsOwnerOnly) {
    defaults().setString("appVersion", "1.0");
    runPending();
    // The mask keeps just the read, write and execute bits for owner, group and others.
    const auto permissions = [&] {
        return std::filesystem::status(defaults().path()).permissions() &
               std::filesystem::perms::all;
    };
    constexpr auto kOwnerOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    EXPECT_EQ(permissions(), kOwnerOnly);

    // Opens the file to everyone, so that loading alone, with no write, has to bring it back to
    // 0600.
    std::filesystem::permissions(defaults().path(), std::filesystem::perms::all);
    const auto fresh = reopened();
    EXPECT_EQ(permissions(), kOwnerOnly);
}

}  // namespace
}  // namespace vlm::foundation

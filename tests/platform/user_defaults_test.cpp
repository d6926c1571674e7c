#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/app_home.h"
#include "tests/support/platform_test.h"

namespace vlm::foundation {
namespace {

class UserDefaultsTest : public vlm::testing::PlatformTest {
  protected:
    UserDefaults& defaults() { return UserDefaults::standard(); }

    // A store read anew from the file, as the next launch would.
    std::unique_ptr<UserDefaults> reopened() {
        return std::make_unique<UserDefaults>(defaults().path());
    }
};

TEST_F(UserDefaultsTest, StoreLivesInTheCaseDataFolder) {
    EXPECT_EQ(defaults().path(),
              (std::filesystem::path(dataFolder()) / "Preferences.json").string());
}

TEST_F(UserDefaultsTest, EveryKindOfValueRoundTripsThroughTheFile) {
    const Data bytes{0, 1, 127, 128, 255};
    const auto list = json::Json::array({1, "iki", 3.5, nullptr});
    const auto record = json::Json::parse(R"({"b":1,"a":{"x":null},"menu":[3,1,2]})");
    defaults().setString("text", "Rüzgar hızı");
    defaults().setInteger("integer", 9007199254740993LL);
    defaults().setObject("double", 3.0);
    defaults().setBool("flag", true);
    defaults().setData("data", bytes);
    defaults().setObject("list", list);
    defaults().setObject("record", record);

    const auto fresh = reopened();

    EXPECT_EQ(fresh->stringForKey("text"), "Rüzgar hızı");
    EXPECT_EQ(fresh->integerForKey("integer"), 9007199254740993LL);
    ASSERT_TRUE(fresh->objectForKey("double"));
    EXPECT_TRUE(fresh->objectForKey("double")->is_number_float());
    EXPECT_EQ(fresh->objectForKey("double")->dump(), "3.0");
    EXPECT_TRUE(fresh->boolForKey("flag"));
    EXPECT_EQ(fresh->dataForKey("data"), bytes);
    EXPECT_EQ(fresh->objectForKey("list"), list);
    EXPECT_EQ(fresh->objectForKey("record")->dump(), record.dump());
}

TEST_F(UserDefaultsTest, ReadingAsAnotherKindGivesNothing) {
    defaults().setInteger("number", 7);
    defaults().setString("text", "7");
    defaults().setData("data", Data{1, 2});

    EXPECT_EQ(defaults().stringForKey("number"), std::nullopt);
    EXPECT_EQ(defaults().integerForKey("text"), 0);
    EXPECT_EQ(defaults().dataForKey("text"), std::nullopt);
    EXPECT_EQ(defaults().objectForKey("data"), std::nullopt);
    EXPECT_TRUE(defaults().hasKey("data"));
    EXPECT_FALSE(defaults().boolForKey("missing"));
    EXPECT_EQ(defaults().integerForKey("missing"), 0);
}

TEST_F(UserDefaultsTest, TextThatIsNotUtf8IsStoredWithoutFailing) {
    EXPECT_NO_THROW(defaults().setString("name", "Ali\xff"));
    defaults().setString("next", "ok");

    EXPECT_TRUE(reopened()->hasKey("name"));
    EXPECT_EQ(reopened()->stringForKey("next"), "ok");
}

TEST_F(UserDefaultsTest, RemovedKeyIsGoneFromTheFile) {
    defaults().setString("isLogout", "YES");
    defaults().removeObjectForKey("isLogout");

    EXPECT_FALSE(defaults().hasKey("isLogout"));
    EXPECT_FALSE(reopened()->hasKey("isLogout"));
}

TEST_F(UserDefaultsTest, SettingNullRemovesTheKey) {
    defaults().setString("appVersion", "1.0");
    defaults().setObject("appVersion", nullptr);

    EXPECT_FALSE(reopened()->hasKey("appVersion"));
}

TEST_F(UserDefaultsTest, InterruptedWriteLeavesThePreviousFileIntact) {
    defaults().setString("appVersion", "1.0");
    defaults().setString("libStat", "3");

    UserDefaults::interruptNextWriteBeforeRenameForTesting();
    defaults().setString("appVersion", "2.0");

    const auto fresh = reopened();
    EXPECT_EQ(fresh->stringForKey("appVersion"), "1.0");
    EXPECT_EQ(fresh->stringForKey("libStat"), "3");

    defaults().setString("libStat", "2");
    EXPECT_EQ(reopened()->stringForKey("appVersion"), "2.0");
    EXPECT_EQ(reopened()->stringForKey("libStat"), "2");
}

TEST_F(UserDefaultsTest, SynchronizeWritesAChangeWhoseWriteWasInterrupted) {
    defaults().setString("appVersion", "1.0");
    UserDefaults::interruptNextWriteBeforeRenameForTesting();
    defaults().setString("appVersion", "2.0");
    ASSERT_EQ(reopened()->stringForKey("appVersion"), "1.0");

    EXPECT_TRUE(defaults().synchronize());

    EXPECT_EQ(reopened()->stringForKey("appVersion"), "2.0");
}

TEST_F(UserDefaultsTest, UnreadableFileStartsAnEmptyStore) {
    std::ofstream(defaults().path()) << "{not json";

    const auto fresh = reopened();

    EXPECT_FALSE(fresh->hasKey("anything"));
    fresh->setString("key", "value");
    EXPECT_EQ(reopened()->stringForKey("key"), "value");
}

TEST_F(UserDefaultsTest, StandardStoreFollowsTheDataFolder) {
    UserDefaults& held = defaults();
    held.setString("where", "first");
    const auto second = (std::filesystem::path(dataFolder()) / "second").string();

    setDataFolder(second);
    EXPECT_FALSE(held.hasKey("where"));
    EXPECT_EQ(held.path(), (std::filesystem::path(second) / "Preferences.json").string());
    EXPECT_EQ(&defaults(), &held);

    setDataFolder(dataFolder());
    EXPECT_EQ(held.stringForKey("where"), "first");
}

}  // namespace
}  // namespace vlm::foundation

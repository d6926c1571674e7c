#include "Velmorandi/api/stored_state.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using foundation::UserDefaults;

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string base64(const std::string& text) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const unsigned n = static_cast<unsigned char>(text[i]) << 16 |
                           static_cast<unsigned char>(text[i + 1]) << 8 |
                           static_cast<unsigned char>(text[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += kAlphabet[(n >> shift) & 63];
    }
    return out;  // whole groups only: enough to find the token's encoded form
}

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

api::Json farmerRecord() {
    return {{"type", "farmer"},
            {"menu", {0, 1, 5}},
            {"token", kFakeToken},
            {"location", {{"county", {{"name", "Çorlu"}, {"latitude", "41.1592"}}}}},
            {"email", nullptr}};
}

class StoredStateTest : public ApiTest {
  protected:
    int menuListPosts() const { return menuListPosts_; }
    const void* lastPoster() const { return lastPoster_; }

    void SetUp() override {
        ApiTest::SetUp();
        observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
            api::kCheckMenuList, [this](const foundation::Notification& notification) {
                ++menuListPosts_;
                lastPoster_ = notification.object;
            });
    }
    void TearDown() override {
        observer_.reset();
        ApiTest::TearDown();
    }

  private:
    foundation::ObserverToken observer_;
    int menuListPosts_ = 0;
    const void* lastPoster_ = nullptr;
};

TEST_F(StoredStateTest, SignInKeepsTokenInKeychainOnlyAndRecordWithoutToken) {
    const int poster = 0;
    ASSERT_TRUE(api::signIn(farmerRecord(), &poster));

    EXPECT_TRUE(api::storedToken() == std::string(kFakeToken));
    const std::string preferences = fileBytes(UserDefaults::standard().path());
    EXPECT_FALSE(preferences.empty());
    EXPECT_FALSE(contains(preferences, kFakeToken)) << "token in the preference file";
    for (std::size_t skip = 0; skip < 3; ++skip)
        EXPECT_FALSE(contains(preferences, base64(std::string(kFakeToken).substr(skip))))
            << "encoded token in the preference file";
    const auto archive = UserDefaults::standard().dataForKey(api::kUserInfoKey);
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE(contains(std::string(archive->begin(), archive->end()), kFakeToken));

    auto record = api::storedUserInfo();
    ASSERT_TRUE(record.has_value());
    api::Json expected = farmerRecord();
    expected.erase("token");
    EXPECT_EQ(record->dump(), expected.dump());
    EXPECT_TRUE(api::isSignedIn());
    EXPECT_EQ(api::storedUserType(), "farmer");
    EXPECT_EQ(menuListPosts(), 1);
    EXPECT_EQ(lastPoster(), &poster);
}

TEST_F(StoredStateTest, SignInFailsAndStoresNothingWhenKeychainRefusesToken) {
    std::filesystem::create_directories(foundation::Keychain::standard().path());

    EXPECT_FALSE(api::signIn(farmerRecord(), this));

    EXPECT_FALSE(api::isSignedIn());
    EXPECT_FALSE(UserDefaults::standard().hasKey(api::kUserInfoKey));
    EXPECT_FALSE(api::storedToken().has_value());
    EXPECT_EQ(menuListPosts(), 0);
}

TEST_F(StoredStateTest, SignInWithoutTokenInRecordFailsAndStoresNothing) {
    api::Json record = farmerRecord();
    record.erase("token");
    EXPECT_FALSE(api::signIn(record, this));
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_EQ(menuListPosts(), 0);
}

TEST_F(StoredStateTest, SignOutClearsStateMarksLogoutAndReturnsEndedToken) {
    ASSERT_TRUE(api::signIn(farmerRecord(), this));
    UserDefaults::standard().setObject(api::kWeatherKeysKey,
                                       api::Json::array({{{"temperature", "Sıcaklık"}}}));

    const auto ended = api::signOut();

    EXPECT_TRUE(ended == std::string(kFakeToken));
    EXPECT_FALSE(UserDefaults::standard().hasKey(api::kUserInfoKey));
    EXPECT_FALSE(api::storedToken().has_value());
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_EQ(UserDefaults::standard().stringForKey(api::kIsLogoutKey), "YES");
    EXPECT_EQ(UserDefaults::standard().objectForKey(api::kWeatherKeysKey)->dump(),
              R"([{"weatherCondition":""},{"temperature":"Sıcaklık"},{"precipitation":"Yağış"},)"
              R"({"windspeed":"Rüzgar hızı"},{"winddirection":"Rüzgar yönü"}])");
    // The store on disk agrees with the store in memory.
    UserDefaults reread(UserDefaults::standard().path());
    EXPECT_FALSE(reread.hasKey(api::kUserInfoKey));
    EXPECT_EQ(reread.stringForKey(api::kIsLogoutKey), "YES");
}

TEST_F(StoredStateTest, SignOutWhenSignedOutReturnsNothing) {
    EXPECT_FALSE(api::signOut().has_value());
    EXPECT_EQ(UserDefaults::standard().stringForKey(api::kIsLogoutKey), "YES");
}

TEST_F(StoredStateTest, UnreadableUserInfoCountsAsSignedOut) {
    UserDefaults::standard().setData(api::kUserInfoKey, foundation::Data{'n', 'o', 't', 0x01});
    EXPECT_FALSE(api::storedUserInfo().has_value());
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_EQ(api::storedUserType(), "");
}

TEST_F(StoredStateTest, ArchivedNonDictionaryCountsAsSignedOut) {
    UserDefaults::standard().setData(api::kUserInfoKey,
                                     foundation::archivedDataWithRootObject(api::Json::array()));
    EXPECT_FALSE(api::isSignedIn());
}

TEST_F(StoredStateTest, StoreUserInfoReplacesWholeRecordWithoutToken) {
    ASSERT_TRUE(api::signIn(farmerRecord(), this));
    api::storeUserInfo({{"type", "dealer"}, {"token", kFakeToken}});
    EXPECT_EQ(api::storedUserInfo()->dump(), R"({"type":"dealer"})");
    EXPECT_EQ(api::storedUserType(), "dealer");
}

}  // namespace
}  // namespace vlm::testing

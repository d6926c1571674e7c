/*
 * Checks what signing in and out leaves behind in the keychain, the preference file and the posted
 * notifications. Sign-in puts the token in the keychain and the record without it in the
 * preferences, and a token left without a user record is ignored. Several tests disturb one store
 * on purpose, with a directory, an unfinished write or an immutable file, and check what the API
 * then reports. The fixture counts the menu notifications and remembers who posted the last one.
 */
#include "Velmorandi/api/stored_state.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Velmorandi/api/ws_request.h"
#include "platform/foundation/atomic_file_p.h"

#include "platform/foundation/keychain.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "tests/api/api_test_fixture.h"

namespace vlm::testing {
namespace {

using foundation::UserDefaults;

// A file that cannot be opened gives an empty string, so callers that look for missing text must
// first check that something was read.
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
        // The casts stop bytes above 127 from being sign-extended over their neighbours. For
        // "Man", n is 0x4D616E, and its four groups of six bits, 19, 22, 5 and 46, give "TWFu".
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

// Holds a nested object, an array and a null next to the token, so the round trip covers more than
// flat text.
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
        // The callback captures this, so the registration must end before the fixture is
        // destroyed; TearDown drops it ahead of the base.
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
    // An empty read would let the searches below pass without having looked at anything.
    EXPECT_FALSE(preferences.empty());
    EXPECT_FALSE(contains(preferences, kFakeToken)) << "token in the preference file";
    // Base64 works in groups of three bytes, so the token's encoded form depends on its offset in
    // the surrounding data. Dropping 0, 1 or 2 leading bytes covers the three alignments: a token
    // starting at offset 1 has its third byte at offset 3, where a group begins.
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
    // The dumps are compared as text, so the order of the keys must survive as well as the values.
    EXPECT_EQ(record->dump(), expected.dump());
    EXPECT_TRUE(api::isSignedIn());
    EXPECT_EQ(api::storedUserType(), "farmer");
    EXPECT_EQ(menuListPosts(), 1);
    EXPECT_EQ(lastPoster(), &poster);
}

TEST_F(StoredStateTest, SignInFailsAndStoresNothingWhenKeychainRefusesToken) {
    // A directory in place of the keychain file makes the write of the token fail.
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
    // A different list is stored first so that the check below can tell a reset to the defaults
    // from a list left alone.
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
    // These bytes are no archive, so decoding fails and the record reads as missing instead of
    // raising an error.
    UserDefaults::standard().setData(api::kUserInfoKey, foundation::Data{'n', 'o', 't', 0x01});
    EXPECT_FALSE(api::storedUserInfo().has_value());
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_EQ(api::storedUserType(), "");
}

TEST_F(StoredStateTest, ArchivedNonDictionaryCountsAsSignedOut) {
    // This one decodes, but its root is an array, which cannot be a user record.
    UserDefaults::standard().setData(api::kUserInfoKey,
                                     foundation::archivedDataWithRootObject(api::Json::array()));
    EXPECT_FALSE(api::isSignedIn());
}

TEST_F(StoredStateTest, StoreUserInfoReplacesWholeRecordWithoutToken) {
    ASSERT_TRUE(api::signIn(farmerRecord(), this));
    api::storeUserInfo({{"type", "dealer"}, {"token", kFakeToken}});
    // The menu, location and email of the earlier record are gone, so this is a replacement and
    // not a merge.
    EXPECT_EQ(api::storedUserInfo()->dump(), R"({"type":"dealer"})");
    EXPECT_EQ(api::storedUserType(), "dealer");
}

TEST_F(StoredStateTest, SignInBoundsEveryTextOfTheRecordOnACharacterBoundary) {
    api::Json record = farmerRecord();
    record["name"] = std::string(50 * 1024 * 1024, 'a');
    std::string turkish;
    for (int i = 0; i < 1500; ++i)
        turkish += "ş";
    record["location"]["county"]["name"] = turkish;
    ASSERT_TRUE(api::signIn(record, this));

    const auto stored = api::storedUserInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["name"].get<std::string>(), std::string(api::kMaxStoredTextLength, 'a'));
    const auto county = (*stored)["location"]["county"]["name"].get<std::string>();
    // The letter ş takes two bytes in UTF-8, so a size of twice the limit means that the limit
    // counts characters, and the prefix check means that no character was cut in half.
    EXPECT_EQ(county.size(), api::kMaxStoredTextLength * std::string("ş").size());
    EXPECT_TRUE(turkish.starts_with(county));
    EXPECT_EQ((*stored)["type"], "farmer");
    EXPECT_LT(std::filesystem::file_size(UserDefaults::standard().path()),
              api::kMaxUserRecordBytes * 2);
}

TEST_F(StoredStateTest, SignInWithARecordOverTheSizeBoundStoresNothing) {
    api::Json record = farmerRecord();
    // No single field is large; together they hold 1,000,000 characters, which tests the bound on
    // the whole record and not the one on a single text.
    for (int i = 0; i < 2000; ++i)
        record["field" + std::to_string(i)] = std::string(500, 'x');
    EXPECT_FALSE(api::signIn(record, this));
    EXPECT_FALSE(api::isSignedIn());
    EXPECT_FALSE(foundation::Keychain::standard().stringForName(api::kTokenItem));
    EXPECT_EQ(menuListPosts(), 0);
}

// A process ended between removing the user record and deleting the token.
TEST_F(StoredStateTest, TokenWithoutAUserRecordIsNeverUsedAndReconcileDeletesIt) {
    ASSERT_TRUE(foundation::Keychain::standard().setString(api::kTokenItem, kFakeToken));

    // The keychain still holds the token here, but without a user record it is not handed out.
    EXPECT_FALSE(api::storedToken());
    EXPECT_EQ(api::authorizationValue(), "Bearer (null)");
    api::reconcileStoredState();
    EXPECT_FALSE(foundation::Keychain::standard().stringForName(api::kTokenItem));
}

TEST_F(StoredStateTest, ReconcileRemovesKeychainFilesLeftByAnInterruptedWrite) {
    const auto& keychain = foundation::Keychain::standard();
    ASSERT_TRUE(foundation::Keychain::standard().setString("other", "kept"));
    // This write reports failure and leaves its temporary file beside the keychain, with the token
    // inside it.
    ASSERT_FALSE(foundation::detail::writeFileAtomically(
        keychain.path(), std::string(R"({"token":")") + kFakeToken + "\"}", true));
    auto leftovers = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
            count += entry.path().filename().string().starts_with("Keychain.json.tmp-");
        return count;
    };
    ASSERT_EQ(leftovers(), 1);

    api::reconcileStoredState();

    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(foundation::Keychain::standard().stringForName("other"), "kept");
}

// Marks path immutable (or clears the mark): even root cannot then replace it, so the
// keychain's writes fail while its reads work. False when the file system refuses.
bool setImmutable(const std::string& path, bool immutable) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The current flags are read first and only this bit changes, so other attributes of the
        // file survive.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST_F(StoredStateTest, KeychainDeleteFailureAtSignOutNeverSendsTheTokenAgain) {
    ASSERT_TRUE(api::signIn(farmerRecord(), this));
    const auto keychainPath = foundation::Keychain::standard().path();
    if (!setImmutable(keychainPath, true))
        GTEST_SKIP() << "the file system cannot make the keychain unwritable";
    // Declared after the mark is set, it clears the mark when the test body ends, including after
    // a failed ASSERT, which returns early. A file left immutable could not be removed afterwards.
    struct Unlock {
        std::string path;
        ~Unlock() { setImmutable(path, false); }
    } unlock{keychainPath};

    EXPECT_TRUE(api::signOut() == std::string(kFakeToken));
    // Confirms that the token really is still there; otherwise the checks below would pass for the
    // wrong reason.
    ASSERT_TRUE(foundation::Keychain::standard().stringForName(api::kTokenItem))
        << "the keychain was expected to refuse the delete";

    EXPECT_FALSE(api::storedToken());
    // The file is still immutable, so this cannot delete the token either, and what holds it back
    // is the missing user record.
    api::reconcileStoredState();  // the next launch
    EXPECT_FALSE(api::storedToken());
    stub().on("popup", devserver::Reply::envelope({{"popup", nullptr}}));
    api::WSRequest request;
    request.doParam = "popup";
    sendAndWait(
        [&](api::Success success, api::Failure failure) { request.requestData(success, failure); });
    EXPECT_EQ(onlyRequestAsText().find("<token>"), std::string::npos) << onlyRequestAsText();
}

}  // namespace
}  // namespace vlm::testing

/*
 * Checks that a JSON record survives being archived to bytes and restored, and that unarchiving
 * other bytes gives nothing. The rejected inputs are partly written by hand and partly made by
 * damaging a real archive.
 */
#include "platform/foundation/keyed_archiver.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::foundation {
namespace {

TEST(KeyedArchiverTest, RecordRoundTripsWithNullsAndOrder) {
    const auto record = json::Json::parse(
        R"({"type":"farmer","etkPopup":1,"email":null,"menu":[3,0,12],)"
        R"("location":{"county":{"name":"Çumra","latitude":37.57,"longitude":"32.77"}},"a":true})");

    const auto restored = unarchiveObjectWithData(archivedDataWithRootObject(record));

    ASSERT_TRUE(restored);
    // Comparing the dumps also compares member order and value types, such as latitude as a number
    // beside longitude as a text.
    EXPECT_EQ(restored->dump(), record.dump());
    EXPECT_TRUE((*restored)["email"].is_null());
}

Data bytes(const std::string& text) {
    return Data(text.begin(), text.end());
}

class KeyedArchiverRejectTest : public ::testing::TestWithParam<Data> {};

TEST_P(KeyedArchiverRejectTest, DataNotWrittenByTheArchiverGivesNothing) {
    EXPECT_EQ(unarchiveObjectWithData(GetParam()), std::nullopt);
}

Data truncatedArchive() {
    auto data = archivedDataWithRootObject(json::Json::parse(R"({"type":"farmer","id":12})"));
    // Cuts only the tail, so the start of the archive is still valid and the missing end has to be
    // noticed.
    data.resize(data.size() - 3);
    return data;
}

Data wrongMagic() {
    auto data = archivedDataWithRootObject(json::Json::parse(R"({"type":"farmer"})"));
    // Only the first byte changes; everything after it is still a well-formed archive.
    data[0] = 'X';
    return data;
}

INSTANTIATE_TEST_SUITE_P(Data, KeyedArchiverRejectTest,
                         ::testing::Values(Data{}, bytes("VLMARCH1"), bytes(R"({"type":"farmer"})"),
                                           truncatedArchive(), wrongMagic(),
                                           bytes("VLMARCH1\xff\xff")));

}  // namespace
}  // namespace vlm::foundation

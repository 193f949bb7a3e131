/*
 * Pins the literal values of the shared constants and checks how the adjustable server settings
 * combine into the base URL. The constants are compared with text written out here, so a change on
 * either side shows up as a failure. Host and port are static and shared by the whole process,
 * which is why the tests that change them use a fixture that restores the defaults.
 */
#include <gtest/gtest.h>

#include "game/common/BasicConstants.h"
#include "game/common/NetworkConstants.h"

namespace {

using Pawmark::Common::BasicConstants;
using Pawmark::Common::NetworkConstants;

// File names and preference keys name data that outlives a run: after a rename, values stored
// under the old name would no longer be found.
TEST(BasicConstantsTest, AccountFilesAndPreferenceKeys) {
    EXPECT_EQ(BasicConstants::USER_ID_MIN_LENGTH, 4);
    EXPECT_EQ(BasicConstants::USER_ID_MAX_LENGTH, 10);
    EXPECT_EQ(BasicConstants::SPLASH_FILE_NAME, "CI.mp4");
    EXPECT_EQ(BasicConstants::USER_ID_FILE_NAME, "user-id");
    EXPECT_EQ(BasicConstants::PRIVATE_KEY_FILE_NAME, "tabby-vale");
    EXPECT_EQ(BasicConstants::FILE_EXTENSION, "dat");
    EXPECT_EQ(BasicConstants::PREF_KEY_LANGUAGE, "language");
    EXPECT_EQ(BasicConstants::PREF_KEY_EFFECT_SOUND, "effect_sound");
    EXPECT_EQ(BasicConstants::PREF_KEY_BGM_SOUND, "bgm_sound");
    EXPECT_EQ(BasicConstants::PREF_KEY_PUSH, "push");
    EXPECT_EQ(BasicConstants::PREF_KEY_TUTORIAL, "tutorial");
    EXPECT_EQ(BasicConstants::PREF_KEY_AGREE_TERM, "agree_term");
    EXPECT_EQ(BasicConstants::CAT_SATIETY_MAX, 24);
    EXPECT_EQ(BasicConstants::FREE_BOX_INDEX, 2);
}

// Names are compared character for character, unusual spellings included, so tidying one up in the
// constants fails here.
TEST(NetworkConstantsTest, MemberNamesKeepTheirSpelling) {
    EXPECT_EQ(NetworkConstants::SERVER_PROTOCOL, "https://");
    // The port carries its own colon, so the URL is formed by plain joining of protocol, host and
    // port.
    EXPECT_EQ(NetworkConstants::SERVER_PORT, ":443");
    EXPECT_EQ(NetworkConstants::JSON_KEY_VERSION, "version_info");
    EXPECT_EQ(NetworkConstants::JSON_KEY_PUBLICKEY, "publickey");
    EXPECT_EQ(NetworkConstants::JSON_KEY_DATA, "data");
    EXPECT_EQ(NetworkConstants::JSON_KEY_SIGNATURE, "signature");
    EXPECT_EQ(NetworkConstants::JSON_KEY_USERID, "user_id");
    EXPECT_EQ(NetworkConstants::JSON_KEY_LAST_BLOCK_HASH, "last_block_hash");
    EXPECT_EQ(NetworkConstants::JSON_KEY_LAST_CHECKING_BLOCK_HASH, "last_checking_block_hash");
    EXPECT_EQ(NetworkConstants::JSON_KEY_HASH, "hash");
    EXPECT_EQ(NetworkConstants::JSON_KEY_RESULT_HASH, "result_hash");
    EXPECT_EQ(NetworkConstants::JSON_KEY_TARGET_USER_ID, "target_user_id");
    EXPECT_EQ(NetworkConstants::JSON_KEY_CAT_INDEX, "cat_serial_index");
    EXPECT_EQ(NetworkConstants::JSON_KEY_TARGET_CAT_INDEX, "target_cat_serial_index");
    EXPECT_EQ(NetworkConstants::JSON_KEY_MESSAGE_INDEX, "message_index");
    EXPECT_EQ(NetworkConstants::JSON_KEY_COUNT, "count");
    EXPECT_EQ(NetworkConstants::JSON_KEY_PRICE, "price");
    EXPECT_EQ(NetworkConstants::JSON_KEY_DAY, "reg_day");
    EXPECT_EQ(NetworkConstants::JSON_KEY_PURCHASE_DATA, "purchase_data");
    EXPECT_EQ(NetworkConstants::JSON_KEY_PURCHASE_SIGNATURE, "pruchase_signature");
    EXPECT_EQ(NetworkConstants::JSON_KEY_CHECK_DATA, "default_check_data");
}

class NetworkSettingsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so no changed host or port reaches another test.
    void TearDown() override { NetworkConstants::ResetSettings(); }
};

TEST_F(NetworkSettingsTest, DefaultsFormTheBaseUrl) {
    NetworkConstants::ResetSettings();
    EXPECT_EQ(NetworkConstants::ServerUrl(), "localhost");
    EXPECT_EQ(NetworkConstants::ServerPort(), ":443");
    EXPECT_EQ(NetworkConstants::VersionInfo(), "1.0.0");
    EXPECT_EQ(NetworkConstants::BaseUrl(), "https://localhost:443");
}

TEST_F(NetworkSettingsTest, HostAndPortAreSettings) {
    NetworkConstants::SetServerUrl("127.0.0.1");
    // Takes a bare number and stores it in URL form: 8443 is read back as ":8443".
    EXPECT_TRUE(NetworkConstants::SetServerPortNumber(8443));
    EXPECT_EQ(NetworkConstants::BaseUrl(), "https://127.0.0.1:8443");

    // An impossible port leaves the setting as it was.
    EXPECT_FALSE(NetworkConstants::SetServerPortNumber(0));
    // 0 and 65536 lie just outside the valid ports 1 to 65535.
    EXPECT_FALSE(NetworkConstants::SetServerPortNumber(65536));
    // A refused number keeps the last accepted port and does not fall back to the default 443.
    EXPECT_EQ(NetworkConstants::ServerPort(), ":8443");

    // One reset restores host and port together.
    NetworkConstants::ResetSettings();
    EXPECT_EQ(NetworkConstants::BaseUrl(), "https://localhost:443");
}

}  // namespace

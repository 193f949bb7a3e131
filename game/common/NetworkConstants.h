#pragma once

#include <string>
#include <string_view>

// The build passes the project version; a stand-alone include still gets the first release.
#ifndef PAWMARK_CLIENT_VERSION
#define PAWMARK_CLIENT_VERSION "1.0.0"
#endif

namespace Pawmark::Common {

// The parts of a request URL and the member names of request bodies. A request goes to
// SERVER_PROTOCOL + ServerUrl() + ServerPort() + the path of its NetworkProtocolType.
class NetworkConstants {
public:
    static constexpr std::string_view SERVER_PROTOCOL = "https://";
    // Default host; the real one is a setting (SetServerUrl), read by the transport for every request.
    static constexpr std::string_view SERVER_URL = "localhost";
    // Default port suffix; a setting too (SetServerPort), so a local server can listen elsewhere.
    static constexpr std::string_view SERVER_PORT = ":443";

    static constexpr std::string_view JSON_KEY_VERSION = "version_info";
    static constexpr std::string_view JSON_KEY_PUBLICKEY = "publickey";
    static constexpr std::string_view JSON_KEY_DATA = "data";
    static constexpr std::string_view JSON_KEY_SIGNATURE = "signature";
    static constexpr std::string_view JSON_KEY_USERID = "user_id";
    static constexpr std::string_view JSON_KEY_LAST_BLOCK_HASH = "last_block_hash";
    static constexpr std::string_view JSON_KEY_LAST_CHECKING_BLOCK_HASH = "last_checking_block_hash";
    static constexpr std::string_view JSON_KEY_HASH = "hash";
    static constexpr std::string_view JSON_KEY_RESULT_HASH = "result_hash";
    static constexpr std::string_view JSON_KEY_TARGET_USER_ID = "target_user_id";
    static constexpr std::string_view JSON_KEY_CAT_INDEX = "cat_serial_index";
    static constexpr std::string_view JSON_KEY_TARGET_CAT_INDEX = "target_cat_serial_index";
    static constexpr std::string_view JSON_KEY_MESSAGE_INDEX = "message_index";
    static constexpr std::string_view JSON_KEY_COUNT = "count";
    static constexpr std::string_view JSON_KEY_PRICE = "price";
    static constexpr std::string_view JSON_KEY_DAY = "reg_day";
    static constexpr std::string_view JSON_KEY_PURCHASE_DATA = "purchase_data";
    static constexpr std::string_view JSON_KEY_PURCHASE_SIGNATURE = "pruchase_signature";
    static constexpr std::string_view JSON_KEY_CHECK_DATA = "default_check_data";

    // The version text this client sends as "version_info"; the build's project version by default.
    static constexpr std::string_view CLIENT_VERSION = PAWMARK_CLIENT_VERSION;

    // Game server host name, without scheme or port (for example "game.example.org" or "127.0.0.1").
    static std::string ServerUrl();
    static void SetServerUrl(std::string host);
    // Port suffix including its colon, for example ":443" or ":8443".
    static std::string ServerPort();
    static void SetServerPort(std::string port);
    // Sets the port from its number; values outside 1..65535 are refused (false, setting unchanged).
    static bool SetServerPortNumber(int port);
    // Client version sent with requests; settable for tests of version checks.
    static std::string VersionInfo();
    static void SetVersionInfo(std::string version);
    // Puts the three settings back to their defaults.
    static void ResetSettings();

    // SERVER_PROTOCOL + ServerUrl() + ServerPort(), the base every operation path is appended to.
    static std::string BaseUrl();
};

}  // namespace Pawmark::Common

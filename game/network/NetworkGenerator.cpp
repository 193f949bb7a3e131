/*
 * Builds the JSON bodies of the game's requests in two layers. The small Make functions write an
 * inner object and wrap its text as the string member "data"; the envelope functions put the
 * sender's id, signature and version in front of it. For a signed request the order is fixed:
 * nonce and time are added to the inner text first, then that text is signed, then the envelope is
 * built and the protocol number merged in. The class keeps no state between calls here.
 */
#include "game/network/NetworkGenerator.h"

#include <unistd.h>

#include <cstdint>
#include <random>

#include "engine/base/JsonWriter.h"
#include "game/common/NetworkConstants.h"
#include "game/common/OperationTable.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/JsonHelper.h"

namespace Pawmark::Network {

namespace {

using Common::NetworkConstants;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Engine::JsonWriter;
using Helper::JsonHelper;

// The members that make signed data single-use.
constexpr std::string_view kNonceKey = "nonce";
constexpr std::string_view kTimeKey = "time";

// The result is a view into the argument, so it must be copied while that text still exists.
std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Ends the recursion below once no pairs are left.
void WriteMembers(JsonWriter&) {}

// Takes one name and value off the front and recurses on the rest. A name without a value matches
// neither overload and does not compile.
template <typename Value, typename... Rest>
void WriteMembers(JsonWriter& writer, std::string_view name, const Value& value, const Rest&... rest) {
    writer.WritePropertyName(name);
    writer.Write(value);
    WriteMembers(writer, rest...);
}

// The inner object of the given name/value pairs, in this order, written by the streaming writer, and
// its compact text wrapped as the only member "data".
template <typename... Members>
JsonValue MakeData(const Members&... members) {
    // The arguments' order is the members' order in the text, and that text is what gets signed. A
    // single pair "a", 7 gives the member "data" with the string {"a":7}, not a nested object.
    JsonWriter writer;
    writer.WriteObjectStart();
    WriteMembers(writer, members...);
    writer.WriteObjectEnd();
    JsonValue result = JsonValue::MakeObject();
    result.Set(NetworkConstants::JSON_KEY_DATA, std::string(Trim(writer.ToString())));
    return result;
}

// The envelope's members, then data's; a data value without members adds nothing.
JsonValue Join(const JsonValue& envelope, const JsonValue& data) {
    // When the merge yields nothing, the envelope alone is returned.
    return JsonHelper::MergeData(&envelope, &data).value_or(envelope);
}

std::string Version() {
    return NetworkConstants::VersionInfo();
}

// The signer's identity under idKey, "signature" and "version_info", then the members of data.
JsonValue SignedEnvelope(std::string_view idKey, const std::string& id, const JsonValue& data,
                         const std::string& signature) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(idKey, id);
    envelope.Set(NetworkConstants::JSON_KEY_SIGNATURE, signature);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return Join(envelope, data);
}

}  // namespace

JsonValue NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType networkProtocolType) {
    // A protocol without a string value is sent as an empty text.
    return MakeData(NetworkConstants::JSON_KEY_CHECK_DATA,
                    Helper::EnumHelper::GetEnumSringValue(networkProtocolType).value_or(std::string()));
}

JsonValue NetworkGenerator::MakeCreateAccoundData(const std::string& userId) {
    return MakeData(NetworkConstants::JSON_KEY_USERID, userId);
}

JsonValue NetworkGenerator::MakeSendCatBoxData(const std::string& targetUserId) {
    return MakeData(NetworkConstants::JSON_KEY_TARGET_USER_ID, targetUserId);
}

JsonValue NetworkGenerator::MakePetShopAddAuctionData(int32_t catSerialIndex, uint64_t price, int32_t day) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex, NetworkConstants::JSON_KEY_PRICE,
                    price, NetworkConstants::JSON_KEY_DAY, day);
}

JsonValue NetworkGenerator::MakeCatActionData(int32_t catSerialIndex) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex);
}

JsonValue NetworkGenerator::MakeCatBreedingData(int32_t catSerialIndex, int32_t targetCatSerialIndex) {
    return MakeData(NetworkConstants::JSON_KEY_CAT_INDEX, catSerialIndex,
                    NetworkConstants::JSON_KEY_TARGET_CAT_INDEX, targetCatSerialIndex);
}

JsonValue NetworkGenerator::MakeMessageData(int32_t messageIndex) {
    return MakeData(NetworkConstants::JSON_KEY_MESSAGE_INDEX, messageIndex);
}

JsonValue NetworkGenerator::MakeBuySnack(int32_t count) {
    return MakeData(NetworkConstants::JSON_KEY_COUNT, count);
}

JsonValue NetworkGenerator::MakeCheckingBlockHashResult(const std::string& hash, const std::string& result) {
    return MakeData(NetworkConstants::JSON_KEY_HASH, hash, NetworkConstants::JSON_KEY_RESULT_HASH, result);
}

JsonValue NetworkGenerator::MakePurchaseData(const std::string& payload) {
    JsonValue result = JsonValue::MakeObject();
    // The payload becomes "data" exactly as given, without the inner object that MakeData would
    // write around it.
    result.Set(NetworkConstants::JSON_KEY_DATA, payload);
    result.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return result;
}

JsonValue NetworkGenerator::MakeGameRequest(const std::string& userId, const JsonValue& data,
                                            const std::string& signature) {
    return SignedEnvelope(NetworkConstants::JSON_KEY_USERID, userId, data, signature);
}

JsonValue NetworkGenerator::MakeCreateAccount(const std::string& publicKey, const JsonValue& data,
                                              const std::string& signature) {
    // Differs from MakeGameRequest only in the identity: the public key stands where the user id
    // would be.
    return SignedEnvelope(NetworkConstants::JSON_KEY_PUBLICKEY, publicKey, data, signature);
}

JsonValue NetworkGenerator::MakeHeartBeat(const std::string& lastBlockHash,
                                          const std::string& lastCheckingBlockHash) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_LAST_BLOCK_HASH, lastBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_LAST_CHECKING_BLOCK_HASH, lastCheckingBlockHash);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeGetDataRequest(const std::string& userId) {
    JsonValue envelope = JsonValue::MakeObject();
    envelope.Set(NetworkConstants::JSON_KEY_USERID, userId);
    envelope.Set(NetworkConstants::JSON_KEY_VERSION, Version());
    return envelope;
}

JsonValue NetworkGenerator::MakeCheckingHashResult(const std::string& userId, const JsonValue& data) {
    // The user id and version come first, then data's members; no signature is added on this path.
    return Join(MakeGetDataRequest(userId), data);
}

JsonValue NetworkGenerator::MergeResponseData(const JsonValue& data, NetworkProtocolType protocol) {
    JsonValue protocolMember = JsonValue::MakeObject();
    protocolMember.Set("protocol", static_cast<int32_t>(protocol));
    // If the merge yields nothing, the result holds the protocol number alone.
    return JsonHelper::MergeData(&data, &protocolMember).value_or(protocolMember);
}

// Splices both members in before the closing brace: {"a":7} becomes
// {"a":7,"nonce":"...","time":"..."}. Must run before signing, since it changes the text the
// signature covers.
JsonValue NetworkGenerator::AddFreshness(const JsonValue& data, const std::string& nonce,
                                         const std::string& time) {
    // The text is extended, not written again, so every member keeps its exact bytes.
    const std::string text = GetSignedData(data);
    const auto inner = JsonValue::Parse(text);
    // Text that is missing, is not an object or does not end in the brace returns data unchanged,
    // without a nonce. The last test is why MakeData trims the writer's output: a trailing newline
    // would parse but could not be spliced.
    if (!inner || !inner->IsObject() || text.empty() || text.back() != '}') return data;
    std::string fresh = text.substr(0, text.size() - 1);
    // An empty object gets no comma, as {,"nonce" would not be valid JSON.
    if (inner->Count() > 0) fresh += ',';
    // ToJson supplies the quotes and any escaping for names and values alike.
    fresh += JsonValue(std::string(kNonceKey)).ToJson() + ':' + JsonValue(nonce).ToJson() + ',';
    fresh += JsonValue(std::string(kTimeKey)).ToJson() + ':' + JsonValue(time).ToJson() + '}';
    // Working on a copy keeps any other members beside "data".
    JsonValue result = data;
    result.Set(NetworkConstants::JSON_KEY_DATA, fresh);
    return result;
}

// Decides by the numeric order of the enum: everything from PETSHOP_ADD_AUCTION to
// CAT_TIMER_BOX_OPEN, both included, except CASH_VERIFY. A protocol given a number inside that
// range becomes single-use without any change here.
bool NetworkGenerator::IsSingleUse(NetworkProtocolType protocol) {
    const auto number = static_cast<int32_t>(protocol);
    return number >= static_cast<int32_t>(NetworkProtocolType::PETSHOP_ADD_AUCTION) &&
           number <= static_cast<int32_t>(NetworkProtocolType::CAT_TIMER_BOX_OPEN) &&
           protocol != NetworkProtocolType::CASH_VERIFY;
}

std::string NetworkGenerator::MakeNonce() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Only 16 bytes are random; the two spare ones stay zero so that the encoding loop can work in
    // whole groups of three.
    unsigned char bytes[18] = {};
    // The kernel's generator: one quick call. std::random_device stays the fallback only, as on
    // virtual machines it can take hundreds of microseconds a nonce.
    if (::getentropy(bytes, 16) != 0) {
        std::random_device random;
        for (size_t i = 0; i < 16; i += 4) {
            const uint32_t word = random();
            // Splits each 32-bit word into four bytes, lowest first, so four words fill the 16.
            for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
        }
    }
    std::string text;
    for (size_t i = 0; i < 18; i += 3) {
        // Base64 by hand: three bytes form a 24-bit number, read as four 6-bit indexes from the
        // top. Bytes 1, 2, 3 give the indexes 0, 16, 8, 3 and so "AQID". Six groups make 24
        // characters; the two cut off below encode only the zero bytes.
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(chunk >> shift) & 63];
    }
    // 16 bytes are 22 characters and the padding of the last two missing bytes.
    return text.substr(0, 22) + "==";
}

JsonValue NetworkGenerator::MakeFreshSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                       const std::string& userId,
                                                       const std::string& privateKey,
                                                       const Helper::DateTime& serverNow) {
    return MakeFreshSignedGameRequest(protocol, data, userId, privateKey, serverNow,
                                      &Utils::PawmarkCrypto::CryptoGetSignature);
}

JsonValue NetworkGenerator::MakeFreshSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                       const std::string& userId,
                                                       const std::string& privateKey,
                                                       const Helper::DateTime& serverNow,
                                                       const Signer& signer) {
    // Other protocols are signed with their data as it came, and serverNow goes unused.
    if (!IsSingleUse(protocol)) return MakeSignedGameRequest(protocol, data, userId, privateKey, signer);
    // The time is the caller's server time, not the device clock, and it is covered by the
    // signature together with the nonce.
    return MakeSignedGameRequest(protocol, AddFreshness(data, MakeNonce(), serverNow.ToString()), userId,
                                 privateKey, signer);
}

std::string NetworkGenerator::GetSignedData(const JsonValue& data) {
    // Gives the inner text exactly as stored, or an empty string when there is no "data" member.
    return JsonHelper::GetString(&data, NetworkConstants::JSON_KEY_DATA, std::string());
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey) {
    return MakeSignedGameRequest(protocol, data, userId, privateKey,
                                 &Utils::PawmarkCrypto::CryptoGetSignature);
}

JsonValue NetworkGenerator::MakeSignedGameRequest(NetworkProtocolType protocol, const JsonValue& data,
                                                  const std::string& userId, const std::string& privateKey,
                                                  const Signer& signer) {
    // The signature is made over the exact inner text, so that text must not be reformatted or
    // extended afterwards. An empty signer leaves the signature empty.
    const std::string signature = signer ? signer(privateKey, GetSignedData(data)) : std::string();
    JsonValue body = MakeGameRequest(userId, data, signature);
    const Common::OperationTable::Operation* operation = Common::OperationTable::Find(protocol);
    // The number is left out only when the table has the operation and says it carries none; a
    // protocol missing from the table still gets it.
    if (operation != nullptr && !operation->hasProtocol) return body;
    return MergeResponseData(body, protocol);
}

}  // namespace Pawmark::Network

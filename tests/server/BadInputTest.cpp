// Hostile and broken requests: each gets an error code, none brings the server down.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "server/crypto/Signing.h"
#include "tests/server/ServerFixture.h"

namespace PawmarkServerTest {
namespace {

class BadInputTest : public ServerFixture {
protected:
    void SetUp() override { StartServer(); }

    // An error reply as the client reads it: an error status, the STATUS header and an integer "error_code".
    void ExpectErrorReply(const Reply& reply, const std::string& what) {
        // Any status from 400 up will do here; tests that need a certain status or code check it
        // themselves.
        EXPECT_GE(reply.status, 400) << what;
        // Finding the text at position 0 means the header starts with it. The space after the
        // number keeps a longer number from matching.
        EXPECT_EQ(reply.statusHeader.rfind("HTTP/1.1 " + std::to_string(reply.status) + " ", 0), 0u) << what;
        EXPECT_TRUE(reply.json["error_code"].IsInt()) << what << " -> " << reply.body;
    }

    // Signs the data exactly as given, even when it is malformed, so a test can reach the checks
    // behind the signature. A member changed with Set afterwards no longer fits the signature,
    // which is how the forgery test builds its requests.
    JsonValue Envelope(const Player& player, const std::string& data) {
        auto body = JsonValue::MakeObject();
        body.Set("user_id", player.id);
        body.Set("signature", PawmarkServer::Signing::Sign(player.privateKey, data));
        body.Set("version_info", "1.0.0");
        body.Set("data", data);
        return body;
    }
};

// The operations that get random bodies. The list is kept by hand, so a new operation is not
// covered until it is added here.
const NetworkProtocolType kGamePaths[] = {
    NetworkProtocolType::CREATE_ACCOUNT,
    NetworkProtocolType::LOGIN,
    NetworkProtocolType::PETSHOP_ADD_AUCTION,
    NetworkProtocolType::PETSHOP_BUY_AUCTION,
    NetworkProtocolType::CROSS_BREED_BREEDING,
    NetworkProtocolType::BUY_SNACK,
    NetworkProtocolType::CAT_FEED,
    NetworkProtocolType::PETSHOP_SEND_BOX,
    NetworkProtocolType::MAIL_RECEIVE_MESSAGE,
    NetworkProtocolType::CASH_VERIFY,
    NetworkProtocolType::GET_AUCTION_CAT_LIST,
    NetworkProtocolType::GET_MAIL_LIST,
    NetworkProtocolType::GET_PEDIGREE_CAT_INFO,
    NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO,
    NetworkProtocolType::HEART_BEAT,
    NetworkProtocolType::CHECK_BLOCK_HASH_RESULT,
};

TEST_F(BadInputTest, RandomAndMutatedBodies) {
    const Player player = MakeAccount("fuzz");
    // A fixed seed gives the same run of numbers each time, which helps to repeat a failure.
    std::mt19937 random(12345);
    for (const NetworkProtocolType operation : kGamePaths) {
        const std::string path(PawmarkServer::OperationPath(operation));
        for (int i = 0; i < 15; ++i) {
            // Lengths run from 0 to 299, so an empty body can occur too.
            std::string body(random() % 300, '\0');
            // Any byte value may appear, including NUL and bytes that are not valid UTF-8.
            for (char& ch : body) ch = static_cast<char>(random() % 256);
            const Reply reply = client->Post(path, body);
            ExpectErrorReply(reply, path + " random");
            // Even when random bytes happen to form JSON, such as a single digit, they are not a
            // request object, so the code is 1 on each path.
            EXPECT_EQ(reply.ErrorCodeValue(), 1);
        }
    }
    // Valid bodies with bytes changed, dropped or repeated: answered (200 or an error), never a crash.
    std::vector<std::pair<NetworkProtocolType, std::string>> valid = {
        {NetworkProtocolType::CAT_FEED, Envelope(player, CatData(1).ToJson()).ToJson()},
        {NetworkProtocolType::LOGIN,
         Envelope(player, CheckData(NetworkProtocolType::LOGIN).ToJson()).ToJson()},
        {NetworkProtocolType::PETSHOP_ADD_AUCTION, Envelope(player, AuctionData(1, 50, 3).ToJson()).ToJson()},
        {NetworkProtocolType::HEART_BEAT,
         "{\"last_block_hash\":\"" + client->CursorHash() +
             "\",\"last_checking_block_hash\":\"\",\"version_info\":\"1.0.0\",\"protocol\":26}"},
    };
    for (const auto& [operation, text] : valid) {
        for (int i = 0; i < 40; ++i) {
            std::string mutated = text;
            // The texts are never empty, so the remainder is defined and the position lies inside
            // the text.
            const size_t at = random() % mutated.size();
            switch (random() % 3) {
                case 0:
                    // The new byte can equal the old one, which leaves the body as it was; this is
                    // one reason why 200 is accepted below.
                    mutated[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    // Drops 1 to 8 bytes, fewer when the end of the text comes first.
                    mutated.erase(at, 1 + random() % 8);
                    break;
                default:
                    // Repeats a piece in place: with abcd, position 1 and length 2, bc is inserted
                    // before itself and gives abcbcd.
                    mutated.insert(at, mutated.substr(at, 1 + random() % 8));
                    break;
            }
            const Reply reply = client->Post(std::string(PawmarkServer::OperationPath(operation)), mutated);
            // Status 0 means that no reply came. The test stops here, because the remaining bodies
            // would tell nothing more about a server that no longer answers.
            ASSERT_NE(reply.status, 0) << "no answer to " << mutated;
            if (reply.status != 200) ExpectErrorReply(reply, mutated);
        }
    }
    // A separate request shows that the server outlived all the bodies above.
    EXPECT_EQ(client->Get("/healthz").status, 200);
}

TEST_F(BadInputTest, WrongMemberTypesAndShapes) {
    const Player player = MakeAccount("type");
    struct Case {
        NetworkProtocolType operation;
        std::string body;
        int32_t code;
    };
    // Covers one particular data text. The first case using it sends {} as data, which this
    // signature does not fit, and still expects 1 rather than 2: a member of the wrong type is
    // reported ahead of a signature that does not match.
    const std::string sig = PawmarkServer::Signing::Sign(player.privateKey, "{\"cat_serial_index\":1}");
    // Signs the faulty data correctly, so these cases cannot fail for their signature, which would
    // give 2.
    auto signedBody = [&](const std::string& data) { return Envelope(player, data).ToJson(); };
    // The cases go from the outside in: a body that is no object, envelope members of the wrong
    // type, then signed data with wrong members. Numbers are tried as text, with a fraction,
    // negative and too large: 99999999999 is beyond the 32-bit maximum of 2147483647.
    const std::vector<Case> cases = {
        {NetworkProtocolType::CAT_FEED, "[]", 1},
        {NetworkProtocolType::CAT_FEED, "\"text\"", 1},
        {NetworkProtocolType::CAT_FEED,
         "{\"user_id\":5,\"signature\":\"" + sig + "\",\"version_info\":\"1.0.0\",\"data\":\"{}\"}", 1},
        {NetworkProtocolType::CAT_FEED,
         "{\"user_id\":\"" + player.id + "\",\"signature\":[],\"version_info\":\"1.0.0\",\"data\":\"{}\"}",
         1},
        {NetworkProtocolType::CAT_FEED,
         "{\"user_id\":\"" + player.id + "\",\"signature\":\"" + sig +
             "\",\"version_info\":\"1.0.0\",\"data\":{\"cat_serial_index\":1}}",
         1},
        {NetworkProtocolType::CAT_FEED,
         "{\"user_id\":\"" + player.id + "\",\"signature\":\"" + sig +
             "\",\"version_info\":1,\"data\":\"{\\\"cat_serial_index\\\":1}\"}",
         1},
        {NetworkProtocolType::CAT_FEED, signedBody("{\"cat_serial_index\":\"7\"}"), 1},
        {NetworkProtocolType::CAT_FEED, signedBody("{\"cat_serial_index\":7.5}"), 1},
        {NetworkProtocolType::CAT_FEED, signedBody("{\"cat_serial_index\":99999999999}"), 1},
        {NetworkProtocolType::CAT_FEED, signedBody("not json"), 1},
        {NetworkProtocolType::PETSHOP_ADD_AUCTION,
         signedBody("{\"cat_serial_index\":1,\"price\":-5,\"reg_day\":1}"), 1},
        {NetworkProtocolType::PETSHOP_ADD_AUCTION,
         signedBody("{\"cat_serial_index\":1,\"price\":1.5,\"reg_day\":1}"), 1},
        {NetworkProtocolType::BUY_SNACK, signedBody("{\"count\":\"2\"}"), 1},
        {NetworkProtocolType::PETSHOP_SEND_BOX, signedBody("{\"target_user_id\":7}"), 1},
        {NetworkProtocolType::PETSHOP_BUY_BOX, signedBody("{\"default_check_data\":3}"), 1},
        {NetworkProtocolType::PETSHOP_BUY_BOX, signedBody("{\"default_check_data\":\"/login\"}"), 1},
        {NetworkProtocolType::HEART_BEAT, "{\"last_block_hash\":7,\"version_info\":\"1.0.0\"}", 1},
        {NetworkProtocolType::HEART_BEAT, "{\"last_block_hash\":\"\"}", 1},
        {NetworkProtocolType::GET_MAIL_LIST, "{\"user_id\":[],\"version_info\":\"1.0.0\"}", 1},
        {NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO, "{\"data\":7}", 1},
        {NetworkProtocolType::CHECK_BLOCK_HASH_RESULT,
         "{\"user_id\":\"" + player.id + "\",\"version_info\":\"1.0.0\",\"data\":\"{}\"}", 1},
        {NetworkProtocolType::CREATE_ACCOUNT,
         "{\"publickey\":1,\"signature\":\"x\",\"version_info\":\"1.0.0\",\"data\":\"{}\"}", 1},
    };
    for (const auto& test : cases) {
        const Reply reply =
            client->Post(std::string(PawmarkServer::OperationPath(test.operation)), test.body);
        // The body serves as the label, so a failure shows which case it was.
        ExpectErrorReply(reply, test.body);
        EXPECT_EQ(reply.ErrorCodeValue(), test.code) << test.body;
    }
}

TEST_F(BadInputTest, ForgedAndReplayedSignatures) {
    const Player alice = MakeAccount("alice");
    const Player bob = MakeAccount("bob");
    const std::string data = CatData(1).ToJson();
    // Alice's signed request sent as Bob's.
    JsonValue replayed = Envelope(alice, data);
    // The id is swapped after signing, so Alice's signature is checked against Bob's key.
    replayed.Set("user_id", bob.id);
    EXPECT_EQ(client->Post(NetworkProtocolType::CAT_FEED, replayed).ErrorCodeValue(), 2);
    // A signature of other data, a made-up signature, an empty one.
    JsonValue other = Envelope(alice, CatData(2).ToJson());
    // Signed for cat 2, then given the data of cat 1: both texts are well formed, but they do not
    // belong together.
    other.Set("data", data);
    EXPECT_EQ(client->Post(NetworkProtocolType::CAT_FEED, other).ErrorCodeValue(), 2);
    // 88 letters A are well-formed base64 for 66 bytes, while the second text cannot be decoded.
    // Each is still a string, so the answer is 2, a wrong signature; a signature that is no string
    // at all gives 1 in the test above.
    for (const std::string& fake : {std::string(88, 'A'), std::string("not base64!"), std::string()}) {
        JsonValue forged = Envelope(alice, data);
        forged.Set("signature", fake);
        EXPECT_EQ(client->Post(NetworkProtocolType::CAT_FEED, forged).ErrorCodeValue(), 2) << fake;
    }
    // A user id that cannot exist is not looked up at all.
    JsonValue odd = Envelope(alice, data);
    odd.Set("user_id", "x'; DROP TABLE accounts; --");
    // The same code as for an id without an account, so the reply does not tell the two apart.
    EXPECT_EQ(client->Post(NetworkProtocolType::CAT_FEED, odd).ErrorCodeValue(), 3);
    EXPECT_EQ(Gems(alice), 1000u);
}

TEST_F(BadInputTest, OversizedBodiesUnknownPathsAndMethods) {
    // Past the limit, and far past it: the refusal arrives although the client is still sending.
    Reply reply;
    // 71680 and 614400 bytes.
    for (const size_t size : {size_t{70} * 1024, size_t{600} * 1024}) {
        reply = client->Post("/login", std::string(size, 'a'));
        ExpectErrorReply(reply, "oversized");
        // An oversized body is answered with 400 and code 1, like any malformed request, not with
        // a status of its own.
        EXPECT_EQ(reply.status, 400) << size;
        EXPECT_EQ(reply.ErrorCodeValue(), 1) << size;
    }
    // /login/extra and /healthz2 begin with known paths, so they show that the whole path has to
    // match.
    for (const std::string path : {"/", "/nothing", "/login/extra", "/../etc/passwd", "/healthz2"}) {
        reply = client->Post(path, "{}");
        ExpectErrorReply(reply, path);
        EXPECT_EQ(reply.status, 404) << path;
    }
    reply = client->Get("/login");
    ExpectErrorReply(reply, "GET /login");
    // The path exists but not for GET, so the answer is 405 instead of 404.
    EXPECT_EQ(reply.status, 405);

    // Plain text on the TLS port.
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port has to be in network byte order.
    address.sin_port = htons(static_cast<uint16_t>(server->Port()));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string plain = "POST /login HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}";
    // This only shows that the bytes were handed to the connection; TCP accepts them whatever the
    // server makes of them.
    ASSERT_GT(::write(sock, plain.data(), plain.size()), 0);
    // The read waits until the server answers or closes. What it returns does not matter, since
    // the checks below ask whether TLS clients are still served.
    char buffer[256];
    (void)::read(sock, buffer, sizeof buffer);
    ::close(sock);

    EXPECT_EQ(client->Get("/healthz").status, 200);
    EXPECT_EQ(client->Get("/healthz").body, "ok");
    // The ledger still works after the barrage.
    const Player player = MakeAccount("after");
    EXPECT_EQ(Gems(player), 1000u);
}

}  // namespace
}  // namespace PawmarkServerTest

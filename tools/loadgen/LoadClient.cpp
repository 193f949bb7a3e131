/*
 * Plays one simulated player: it creates an account, logs in, then sends heartbeats and game
 * actions until its time is up, recording how long each reply took. CreateAccount must report
 * success before Run starts, since the login supplies the block hash and the cats, and both phases
 * use the same timer. During a run Next starts one request or one wait, and the reply comes back
 * through Post and Continue to Next, so a player has one request in flight at a time. The shop
 * list is shared with other players. Pending callbacks hold this object's address, so it must
 * outlive them.
 */
#include "tools/loadgen/LoadClient.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/JsonValue.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/common/Protocol.h"
#include "server/crypto/Signing.h"

namespace PawmarkLoad {
namespace {

using Pawmark::Common::NetworkConstants;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::Network::NetworkGenerator;

// The newest block hash from a heartbeat reply. The server writes it as the reply's first member, so
// it is read straight from the text when it stands there; only a reply of another shape is parsed.
// Heartbeat replies carry the new blocks, megabytes a second under load, which the load tool would
// otherwise spend most of its time parsing.
std::optional<std::string> NewestBlockHash(const std::string& reply) {
    // Must match the server's text to the character, without spaces; otherwise the quick path
    // below is skipped.
    static constexpr std::string_view kStart = "{\"last_block_hash\":\"";
    if (reply.compare(0, kStart.size(), kStart) == 0) {
        // For a reply starting {"last_block_hash":"ab12", the prefix is 20 characters long, the
        // closing quote is at 24, and the 4 characters between are the hash. Without a closing
        // quote, end is npos, substr stops at the end of the text and plain becomes false.
        const size_t end = reply.find('"', kStart.size());
        const std::string_view hash = std::string_view(reply).substr(kStart.size(), end - kStart.size());
        // Only hex digits are taken as they stand. Anything else, such as an escape sequence,
        // would need real JSON decoding and goes to the parser.
        const bool plain =
            end != std::string::npos && std::all_of(hash.begin(), hash.end(), [](char ch) {
                return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
            });
        if (plain) return std::string(hash);
    }
    // A reply cut off by the heartbeat's keep limit is no longer whole JSON, so it gives no hash
    // here and the player keeps the one it has.
    const auto parsed = Engine::JsonValue::Parse(reply);
    if (!parsed) return std::nullopt;
    return (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
}

// One flag for all players, so a crowd meeting the same odd reply prints one warning. It is atomic
// because players may run on several threads.
std::atomic<bool> gWarnedHeartbeat{false};

// Turns a duration held as a double into whole clock ticks, dropping the fraction; the standard
// library does not do this conversion implicitly.
template <typename Duration>
std::chrono::steady_clock::duration Ticks(Duration duration) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
}

}  // namespace

// The seed fixes only this player's random draws. The key pair is generated anew each time and
// does not depend on it.
LoadClient::LoadClient(boost::asio::io_context& io, const LoadTarget& target, ShopView& shop,
                       std::string userId, uint64_t seed)
    : _connection(io, target), _timer(io), _shop(shop), _userId(std::move(userId)), _random(seed) {
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    _privateKey = keys.privateKey;
    _publicKey = keys.publicKey;
}

// Sends one measured request. Latency runs from intended, the moment the schedule wanted it sent,
// not from the actual sending: a request due 200 ms ago and answered in 30 ms counts as 230 ms.
// Time spent queued behind a slow reply therefore shows up in the figures.
void LoadClient::Post(const std::string& kind, Operation operation, const std::string& body,
                      Clock::time_point intended, ReplyHandler then, size_t keepBytes) {
    _connection.Post(
        PawmarkServer::OperationPath(operation), body,
        [this, kind, intended, then = std::move(then)](int status, std::string reply, size_t bytes) {
            KindSamples& samples = _samples.kinds[kind];
            samples.latencies.push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - intended).count());
            // Status 0 means no reply came: its latency has been recorded above, but it adds no
            // reply and no bytes. Any other status is a reply, and one that is not 200 is also an
            // error.
            if (status == 0) {
                ++_samples.unanswered;
            } else {
                ++samples.replies;
                samples.replyBytes += bytes;
                if (status != 200) ++_samples.errors;
            }
            // Runs last, since the handler usually starts the next request and this one's samples
            // should be complete by then.
            then(status, reply);
        },
        keepBytes);
}

// The nonce and the time go into the signed text, so every request, including each login retry, is
// signed anew rather than reused.
std::string LoadClient::Signed(Operation operation, const Engine::JsonValue& data) {
    // As the client signs: a new nonce and the server's time (this machine's clock is the server's).
    const auto serverNow =
        Pawmark::Helper::DateTime::Parse(PawmarkServer::FormatDateText(PawmarkServer::NowSeconds()));
    return NetworkGenerator::MakeFreshSignedGameRequest(operation, data, _userId, _privateKey,
                                                        serverNow.value_or(Pawmark::Helper::DateTime()),
                                                        &PawmarkServer::Signing::Sign)
        .ToJson();
}

// A reply that does not parse changes nothing, so the player goes on with its old hash and cats.
void LoadClient::TakeLogin(const std::string& reply) {
    const auto parsed = Engine::JsonValue::Parse(reply);
    if (!parsed) return;
    _blockHash = (*parsed)[NetworkConstants::JSON_KEY_LAST_BLOCK_HASH].AsString();
    const auto& result = (*parsed)["result"];
    // Later logins during the run keep the first nonzero balance, so it remains the starting
    // point.
    if (_startGems == 0) _startGems = result["gem"].AsULong();
    // Replaced rather than added to, so cats gained or lost since the last login are corrected
    // here.
    _cats.clear();
    for (const auto& cat : result["cat_info"]["cat_list"].Elements()) {
        _cats.push_back(cat[NetworkConstants::JSON_KEY_CAT_INDEX].AsInt());
    }
}

// Replaces the list that the players sharing this view draw from. A reply that does not parse
// leaves the old offers in place, and kMostOffers limits how many are kept.
void LoadClient::TakeOffers(const std::string& reply) {
    const auto parsed = Engine::JsonValue::Parse(reply);
    if (!parsed) return;
    _shop.offers.clear();
    for (const auto& cat : (*parsed)["result"]["cat_info"]["cat_list"].Elements()) {
        if (_shop.offers.size() >= ShopView::kMostOffers) break;
        _shop.offers.emplace_back(cat[NetworkConstants::JSON_KEY_CAT_INDEX].AsInt(),
                                  cat["owner_user_id"].AsString());
    }
}

int32_t LoadClient::OthersOffer() {
    // A few draws find another's cat unless the list is nearly all this player's; then one of its own
    // cats, which the shop refuses to sell to it, as before any list was read.
    for (int tries = 0; tries < 4 && !_shop.offers.empty(); ++tries) {
        // If half of the offers are the player's own, all four draws miss with a chance of 1 in
        // 16.
        const auto& [serial, owner] = _shop.offers[_random() % _shop.offers.size()];
        if (owner != _userId) return serial;
    }
    return AnyCat();
}

// done is kept and called later with the outcome: false at once if creation is refused, otherwise
// whatever TryLogin finds.
void LoadClient::CreateAccount(double waitSeconds, std::function<void(bool)> done) {
    _created = std::move(done);
    const auto data = NetworkGenerator::MakeCreateAccoundData(_userId);
    const std::string signature =
        PawmarkServer::Signing::Sign(_privateKey, NetworkGenerator::GetSignedData(data));
    const auto body = NetworkGenerator::MakeCreateAccount(_publicKey, data, signature);
    Post("create", NetworkProtocolType::CREATE_ACCOUNT, body.ToJson(), Clock::now(),
         [this, waitSeconds](int status, const std::string&) {
             if (status != 200) {
                 _created(false);
                 return;
             }
             // The waiting time counts from the reply to the creation, not from the call.
             _loginDeadline = Clock::now() + Ticks(std::chrono::duration<double>(waitSeconds));
             TryLogin();
         });
}

void LoadClient::TryLogin() {
    // The account exists once its creation is in the ledger; until then the login is refused. These
    // tries are not measured.
    const std::string login = Signed(NetworkProtocolType::LOGIN,
                                     NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN));
    // Goes straight to the connection instead of through Post, which would add these tries to the
    // samples.
    _connection.Post(PawmarkServer::OperationPath(NetworkProtocolType::LOGIN), login,
                     [this](int status, std::string reply, size_t) {
                         if (status == 200) {
                             TakeLogin(reply);
                             _created(true);
                             return;
                         }
                         // Checked only after a refusal, so at least one login is tried even with
                         // a waiting time of 0.
                         if (Clock::now() >= _loginDeadline) {
                             _created(false);
                             return;
                         }
                         _timer.expires_after(std::chrono::milliseconds(50));
                         _timer.async_wait([this](const boost::system::error_code&) { TryLogin(); });
                     });
}

int32_t LoadClient::AnyCat() {
    // With no cats known, serial 1 stands in, so the request can still be built and sent.
    if (_cats.empty()) return 1;
    return _cats[_random() % _cats.size()];
}

// Asks from the last block this player knows. A good reply moves that block forward; after a
// failed one the next heartbeat asks from the same place again.
void LoadClient::Heartbeat(Clock::time_point intended) {
    const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeHeartBeat(_blockHash, ""),
                                                          NetworkProtocolType::HEART_BEAT);
    // Only the front of the reply is kept: the hash stands there, the blocks after it are not read.
    Post(
        "heartbeat", NetworkProtocolType::HEART_BEAT, body.ToJson(), intended,
        [this](int status, const std::string& reply) {
            if (status == 200) {
                if (auto hash = NewestBlockHash(reply)) {
                    _blockHash = std::move(*hash);
                } else if (!gWarnedHeartbeat.exchange(true)) {
                    std::cerr
                        << "pawmark-loadgen: a heartbeat reply does not start with its newest block hash; "
                           "players keep asking from the block they know\n";
                }
            }
            Continue(status);
        },
        kHeartbeatKeep);
}

void LoadClient::Action(Clock::time_point intended, bool snacksOnly) {
    // Weights of a player's day: mostly care and purchases, some market and breeding.
    const uint64_t pick = snacksOnly ? 40 : _random() % 100;
    auto next = [this](int status, const std::string&) { Continue(status); };
    // Captures by reference, which is fine because it is only called before Action returns; next
    // outlives the call and so captures just this. The signed count goes up on sending, answered
    // or not.
    auto signedPost = [&](const char* kind, NetworkProtocolType operation, const Engine::JsonValue& data,
                          ReplyHandler then) {
        ++_samples.signedRequests;
        Post(kind, operation, Signed(operation, data), intended, std::move(then));
    };
    // Each bound is the sum of the shares so far: login takes 0 to 11, feed 12 to 33, which is 22
    // in 100. Changing one share means moving every bound after it.
    if (pick < 12) {
        signedPost("login", NetworkProtocolType::LOGIN,
                   NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::LOGIN),
                   [this](int status, const std::string& reply) {
                       if (status == 200) TakeLogin(reply);
                       Continue(status);
                   });
    } else if (pick < 34) {
        signedPost("feed", NetworkProtocolType::CAT_FEED, NetworkGenerator::MakeCatActionData(AnyCat()),
                   next);
    } else if (pick < 56) {
        signedPost("snack", NetworkProtocolType::BUY_SNACK,
                   NetworkGenerator::MakeBuySnack(static_cast<int32_t>(1 + _random() % 3)), next);
    } else if (pick < 66) {
        signedPost("box", NetworkProtocolType::PETSHOP_BUY_BOX,
                   NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::PETSHOP_BUY_BOX), next);
    } else if (pick < 74) {
        const auto body = NetworkGenerator::MergeResponseData(NetworkGenerator::MakeGetDataRequest(_userId),
                                                              NetworkProtocolType::GET_AUCTION_CAT_LIST);
        // The list grows with the shop to megabytes; parsing every copy would be the load tool's main
        // cost, so the players of a thread share one copy, read anew every few seconds, and the others
        // receive theirs without keeping it.
        const bool read = Clock::now() - _shop.read >= kOffersRefresh;
        // Marked as read before the request goes out, so other players sharing the view do not ask
        // for the full list while this one waits. If the reply fails, the old offers serve until
        // the next refresh.
        if (read) _shop.read = Clock::now();
        Post(
            "shoplist", NetworkProtocolType::GET_AUCTION_CAT_LIST, body.ToJson(), intended,
            [this, read](int status, const std::string& reply) {
                if (read && status == 200) TakeOffers(reply);
                Continue(status);
            },
            read ? std::numeric_limits<size_t>::max() : 0);
    } else if (pick < 80) {
        signedPost("offer", NetworkProtocolType::PETSHOP_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1), next);
    } else if (pick < 86) {
        const int32_t serial = OthersOffer();
        signedPost("buy", NetworkProtocolType::PETSHOP_BUY_AUCTION,
                   NetworkGenerator::MakeCatActionData(serial), next);
    } else if (pick < 90) {
        signedPost("breedoffer", NetworkProtocolType::CROSS_BREED_ADD_AUCTION,
                   NetworkGenerator::MakePetShopAddAuctionData(AnyCat(), 10 + _random() % 50, 1), next);
    } else if (pick < 95) {
        const int32_t own = AnyCat();
        int32_t partner = AnyCat();
        if (partner == own && _cats.size() > 1)
            partner = _cats[(_random() % (_cats.size() - 1) + 1) % _cats.size()];
        signedPost("breed", NetworkProtocolType::CROSS_BREED_BREEDING,
                   NetworkGenerator::MakeCatBreedingData(own, partner), next);
    } else {
        // Like the shop list, this request is not signed, so it goes through Post directly and
        // leaves the signed count alone.
        const auto body = NetworkGenerator::MakeGetDataRequest(_userId);
        Post("mail", NetworkProtocolType::GET_MAIL_LIST, body.ToJson(), intended, next);
    }
}

// Sets up the schedule and starts the loop; done is called once, when the time is up.
void LoadClient::Run(const Pacing& pacing, std::function<void()> done) {
    _pacing = pacing;
    _finished = std::move(done);
    const auto start = Clock::now();
    _end = start + Ticks(std::chrono::duration<double>(pacing.seconds));
    // The first heartbeat falls at a random point within one interval: with 10 seconds and a draw
    // of 250, it is due 2.5 seconds after the start.
    _heartbeatEvery = Ticks(std::chrono::duration<double>(pacing.heartbeatSeconds));
    // Players start out of step with each other.
    _nextHeartbeat = start + Ticks(_heartbeatEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    // A rate of 0 or less means no schedule: Next then sends an action as soon as the last reply
    // is in, and the zero interval is not used for timing.
    _actionEvery = pacing.actionsPerSecond > 0
                       ? Ticks(std::chrono::duration<double>(1.0 / pacing.actionsPerSecond))
                       : Clock::duration::zero();
    _nextAction = start + Ticks(_actionEvery * (static_cast<double>(_random() % 1000) / 1000.0));
    Next();
}

// Picks the next step in order of importance: the end of the run, a due heartbeat, an action, and
// otherwise a wait. Each branch starts one thing at most and returns, which is what keeps the
// requests one at a time.
void LoadClient::Next() {
    const auto now = Clock::now();
    // The end is noticed only between requests, so one still in flight is answered and measured
    // before the connection closes.
    if (now >= _end) {
        _timer.cancel();
        _connection.Close();
        // Emptied before the call, so a further pass through here cannot report the end twice.
        if (_finished) std::exchange(_finished, nullptr)();
        return;
    }
    if (now >= _nextHeartbeat) {
        const auto intended = _nextHeartbeat;
        // Moves on by the interval, not from now, so late heartbeats are caught up rather than
        // skipped: with 5 seconds between them and now at 12, the one due at 5 goes first and the
        // one due at 10 follows.
        _nextHeartbeat += _heartbeatEvery;
        Heartbeat(intended);
        return;
    }
    if (_pacing.actionsPerSecond <= 0) {
        // Nothing was planned, so now is the intended time and the latency is the plain round
        // trip.
        Action(now, _pacing.snacksOnly);
        return;
    }
    if (now >= _nextAction) {
        // Counts actions that start more than 1 ms behind plan. At 10 a second, a reply that takes
        // 250 ms makes the action due at 100 ms start at 250 ms, late, and its latency still
        // counts from 100.
        if (now - _nextAction > std::chrono::milliseconds(1)) ++_samples.lateStarts;
        const auto intended = _nextAction;
        _nextAction += _actionEvery;
        Action(intended, _pacing.snacksOnly);
        return;
    }
    // The end is among the three so that a player with nothing due stops on time.
    WaitUntil(std::min({_nextAction, _nextHeartbeat, _end}));
}

void LoadClient::Continue(int status) {
    // Without a pause, a server that is down would be asked again at once in a tight loop. The
    // schedule does not move meanwhile, so what falls due in the pause is sent late.
    if (status == 0) {
        WaitUntil(std::min(Clock::now() + Ticks(kRetryPause), _end));
        return;
    }
    Next();
}

// Setting a new time cancels an earlier wait, whose handler would then call Next as well, because
// it ignores the error code. So call this only when no wait is pending, and as the last step.
void LoadClient::WaitUntil(Clock::time_point when) {
    _timer.expires_at(when);
    _timer.async_wait([this](const boost::system::error_code&) { Next(); });
}

}  // namespace PawmarkLoad

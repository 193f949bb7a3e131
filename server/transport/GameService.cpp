/*
 * Handle checks the envelope and then tries three paths in order: HandleUnsigned, which either
 * answers or returns nothing, HandleCreateAccount for CREATE_ACCOUNT, and HandleSigned for the
 * rest. Both signed paths build a JournalEntry from the exact request text, verify its signature
 * before parsing that text, fill in the user id and key, and hand it to Submit. Submit keeps the
 * prepared success reply until the ledger reports how the append went; replies on the other paths
 * are given before Handle returns. The key cache and the replay guard, both reached through the
 * ledger, are shared by requests running on different I/O threads.
 */
#include "server/transport/GameService.h"

#include "engine/base/JsonValue.h"
#include "server/common/DateText.h"
#include "server/common/RequestJson.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "server/ledger/Ledger.h"
#include "server/ops/LogLine.h"
#include "server/reads/DirectReads.h"
#include "server/rules/OperationShape.h"
#include "server/store/Store.h"

namespace PawmarkServer {
namespace {

// SERVER_CHECKING gives 503 and any other code 400; a caller that needs another status sets it
// afterwards, as Submit does with 500.
GameService::Reply Error(NetworkErrorCode code, std::string userId = {}) {
    GameService::Reply reply;
    reply.status = code == NetworkErrorCode::SERVER_CHECKING ? 503 : 400;
    reply.code = code;
    reply.body = GameService::ErrorBody(code);
    reply.userId = std::move(userId);
    return reply;
}

// Status and code keep the defaults of Reply, 200 and NO_ERROR_CODE. The body is turned into text
// here, so the JSON value need not outlive the call.
GameService::Reply Ok(const Engine::JsonValue& body, std::string userId = {}) {
    GameService::Reply reply;
    reply.body = body.ToJson();
    reply.userId = std::move(userId);
    return reply;
}

// The result points into object, so it is good only while object lives unchanged. A value that is
// not a string, such as a number, gives null just like one the caller must reject.
const std::string* TextMember(const Engine::JsonValue& object, std::string_view name) {
    const auto& value = object[name];
    return value.IsString() ? &value.AsString() : nullptr;
}

// The journal entry of a signed request: its "signature" and the exact "data" text it signs;
// nothing when either is missing, or when the text holds a NUL (no client writes one, and a
// signature must cover every byte the ledger publishes).
std::optional<JournalEntry> SignedEntry(NetworkProtocolType operation, const Engine::JsonValue& request) {
    const std::string* signature = TextMember(request, NetworkConstants::JSON_KEY_SIGNATURE);
    const std::string* data = TextMember(request, NetworkConstants::JSON_KEY_DATA);
    if (signature == nullptr || data == nullptr) return std::nullopt;
    if (data->find('\0') != std::string::npos) return std::nullopt;
    // userId and publicKey stay unset: the callers fill them in once the signature has been
    // verified. The time is the server's clock, not the time the client signed.
    JournalEntry entry;
    entry.type = static_cast<int32_t>(operation);
    entry.time = NowSeconds();
    entry.data = *data;
    entry.signature = *signature;
    return entry;
}

}  // namespace

std::string GameService::ErrorBody(NetworkErrorCode code) {
    return "{\"error_code\":" + std::to_string(static_cast<int32_t>(code)) + "}";
}

// The four arguments are kept by reference and must outlive the service.
GameService::GameService(Store& store, Ledger& ledger, DirectReads& reads, const ServerConfig& config)
    : _store(store),
      _ledger(ledger),
      _reads(reads),
      _config(config),
      _maintenance(config.maintenance, config.MaintenanceFlagPath()) {}

// The helpers get done by reference, and Submit moves it away, so nothing may call done after
// Submit. An exception from a read leaves this method without a reply; HttpsSession catches it and
// answers 500.
void GameService::Handle(NetworkProtocolType operation, const std::string& body, ReplyDone done) {
    if (Maintenance()) return done(Error(NetworkErrorCode::SERVER_CHECKING));
    if (body.size() > MAX_BODY_BYTES) return done(Error(NetworkErrorCode::PARAMETER_ERROR));
    const auto parsed = RequestJson::Parse(body);
    if (!parsed || !parsed->IsObject()) return done(Error(NetworkErrorCode::PARAMETER_ERROR));
    // The text pointers taken in the helpers lead into parsed, which ends with this call. Whatever
    // the journal callback needs later must therefore be copied or moved out first.
    const Engine::JsonValue& request = *parsed;

    // Every envelope but the near-relation query names the client version.
    if (operation != NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO) {
        const std::string* version = TextMember(request, NetworkConstants::JSON_KEY_VERSION);
        if (version == nullptr) return done(Error(NetworkErrorCode::PARAMETER_ERROR));
        // This comes before any signature work, so an outdated client is told to update even if
        // its signature would not verify.
        if (CompareVersions(*version, _config.minClientVersion) < 0)
            return done(Error(NetworkErrorCode::VERSION_NEED_UPDATE));
    }

    if (auto reply = HandleUnsigned(operation, request)) return done(std::move(*reply));
    // A new account has no registered key yet, so the key lookup in HandleSigned would refuse it
    // with NOT_EXISTS_USER.
    if (operation == NetworkProtocolType::CREATE_ACCOUNT) return HandleCreateAccount(request, done);
    HandleSigned(operation, request, done);
}

// Takes over done and both values, because the callback can run after Handle has returned, on
// another thread.
void GameService::Submit(JournalEntry entry, Reply ok, ReplyDone& done) {
    _ledger.SubmitAsync(
        std::move(entry), [ok = std::move(ok), done = std::move(done)](std::exception_ptr error) {
            if (!error) return done(ok);
            std::string what = "unknown error";
            // Rethrowing is how the message is got out of an exception_ptr; something not derived
            // from std::exception keeps "unknown error".
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            LogLine("journal_append_failed", LogLine::Level::Error).Add("reason", what).Write();
            // Not written, so not answered 200: the client may send it again with a new
            // nonce.
            Reply failed = Error(NetworkErrorCode::PARAMETER_ERROR, ok.userId);
            // Only the status changes: the client sees 500 with the PARAMETER_ERROR code still in
            // the body.
            failed.status = 500;
            done(std::move(failed));
        });
}

// A refused request is also a reply, so an empty result means only that the operation is not
// handled here, and Handle goes on to the signed paths.
std::optional<GameService::Reply> GameService::HandleUnsigned(NetworkProtocolType operation,
                                                              const Engine::JsonValue& request) {
    switch (operation) {
        case NetworkProtocolType::GET_AUCTION_CAT_LIST:
        case NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST:
        case NetworkProtocolType::GET_MAIL_LIST: {
            const std::string* userId = TextMember(request, NetworkConstants::JSON_KEY_USERID);
            if (userId == nullptr) return Error(NetworkErrorCode::PARAMETER_ERROR);
            if (operation != NetworkProtocolType::GET_MAIL_LIST) {
                Reply reply;
                reply.sharedBody = operation == NetworkProtocolType::GET_AUCTION_CAT_LIST
                                       ? _reads.PetShopListText()
                                       : _reads.BreedListText();
                // Without this test a null list would go out as a 200 with the default body "{}",
                // since the session falls back to body when sharedBody is null.
                if (!reply.sharedBody) return Error(NetworkErrorCode::PARAMETER_ERROR, *userId);
                reply.userId = *userId;
                return reply;
            }
            return Ok(_reads.MailList(*userId), *userId);
        }
        case NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO: {
            const std::string* data = TextMember(request, NetworkConstants::JSON_KEY_DATA);
            const auto inner = data ? RequestJson::Parse(*data) : std::nullopt;
            // "data" is JSON text inside the JSON request, so it is parsed separately. The shape
            // must match before the index is read, because the result of Int is dereferenced
            // unchecked below.
            if (!inner || !OperationShape::Matches(operation, *inner))
                return Error(NetworkErrorCode::PARAMETER_ERROR);
            return Ok(
                _reads.NearRelations(*OperationShape::Int(*inner, NetworkConstants::JSON_KEY_CAT_INDEX)));
        }
        case NetworkProtocolType::HEART_BEAT: {
            const std::string* last = TextMember(request, NetworkConstants::JSON_KEY_LAST_BLOCK_HASH);
            if (last == nullptr) return Error(NetworkErrorCode::PARAMETER_ERROR);
            // This hash is optional, unlike the last block hash: when absent, the ledger gets an
            // empty string.
            const std::string* checking =
                TextMember(request, NetworkConstants::JSON_KEY_LAST_CHECKING_BLOCK_HASH);
            Reply reply;
            reply.body = _ledger.HeartbeatReply(*last, checking ? *checking : std::string());
            return reply;
        }
        case NetworkProtocolType::CHECK_BLOCK_HASH_RESULT: {
            const std::string* userId = TextMember(request, NetworkConstants::JSON_KEY_USERID);
            const std::string* data = TextMember(request, NetworkConstants::JSON_KEY_DATA);
            const auto inner = data ? RequestJson::Parse(*data) : std::nullopt;
            if (userId == nullptr || !inner || !OperationShape::Matches(operation, *inner)) {
                return Error(NetworkErrorCode::PARAMETER_ERROR);
            }
            const std::string hash = (*inner)[NetworkConstants::JSON_KEY_HASH].AsString();
            const std::string result = (*inner)[NetworkConstants::JSON_KEY_RESULT_HASH].AsString();
            // Checked before recording, so no attestation is stored for a block the ledger does
            // not know.
            if (!_ledger.IsKnownHash(hash)) return Error(NetworkErrorCode::PARAMETER_ERROR, *userId);
            const bool matches = hash == result;
            // Both outcomes are stored and answered 200. If hash is "ab" and result is "ac",
            // matches is false and a warning is logged as well.
            _store.RecordAttestation({*userId, hash, result, matches, NowSeconds()});
            if (!matches) {
                LogLine("hash_mismatch", LogLine::Level::Warning)
                    .Add("user", *userId)
                    .Add("block", hash)
                    .Add("reported", result)
                    .Write();
            }
            return Ok(Engine::JsonValue::MakeObject(), *userId);
        }
        default:
            return std::nullopt;
    }
}

void GameService::HandleCreateAccount(const Engine::JsonValue& request, ReplyDone& done) {
    // The creation is signed with the key that comes with it.
    auto entry = SignedEntry(NetworkProtocolType::CREATE_ACCOUNT, request);
    if (!entry) return done(Error(NetworkErrorCode::PARAMETER_ERROR));

    const std::string* publicKey = TextMember(request, NetworkConstants::JSON_KEY_PUBLICKEY);
    if (publicKey == nullptr) return done(Error(NetworkErrorCode::PARAMETER_ERROR));
    // Verifying with the key that was sent shows that the sender holds its private half. The reply
    // carries no user id, as the signed text has not been parsed yet.
    if (!Signing::Verify(*publicKey, entry->data, entry->signature)) {
        return done(Error(NetworkErrorCode::KEY_ERROR));
    }
    const auto inner = RequestJson::Parse(entry->data);
    if (!inner || !OperationShape::Matches(NetworkProtocolType::CREATE_ACCOUNT, *inner)) {
        return done(Error(NetworkErrorCode::PARAMETER_ERROR));
    }
    // The id comes from inside the signed text, so the signature covers it.
    entry->userId = (*inner)[NetworkConstants::JSON_KEY_USERID].AsString();
    entry->publicKey = *publicKey;
    auto reply = Engine::JsonValue::MakeObject();
    reply.Set("last_block_hash", _ledger.NewestHash());
    // The id is read from inner again, not from entry, because entry is moved in the same call and
    // the order of argument evaluation is not fixed.
    Submit(std::move(*entry), Ok(reply, (*inner)[NetworkConstants::JSON_KEY_USERID].AsString()), done);
}

void GameService::HandleSigned(NetworkProtocolType operation, const Engine::JsonValue& request,
                               ReplyDone& done) {
    // The signature over exactly the "data" text, with the key registered for the user id.
    auto entry = SignedEntry(operation, request);
    if (!entry) return done(Error(NetworkErrorCode::PARAMETER_ERROR));

    const std::string* userId = TextMember(request, NetworkConstants::JSON_KEY_USERID);
    if (userId == nullptr) return done(Error(NetworkErrorCode::PARAMETER_ERROR));
    // A malformed id gets the same code as an unknown one and costs no cache or database lookup.
    if (!OperationShape::IsValidUserId(*userId)) return done(Error(NetworkErrorCode::NOT_EXISTS_USER));
    // The key of the account, from the cache or else the database; a cached key that does not verify
    // is read again, in case a block changed it.
    auto readKey = [&]() -> std::optional<std::string> {
        // Taken before the read begins, so that a key change during the read cannot be passed to
        // Put as already seen.
        const uint64_t readAt = _ledger.Keys().Version();
        auto tx = _store.BeginRead();
        const auto account = tx->GetAccount(*userId);
        if (!account) return std::nullopt;
        _ledger.Keys().Put(*userId, account->publicKey, readAt);
        return account->publicKey;
    };
    auto publicKey = _ledger.Keys().Find(*userId);
    bool fromCache = publicKey.has_value();
    if (!publicKey) publicKey = readKey();
    if (!publicKey) return done(Error(NetworkErrorCode::NOT_EXISTS_USER, *userId));
    bool verified = Signing::Verify(*publicKey, entry->data, entry->signature);
    // Suppose the cache holds K1 and a block has since set K2: the check with K1 fails, K1 is
    // forgotten, K2 is read and the second check passes. A key that came straight from the
    // database gets no second try.
    if (!verified && fromCache) {
        _ledger.Keys().Forget(*userId);
        publicKey = readKey();
        if (!publicKey) return done(Error(NetworkErrorCode::NOT_EXISTS_USER, *userId));
        verified = Signing::Verify(*publicKey, entry->data, entry->signature);
    }
    if (!verified) return done(Error(NetworkErrorCode::KEY_ERROR, *userId));
    const auto inner = RequestJson::Parse(entry->data);
    if (!inner || !OperationShape::Matches(operation, *inner)) {
        return done(Error(NetworkErrorCode::PARAMETER_ERROR, *userId));
    }

    // Login and pedigree are direct reads that end here, before the freshness test and without a
    // journal entry.
    if (operation == NetworkProtocolType::LOGIN) return done(Ok(_reads.Login(*userId), *userId));
    if (operation == NetworkProtocolType::GET_PEDIGREE_CAT_INFO) {
        const auto pedigree =
            _reads.Pedigree(*OperationShape::Int(*inner, NetworkConstants::JSON_KEY_CAT_INDEX));
        if (!pedigree) return done(Error(NetworkErrorCode::PARAMETER_ERROR, *userId));
        return done(Ok(*pedigree, *userId));
    }
    // Keeps a signed operation that is neither a read above nor a ledger operation out of the
    // journal.
    if (!IsLedgerOperation(operation)) return done(Error(NetworkErrorCode::PARAMETER_ERROR, *userId));

    // Signed data that changes the ledger is single-use: a nonce this account used within the window,
    // or a time outside it, is refused before anything is written.
    if (OperationShape::NeedsFreshness(operation)) {
        const auto freshness = OperationShape::Freshness(*inner);
        if (!freshness) return done(Error(NetworkErrorCode::PARAMETER_ERROR, *userId));
        // Reached only after the signature and shape have passed, so a request that fails those
        // never presents its nonce to the guard. A reused nonce and a time outside the window both
        // come back as EXPIRED_DATE.
        const auto verdict =
            _ledger.Replays().Admit(*userId, freshness->nonce, freshness->time, NowSeconds());
        if (verdict != ReplayGuard::Verdict::Fresh)
            return done(Error(NetworkErrorCode::EXPIRED_DATE, *userId));
    }
    entry->userId = *userId;
    // Verified once, here: the block maker checks that the account still has this key.
    entry->publicKey = std::move(*publicKey);
    Submit(std::move(*entry), Ok(Engine::JsonValue::MakeObject(), *userId), done);
}

}  // namespace PawmarkServer

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/common/NetworkProtocolType.h"

namespace Pawmark::Common {

// What each server operation sends, who sends it and which reply handlers it names: the one place,
// besides the processors' method tables, where the handler names are written. Engine-free and
// crypto-free, so the server reads the same table without the client's request builders.
class OperationTable {
public:
    // The shape of the body an operation sends.
    enum class BodyKind : int32_t {
        CreateAccount,       // the sign-up envelope with the key generation's public key and signature
        GameRequest,         // signed: the game-request envelope (then "protocol" when hasProtocol)
        GetDataRequest,      // unsigned: the user id and the version
        DataOnly,            // the data builder's object alone
        HeartBeat,           // the two block hashes and the version, then "protocol"
        CheckingHashResult,  // the user id and the version, then the hash answer's data
    };
    // Which data builder fills the "data" member.
    enum class DataKind : int32_t {
        None,
        DefaultCheck,
        CreateAccount,
        SendCatBox,
        AddAuction,
        CatAction,
        CatBreeding,
        Message,
        BuySnack,
        Purchase,
        CheckingBlockHashResult,
    };
    struct Operation {
        NetworkProtocolType type;
        std::string_view path;
        BodyKind body;
        DataKind data;
        bool isSigned;                    // carries "signature" over its "data" text
        bool hasProtocol;                 // carries "protocol"
        bool showsSpinner;                // the requester shows the spinner keyed by the operation number
        std::string_view requester;       // "Class.Method" that sends it
        std::string_view successHandler;  // handler names the reply is dispatched to
        std::string_view failHandler;
        // A second requester of the same operation (automatic login, the list requests made at login);
        // its handlers are the ones above when left empty.
        std::string_view alternateRequester;
        std::string_view alternateSuccessHandler;
        std::string_view alternateFailHandler;
        bool alternateShowsSpinner;
    };
    // Which of an operation's requesters sends it.
    enum class Requester : int32_t { Primary, Alternate };
    // What a send needs from the table: the reply handlers and whether the spinner shows.
    struct Dispatch {
        std::string_view successHandler;
        std::string_view failHandler;
        bool showsSpinner = false;
    };

    // Every operation in number order (1 to 27).
    static std::span<const Operation> Operations();
    // The operation of a protocol number; null for a value that is not a member.
    static const Operation* Find(NetworkProtocolType type);
    // The handlers and spinner of that requester of the operation; empty for a value that is not a member.
    static Dispatch DispatchOf(NetworkProtocolType type, Requester requester = Requester::Primary);
};

}  // namespace Pawmark::Common

/*
 * Holds one constant row per server operation and answers lookups by protocol number. Op builds
 * each row at compile time and takes its path from the enumeration's own text, while a
 * static_assert ties a row's position to its number, so Find can index the array instead of
 * searching it. DispatchOf builds on Find and picks the reply handlers and spinner flag for the
 * primary or the alternate requester. Nothing here changes at run time, so the returned spans,
 * pointers and string views stay valid for the whole program and need no lock.
 */
#include "game/common/OperationTable.h"

#include <array>

namespace Pawmark::Common {

namespace {

using BodyKind = OperationTable::BodyKind;
using DataKind = OperationTable::DataKind;
using Operation = OperationTable::Operation;

// An empty view stands for "no name given"; DispatchOf tests for it with empty() to fall back to
// the primary handlers.
constexpr std::string_view kNone;

// The URL path of an operation is the text its enumeration member carries.
constexpr std::string_view PathOf(NetworkProtocolType type) {
    // A linear search is enough, because PathOf runs only while the compiler builds the table.
    for (const auto& entry : Common::EnumTraits<NetworkProtocolType>::entries) {
        if (entry.value == type) return entry.stringValue;
    }
    // A member without an entry ends up with an empty path, which TableMatchesEnumeration rejects,
    // so the mistake stops the build instead of producing a request without a path.
    return kNone;
}

// The three flags stand side by side and would swap without a compile error: signed, then
// protocol, then spinner. A row that stops after the fail handler has no alternate requester, and
// its alternate spinner flag is false.
constexpr Operation Op(NetworkProtocolType type, BodyKind body, DataKind data, bool isSigned,
                       bool hasProtocol, bool showsSpinner, std::string_view requester,
                       std::string_view success, std::string_view fail,
                       std::string_view alternateRequester = kNone, std::string_view alternateSuccess = kNone,
                       std::string_view alternateFail = kNone, bool alternateShowsSpinner = false) {
    // This initialiser is positional, so its order must follow the member order of Operation;
    // swapping two string members there would still compile and would mix up the names.
    return Operation{type,
                     PathOf(type),
                     body,
                     data,
                     isSigned,
                     hasProtocol,
                     showsSpinner,
                     requester,
                     success,
                     fail,
                     alternateRequester,
                     alternateSuccess,
                     alternateFail,
                     alternateShowsSpinner};
}

using P = NetworkProtocolType;
using B = BodyKind;
using D = DataKind;

// Row order matters: the operation numbered n must stand at index n - 1. A new operation needs its
// row at that place and a larger array size. If the size is raised without adding a row, the last
// element is zero-filled, and its type 0 fails the check below.
constexpr std::array<Operation, 27> kOperations = {
    Op(P::CREATE_ACCOUNT, B::CreateAccount, D::CreateAccount, true, false, true,
       "LoginProcessor.RequestAuthCreate", "SuccessAuthCreate", "FailAuthCreate"),
    Op(P::LOGIN, B::GameRequest, D::DefaultCheck, true, false, true, "LoginProcessor.RequestLogin",
       "SuccessLogin", "FailLogin", "LoginProcessor.RequestAutoLogin", "SuccessAutoLogin", "FailAutoLogin",
       true),
    Op(P::PETSHOP_ADD_AUCTION, B::GameRequest, D::AddAuction, true, true, true,
       "PetShopProcessor.RequestPetShopAddAuction", "SuccessPetShopAddAuction", "FailPetShopAddAuction"),
    Op(P::PETSHOP_CANCEL_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopCancelAuction", "SuccessPetShopCancelAuction",
       "FailPetShopCancelAuction"),
    Op(P::PETSHOP_BUY_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "PetShopProcessor.RequestPetShopBuyAuction", "SuccessPetShopBuyCat", "FailPetShopBuyCat"),
    Op(P::CROSS_BREED_ADD_AUCTION, B::GameRequest, D::AddAuction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedAddAuction", "SuccessCrossBreedAddAuction",
       "FailCrossBreedAddAuction"),
    Op(P::CROSS_BREED_CANCEL_AUCTION, B::GameRequest, D::CatAction, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedCancelAuction", "SuccessCrossBreedCancelAuction",
       "FailCrossBreedCancelAuction"),
    Op(P::CROSS_BREED_BREEDING, B::GameRequest, D::CatBreeding, true, true, true,
       "CrossBreedProcessor.RequestCrossBreedBreeding", "SuccessCrossBreedBreeding",
       "FailCrossBreedBreeding"),
    Op(P::BUY_SNACK, B::GameRequest, D::BuySnack, true, true, true, "CareCatProcessor.RequestCatFoodBuy",
       "SuccessCatFoodBuy", "FailCatFoodBuy"),
    Op(P::CAT_FEED, B::GameRequest, D::CatAction, true, true, true, "CareCatProcessor.RequestCatFeed",
       "SuccessCatFeed", "FailCatFeed"),
    Op(P::PETSHOP_BUY_BOX, B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestCatBoxOpen", "SuccessPetShopCatBoxOpen", "FailPetShopCatBoxOpen"),
    Op(P::PETSHOP_SEND_BOX, B::GameRequest, D::SendCatBox, true, true, true,
       "PetShopProcessor.RequestCatBoxSend", "SuccessPetShopCatBoxSend", "FailPetShopCatBoxSend"),
    Op(P::MAIL_RECEIVE_MESSAGE, B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestReceiveMessage", "SuccessReceiveMessage", "FailReceiveMessage"),
    Op(P::MAIL_SEND_MESSAGE_DELETE, B::GameRequest, D::Message, true, true, true,
       "MailProcessor.RequestDeleteSendMessage", "SuccessDeleteSendMessage", "FailDeleteSendMessage"),
    Op(P::DECREASE_CAT_BREED_COOLTIME, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestBreedWaitingTimeReduce", "SuccessBreedWaitingReduceTime",
       "FailBreedWaitingReduceTime"),
    Op(P::DECREASE_CAT_GROWTH_COOLTIME, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthTimeReduce", "SuccessGrowthReduceTime", "FailGrowthReduceTime"),
    Op(P::CAT_GROWTH_DONE, B::GameRequest, D::CatAction, true, true, true,
       "CareCatProcessor.RequestGrowthDone", "SuccessGrowthDone", "FailGrowthDone"),
    Op(P::CASH_VERIFY, B::GameRequest, D::Purchase, true, true, true, "PurchaseProcessor.RequestBuyGem",
       "SuccessBuyGem", "FailBuyGem"),
    Op(P::UNREGISTRATION, B::GameRequest, D::DefaultCheck, true, true, true,
       "UserProcessor.RequestUnregistration", "SuccessUnregistration", "FailUnregistration"),
    Op(P::CAT_TIMER_BOX_OPEN, B::GameRequest, D::DefaultCheck, true, true, true,
       "PetShopProcessor.RequestFreeCatBoxOpen", "SuccessPetShopFreeCatBoxOpen", "FailPetShopFreeCatBoxOpen"),
    Op(P::GET_AUCTION_CAT_LIST, B::GetDataRequest, D::None, false, false, true,
       "PetShopProcessor.RequestGetPetShopCatList", "SuccessGetAuctionCatList", "FailGetAuctionCatList",
       "LoginProcessor.RequestGetPetShopCatList", kNone, kNone, false),
    Op(P::GET_BREED_AUCTION_CAT_LIST, B::GetDataRequest, D::None, false, false, true,
       "CrossBreedProcessor.RequestGetCrossBreedCatList", "SuccessGetBreedAuctionCatList",
       "FailGetBreedAuctionCatList", "LoginProcessor.RequestGetCrossBreedCatList", kNone, kNone, false),
    Op(P::GET_MAIL_LIST, B::GetDataRequest, D::None, false, false, true, "MailProcessor.RequestGetMailList",
       "SuccessGetMailList", "FailGetMailList"),
    Op(P::GET_PEDIGREE_CAT_INFO, B::GameRequest, D::CatAction, true, true, true,
       "PedigreeProcessor.RequestGetPedigreeCatInfo", "SuccessGetPedigreeCatInfo", "FailGetPedigreeCatInfo"),
    Op(P::GET_NEAR_RELATION_CAT_INFO, B::DataOnly, D::CatAction, false, false, true,
       "CrossBreedProcessor.RequestGetNearRelationCatList", "SuccessGetNearRelationCatList",
       "FailGetNearRelationCatList"),
    Op(P::HEART_BEAT, B::HeartBeat, D::None, false, true, false, "HeartBeatProcessor.RequestHeartBeat",
       "SuccessHeartBeat", "FailHeartBeat"),
    Op(P::CHECK_BLOCK_HASH_RESULT, B::CheckingHashResult, D::CheckingBlockHashResult, false, false, false,
       "HeartBeatProcessor.RequestCheckingBlockHashResult", "SuccessCheckingBlockHashResult",
       "FailCheckingBlockHashResult"),
};

// The table is in number order, holds every operation of the enumeration, and each has a path.
constexpr bool TableMatchesEnumeration() {
    // Index 0 must hold number 1 and index 26 number 27; a swapped, repeated or forgotten row
    // breaks that match at its index.
    for (size_t i = 0; i < kOperations.size(); ++i) {
        if (static_cast<size_t>(kOperations[i].type) != i + 1 || kOperations[i].path.empty()) return false;
    }
    // The loop sees only the rows that exist, so this comparison catches a member that was added
    // to the enumeration's entries but got no row here.
    return Common::EnumTraits<NetworkProtocolType>::entries.size() == kOperations.size();
}
// Find relies on this check for its index arithmetic; without it, a misplaced row would silently
// return another operation's path and handlers.
static_assert(TableMatchesEnumeration());
}  // namespace

// The span refers to the static array itself, so nothing is copied and the caller owns nothing.
std::span<const Operation> OperationTable::Operations() {
    return kOperations;
}

// Turns the number straight into an index: 1 gives the first row and 27 the last, at index 26,
// while 0, 28 and negative values give null. The pointer refers to a row of the static table and
// must not be deleted.
const Operation* OperationTable::Find(NetworkProtocolType type) {
    const auto number = static_cast<int32_t>(type);
    // The comparison is done on signed numbers, before the cast to size_t below, so a negative
    // value is refused here and does not wrap to a huge index.
    if (number < 1 || number > static_cast<int32_t>(kOperations.size())) return nullptr;
    return &kOperations[static_cast<size_t>(number - 1)];
}

// The alternate success and fail names fall back separately, but the spinner flag does not, since
// false is a real choice there. For LOGIN the alternate gets SuccessAutoLogin, FailAutoLogin and a
// spinner; for GET_AUCTION_CAT_LIST it gets the primary SuccessGetAuctionCatList and
// FailGetAuctionCatList without a spinner. Asking for the alternate of a row that has none, such
// as BUY_SNACK, also gives the primary handlers and no spinner.
OperationTable::Dispatch OperationTable::DispatchOf(NetworkProtocolType type, Requester requester) {
    const Operation* operation = Find(type);
    // The default Dispatch has empty handler names and no spinner, so callers can recognise an
    // unknown operation by the empty names.
    if (operation == nullptr) return {};
    if (requester == Requester::Primary) {
        return {operation->successHandler, operation->failHandler, operation->showsSpinner};
    }
    // An alternate requester without handlers of its own shares the primary ones.
    return {
        operation->alternateSuccessHandler.empty() ? operation->successHandler
                                                   : operation->alternateSuccessHandler,
        operation->alternateFailHandler.empty() ? operation->failHandler : operation->alternateFailHandler,
        operation->alternateShowsSpinner};
}

}  // namespace Pawmark::Common

#pragma once

#include <cstdint>
#include <string>

namespace PawmarkServer {

// Rows of the game state. Times are UTC seconds since 1970; 0 means "not set".

struct Account {
    std::string userId;
    std::string publicKey;
    uint64_t gem = 0;
    uint64_t food = 0;
    int64_t nextBoxTime = 0;  // the free box is ready from this moment on
};

struct Cat {
    int32_t serial = 0;
    std::string owner;
    int32_t generation = 0;
    std::string genes;  // thirteen "|"-separated integers
    int32_t satiety = 0;
    int64_t lastFeedTime = 0;
    int32_t cooltimeIndex = 1;
    int64_t breedWaitEnd = 0;  // 0: never waited, or the wait was ended
    int64_t growthEnd = 0;     // 0: adult; otherwise a kitten until its growth is confirmed
    int32_t father = 0;        // 0: no parent (box cats)
    int32_t mother = 0;
    bool inPetShop = false;  // offered in the pet shop: out of the owner's cats
    bool sold = false;       // sold through the pet shop and not offered since
};

enum class OfferKind : int32_t { PET_SHOP = 1, BREED = 2 };

struct Offer {
    OfferKind kind = OfferKind::PET_SHOP;
    int32_t serial = 0;
    std::string owner;
    uint64_t price = 0;
    int64_t expires = 0;
};

struct ReceivedMail {
    int32_t index = 0;
    std::string owner;         // receiver
    int32_t type = 0;          // MessageType
    std::string targetUserId;  // the other player
    int64_t time = 0;
    uint64_t gem = 0;
    std::string catInfo;  // compact JSON of the cat record carried by a sale or breeding mail
};

struct SentMail {
    int32_t index = 0;
    std::string owner;         // sender
    std::string targetUserId;  // receiver
    int64_t time = 0;
};

// A request that was answered and waits for its block.
struct JournalEntry {
    int64_t seq = 0;
    int32_t type = 0;
    std::string userId;
    int64_t time = 0;
    std::string data;
    std::string signature;
    std::string publicKey;  // account creation only
};

struct BlockRow {
    int64_t index = 0;
    std::string hash;
    std::string info;  // the exact text that was hashed
};

struct Attestation {
    std::string userId;
    std::string hash;
    std::string resultHash;
    bool matches = false;
    int64_t time = 0;
};

}  // namespace PawmarkServer

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gamedata/BaseSchedule.h"
#include "game/gamedata/CatDictionary.h"
#include "game/gamedata/CrossBreedCat.h"
#include "game/gamedata/OwnedCat.h"
#include "game/gamedata/PetShopBox.h"
#include "game/gamedata/PetShopCat.h"
#include "game/gamedata/PlayerInfo.h"
#include "game/gamedata/ReceiveMail.h"
#include "game/gamedata/SendMail.h"
#include "game/helper/DateTime.h"
#include "game/helper/TimeSpan.h"
#include "game/resource/DefaultCat.h"

namespace Pawmark::GameData {

// The client's one store of game state: own cats, the market lists, boxes, mail, the pedigree view,
// gems, snacks, the private key and the offset between the device and the server clock. Nothing of it
// is stored on the device; server replies and applied transactions fill it and the screens read it.
// Engine-free; PlayerManager is the scene component that holds it.
//
// Every operation that names a serial or index the store does not hold changes nothing and gives false
// (or null, or 0). Date-time texts from the server are shifted by TimeDelay into device time; a text
// that cannot be read is logged, changes nothing and gives false.
class PlayerState {
public:
    using CatList = std::vector<std::unique_ptr<OwnedCat>>;
    using GeneList = std::vector<std::string>;

    PlayerState();
    virtual ~PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    void InitPlayerInfo();
    void InitCharacterData();
    void InitItemData();
    void InitPedigreeInfo();

    // --- Player ---
    void SetPlayerIndex(int32_t index);
    int32_t GetPlayerIndex() const;
    void SetPlayerName(const std::string& name);
    std::string GetPlayerName() const;
    void SetPlayerGem(uint64_t gem);
    uint64_t GetPlayerGem() const;
    // Adds with unsigned wrap-around.
    void AddPlayerGem(uint64_t gem);
    // Never goes below 0: a larger deduction leaves 0.
    void SubPlayerGem(uint64_t gem);
    bool IsEnoughGem(uint64_t price) const;
    void SetPlayerSnack(uint64_t snack);
    uint64_t GetPlayerSnack() const;
    const std::string& PrivateKey() const { return _privateKey; }
    void SetPrivateKey(const std::string& privateKey) { _privateKey = privateKey; }
    // Device time minus server time, measured at login.
    Helper::TimeSpan TimeDelay() const { return _timeDelay; }
    void SetTimeDelay(Helper::TimeSpan timeDelay) { _timeDelay = timeDelay; }

    // A server date-time text as device time; nothing (and a log line) when it cannot be read.
    std::optional<Helper::DateTime> ConvertServerTime(const std::string& text) const;
    // Whole seconds from now to a server end time, 0 when less than one second is left; nothing when
    // the text cannot be read.
    std::optional<int32_t> RemainSecondsUntil(const std::string& endTime) const;

    // --- Own cats ---
    bool SetOwnedCat(const OwnedCat& ownedCat);
    bool SetOwnedCat(int32_t serial, int32_t gen, const std::string& ownerUserName, int32_t cooltimeIndex);
    bool RemoveOwnedCat(int32_t serial);
    void ClearOwnedCat();
    CatDictionary& GetOwnedCatDic() { return _ownedCatDic; }
    const CatDictionary& GetOwnedCatDic() const { return _ownedCatDic; }
    OwnedCat* GetOwnedCatWithSerial(int32_t serial) const;
    // The first cat in map order that is not on the breeding market; -1 when there is none.
    int32_t GetFirstAvailableOwnedCatSerial() const;
    bool SetOwnedCatGenes(int32_t serial, const GeneList& genes);
    // Adds the starter cat every player owns: serial 0, the table's generation, no owner, cooldown
    // step 1, grade 4 with the table's fur, pattern, base colour, eyes and personality, full (24) and
    // fed at `now`.
    void SetStarterCat(const Resource::DefaultCat& defaultCat, Helper::DateTime now);
    // Genes of the starter cat; writes no other field (not the acquire count).
    bool SetDefaultCatGenes(int32_t serial, int32_t grade, int32_t furIndex, int32_t patternIndex,
                            int32_t baseColor, int32_t eyeColorL, int32_t eyeColorR, int32_t personality);
    bool SetOwnedCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety);
    // The device-time form, for feedings the client applies itself.
    bool SetOwnedCatSatiety(int32_t serial, Helper::DateTime lastFeedTime, int32_t satiety);
    bool SetOwnedCatCrossBreedState(int32_t serial, bool crossBreeding, uint64_t price);
    bool AddOwnedCatParent(int32_t serial, int32_t parent);
    bool AddOwnedCatChild(int32_t serial, int32_t child);
    bool ClearOwnedCatParents(int32_t serial);
    bool ClearOwnedCatChildren(int32_t serial);
    bool SetOwnedCatCrossBreedWatingScheule(int32_t serial, const std::string& endTime);
    bool SetOwnedCatCrossBreedWatingScheule(int32_t serial, int32_t remainTime);
    bool RemoveOwnedCatCrossBreedWatingScheule(int32_t serial);
    // The cat exists, its wait is active and at least one whole second of it is left.
    bool IsActiveOwnedCatCrossBreedWatingScheule(int32_t serial) const;
    bool SetOwnedCatCrossBreedRemainScheule(int32_t serial, const std::string& endTime);
    bool SetOwnedCatCrossBreedRemainScheule(int32_t serial, int32_t remainTime);
    bool RemoveOwnedCatCrossBreedRemainScheule(int32_t serial);
    bool SetOwnedCatGrowthScheule(int32_t serial, const std::string& endTime);
    bool SetOwnedCatGrowthScheule(int32_t serial, int32_t remainTime);
    bool RemoveOwnedCatGrowthScheule(int32_t serial);

    // --- Breeding market (entries CrossBreedCat) ---
    CatList& GetCrossBreedCatList() { return _crossBreedCatList; }
    const CatList& GetCrossBreedCatList() const { return _crossBreedCatList; }
    bool SetCrossBreedCat(const OwnedCat& cat);
    bool SetCrossBreedCat(int32_t serial, int32_t gen, const std::string& ownerUserName,
                          int32_t cooltimeIndex, uint64_t price);
    bool RemoveCrossBreedCat(int32_t serial);
    void ClearCrossBreedCat();
    CrossBreedCat* GetCrossBreedCatWithSerial(int32_t serial) const;
    bool SetCrossBreedCatGenes(int32_t serial, const GeneList& genes);
    bool AddCrossBreedCatParent(int32_t serial, int32_t parent);
    bool AddCrossBreedCatChild(int32_t serial, int32_t child);
    bool ClearCrossBreedCatParents(int32_t serial);
    bool ClearCrossBreedCatChildren(int32_t serial);
    bool SetCrossBreedCatRemainScheule(int32_t serial, const std::string& endTime);
    bool SetCrossBreedCatRemainScheule(int32_t serial, int32_t remainTime);
    bool RemoveCrossBreedCatRemainScheule(int32_t serial);

    // --- The player's pet-shop offers (entries PetShopCat) ---
    CatList& GetPetShopMyCatList() { return _petShopMyCatList; }
    const CatList& GetPetShopMyCatList() const { return _petShopMyCatList; }
    bool SetPetShopMyCat(const OwnedCat& cat);
    bool SetPetShopMyCat(int32_t serial, int32_t gen, const std::string& ownerUserName, int32_t cooltimeIndex,
                         uint64_t price);
    bool RemovePetShopMyCat(int32_t serial);
    void ClearPetShopMyCat();
    PetShopCat* GetPetShopMyCatWithSerial(int32_t serial) const;
    bool SetPetShopMyCatGenes(int32_t serial, const GeneList& genes);
    bool SetPetShopMyCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety);
    bool AddPetShopMyCatParent(int32_t serial, int32_t parent);
    bool AddPetShopMyCatChild(int32_t serial, int32_t child);
    bool ClearPetShopMyCatParents(int32_t serial);
    bool ClearPetShopMyCatChildren(int32_t serial);
    bool SetPetShopMyCatRemainScheule(int32_t serial, const std::string& endTime);
    bool SetPetShopMyCatRemainScheule(int32_t serial, int32_t remainTime);
    bool RemovePetShopMyCatRemainScheule(int32_t serial);

    // --- The other players' pet-shop offers (entries PetShopCat) ---
    CatList& GetPetShopUserCatList() { return _petShopUserCatList; }
    const CatList& GetPetShopUserCatList() const { return _petShopUserCatList; }
    bool SetPetShopUserCat(const OwnedCat& cat);
    bool SetPetShopUserCat(int32_t serial, int32_t gen, const std::string& ownerUserName,
                           int32_t cooltimeIndex, uint64_t price);
    bool RemovePetShopUserCat(int32_t serial);
    void ClearPetShopUserCat();
    PetShopCat* GetPetShopUserCatWithSerial(int32_t serial) const;
    bool SetPetShopUserCatGenes(int32_t serial, const GeneList& genes);
    bool SetPetShopUserCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety);
    bool AddPetShopUserCatParent(int32_t serial, int32_t parent);
    bool AddPetShopUserCatChild(int32_t serial, int32_t child);
    bool ClearPetShopUserCatParents(int32_t serial);
    bool ClearPetShopUserCatChildren(int32_t serial);
    bool SetPetShopUserCatRemainScheule(int32_t serial, const std::string& endTime);
    bool SetPetShopUserCatRemainScheule(int32_t serial, int32_t remainTime);
    bool RemovePetShopUserCatRemainScheule(int32_t serial);

    // --- Near relatives of the cat chosen for breeding ---
    void AddNearRelationCatList(int32_t index);
    void ClearNearRelationCatList();
    const std::vector<int32_t>& GetNearRelationCatList() const { return _nearRelationCatList; }

    // --- Official boxes and the free box ---
    const std::vector<std::unique_ptr<PetShopBox>>& GetPetShopBoxList() const { return _petShopBoxList; }
    bool SetPetShopBox(int32_t index, const std::string& name, uint64_t price);
    bool RemovePetShopBox(int32_t index);
    PetShopBox* GetPetShopBoxWithSerial(int32_t index) const;
    bool SetPetShopBoxSchedule(int32_t index, int32_t remainTime);
    bool RemovePetShopBoxSchedule(int32_t index);
    bool SetNextCatBoxOpenSchedule(const std::string& endTime);
    bool SetNextCatBoxOpenSchedule(int32_t remainTime);
    // The stored seconds when the countdown is active, else 0.
    int32_t GetNextCatBoxOpenScheduleRemainTime() const;
    // The start of the countdown when it is active, else now.
    Helper::DateTime GetNextCatBoxOpenScheduleStartTime() const;
    const BaseSchedule& GetNextCatBoxOpenSchedule() const { return _nextCatBoxDate; }

    // --- Received mail ("first" is the first mail of that index in list order) ---
    const std::vector<std::unique_ptr<ReceiveMail>>& GetMailReceiveList() const { return _mailReceiveList; }
    bool SetReceiveMail(int32_t index, int32_t type, const std::string& targetUserId, const std::string& date,
                        int32_t gem);
    // Sets the box on every mail of that index; always true.
    bool SetReceiveMailBoxInfo(int32_t index, int32_t boxSerial);
    bool SetReceiveMailCatInfo(int32_t index, int32_t serial, int32_t gen, int32_t cooltimeIndex);
    bool SetReceiveMailCatGenes(int32_t index, const GeneList& genes);
    bool AddReceiveMailCatParent(int32_t index, int32_t parent);
    bool AddReceiveMailCatChild(int32_t index, int32_t child);
    ReceiveMail* GetReceiveMailWithSerial(int32_t index) const;
    int32_t GetReceiveMailGem(int32_t index) const;
    bool RemoveReceiveMail(int32_t index);
    void ClearReceiveMail();
    bool SetReceiveMailSchedule(int32_t index, int32_t remainTime);
    bool RemoveReceiveMailSchedule(int32_t index);

    // --- Sent mail ---
    const std::vector<std::unique_ptr<SendMail>>& GetMailSendList() const { return _mailSendList; }
    bool SetSendMail(int32_t index, const std::string& targetUserId, const std::string& date);
    // Sets the box on every mail of that index; always true.
    bool SetSendMailBoxInfo(int32_t index, int32_t boxSerial);
    SendMail* GetSendMailWithSerial(int32_t index) const;
    bool RemoveSendMail(int32_t index);
    void ClearSendMail();

    // --- Pedigree view ---
    void SetPedigreeMainCatInfo(int32_t serial, int32_t gen);
    // Zeroes serial, generation, the gene fields and the personality and empties both lists; the owner,
    // cooldown step and acquire count stay.
    void ClearPedigreeMainCatInfo();
    bool SetPedigreeMainCatGenes(const GeneList& genes);
    bool AddPedigreeMainCatParent(int32_t parent);
    bool AddPedigreeMainCatChild(int32_t child);
    void ClearPedigreeMainCatParent();
    void ClearPedigreeMainCatChild();
    OwnedCat* GetPedigreeMainCatInfo() const { return _pedigreeMainCatInfo.get(); }
    void SetPedigreeChildCatInfo(int32_t serial);
    void ClearPedigreeChildCatInfo();
    bool SetPedigreeChildCatGenes(int32_t serial, const GeneList& genes);
    // Every gene slot of the relative set to 0 (it then has no fur and draws no model).
    void ClearPedigreeChildCatGenes(int32_t serial);
    OwnedCat* GetPedigreeChildCatWithSerial(int32_t serial) const;
    const CatDictionary& GetPedigreeChildCatDic() const { return _pedigreeChildCatDic; }

    // --- Genes ---
    static void SetGene(OwnedCat& cat, int32_t index, int32_t value);
    static void SetGene(ReceiveMail& mail, int32_t index, int32_t value);

private:
    bool SetScheduleFromEndTime(BaseSchedule& schedule, const std::string& endTime) const;
    // The same on one countdown of a cat that a lookup gave; false when it found none.
    bool SetScheduleFromEndTime(OwnedCat* cat, BaseSchedule OwnedCat::*schedule,
                                const std::string& endTime) const;
    bool SetPetShopSatiety(const CatList& list, int32_t serial, const std::string& lastFeedTime,
                           int32_t satiety);
    ReceiveMail* FirstReceiveMail(int32_t index) const;

    CatDictionary _ownedCatDic;
    CatList _crossBreedCatList;
    CatList _petShopMyCatList;
    CatList _petShopUserCatList;
    std::vector<int32_t> _nearRelationCatList;
    std::vector<std::unique_ptr<PetShopBox>> _petShopBoxList;
    std::vector<std::unique_ptr<ReceiveMail>> _mailReceiveList;
    std::vector<std::unique_ptr<SendMail>> _mailSendList;
    BaseSchedule _nextCatBoxDate;
    std::unique_ptr<OwnedCat> _pedigreeMainCatInfo;
    CatDictionary _pedigreeChildCatDic;
    std::unique_ptr<PlayerInfo> _playerInfo;
    std::string _privateKey;
    Helper::TimeSpan _timeDelay;
};

}  // namespace Pawmark::GameData

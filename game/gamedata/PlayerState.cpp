/*
 * Keeps the client's game state in memory and changes it through small calls that look a record up
 * and then modify it. A record is first added with its basic values; genes, relatives, feeding
 * times and countdowns follow in further calls that find it again by serial or index, so the
 * adding call has to come first. Templates in the unnamed namespace do this for own cats, market
 * entries, mail and boxes alike and turn a null lookup into false. Server end times are shifted to
 * device time and reduced to whole seconds before they start a countdown. The containers own their
 * records, so a raw pointer from a lookup is good only until its entry is removed.
 */
#include "game/gamedata/PlayerState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Debug.h"
#include "game/common/BasicConstants.h"
#include "game/gamedata/CatGenes.h"

namespace Pawmark::GameData {

namespace {

using Helper::DateTime;

// The first entry of a market list with that serial, when it is of the list's entry type.
template <typename Entry>
Entry* FindEntry(const PlayerState::CatList& list, int32_t serial) {
    // The search ends at the first matching serial even when the cast fails: an entry of another
    // type gives null, and a later entry with the same serial is not tried. SetPetShopSatiety
    // differs here and goes on searching.
    for (const std::unique_ptr<OwnedCat>& cat : list) {
        if (cat->_serial == serial) return dynamic_cast<Entry*>(cat.get());
    }
    return nullptr;
}

// The list gets its own record of the list's entry type, so the source stays with the caller and
// may be of another cat type. No check for a serial already listed: a second copy goes to the end,
// where lookups by serial reach it only after the first is removed.
template <typename Entry>
bool AppendCopy(PlayerState::CatList& list, const OwnedCat& source) {
    auto entry = std::make_unique<Entry>();
    entry->CopyRecordFrom(source);
    list.push_back(std::move(entry));
    return true;
}

// A fresh record with the four values every cat list is filled with first.
template <typename Entry>
std::unique_ptr<Entry> NewCat(int32_t serial, int32_t gen, const std::string& owner, int32_t cooltimeIndex) {
    auto entry = std::make_unique<Entry>();
    entry->_serial = serial;
    entry->_gen = gen;
    entry->_ownerUserName = owner;
    entry->_crossBreedSpeed = cooltimeIndex;
    return entry;
}

// The price is set apart from NewCat because own cats are built by the same helper and get no
// price there.
template <typename Entry>
bool AppendNew(PlayerState::CatList& list, int32_t serial, int32_t gen, const std::string& owner,
               int32_t cooltimeIndex, uint64_t price) {
    std::unique_ptr<Entry> entry = NewCat<Entry>(serial, gen, owner, cooltimeIndex);
    entry->_price = price;
    list.push_back(std::move(entry));
    return true;
}

// Compares the serial only, not the entry type, so it also removes an entry for which FindEntry
// gives null. With serials 5, 7, 5, removing 5 leaves 7, 5. Erasing destroys the record, and
// pointers to it must not be used afterwards.
bool RemoveFirst(PlayerState::CatList& list, int32_t serial) {
    auto found = std::find_if(list.begin(), list.end(), [serial](const std::unique_ptr<OwnedCat>& cat) {
        return cat->_serial == serial;
    });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// The one place where a failed lookup becomes false: the change runs only on a record that exists,
// so the lambdas passed in may use their reference without a check of their own.
template <typename Record, typename Change>
bool WithRecord(Record* record, Change change) {
    if (record == nullptr) return false;
    change(*record);
    return true;
}

// The record operations every cat-carrying list offers (own cats, market entries, mail cats, the
// pedigree cat): false when the lookup found nothing.
template <typename Record>
bool ApplyGenesTo(Record* record, const PlayerState::GeneList& genes) {
    // The null test must stay on the left, since the right side dereferences the record. False can
    // therefore mean an unknown record or a gene list that ApplyGenes did not accept.
    return record != nullptr && CatGenes::ApplyGenes(*record, genes);
}
// Appends without looking for the same parent, so filling a record twice doubles its list unless
// the parents are cleared in between. Only the record is checked for null; its list pointer has to
// be set already.
template <typename Record>
bool AddParentTo(Record* record, int32_t parent) {
    return WithRecord(record, [&](Record& cat) { cat._parentsList->push_back(parent); });
}
template <typename Record>
bool AddChildTo(Record* record, int32_t child) {
    return WithRecord(record, [&](Record& cat) { cat._childrenList->push_back(child); });
}
// Empties the list the record points to and keeps the list object itself, which a later
// AddParentTo needs.
template <typename Record>
bool ClearParentsOf(Record* record) {
    return WithRecord(record, [](Record& cat) { cat._parentsList->clear(); });
}
template <typename Record>
bool ClearChildrenOf(Record* record) {
    return WithRecord(record, [](Record& cat) { cat._childrenList->clear(); });
}

// Countdown operations on one schedule member of a record (a cat's three countdowns, a box's, a mail's).
template <typename Record, typename Owner>
bool StartSchedule(Record* record, BaseSchedule Owner::*schedule, int32_t remainTime) {
    // Record and Owner are separate template parameters because a market lookup gives a
    // CrossBreedCat or PetShopCat pointer while the countdown is named as a member of OwnedCat.
    // With a single parameter the two deductions would conflict and the call would not compile.
    return WithRecord(record, [&](Record& found) { (found.*schedule).SetSchedule(remainTime); });
}
template <typename Record, typename Owner>
bool StopSchedule(Record* record, BaseSchedule Owner::*schedule) {
    return WithRecord(record, [&](Record& found) { (found.*schedule).RemoveSchedule(); });
}

// Sets the box on every record of that index.
template <typename Record>
bool SetBoxOnEvery(const std::vector<std::unique_ptr<Record>>& list, int32_t index, int32_t boxSerial) {
    // Goes on after a match, unlike the other index helpers. With indexes 3, 4, 3 and index 3, the
    // first and third records get the box.
    for (const std::unique_ptr<Record>& record : list) {
        if (record->_index == index) record->_boxSerial = boxSerial;
    }
    // Also true when no record had the index, so a caller can't use the result to learn whether
    // the mail exists.
    return true;
}

// Removes one record per call; a duplicate index behind it stays and becomes the one FirstIndex
// finds next.
template <typename Record>
bool RemoveFirstIndex(std::vector<std::unique_ptr<Record>>& list, int32_t index) {
    auto found = std::find_if(list.begin(), list.end(), [index](const std::unique_ptr<Record>& record) {
        return record->_index == index;
    });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// The pointer stays good while other records are added, because the vector moves only the owning
// pointers when it grows, not the records.
template <typename Record>
Record* FirstIndex(const std::vector<std::unique_ptr<Record>>& list, int32_t index) {
    for (const std::unique_ptr<Record>& record : list) {
        if (record->_index == index) return record.get();
    }
    return nullptr;
}

}  // namespace

// The four parts touch separate members, so each can also be called later to reset just its own
// share. None of them resets the time delay, which outlives such a reset until SetTimeDelay is
// called again.
PlayerState::PlayerState() {
    InitPlayerInfo();
    InitCharacterData();
    InitItemData();
    InitPedigreeInfo();
}

// A new object brings index, name, gems and snacks back to their defaults in one step. The private
// key lives outside PlayerInfo and has to be cleared separately.
void PlayerState::InitPlayerInfo() {
    _playerInfo = std::make_unique<PlayerInfo>();
    _privateKey.clear();
}

// Own cats, the three market lists and the near relatives go together. Pointers from earlier
// lookups in those market lists are dangling after this.
void PlayerState::InitCharacterData() {
    _ownedCatDic.Clear();
    _crossBreedCatList.clear();
    _petShopMyCatList.clear();
    _petShopUserCatList.clear();
    _nearRelationCatList.clear();
}

// The free box countdown is a plain member and not a list entry, so it is reset by assigning a
// fresh schedule.
void PlayerState::InitItemData() {
    _petShopBoxList.clear();
    _mailReceiveList.clear();
    _mailSendList.clear();
    _nextCatBoxDate = BaseSchedule();
}

// Replaces the main cat instead of calling ClearPedigreeMainCatInfo, so fields which that call
// keeps, such as the owner, are gone too. A pointer taken from GetPedigreeMainCatInfo before this
// no longer points to a live cat.
void PlayerState::InitPedigreeInfo() {
    _pedigreeMainCatInfo = std::make_unique<OwnedCat>();
    _pedigreeChildCatDic.Clear();
}

// ---------------------------------------------------------------- player

void PlayerState::SetPlayerIndex(int32_t index) {
    if (_playerInfo) _playerInfo->_userIndex = index;
}
int32_t PlayerState::GetPlayerIndex() const {
    return _playerInfo ? _playerInfo->_userIndex : 0;
}
void PlayerState::SetPlayerName(const std::string& name) {
    if (_playerInfo) _playerInfo->_name = name;
}
std::string PlayerState::GetPlayerName() const {
    return _playerInfo ? _playerInfo->_name : std::string();
}
void PlayerState::SetPlayerGem(uint64_t gem) {
    if (_playerInfo) _playerInfo->_gem = gem;
}
uint64_t PlayerState::GetPlayerGem() const {
    return _playerInfo ? _playerInfo->_gem : 0;
}
void PlayerState::AddPlayerGem(uint64_t gem) {
    if (_playerInfo) _playerInfo->_gem += gem;
}
void PlayerState::SubPlayerGem(uint64_t gem) {
    if (!_playerInfo) return;
    // The comparison comes before the subtraction because the amounts are unsigned and a negative
    // result would wrap to a huge balance. Holding 30 and paying 50 leaves 0; holding 50 and
    // paying 30 leaves 20. A shortfall is not reported, so callers that care ask IsEnoughGem
    // first.
    _playerInfo->_gem = gem > _playerInfo->_gem ? 0 : _playerInfo->_gem - gem;
}
// An exact match is enough: 100 gems cover a price of 100. A price of 0 passes for any player
// whose info exists.
bool PlayerState::IsEnoughGem(uint64_t price) const {
    return _playerInfo && _playerInfo->_gem >= price;
}
void PlayerState::SetPlayerSnack(uint64_t snack) {
    if (_playerInfo) _playerInfo->_snack = snack;
}
uint64_t PlayerState::GetPlayerSnack() const {
    return _playerInfo ? _playerInfo->_snack : 0;
}

// The delay is device time minus server time, so adding it gives device time. If the device runs
// five minutes ahead, a server text for 12:00:00 becomes 12:05:00. Results are only as good as the
// delay, so it should be set before server times are converted.
std::optional<DateTime> PlayerState::ConvertServerTime(const std::string& text) const {
    std::optional<DateTime> parsed = DateTime::Parse(text);
    if (!parsed) {
        Engine::Debug::Log("Date Time Convert Error : \"" + text + "\"");
        return std::nullopt;
    }
    return *parsed + _timeDelay;
}

// The end is converted to device time first because it is compared with the device's own clock;
// without the shift the countdown would be wrong by the whole delay.
std::optional<int32_t> PlayerState::RemainSecondsUntil(const std::string& endTime) const {
    std::optional<DateTime> end = ConvertServerTime(endTime);
    if (!end) return std::nullopt;
    // Dropping the fraction rounds towards zero: 90.7 seconds become 90, and 0.9 becomes 0. An end
    // time in the past gives a negative number, which the next test also turns into 0.
    const double seconds = std::trunc((*end - DateTime::Now()).TotalSeconds());
    if (seconds < 1.0) return 0;
    // The limit has to be applied while the value is still a double, since converting one that
    // does not fit into int32_t is undefined behaviour. A very distant end time is held at
    // 2147483647 seconds.
    if (seconds > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

// A text that can't be read leaves the schedule as it was. An end time already passed is no
// failure: the schedule is set with 0 seconds and the result is true.
bool PlayerState::SetScheduleFromEndTime(BaseSchedule& schedule, const std::string& endTime) const {
    std::optional<int32_t> remain = RemainSecondsUntil(endTime);
    if (!remain) return false;
    schedule.SetSchedule(*remain);
    return true;
}

// The cat is tested first, so an unknown serial returns before the text is parsed and writes no
// log line. False thus covers both a missing cat and an unreadable time.
bool PlayerState::SetScheduleFromEndTime(OwnedCat* cat, BaseSchedule OwnedCat::*schedule,
                                         const std::string& endTime) const {
    return cat != nullptr && SetScheduleFromEndTime(cat->*schedule, endTime);
}

// ---------------------------------------------------------------- own cats

bool PlayerState::SetOwnedCat(const OwnedCat& ownedCat) {
    // The dictionary takes ownership of a separate record, and the caller's cat is not tied to it.
    // The result is true in every case and says nothing about a serial that was already present.
    auto copy = std::make_unique<OwnedCat>();
    copy->CopyRecordFrom(ownedCat);
    _ownedCatDic.Add(std::move(copy));
    return true;
}

// Genes, satiety and countdowns keep the values of a fresh record until their own setters are
// called with the same serial.
bool PlayerState::SetOwnedCat(int32_t serial, int32_t gen, const std::string& ownerUserName,
                              int32_t cooltimeIndex) {
    _ownedCatDic.Add(NewCat<OwnedCat>(serial, gen, ownerUserName, cooltimeIndex));
    return true;
}

bool PlayerState::RemoveOwnedCat(int32_t serial) {
    return _ownedCatDic.Remove(serial);
}
void PlayerState::ClearOwnedCat() {
    _ownedCatDic.Clear();
}
// The method is const, yet the cat it returns can be modified; the dictionary remains its owner.
OwnedCat* PlayerState::GetOwnedCatWithSerial(int32_t serial) const {
    return _ownedCatDic.Find(serial);
}

// Looks at the breeding market flag only, so a cat whose wait or growth countdown still runs is
// returned as well. The answer for none is -1 and not 0, because 0 is a real serial: the starter
// cat has it.
int32_t PlayerState::GetFirstAvailableOwnedCatSerial() const {
    for (const std::unique_ptr<OwnedCat>& cat : _ownedCatDic) {
        if (!cat->_crossBreeding) return cat->_serial;
    }
    return -1;
}

bool PlayerState::SetOwnedCatGenes(int32_t serial, const GeneList& genes) {
    return ApplyGenesTo(GetOwnedCatWithSerial(serial), genes);
}

// Results of the three calls are not looked at, and the time is passed as a DateTime so that the
// overload without the server shift is chosen; `now` must already be device time.
void PlayerState::SetStarterCat(const Resource::DefaultCat& defaultCat, DateTime now) {
    constexpr int32_t kStarterSerial = 0;
    constexpr int32_t kStarterGrade = 4;
    constexpr int32_t kStarterCooltimeIndex = 1;
    // The cat has to be added first. The next two calls find it by serial and would change nothing
    // if it were not there yet.
    SetOwnedCat(kStarterSerial, defaultCat._gen, "", kStarterCooltimeIndex);
    SetDefaultCatGenes(kStarterSerial, kStarterGrade, defaultCat._fur, defaultCat._pattern,
                       defaultCat._base_color, defaultCat._eye_color_l, defaultCat._eye_color_r,
                       defaultCat._personality);
    SetOwnedCatSatiety(kStarterSerial, now, Common::BasicConstants::CAT_SATIETY_MAX);
}

// Writes the fields directly instead of going through ApplyGenes, as the values come as numbers
// and not as a gene list. Mind the differing names: the fur goes to _breed, the pattern to
// _baseTexture and the personality to _nature.
bool PlayerState::SetDefaultCatGenes(int32_t serial, int32_t grade, int32_t furIndex, int32_t patternIndex,
                                     int32_t baseColor, int32_t eyeColorL, int32_t eyeColorR,
                                     int32_t personality) {
    return WithRecord(GetOwnedCatWithSerial(serial), [&](OwnedCat& cat) {
        cat._grade = grade;
        cat._breed = furIndex;
        cat._baseTexture = patternIndex;
        cat._baseColor = baseColor;
        cat._leftEyeTexture = eyeColorL;
        cat._rightEyeTexture = eyeColorR;
        cat._nature = personality;
    });
}

// The time is parsed before anything is written, so satiety and feeding time change together or
// not at all. The cat is looked up before that, which keeps an unknown serial from causing a log
// line.
bool PlayerState::SetOwnedCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety) {
    OwnedCat* cat = GetOwnedCatWithSerial(serial);
    if (cat == nullptr) return false;
    std::optional<DateTime> fed = ConvertServerTime(lastFeedTime);
    if (!fed) return false;
    cat->_lastFeedTime = *fed;
    cat->_satiety = satiety;
    return true;
}

// Stores the time without adding the delay; a server time passed here would be off by that amount.
// Satiety is taken as given, without a limit to CAT_SATIETY_MAX.
bool PlayerState::SetOwnedCatSatiety(int32_t serial, DateTime lastFeedTime, int32_t satiety) {
    return WithRecord(GetOwnedCatWithSerial(serial), [&](OwnedCat& cat) {
        cat._lastFeedTime = lastFeedTime;
        cat._satiety = satiety;
    });
}

// The flag decides whether GetFirstAvailableOwnedCatSerial passes over the cat. The price is
// overwritten in both directions, so a caller that takes the cat off the market also chooses the
// price left behind.
bool PlayerState::SetOwnedCatCrossBreedState(int32_t serial, bool crossBreeding, uint64_t price) {
    return WithRecord(GetOwnedCatWithSerial(serial), [&](OwnedCat& cat) {
        cat._crossBreeding = crossBreeding;
        cat._price = price;
    });
}

// Relatives are stored as bare serials; the parent does not need to be an own cat, and nothing is
// checked against the dictionary.
bool PlayerState::AddOwnedCatParent(int32_t serial, int32_t parent) {
    return AddParentTo(GetOwnedCatWithSerial(serial), parent);
}
bool PlayerState::AddOwnedCatChild(int32_t serial, int32_t child) {
    return AddChildTo(GetOwnedCatWithSerial(serial), child);
}
bool PlayerState::ClearOwnedCatParents(int32_t serial) {
    return ClearParentsOf(GetOwnedCatWithSerial(serial));
}
bool PlayerState::ClearOwnedCatChildren(int32_t serial) {
    return ClearChildrenOf(GetOwnedCatWithSerial(serial));
}

// A cat has three separate countdowns, and this one is the wait. Starting or stopping it leaves
// _remainScheule and _growthScheule alone.
bool PlayerState::SetOwnedCatCrossBreedWatingScheule(int32_t serial, const std::string& endTime) {
    return SetScheduleFromEndTime(GetOwnedCatWithSerial(serial), &OwnedCat::_crossBreedWatingScheule,
                                  endTime);
}
// Takes a length in seconds instead of an end time, so neither the clock nor the delay is
// involved, and the value reaches SetSchedule without the limits of RemainSecondsUntil.
bool PlayerState::SetOwnedCatCrossBreedWatingScheule(int32_t serial, int32_t remainTime) {
    return StartSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_crossBreedWatingScheule, remainTime);
}
bool PlayerState::RemoveOwnedCatCrossBreedWatingScheule(int32_t serial) {
    return StopSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_crossBreedWatingScheule);
}
// An unknown serial counts as not waiting, so false alone does not prove that the cat exists.
bool PlayerState::IsActiveOwnedCatCrossBreedWatingScheule(int32_t serial) const {
    OwnedCat* cat = GetOwnedCatWithSerial(serial);
    return cat != nullptr && cat->_crossBreedWatingScheule.IsRunning();
}
// Uses _remainScheule, the same member that the market lists set on their own entries. Those are
// separate records, so setting it here does not change a market entry with the same serial.
bool PlayerState::SetOwnedCatCrossBreedRemainScheule(int32_t serial, const std::string& endTime) {
    return SetScheduleFromEndTime(GetOwnedCatWithSerial(serial), &OwnedCat::_remainScheule, endTime);
}
bool PlayerState::SetOwnedCatCrossBreedRemainScheule(int32_t serial, int32_t remainTime) {
    return StartSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_remainScheule, remainTime);
}
bool PlayerState::RemoveOwnedCatCrossBreedRemainScheule(int32_t serial) {
    return StopSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_remainScheule);
}
bool PlayerState::SetOwnedCatGrowthScheule(int32_t serial, const std::string& endTime) {
    return SetScheduleFromEndTime(GetOwnedCatWithSerial(serial), &OwnedCat::_growthScheule, endTime);
}
bool PlayerState::SetOwnedCatGrowthScheule(int32_t serial, int32_t remainTime) {
    return StartSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_growthScheule, remainTime);
}
bool PlayerState::RemoveOwnedCatGrowthScheule(int32_t serial) {
    return StopSchedule(GetOwnedCatWithSerial(serial), &OwnedCat::_growthScheule);
}

// ---------------------------------------------------------------- market lists

bool PlayerState::SetPetShopSatiety(const CatList& list, int32_t serial, const std::string& lastFeedTime,
                                    int32_t satiety) {
    // Here an entry of the wrong type is skipped rather than ending the search, so a later
    // PetShopCat with the same serial can still be reached.
    for (const std::unique_ptr<OwnedCat>& cat : list) {
        if (cat->_serial != serial || dynamic_cast<PetShopCat*>(cat.get()) == nullptr) continue;
        // The text is parsed only once a matching entry is found, so an unknown serial logs
        // nothing. An unreadable text is logged once per matching entry.
        std::optional<DateTime> fed = ConvertServerTime(lastFeedTime);
        if (!fed) continue;  // logged; the next entry of the serial may still take it
        cat->_lastFeedTime = *fed;
        cat->_satiety = satiety;
        return true;
    }
    return false;
}

// One family of operations per market list; the three differ only in their list and entry type.
#define PAWMARK_MARKET_LIST_OPERATIONS(Name, list, Entry)                                                 \
    bool PlayerState::Set##Name(const OwnedCat& cat) {                                                    \
        return AppendCopy<Entry>(list, cat);                                                              \
    }                                                                                                     \
    bool PlayerState::Set##Name(int32_t serial, int32_t gen, const std::string& ownerUserName,            \
                                int32_t cooltimeIndex, uint64_t price) {                                  \
        return AppendNew<Entry>(list, serial, gen, ownerUserName, cooltimeIndex, price);                  \
    }                                                                                                     \
    bool PlayerState::Remove##Name(int32_t serial) {                                                      \
        return RemoveFirst(list, serial);                                                                 \
    }                                                                                                     \
    void PlayerState::Clear##Name() {                                                                     \
        list.clear();                                                                                     \
    }                                                                                                     \
    Entry* PlayerState::Get##Name##WithSerial(int32_t serial) const {                                     \
        return FindEntry<Entry>(list, serial);                                                            \
    }                                                                                                     \
    bool PlayerState::Set##Name##Genes(int32_t serial, const GeneList& genes) {                           \
        return ApplyGenesTo(Get##Name##WithSerial(serial), genes);                                        \
    }                                                                                                     \
    bool PlayerState::Add##Name##Parent(int32_t serial, int32_t parent) {                                 \
        return AddParentTo(Get##Name##WithSerial(serial), parent);                                        \
    }                                                                                                     \
    bool PlayerState::Add##Name##Child(int32_t serial, int32_t child) {                                   \
        return AddChildTo(Get##Name##WithSerial(serial), child);                                          \
    }                                                                                                     \
    bool PlayerState::Clear##Name##Parents(int32_t serial) {                                              \
        return ClearParentsOf(Get##Name##WithSerial(serial));                                             \
    }                                                                                                     \
    bool PlayerState::Clear##Name##Children(int32_t serial) {                                             \
        return ClearChildrenOf(Get##Name##WithSerial(serial));                                            \
    }                                                                                                     \
    bool PlayerState::Set##Name##RemainScheule(int32_t serial, const std::string& endTime) {              \
        return SetScheduleFromEndTime(Get##Name##WithSerial(serial), &OwnedCat::_remainScheule, endTime); \
    }                                                                                                     \
    bool PlayerState::Set##Name##RemainScheule(int32_t serial, int32_t remainTime) {                      \
        return StartSchedule(Get##Name##WithSerial(serial), &OwnedCat::_remainScheule, remainTime);       \
    }                                                                                                     \
    bool PlayerState::Remove##Name##RemainScheule(int32_t serial) {                                       \
        return StopSchedule(Get##Name##WithSerial(serial), &OwnedCat::_remainScheule);                    \
    }

// Each line defines the whole family for one list: Name CrossBreedCat gives SetCrossBreedCat,
// GetCrossBreedCatWithSerial, RemoveCrossBreedCatRemainScheule and so on, and the header must
// declare them with the same signatures. Entry has to derive from OwnedCat, because the lists
// store OwnedCat pointers and the countdown is a member of it. The setters append, so a list that
// is filled anew should be cleared first; otherwise later calls keep changing the older entry of a
// repeated serial.
PAWMARK_MARKET_LIST_OPERATIONS(CrossBreedCat, _crossBreedCatList, CrossBreedCat)
PAWMARK_MARKET_LIST_OPERATIONS(PetShopMyCat, _petShopMyCatList, PetShopCat)
PAWMARK_MARKET_LIST_OPERATIONS(PetShopUserCat, _petShopUserCatList, PetShopCat)

#undef PAWMARK_MARKET_LIST_OPERATIONS

bool PlayerState::SetPetShopMyCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety) {
    // Satiety stands outside the macro because only the two pet shop lists offer it.
    return SetPetShopSatiety(_petShopMyCatList, serial, lastFeedTime, satiety);
}
bool PlayerState::SetPetShopUserCatSatiety(int32_t serial, const std::string& lastFeedTime, int32_t satiety) {
    return SetPetShopSatiety(_petShopUserCatList, serial, lastFeedTime, satiety);
}

// ---------------------------------------------------------------- near relatives

void PlayerState::AddNearRelationCatList(int32_t index) {
    // Duplicates are kept and the order of the calls is preserved, so the list must be cleared
    // before another cat's relatives are collected.
    _nearRelationCatList.push_back(index);
}
void PlayerState::ClearNearRelationCatList() {
    _nearRelationCatList.clear();
}

// ---------------------------------------------------------------- boxes

bool PlayerState::SetPetShopBox(int32_t index, const std::string& name, uint64_t price) {
    // The countdown keeps its default state until SetPetShopBoxSchedule finds the box by this
    // index.
    auto box = std::make_unique<PetShopBox>();
    box->_index = index;
    box->_name = name;
    box->_sellPrice = price;
    _petShopBoxList.push_back(std::move(box));
    return true;
}
bool PlayerState::RemovePetShopBox(int32_t index) {
    return RemoveFirstIndex(_petShopBoxList, index);
}
// Despite the name, the match is on _index, the value given to SetPetShopBox.
PetShopBox* PlayerState::GetPetShopBoxWithSerial(int32_t index) const {
    return FirstIndex(_petShopBoxList, index);
}
bool PlayerState::SetPetShopBoxSchedule(int32_t index, int32_t remainTime) {
    return StartSchedule(GetPetShopBoxWithSerial(index), &PetShopBox::_schedule, remainTime);
}
bool PlayerState::RemovePetShopBoxSchedule(int32_t index) {
    return StopSchedule(GetPetShopBoxWithSerial(index), &PetShopBox::_schedule);
}

// When the text can't be read, a countdown already set goes on unchanged.
bool PlayerState::SetNextCatBoxOpenSchedule(const std::string& endTime) {
    return SetScheduleFromEndTime(_nextCatBoxDate, endTime);
}
bool PlayerState::SetNextCatBoxOpenSchedule(int32_t remainTime) {
    _nextCatBoxDate.SetSchedule(remainTime);
    return true;
}
// Returns the stored field without subtracting the time passed since the start. Combine it with
// the start time: 600 seconds started at 10:00:00 end at 10:10:00.
int32_t PlayerState::GetNextCatBoxOpenScheduleRemainTime() const {
    return _nextCatBoxDate._active ? _nextCatBoxDate._remainTime : 0;
}
// The fallback fits the 0 of the remaining time: start plus remaining seconds then gives the
// present moment, so a screen that adds the two sees a finished countdown.
DateTime PlayerState::GetNextCatBoxOpenScheduleStartTime() const {
    return _nextCatBoxDate._active ? _nextCatBoxDate._startTime : DateTime::Now();
}

// ---------------------------------------------------------------- received mail

ReceiveMail* PlayerState::FirstReceiveMail(int32_t index) const {
    return FirstIndex(_mailReceiveList, index);
}

// The date stays as the received text and is not shifted to device time. Box, cat and genes come
// through later calls with the same index, and those that look up a single mail fail if this one
// has not been added.
bool PlayerState::SetReceiveMail(int32_t index, int32_t type, const std::string& targetUserId,
                                 const std::string& date, int32_t gem) {
    auto mail = std::make_unique<ReceiveMail>();
    mail->_index = index;
    mail->_type = type;
    mail->_targetUserId = targetUserId;
    mail->_date = date;
    mail->_gem = gem;
    _mailReceiveList.push_back(std::move(mail));
    return true;
}

// Reaches every mail of the index, whereas the cat calls below reach only the first. If two mails
// have index 3, both get the box but just one gets the cat.
bool PlayerState::SetReceiveMailBoxInfo(int32_t index, int32_t boxSerial) {
    return SetBoxOnEvery(_mailReceiveList, index, boxSerial);
}

bool PlayerState::SetReceiveMailCatInfo(int32_t index, int32_t serial, int32_t gen, int32_t cooltimeIndex) {
    return WithRecord(FirstReceiveMail(index), [&](ReceiveMail& mail) {
        mail._catSerial = serial;
        mail._gen = gen;
        mail._crossBreedSpeed = cooltimeIndex;
    });
}
// A mail carries the gene fields itself instead of holding a cat record, which is why the gene
// helpers are templates and SetGene has an overload for mail.
bool PlayerState::SetReceiveMailCatGenes(int32_t index, const GeneList& genes) {
    return ApplyGenesTo(FirstReceiveMail(index), genes);
}
bool PlayerState::AddReceiveMailCatParent(int32_t index, int32_t parent) {
    return AddParentTo(FirstReceiveMail(index), parent);
}
bool PlayerState::AddReceiveMailCatChild(int32_t index, int32_t child) {
    return AddChildTo(FirstReceiveMail(index), child);
}
ReceiveMail* PlayerState::GetReceiveMailWithSerial(int32_t index) const {
    return FirstReceiveMail(index);
}
// A mail without gems and an unknown index both give 0; GetReceiveMailWithSerial tells the two
// apart.
int32_t PlayerState::GetReceiveMailGem(int32_t index) const {
    ReceiveMail* mail = FirstReceiveMail(index);
    return mail != nullptr ? mail->_gem : 0;
}
// Takes away only the first mail of the index. If another has the same index, later calls act on
// that one.
bool PlayerState::RemoveReceiveMail(int32_t index) {
    return RemoveFirstIndex(_mailReceiveList, index);
}
void PlayerState::ClearReceiveMail() {
    _mailReceiveList.clear();
}
bool PlayerState::SetReceiveMailSchedule(int32_t index, int32_t remainTime) {
    return StartSchedule(FirstReceiveMail(index), &ReceiveMail::_schedule, remainTime);
}
bool PlayerState::RemoveReceiveMailSchedule(int32_t index) {
    return StopSchedule(FirstReceiveMail(index), &ReceiveMail::_schedule);
}

// ---------------------------------------------------------------- sent mail

bool PlayerState::SetSendMail(int32_t index, const std::string& targetUserId, const std::string& date) {
    // Only these three values are set here; the box follows through SetSendMailBoxInfo.
    auto mail = std::make_unique<SendMail>();
    mail->_index = index;
    mail->_targetUserId = targetUserId;
    mail->_date = date;
    _mailSendList.push_back(std::move(mail));
    return true;
}
bool PlayerState::SetSendMailBoxInfo(int32_t index, int32_t boxSerial) {
    return SetBoxOnEvery(_mailSendList, index, boxSerial);
}
SendMail* PlayerState::GetSendMailWithSerial(int32_t index) const {
    return FirstIndex(_mailSendList, index);
}
bool PlayerState::RemoveSendMail(int32_t index) {
    return RemoveFirstIndex(_mailSendList, index);
}
void PlayerState::ClearSendMail() {
    _mailSendList.clear();
}

// ---------------------------------------------------------------- pedigree

void PlayerState::SetPedigreeMainCatInfo(int32_t serial, int32_t gen) {
    // Only serial and generation are written. Genes and relatives of the cat shown before remain,
    // so ClearPedigreeMainCatInfo or the single clear calls have to run before a different cat is
    // filled in.
    if (!_pedigreeMainCatInfo) _pedigreeMainCatInfo = std::make_unique<OwnedCat>();
    _pedigreeMainCatInfo->_serial = serial;
    _pedigreeMainCatInfo->_gen = gen;
}

// Resets the cat in place, so a pointer from GetPedigreeMainCatInfo stays valid, unlike after
// InitPedigreeInfo.
void PlayerState::ClearPedigreeMainCatInfo() {
    if (!_pedigreeMainCatInfo) return;
    OwnedCat& cat = *_pedigreeMainCatInfo;
    cat._serial = 0;
    cat._gen = 0;
    cat.SetGeneFields(CatGeneFields{});
    cat._nature = 0;
    cat._parentsList->clear();
    cat._childrenList->clear();
}

bool PlayerState::SetPedigreeMainCatGenes(const GeneList& genes) {
    return ApplyGenesTo(_pedigreeMainCatInfo.get(), genes);
}
bool PlayerState::AddPedigreeMainCatParent(int32_t parent) {
    return AddParentTo(_pedigreeMainCatInfo.get(), parent);
}
bool PlayerState::AddPedigreeMainCatChild(int32_t child) {
    return AddChildTo(_pedigreeMainCatInfo.get(), child);
}
// Drops the helper's result: without a main cat there is nothing to clear, and the call does
// nothing.
void PlayerState::ClearPedigreeMainCatParent() {
    ClearParentsOf(_pedigreeMainCatInfo.get());
}
void PlayerState::ClearPedigreeMainCatChild() {
    ClearChildrenOf(_pedigreeMainCatInfo.get());
}

// Adds the relative with its serial alone. SetPedigreeChildCatGenes looks it up by that serial and
// so must come after this call.
void PlayerState::SetPedigreeChildCatInfo(int32_t serial) {
    auto cat = std::make_unique<OwnedCat>();
    cat->_serial = serial;
    _pedigreeChildCatDic.Add(std::move(cat));
}
void PlayerState::ClearPedigreeChildCatInfo() {
    _pedigreeChildCatDic.Clear();
}
bool PlayerState::SetPedigreeChildCatGenes(int32_t serial, const GeneList& genes) {
    return ApplyGenesTo(_pedigreeChildCatDic.Find(serial), genes);
}
void PlayerState::ClearPedigreeChildCatGenes(int32_t serial) {
    OwnedCat* cat = _pedigreeChildCatDic.Find(serial);
    if (cat == nullptr) return;
    // Slots run from 0 to 12 inclusive, thirteen in all; a slot added in CatGenes needs this bound
    // raised. The relative itself stays in the dictionary with its serial and lists, so new genes
    // can be applied to it without adding it again.
    for (int32_t slot = 0; slot <= 12; ++slot) CatGenes::SetGene(*cat, slot, 0);
}
OwnedCat* PlayerState::GetPedigreeChildCatWithSerial(int32_t serial) const {
    return _pedigreeChildCatDic.Find(serial);
}

// ---------------------------------------------------------------- genes

void PlayerState::SetGene(OwnedCat& cat, int32_t index, int32_t value) {
    // Works on the record passed in and not on the store, hence static: it can change a cat the
    // store doesn't hold. The slot is handed on to CatGenes without a range check here.
    CatGenes::SetGene(cat, index, value);
}
void PlayerState::SetGene(ReceiveMail& mail, int32_t index, int32_t value) {
    CatGenes::SetGene(mail, index, value);
}

}  // namespace Pawmark::GameData

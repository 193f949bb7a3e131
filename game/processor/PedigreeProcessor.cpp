/*
 * Requests one cat's pedigree and rebuilds the player's pedigree view from the direct reply. The
 * view has two parts, the main cat and its relatives, which are cleared together and then filled
 * from separate members of "result". A missing member therefore leaves its part without data from
 * the cat shown before.
 */
#include "game/processor/PedigreeProcessor.h"

#include "game/common/NetworkProtocolType.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/ProcessorNotices.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::CatRecordParser;
using GameData::PlayerManager;
using Helper::JsonHelper;
using Network::NetworkGenerator;
// A member given as null still counts here: a null "cat_info" reads as a main cat of serial 0.
constexpr auto Member = JsonHelper::RawMember;
}  // namespace

void PedigreeProcessor::Awake() {
    RegisteredProcessor::Awake();
    _account.Load();
}

void PedigreeProcessor::RequestGetPedigreeCatInfo(int32_t serial) {
    if (serial <= 0) return;
    _account.SendSigned(this, NetworkProtocolType::GET_PEDIGREE_CAT_INFO,
                        NetworkGenerator::MakeCatActionData(serial));
}

void PedigreeProcessor::SuccessGetPedigreeCatInfo(const JsonValue& reply) {
    // The view is filled before the spinner goes, so the wait does not end on the old pedigree.
    ParsingGetPedigreeCatInfo(reply);
    // The pedigree popup is opened here once the interface offers it.
    ProcessorNotices::HideSpinner(NetworkProtocolType::GET_PEDIGREE_CAT_INFO);
}

void PedigreeProcessor::FailGetPedigreeCatInfo(const JsonValue& reply) {
    ProcessorNotices::FailReply(reply, NetworkProtocolType::GET_PEDIGREE_CAT_INFO);
}

void PedigreeProcessor::ParsingGetPedigreeCatInfo(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    // Unlike a reply without "result", a reply without any data returns before the clearing and
    // keeps the previous view.
    if (!player || !JsonHelper::HasData(reply)) return;
    // The view is replaced as a whole: a reply without "result" leaves it empty.
    player->ClearPedigreeMainCatInfo();
    player->ClearPedigreeChildCatInfo();

    const JsonValue* result = Member(reply, "result");
    if (!result) return;
    if (const JsonValue* cat = Member(*result, "cat_info"))
        CatRecordParser::ParsePedigreeMainCat(*player, *cat);
    // Stands in for a missing genes or kittens member, as the parser takes both by reference. Thus
    // a reply with only "kitten_info" still gets its kittens read.
    const JsonValue none;
    const JsonValue* genes = Member(*result, "add_cat_genes_info");
    const JsonValue* kittens = Member(*result, "kitten_info");
    CatRecordParser::ParsePedigreeRelatives(*player, genes ? *genes : none, kittens ? *kittens : none);
}

void PedigreeProcessor::RegisterMembers(Engine::TypeInfo<PedigreeProcessor>& info) {
    // The reply handlers are called by these names, which must stay equal to those the caller
    // uses.
    info.Method("SuccessGetPedigreeCatInfo", &PedigreeProcessor::SuccessGetPedigreeCatInfo)
        .Method("FailGetPedigreeCatInfo", &PedigreeProcessor::FailGetPedigreeCatInfo);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::PedigreeProcessor)

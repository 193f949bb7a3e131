#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Processor {

// Fetches a cat's pedigree (the cat, its parents and its children) with one signed request whose
// direct reply carries the data; nothing of it goes through the heartbeat. The reply fills the
// pedigree view of the player state.
class PedigreeProcessor : public RegisteredProcessor<PedigreeProcessor> {
public:
    // Asks for the pedigree of a cat; a serial of 0 or less sends nothing (the starter cat has none).
    void RequestGetPedigreeCatInfo(int32_t serial);

    // Direct-reply handlers, called by name.
    void SuccessGetPedigreeCatInfo(const Engine::JsonValue& reply);
    void FailGetPedigreeCatInfo(const Engine::JsonValue& reply);

    // Replaces the pedigree main cat and its relatives with the reply.
    void ParsingGetPedigreeCatInfo(const Engine::JsonValue& reply);

    static void RegisterMembers(Engine::TypeInfo<PedigreeProcessor>& info);

protected:
    void Awake() override;

private:
    PlayerAccount _account;
};

}  // namespace Pawmark::Processor

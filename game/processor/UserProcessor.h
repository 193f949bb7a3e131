#pragma once

#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Processor {

// Deletes the player's account on the server. The account files are removed, and the title scene
// loaded, only once the unregistration has come back in a block.
class UserProcessor : public RegisteredProcessor<UserProcessor> {
public:
    void RequestUnregistration();

    void SuccessUnregistration(const Engine::JsonValue& reply);
    void FailUnregistration(const Engine::JsonValue& reply);

    void ParsingResultSuccessUnregistration(const Engine::JsonValue& transaction);
    void ParsingResultFailUnregistration(const Engine::JsonValue& transaction);

    static void RegisterMembers(Engine::TypeInfo<UserProcessor>& info);

protected:
    void Awake() override;

private:
    PlayerAccount _account;
};

}  // namespace Pawmark::Processor

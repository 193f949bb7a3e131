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

// The player's mailbox: presents (gift boxes), the proceeds of pet-shop sales and of breeding offers.
// The mailbox is fetched whole with an unsigned request and replaces both lists. Collecting a received
// mail and deleting a sent one are signed operations whose effect is applied when the heartbeat brings
// the player's transaction back.
class MailProcessor : public RegisteredProcessor<MailProcessor> {
public:
    void RequestGetMailList();
    // Collects the gems and the cat of a received mail.
    void RequestReceiveMessage(int32_t index);
    // Deletes a mail the player sent.
    void RequestDeleteSendMessage(int32_t index);

    // Direct-reply handlers, called by name.
    void SuccessGetMailList(const Engine::JsonValue& reply);
    void FailGetMailList(const Engine::JsonValue& reply);
    void SuccessReceiveMessage(const Engine::JsonValue& reply);
    void FailReceiveMessage(const Engine::JsonValue& reply);
    void SuccessDeleteSendMessage(const Engine::JsonValue& reply);
    void FailDeleteSendMessage(const Engine::JsonValue& reply);

    // Replaces both mail lists with the mailbox reply.
    void ParsingGetMailList(const Engine::JsonValue& reply);

    // Result appliers, called by the heartbeat with the player's transaction.
    void ParsingResultSuccessReceiveMessage(const Engine::JsonValue& transaction);
    void ParsingResultFailReceiveMessage(const Engine::JsonValue& transaction);
    void ParsingResultSuccessDeleteSendMessage(const Engine::JsonValue& transaction);
    void ParsingResultFailDeleteSendMessage(const Engine::JsonValue& transaction);

    // The mail index of the last collect or delete request.
    int32_t RequestIndex() const { return _requestIndex; }

    static void RegisterMembers(Engine::TypeInfo<MailProcessor>& info);

protected:
    void Awake() override;

private:
    PlayerAccount _account;
    int32_t _requestIndex = 0;
};

}  // namespace Pawmark::Processor

/*
 * Reads and deletes the two device files that make up one stored account, treating them as a pair:
 * half an account counts as none.
 */
#include "game/interface/account/AccountFiles.h"

#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"

namespace Pawmark::Interface {

using Common::BasicConstants;
using Helper::FileHelper;

std::optional<AccountFiles::Account> AccountFiles::Read() {
    std::optional<std::string> userId = FileHelper::ReadStringFromFileOnStorage(
        BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION);
    std::optional<std::string> privateKey = FileHelper::ReadStringFromFileOnStorage(
        BasicConstants::PRIVATE_KEY_FILE_NAME, BasicConstants::FILE_EXTENSION);
    // An empty file counts as a missing one, so a user id beside an empty key gives nullopt.
    if (!userId || !privateKey || userId->empty() || privateKey->empty()) return std::nullopt;
    return Account{std::move(*userId), std::move(*privateKey)};
}

bool AccountFiles::Delete() {
    // Both deletions run before their results are combined; joining the calls directly with &&
    // would leave the key file in place when the first one failed.
    const bool userIdGone =
        FileHelper::DeleteFile(BasicConstants::USER_ID_FILE_NAME, BasicConstants::FILE_EXTENSION);
    const bool keyGone =
        FileHelper::DeleteFile(BasicConstants::PRIVATE_KEY_FILE_NAME, BasicConstants::FILE_EXTENSION);
    return userIdGone && keyGone;
}

}  // namespace Pawmark::Interface

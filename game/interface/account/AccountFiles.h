#pragma once

#include <optional>
#include <string>

namespace Pawmark::Interface {

// The account stored on the device: the user-id file and the private-key file.
class AccountFiles {
public:
    struct Account {
        std::string userId;
        std::string privateKey;
    };

    // Both files, when both exist and neither is empty.
    static std::optional<Account> Read();
    // Deletes both files; false when one exists and cannot be deleted.
    static bool Delete();
};

}  // namespace Pawmark::Interface

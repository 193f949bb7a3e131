#pragma once

#include <cstdint>
#include <vector>

#include "server/store/Records.h"

namespace PawmarkServer {

class StoreTransaction;

// Close kin that may not breed with a cat: the cat itself, its parents, grandparents, children and
// siblings (cats sharing a parent with it). Serials in increasing order, each once.
std::vector<int32_t> NearRelations(StoreTransaction& tx, const Cat& cat);

}  // namespace PawmarkServer

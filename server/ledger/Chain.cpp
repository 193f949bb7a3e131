/*
 * Keeps committed blocks in parallel vectors: one position names the same block in _blocks, _sent
 * and _sentSizes, and _byHash maps its hash to that position. Append extends them all, lets Trim
 * release old texts, then wakes the threads in WaitFor.
 */
#include "server/ledger/Chain.h"

#include <mutex>
#include <string_view>

#include "engine/base/JsonValue.h"

namespace PawmarkServer {

std::shared_lock<std::shared_mutex> Chain::ReadLock() {
    std::lock_guard gate(_gate);
    return std::shared_lock(_mutex);
}

std::unique_lock<std::shared_mutex> Chain::WriteLock() {
    // A writer waiting for _mutex keeps _gate, so later readers queue behind it; the gate opens
    // again on return.
    std::lock_guard gate(_gate);
    return std::unique_lock(_mutex);
}

void Chain::Load(std::vector<BlockRow> blocks) {
    // Takes the lock itself, and _mutex is not recursive: the caller must not hold it.
    auto lock = WriteLock();
    _blocks.clear();
    _byHash.clear();
    _sent.clear();
    _sentSizes.clear();
    _keptBytes = 0;
    _oldestKept = 0;
    for (auto& block : blocks) {
        std::string sent = SentForm(block);
        Append(std::move(block), std::move(sent));
    }
}

void Chain::Append(BlockRow block, std::string sent) {
    _byHash[block.hash] = _blocks.size();
    _sentSizes.push_back(sent.size());
    _keptBytes += sent.size();
    _sent.push_back(std::make_shared<const std::string>(std::move(sent)));
    // Swapping, unlike clear(), gives the buffer back.
    std::string().swap(block.info);
    _blocks.push_back(std::move(block));
    Trim();
    _appended.notify_all();
}

void Chain::Trim() {
    // With a budget of 100 and kept texts of 60 and 50, dropping the 60 ends the loop; a lone text
    // of 500 stays.
    while (_keptBytes > _keptTextBytes && _oldestKept + 1 < _sent.size()) {
        _keptBytes -= _sentSizes[_oldestKept];
        _sent[_oldestKept].reset();
        ++_oldestKept;
    }
}

bool Chain::WaitFor(const std::string& hash, std::chrono::milliseconds limit) {
    auto lock = ReadLock();
    // The wait gives up the shared lock, so a writer can append meanwhile.
    return _appended.wait_for(lock, limit, [&] { return hash.empty() || _byHash.count(hash) > 0; });
}

std::optional<size_t> Chain::Find(const std::string& hash) const {
    const auto found = _byHash.find(hash);
    if (found == _byHash.end()) return std::nullopt;
    return found->second;
}

std::string Chain::InfoOfSent(const std::string& sent, const std::string& hash) {
    // The sent form is the hashed text with ,"hash":"..." before its closing brace.
    const size_t suffix = std::string_view(",\"hash\":").size() + Engine::JsonValue(hash).ToJson().size() + 1;
    if (sent.size() < suffix + 1) return sent;
    // For the hash ab the suffix is 8 + 4 + 1 = 13 characters, so {"index":0,"hash":"ab"} becomes
    // {"index":0} again.
    return sent.substr(0, sent.size() - suffix) + '}';
}

std::string Chain::SentForm(const BlockRow& block) {
    // The info text is a compact object; its closing brace makes room for one more member.
    std::string text = block.info.substr(0, block.info.size() - 1);
    text += ",\"hash\":";
    text += Engine::JsonValue(block.hash).ToJson();
    text += '}';
    return text;
}

}  // namespace PawmarkServer

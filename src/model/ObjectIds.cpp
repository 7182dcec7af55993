#include "model/ObjectIds.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace {

struct TIdTable {
    std::mutex Lock; // figures are made and freed off the main thread too (previews)
    std::unordered_map<const void*, std::int32_t> Ids;
    std::unordered_map<std::int32_t, const void*> Objects;
    std::int32_t Next = 1;
    std::atomic<bool> Empty{true}; // spares the lock when no id was ever asked for
};

TIdTable& Table() {
    // Never destroyed: objects of static lifetime may go after it would.
    static TIdTable* table = new TIdTable;
    return *table;
}

} // namespace

namespace ObjectIds {

std::int32_t IdOf(const void* object) {
    if (!object) return 0;
    TIdTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.Lock);
    if (const auto found = table.Ids.find(object); found != table.Ids.end()) return found->second;
    // After 2^31 − 1 ids the numbers start again, skipping those still held.
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    std::int32_t id = table.Next;
    while (table.Objects.count(id) != 0) id = id == kLast ? 1 : id + 1;
    table.Next = id == kLast ? 1 : id + 1;
    table.Ids.emplace(object, id);
    table.Objects.emplace(id, object);
    table.Empty.store(false, std::memory_order_release);
    return id;
}

const void* Find(std::int32_t id) {
    if (id <= 0) return nullptr;
    TIdTable& table = Table();
    const std::lock_guard<std::mutex> guard(table.Lock);
    const auto found = table.Objects.find(id);
    return found == table.Objects.end() ? nullptr : found->second;
}

void Forget(const void* object) {
    TIdTable& table = Table();
    if (!object || table.Empty.load(std::memory_order_acquire)) return;
    const std::lock_guard<std::mutex> guard(table.Lock);
    const auto found = table.Ids.find(object);
    if (found == table.Ids.end()) return;
    table.Objects.erase(found->second);
    table.Ids.erase(found);
}

} // namespace ObjectIds

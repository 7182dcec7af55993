#include "model/figures/LiveFigures.h"

#include "model/ObjectIds.h"

#include <mutex>
#include <unordered_set>

namespace {

struct TRegistry {
    std::mutex Lock; // figures are made off the main thread too (previews)
    std::unordered_set<const void*> Figures;
};

TRegistry& Registry() {
    // Never destroyed: figures of static objects may go after it would.
    static TRegistry* registry = new TRegistry;
    return *registry;
}

} // namespace

namespace LiveFigures {

bool Contains(const void* address) {
    if (!address) return false;
    TRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    return registry.Figures.count(address) != 0;
}

void Add(const TFigure* figure) {
    TRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    registry.Figures.insert(figure);
}

void Remove(const TFigure* figure) {
    ObjectIds::Forget(figure);
    TRegistry& registry = Registry();
    const std::lock_guard<std::mutex> guard(registry.Lock);
    registry.Figures.erase(figure);
}

} // namespace LiveFigures

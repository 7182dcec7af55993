/*
 * Hit-tests selection handles and keeps the list that owns them. A handle is hit when it is not
 * hidden and the point lies within a square of the given tolerance around it. The list stores
 * handles in a vector with a map from each handle to its slot. A removal only empties the slot,
 * and Compact later erases the empty slots and renumbers the map, either after many removals or
 * before a handle is reached by position.
 */
#include "model/figures/ModPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool TModPoint::HitWorld(double x, double y, double tolerance) const {
    return !Hidden && std::abs(X - x) <= tolerance && std::abs(Y - y) <= tolerance;
}

bool TModPoint::HitDevice(int x, int y, int tolerance, bool alternate) const {
    if (Hidden) return false;
    const int dx = (alternate ? AltDevX : DevX) - x;
    const int dy = (alternate ? AltDevY : DevY) - y;
    return std::abs(dx) <= tolerance && std::abs(dy) <= tolerance;
}

TModPoint* THandleList::Add(std::unique_ptr<TModPoint> handle) {
    if (!handle) return nullptr;
    FSlots[handle.get()] = FHandles.size();
    FHandles.push_back(std::move(handle));
    return FHandles.back().get();
}

void THandleList::Remove(TModPoint* handle) {
    const auto it = FSlots.find(handle);
    if (it == FSlots.end()) return;
    FHandles[it->second].reset();
    FSlots.erase(it);
    ++FRemoved;
    // Compacts only once more than 64 slots are empty and they outnumber the live ones, for
    // example 65 empty of 120 slots (130 > 120), so a few removals from a small list keep their
    // gaps.
    if (FRemoved > 64 && 2 * static_cast<std::size_t>(FRemoved) > FHandles.size()) Compact();
}

void THandleList::Clear() {
    FHandles.clear();
    FSlots.clear();
    FRemoved = 0;
}

TModPoint* THandleList::At(int i) const {
    if (FRemoved > 0) Compact();
    return FHandles[static_cast<std::size_t>(i)].get();
}

void THandleList::Compact() const {
    std::erase_if(FHandles, [](const auto& h) { return !h; });
    for (std::size_t i = 0; i < FHandles.size(); ++i) FSlots[FHandles[i].get()] = i;
    FRemoved = 0;
}

TModPoint* THandleList::HitTest(double x, double y, double tolerance) const {
    for (auto it = FHandles.rbegin(); it != FHandles.rend(); ++it)
        if (*it && (*it)->HitWorld(x, y, tolerance)) return it->get();
    return nullptr;
}

TModPoint* THandleList::HitTestDevice(int x, int y, int tolerance, bool alternate) const {
    for (auto it = FHandles.rbegin(); it != FHandles.rend(); ++it)
        if (*it && (*it)->HitDevice(x, y, tolerance, alternate)) return it->get();
    return nullptr;
}

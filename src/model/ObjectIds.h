#pragma once
// 32-bit ids for objects handed to outside code that cannot hold an address
// (script integers are 32 bits): an id is given on first request, names one
// object for the object's whole life and is never given to another object,
// so an id kept after its object went finds nothing.

#include <cstdint>

namespace ObjectIds {

// The object's id (1 … 2^31 − 1), given now when it has none; 0 for null.
std::int32_t IdOf(const void* object);
// The object an id names; null for 0, unknown ids and ids of objects gone.
const void* Find(std::int32_t id);
// Called when an object goes; cheap when it never had an id.
void Forget(const void* object);

} // namespace ObjectIds

#pragma once
// Every figure object that exists, so that an address handed to outside code
// (a plug-in's handle) can be checked before it is used: a figure that was
// destroyed is no longer listed, whatever the address now holds.

class TFigure;

namespace LiveFigures {

// True while a figure object lives at this address.
bool Contains(const void* address);

// Kept by the figures themselves.
void Add(const TFigure* figure);
void Remove(const TFigure* figure);

} // namespace LiveFigures

// The layout file: categories, group lists, commands and tool bar definitions.
#include "gui/CadInterface.h"

#include "platform/Stream.h"

// Provisional until the reader and writer land: nothing is stored.
void TCadInterface::SaveToStream(TStream& /*stream*/) const {}
void TCadInterface::LoadFromStream(TStream& /*stream*/) {}
void TCadInterface::SaveToFile(const QString& fileName) {
    FFileName = fileName;
    if (SaveBarPositions) SaveBarPositions(*this);
}
void TCadInterface::LoadFromFile(const QString& fileName) {
    FFileName = fileName;
    if (LoadBarPositions) LoadBarPositions(*this);
}

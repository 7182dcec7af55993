#pragma once
// The messages of the metafile readers, players and writers, translated in
// one context.
#include <QCoreApplication>
#include <QString>

inline QString MetafileTr(const char* text) { return QCoreApplication::translate("Metafile", text); }

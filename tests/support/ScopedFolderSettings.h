#pragma once
// The folders the first main window of a process remembers in the settings
// (plug-ins, macros, blocks), put back as they were when the scope ends: a
// test whose window lives in a temporary program folder leaves no setting
// behind that names a folder which is gone. `forget` starts the scope without
// them, as at a first start.

#include "platform/Settings.h"

#include <QString>
#include <array>

class TScopedFolderSettings {
public:
    explicit TScopedFolderSettings(bool forget = false) {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            FValues[i] = RegReadSetting(QString::fromLatin1(kNames[i]), kKeldraSettingsKey);
            if (forget) RegWriteSetting(QString::fromLatin1(kNames[i]), QString(), kKeldraSettingsKey);
        }
    }
    ~TScopedFolderSettings() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            RegWriteSetting(QString::fromLatin1(kNames[i]), FValues[i], kKeldraSettingsKey);
    }
    TScopedFolderSettings(const TScopedFolderSettings&) = delete;
    TScopedFolderSettings& operator=(const TScopedFolderSettings&) = delete;

private:
    static constexpr std::array<const char*, 3> kNames = {"PlgDir", "MacroDir", "BlockDir"};
    std::array<QString, 3> FValues;
};

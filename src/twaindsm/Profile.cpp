/*
 * Reads and writes the [Twain] section of the profile through QSettings in INI format, opening the
 * file afresh on each call.
 */
#include "twaindsm/Profile.h"

#include "twaindsm/Places.h"

#include <QSettings>
#include <QString>

namespace acq {

TDefaultSource ReadDefaultSource()
{
    QSettings profile(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
    TDefaultSource source;
    // A missing key reads as an empty string.
    source.path = profile.value(QStringLiteral("Twain/Standardquelle")).toString().toStdString();
    source.device = profile.value(QStringLiteral("Twain/Standardgeraet")).toString().toStdString();
    return source;
}

void WriteDefaultSource(const TDefaultSource& source)
{
    QSettings profile(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
    profile.setValue(QStringLiteral("Twain/Standardquelle"), QString::fromStdString(source.path));
    // Removing the key when there is no device keeps an old device from staying paired with a new
    // source.
    if (source.device.empty()) profile.remove(QStringLiteral("Twain/Standardgeraet"));
    else profile.setValue(QStringLiteral("Twain/Standardgeraet"), QString::fromStdString(source.device));
    // sync() writes the file before returning rather than when the settings object goes away.
    profile.sync();
}

int ReadDebugMode()
{
    QSettings profile(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
    bool ok = false;
    // A missing or non-numeric value gives 0, so no debug flags are set.
    const int flags = profile.value(QStringLiteral("Twain/Debug Mode"), 0).toInt(&ok);
    return ok ? flags : 0;
}

} // namespace acq

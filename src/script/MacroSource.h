#pragma once
// Macro files as the engine reads them.

#include <QByteArray>
#include <string>

// Macro text for the engine: a file in UTF-8 (the usual case on Linux) is
// converted to the engine's Windows-1252 bytes; any other file is taken as
// Windows-1252 already.
std::string MacroSourceFromBytes(const QByteArray& bytes);

class QString;

// The folder of the macro running now: RunMacro and RunForm look for a
// relative file name there (none set: the working folder).
namespace MacroFolder {
QString Current();
// Makes `folder` the current macro folder for the life of the scope.
class TScope {
public:
    explicit TScope(const QString& folder);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    std::string FPrevious;
};
// A file name from a script (Windows-1252) as a path: relative names lie in
// the current macro folder.
QString PathOf(const std::string& fileName);
} // namespace MacroFolder

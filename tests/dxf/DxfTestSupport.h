#pragma once
// Small DXF files written group by group for the reader's tests.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace dxftest {

using TGroups = std::vector<std::pair<int, std::string>>;

inline std::string Groups(const TGroups& groups) {
    std::string s;
    for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// A file with only an ENTITIES section holding the given groups.
inline std::string EntitiesOnly(const TGroups& entities) {
    return Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + Groups(entities) + Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

inline TGroups LineEntity(double x1, double y1, double x2, double y2, const std::string& layer = "0",
                          int color = -1) {
    TGroups g{{0, "LINE"}, {8, layer}};
    if (color >= 0) g.push_back({62, std::to_string(color)});
    g.insert(g.end(), {{10, std::to_string(x1)}, {20, std::to_string(y1)}, {11, std::to_string(x2)},
                       {21, std::to_string(y2)}});
    return g;
}

inline TGroups operator+(TGroups a, const TGroups& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the text into a file of the temporary folder and returns its name.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
}

} // namespace dxftest

/*
 * Finds source files by walking the source root depth first, sorting each folder's visible entries
 * by path so the order does not depend on the file system. InsideRoot checks a path against the
 * root component by component, without touching the disk.
 */
#include "twaindsm/SourceFiles.h"

#include <algorithm>
#include <filesystem>

namespace acq {

namespace fs = std::filesystem;

namespace {

bool EndsInDs(const std::string& name)
{
    // At least four characters, so a bare ".ds" never counts.
    if (name.size() < 4) return false;
    const std::string tail = name.substr(name.size() - 3);
    return tail[0] == '.' && (tail[1] == 'd' || tail[1] == 'D') && (tail[2] == 's' || tail[2] == 'S');
}

void Walk(const fs::path& folder, int depth, std::vector<std::string>& files, bool* failed)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        // Only an unreadable root is reported; unreadable subfolders are skipped silently.
        if (depth == 0 && failed) *failed = true;
        return;
    }
    std::vector<fs::directory_entry> entries;
    // A read error partway through keeps the entries gathered so far.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.') entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            // The root is depth 0, so folders down to depth kSourceFolderDepth are entered and
            // deeper ones are not.
            if (depth + 1 <= kSourceFolderDepth) Walk(entry.path(), depth + 1, files, failed);
        } else if (EndsInDs(entry.path().filename().string()) && entry.is_regular_file(kindError)) {
            files.push_back(entry.path().string());
        }
    }
}

} // namespace

std::vector<std::string> FindSourceFiles(const std::string& root, bool* failed)
{
    if (failed) *failed = false;
    std::vector<std::string> files;
    Walk(fs::path(root), 0, files, failed);
    return files;
}

// Compares whole components, so with root "/a/b" the path "/a/b/c.ds" is inside, while "/a/bc/x"
// and "/a/b" itself are not.
bool InsideRoot(const std::string& path, const std::string& root)
{
    const fs::path full = fs::path(path).lexically_normal();
    const fs::path base = fs::path(root).lexically_normal();
    auto f = full.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++f) {
        if (b->empty()) continue; // a trailing separator
        if (f == full.end() || *f != *b) return false;
    }
    // The path needs at least one component beyond the root.
    return f != full.end();
}

} // namespace acq

/*
 * Works out where the manager's files live from environment variables, falling back to fixed
 * places, and which library file its code was loaded from. Every path it returns has its trailing
 * slashes stripped.
 */
#include "twaindsm/Places.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace acq {

namespace {

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Stops at one character so "/" stays "/"; "/home/u//" becomes "/home/u".
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The file this code was loaded from.
std::string ModulePath()
{
    Dl_info info{};
    // dladdr on one of this file's own functions yields the file that holds it; any failure gives
    // "".
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

} // namespace

std::string TempFolder()
{
    const std::string folder = Environment("TMPDIR");
    return folder.empty() ? std::string("/tmp") : WithoutTrailingSlash(folder);
}

std::string ProfilePath()
{
    std::string folder = Environment("XDG_CONFIG_HOME");
    if (folder.empty()) {
        const std::string home = Environment("HOME");
        // With HOME unset the folder becomes "./.config", relative to the working directory.
        folder = (home.empty() ? std::string(".") : WithoutTrailingSlash(home)) + "/.config";
    }
    return WithoutTrailingSlash(folder) + "/acqmgr.ini";
}

std::string SourceRoot()
{
    const std::string root = Environment("ACQMGR_SOURCE_ROOT");
    if (!root.empty()) return WithoutTrailingSlash(root);
    std::filesystem::path module(ModulePath());
    std::error_code error;
    const auto absolute = std::filesystem::absolute(module, error);
    // When absolute() fails the unresolved path is used; an empty module path yields just "twain".
    return WithoutTrailingSlash((error ? module : absolute).parent_path() / "twain");
}

std::string ModuleFileName()
{
    return std::filesystem::path(ModulePath()).filename().string();
}

} // namespace acq

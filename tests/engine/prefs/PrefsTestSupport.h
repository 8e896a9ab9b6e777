#pragma once
// Helpers for the preference store tests: a scratch data folder and direct access to the database file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace tl::testing {

// A fresh folder under the temp directory, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::unique_ptr<Preferences> OpenOrFail(const std::filesystem::path& dir);  // records a test failure on error

std::string ReadFile(const std::filesystem::path& file);
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);  // without dumping them
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::vector<std::string> FolderListing(const std::filesystem::path& dir);  // "name size" per file, sorted

// Runs SQL on the database file through a separate connection (as a cheater or a repair tool would).
void ExecSql(const std::filesystem::path& dbFile, const std::string& sql);
std::string QueryText(const std::filesystem::path& dbFile, const std::string& sql);  // first column of the first row
long long QueryInt(const std::filesystem::path& dbFile, const std::string& sql);
void ExecSqlWithBlob(const std::filesystem::path& dbFile, const std::string& sql, const std::string& blob);  // blob is ?1

}  // namespace tl::testing

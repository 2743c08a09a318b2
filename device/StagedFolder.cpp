#include "device/StagedFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include "platform/base/Encoding.h"
#include "platform/base/StageName.h"
#include "platform/base/StaleTemporaries.h"
#include "platform/net/NetErrors.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 100;

std::string RandomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters(6, 'a');
    for (char& letter : letters) {
        letter = kLetters[pick(engine)];
    }
    return letters;
}

// A new empty folder in the parent, named as a download's stage for the target's
// name; made as any folder is, with the user's umask. Empty with errno set on failure.
fs::path MakeStageFolder(const fs::path& parent, const std::string& targetName) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path folder =
            parent / platform::ToPath(platform::MakeStageName(platform::StageKind::Download, targetName, RandomLetters()));
        if (::mkdir(platform::PathToUtf8(folder).c_str(), 0777) == 0) {
            return folder;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

CStagedFolder::CStagedFolder(fs::path target) : m_target(std::move(target)) {
    // A folder that is a link to another (on another disk, it may be) has the stage
    // beside the folder it leads to, so that the files move on one disk.
    std::error_code linkError;
    const fs::path real = fs::is_symlink(m_target, linkError) ? fs::canonical(m_target, linkError) : m_target;
    const fs::path beside = linkError ? m_target : real;
    const fs::path parent = beside.parent_path();
    const std::string targetName = platform::PathToUtf8(beside.filename());
    // Parents made here go again on failure; note them before making them.
    std::error_code error;
    for (fs::path folder = parent; !folder.empty() && !fs::exists(folder, error); folder = folder.parent_path()) {
        m_madeParents.push_back(folder);
        if (folder == folder.parent_path()) {
            break;
        }
    }
    if (m_madeParents.empty()) {
        // Stages of this record that killed downloads left behind.
        platform::RemoveStaleStages(parent, [&targetName](const platform::StageNameParts& stage, const fs::path&) {
            return stage.kind == platform::StageKind::Download && stage.target == targetName;
        });
    }
    const platform::StagingHold hold;
    fs::create_directories(parent, error);
    for (auto made = m_madeParents.rbegin(); made != m_madeParents.rend(); ++made) {
        m_staged.emplace_back(*made, platform::StagedPath::Kind::MadeFolder);
    }
    if (error) {
        m_error = net::ErrorFromErrno(error.value());
        Discard();
        return;
    }
    m_staging = MakeStageFolder(parent, targetName);
    if (m_staging.empty()) {
        m_error = net::ErrorFromErrno(errno != 0 ? errno : EEXIST);
        Discard();
        return;
    }
    m_staged.emplace_back(m_staging);
}

CStagedFolder::~CStagedFolder() {
    if (!m_committed) {
        Discard();
    }
}

void CStagedFolder::Discard() {
    std::error_code error;
    if (!m_staging.empty()) {
        fs::remove_all(m_staging, error);
        m_staging.clear();
    }
    for (const fs::path& folder : m_madeParents) {
        // Only while empty: another download may have put its record there.
        if (!fs::remove(folder, error)) {
            break;
        }
    }
    m_madeParents.clear();
    m_staged.clear();
}

std::vector<fs::path> CStagedFolder::Replaced() const {
    std::vector<fs::path> replaced;
    if (m_staging.empty() || !Exists(m_target)) {
        return replaced;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator entry(m_staging, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error)) {
            continue;
        }
        const fs::path relative = entry->path().lexically_relative(m_staging);
        if (Exists(m_target / relative)) {
            replaced.push_back(relative);
        }
    }
    std::sort(replaced.begin(), replaced.end());
    return replaced;
}

int CStagedFolder::MergeInto(const fs::path& from, const fs::path& into) {
    std::error_code error;
    for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path destination = into / entry->path().filename();
        const bool folder = entry->symlink_status(error).type() == fs::file_type::directory;
        if (folder && Exists(destination)) {
            // A folder of that name: what the stage's folder holds goes into it.
            if (!fs::is_directory(destination, error)) {
                m_failedPath = destination;
                return net::ErrorFromErrno(ENOTDIR);
            }
            if (const int result = MergeInto(entry->path(), destination); result != 0) {
                return result;
            }
            continue;
        }
        // A file over the one of its name (a folder there refuses it and stays), or
        // a folder the target lacks, whole.
        if (std::rename(platform::PathToUtf8(entry->path()).c_str(), platform::PathToUtf8(destination).c_str()) != 0) {
            m_failedPath = destination;
            return net::ErrorFromErrno(errno);
        }
    }
    if (error) {
        m_failedPath = from;
        return net::ErrorFromErrno(error.value());
    }
    return 0;
}

int CStagedFolder::Commit() {
    if (m_error != 0 || m_staging.empty()) {
        return m_error != 0 ? m_error : net::kErrorPathNotFound;
    }
    m_failedPath.clear();
    // A process that ends meanwhile waits until the files are in place.
    const platform::StagingHold hold;
    int result = 0;
    if (!Exists(m_target)) {
        if (std::rename(platform::PathToUtf8(m_staging).c_str(), platform::PathToUtf8(m_target).c_str()) != 0) {
            m_failedPath = m_target;
            return net::ErrorFromErrno(errno);
        }
        m_staging.clear();
    } else if (std::error_code error; !fs::is_directory(m_target, error)) {
        m_failedPath = m_target;
        return net::ErrorFromErrno(ENOTDIR);
    } else {
        result = MergeInto(m_staging, m_target);
    }
    if (result != 0) {
        return result;
    }
    Discard();  // the emptied stage; the parents now hold the record
    m_committed = true;
    return 0;
}

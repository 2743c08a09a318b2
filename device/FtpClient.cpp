/*
 * Walks, measures and downloads folder trees over one FTP connection. Folder reads go through
 * List, which encodes the path, parses the reply and marks each entry's name as safe or not; the
 * recursive walks reach it through ListAt, which bounds their depth. FetchFile alone writes local
 * files. DownloadWithProgress parks its arguments in members so that a plain function pointer can
 * run CopyFolder and leave the outcome in m_result. Until Open has succeeded, List answers with an
 * error, and the walks poll m_cancel as they go.
 */
#include "device/FtpClient.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "device/ProgressRunner.h"
#include "device/RemoteName.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/net/FtpListing.h"
#include "platform/net/NetErrors.h"

namespace fs = std::filesystem;

namespace {

// Terminal trees are a few folders deep; a server that nests deeper is not
// followed (it could nest without end).
constexpr int kMaxDepth = 24;

// The login folder is written as an empty prefix, so names in it stay relative: "/" and "a" give
// "a", while "rec" and "a" give "rec/a", as do "rec/" and "a".
std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || folder == L"/") {
        return name;
    }
    return folder.back() == L'/' ? folder + name : folder + L"/" + name;
}

std::wstring LastComponent(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A bare name has an empty parent, which List takes as the login folder; "rec/a.txt" gives "rec".
std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Owns one descriptor and closes it on each way out of FetchFile; -1 means none is open.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

CFtpClient::CFtpClient() { m_connection.SetStopFlag(m_cancel); }

void CFtpClient::SetCancelFlag(std::atomic<std::int32_t>* flag) {
    // A null flag brings back the client's own, so m_cancel is never null and the loops can load
    // it unchecked. The connection must be told of each change too, or it would go on watching the
    // earlier flag.
    m_cancel = flag != nullptr ? flag : &m_ownCancel;
    m_connection.SetStopFlag(m_cancel);
}

CFtpClient::~CFtpClient() { Close(); }

int CFtpClient::Open(const std::wstring& host, std::uint16_t port, const std::wstring& user,
                     const std::wstring& password) {
    // Dropping the old session first leaves m_connected false on both failure returns below.
    Close();
    m_host = host;
    // The host comes from a network reply: only a plain dotted address is used.
    const std::optional<net::Ipv4> address = net::ParseIpv4(platform::WideToUtf8(host));
    if (!address) {
        m_openError = net::kErrorCannotConnect;
        return 0;
    }
    m_openError = m_connection.Open(*address, port, platform::WideToUtf8(user), platform::WideToUtf8(password));
    if (m_openError != 0) {
        return 0;
    }
    m_connected = true;
    // A folder chosen in an earlier session must not prefix the names FindFile looks for in this
    // one.
    m_currentDirectory.clear();
    return 1;
}

void CFtpClient::Close() {
    m_connection.Close();
    m_connected = false;
}

// Turns a path into the bytes sent to the server. GBK is used only after Decode has met a name
// that is not UTF-8, so that a listed name goes back in the encoding it came in; a path GBK cannot
// express falls back to UTF-8.
std::string CFtpClient::Encode(const std::wstring& path) const {
    std::wstring slashes = path;
    for (wchar_t& c : slashes) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    if (m_gbkNames) {
        if (std::optional<std::string> gbk = platform::WideToGbk(slashes)) {
            return *gbk;
        }
    }
    return platform::WideToUtf8(slashes);
}

// UTF-8 is tried first, and plain ASCII passes that test, so a purely ASCII listing says nothing
// about the server's encoding. The first name that fails switches Encode to GBK as well, and the
// switch then stays on.
std::wstring CFtpClient::Decode(const std::string& name) {
    if (platform::IsValidUtf8(name)) {
        return platform::Utf8ToWide(name);
    }
    m_gbkNames = true;
    return platform::GbkToWide(name);
}

// Falls back to the shared inline runner, so callers can report steps without testing for null.
IProgressRunner& CFtpClient::Progress() const { return m_progress != nullptr ? *m_progress : InlineProgress(); }

int CFtpClient::List(const std::wstring& folder, std::vector<Entry>& entries) {
    entries.clear();
    if (!m_connected) {
        return net::kErrorConnectionReset;
    }
    std::string listing;
    const int result = m_connection.List(Encode(folder), listing);
    if (result != 0) {
        // A folder that is missing or refused is an ordinary answer and is only returned; other
        // codes are also recorded as a broken listing.
        if (result != net::kErrorFileNotFound && result != net::kErrorExtended) {
            ++m_brokenListings;
            // The first code is kept until ResetListingFailure; later ones only raise the counter.
            if (m_listingFailure == 0) {
                m_listingFailure = result;
            }
        }
        return result;
    }
    for (net::FtpEntry& raw : net::ParseFtpListing(listing)) {
        Entry entry;
        // A NUL inside a name would be cut by the decoder: judge the bytes first.
        entry.safe = raw.name.find('\0') == std::string::npos;
        entry.name = Decode(raw.name);
        entry.safe = entry.safe && IsSafeRemoteName(entry.name);
        entry.directory = raw.directory;
        entry.size = raw.size;
        entries.push_back(std::move(entry));
    }
    return 0;
}

// The folder is proved by listing it, and on failure the earlier one stays current. Both spellings
// of the root are stored as an empty string, the form Join expects.
int CFtpClient::SetCurrentDirectory(const std::wstring& path) {
    std::vector<Entry> entries;
    if (List(path == L"/" || path == L"\\" ? std::wstring() : path, entries) != 0) {
        return 0;
    }
    m_currentDirectory = path == L"/" || path == L"\\" ? std::wstring() : path;
    return 1;
}

int CFtpClient::FindFile(const std::wstring& name) { return FileExists(Join(m_currentDirectory, name)); }

// Searches the parent's listing for the name. A listing that fails also gives 0, so 0 alone does
// not prove that the file is absent.
int CFtpClient::FileExists(const std::wstring& path) {
    std::vector<Entry> entries;
    if (List(ParentOf(path), entries) != 0) {
        return 0;
    }
    const std::wstring name = LastComponent(path);
    for (const Entry& entry : entries) {
        if (!entry.directory && entry.safe && platform::NamesEqualNoCase(entry.name, name)) {
            return 1;
        }
    }
    return 0;
}

int CFtpClient::ListSubfolders(const std::wstring& folder, std::vector<std::wstring>& names) {
    std::vector<Entry> entries;
    // An empty folder answers 0 just as a failed listing does. Names are appended, so whatever the
    // caller's vector already held stays in it.
    if (List(folder, entries) != 0 || entries.empty()) {
        return 0;
    }
    for (const Entry& entry : entries) {
        if (entry.directory && entry.safe) {
            names.push_back(entry.name);
        }
    }
    return 1;
}

int CFtpClient::GetFolderSize(const std::wstring& folder, std::uint64_t& total, std::uint64_t& count) {
    return FolderSizeAt(folder, total, count, 0);
}

int CFtpClient::ListAt(const std::wstring& folder, std::vector<Entry>& entries, int depth) {
    // The starting folder has depth 0, so depths 0 to 24 are listed and a folder at depth 25 is
    // refused before any request is sent.
    if (depth > kMaxDepth) {
        m_failedName = folder;
        return net::kErrorInvalidName;
    }
    return List(folder, entries);
}

// Adds to the caller's totals without resetting them, which lets all levels of the recursion share
// one pair. After an error they hold a partial sum.
int CFtpClient::FolderSizeAt(const std::wstring& folder, std::uint64_t& total, std::uint64_t& count, int depth) {
    std::vector<Entry> entries;
    const int result = ListAt(folder, entries, depth);
    if (result != 0) {
        return result;
    }
    std::vector<std::wstring> folders;
    for (const Entry& entry : entries) {
        if (!entry.safe) {
            continue;
        }
        if (entry.directory) {
            folders.push_back(entry.name);
        } else {
            total += entry.size;
            ++count;
        }
    }
    for (const std::wstring& name : folders) {
        if (m_cancel->load() != 0) {
            // A cancel seen here ends the walk with 0 and the totals reached so far, so the caller
            // has to look at the flag to tell them from complete ones.
            break;
        }
        const int inner = FolderSizeAt(Join(folder, name), total, count, depth + 1);
        if (inner != 0) {
            return inner;
        }
    }
    return 0;
}

int CFtpClient::FetchFile(const std::wstring& remotePath, const std::wstring& localFile,
                          std::optional<std::uint64_t> listedSize, int failIfExists) {
    const std::string path = platform::PathToUtf8(platform::ToPath(localFile));
    Descriptor file;
    // O_NOFOLLOW refuses a symbolic link at the final name, so a download cannot write through it
    // to another place. O_EXCL makes an existing file an error within the creating call itself,
    // leaving no gap between check and creation.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | (failIfExists != 0 ? O_EXCL : 0);
    file.fd = ::open(path.c_str(), flags, 0666);
    if (file.fd < 0) {
        m_failedName = remotePath;
        return net::ErrorFromErrno(errno);
    }
    std::uint64_t received = 0;
    int result = m_connection.Download(Encode(remotePath), file.fd, listedSize, received);
    // A transfer that ended early without the server saying so is a broken one.
    if (result == 0 && listedSize && received != *listedSize) {
        result = net::kErrorConnectionReset;
    }
    if (result != 0) {
        // A cancel says nothing about this file, so it is not named as failed; the partial file is
        // removed either way.
        if (result != net::kErrorCancelled) {
            m_failedName = remotePath;
        }
        ::unlink(path.c_str());
    }
    return result;
}

int CFtpClient::GetFile(const std::wstring& remotePath, const std::wstring& localFolder, int failIfExists,
                        std::optional<std::uint64_t> listedSize) {
    const std::wstring name = LastComponent(remotePath);
    // The last component becomes a local file name, so it is checked before a folder is made or a
    // file opened.
    if (!IsSafeRemoteName(name)) {
        m_failedName = remotePath;
        return net::kErrorInvalidName;
    }
    MakeFolderPath(localFolder);
    const std::wstring local = platform::FromPath(platform::ToPath(localFolder) / platform::ToPath(name));
    const int result = FetchFile(remotePath, local, listedSize, failIfExists);
    if (result == 0) {
        Progress().Step();
    }
    return result;
}

int CFtpClient::CopyFolder(const std::wstring& remote, const std::wstring& local, int failIfExists) {
    return CopyFolderAt(remote, local, failIfExists, 0);
}

// Copies a folder's own files first and then descends into its sub-folders. The first failure ends
// the whole walk, and files already fetched stay where they are.
int CFtpClient::CopyFolderAt(const std::wstring& remote, const std::wstring& local, int failIfExists, int depth) {
    std::vector<Entry> entries;
    const int listed = ListAt(remote, entries, depth);
    if (listed != 0) {
        return listed;
    }
    // An empty folder is copied as an empty folder.
    MakeFolderPath(local);
    std::vector<std::wstring> folders;
    const fs::path localPath = platform::ToPath(local);
    for (const Entry& entry : entries) {
        if (m_cancel->load() != 0) {
            return net::kErrorCancelled;
        }
        // The size walk passes over such a name, but here it ends the copy, so that a tree with an
        // entry left out is not reported as complete.
        if (!entry.safe) {
            m_failedName = Join(remote, entry.name);
            return net::kErrorInvalidName;
        }
        if (entry.directory) {
            folders.push_back(entry.name);
            continue;
        }
        Progress().SetMessage(entry.name);
        const int result = FetchFile(Join(remote, entry.name),
                                     platform::FromPath(localPath / platform::ToPath(entry.name)), entry.size,
                                     failIfExists);
        if (result != 0) {
            return result;
        }
        Progress().Step();
    }
    for (const std::wstring& name : folders) {
        if (m_cancel->load() != 0) {
            return net::kErrorCancelled;
        }
        const int result = CopyFolderAt(Join(remote, name), platform::FromPath(localPath / platform::ToPath(name)),
                                        failIfExists, depth + 1);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

int CFtpClient::ListFilesRecursive(const std::wstring& folder, std::vector<CZVBoardInfo>& files) {
    m_failedName.clear();
    return FilesAt(folder, files, 0);
}

// Descends as soon as it meets a folder, so files are appended in listing order. Entries gathered
// before a failure remain in the vector.
int CFtpClient::FilesAt(const std::wstring& folder, std::vector<CZVBoardInfo>& files, int depth) {
    std::vector<Entry> entries;
    const int result = ListAt(folder, entries, depth);
    if (result != 0) {
        if (result != net::kErrorCancelled) {
            m_failedName = folder;
        }
        return result;
    }
    for (const Entry& entry : entries) {
        if (m_cancel->load() != 0) {
            return net::kErrorCancelled;
        }
        if (!entry.safe) {
            continue;
        }
        const std::wstring path = Join(folder, entry.name);
        if (entry.directory) {
            const int inner = FilesAt(path, files, depth + 1);
            // The deeper call has already set m_failedName to the folder or file concerned;
            // passing the code up untouched keeps that more exact name.
            if (inner != 0) {
                return inner;
            }
            continue;
        }
        CZVBoardInfo file;
        file.m_fullPath = path;
        file.m_fileName = entry.name;
        file.m_size = entry.size;
        // Without its time the file cannot be placed in or out of any record's span.
        std::int64_t time = 0;
        // This asks the server once per file, so a large tree costs as many requests as it has
        // files.
        if (const int asked = m_connection.ModificationTime(Encode(path), time); asked != 0) {
            if (asked != net::kErrorCancelled) {
                m_failedName = path;
            }
            return asked;
        }
        // Only one time is obtained per file, so it fills both fields.
        file.m_creationTime = time;
        file.m_lastWriteTime = time;
        files.push_back(std::move(file));
    }
    return 0;
}

int CFtpClient::DownloadWithProgress(const std::wstring& remote, const std::wstring& local, std::uint64_t total,
                                     int failIfExists) {
    // A cancel that came before the copy ends it before it begins.
    if (!m_connected || m_cancel->load() != 0) {
        return -1;
    }
    m_remote = remote;
    m_local = local;
    m_failIfExists = failIfExists;
    // Reset so that a run which never starts the task cannot report the previous download's
    // outcome.
    m_result = 0;
    m_failedName.clear();
    // Only a lambda without captures converts to the runner's function pointer, hence the
    // arguments in members and the client passed as the argument. A second download on the same
    // client must wait until this one is over.
    const auto task = [](void* argument) -> std::uint32_t {
        auto* self = static_cast<CFtpClient*>(argument);
        self->m_result = self->CopyFolder(self->m_remote, self->m_local, self->m_failIfExists);
        return 0;
    };
    const int run = Progress().Run(task, this, m_cancel, total);
    // Any one of the three signs is enough, and they are tested ahead of errors: a flag set just
    // after the last file arrived still gives -1.
    const bool cancelled = run == 2 || m_cancel->load() != 0 || m_result == net::kErrorCancelled;
    if (cancelled) {
        return -1;
    }
    // The runner itself failed, so its errno is translated, or kErrorNotReady stands in when it
    // knows none; m_result is not consulted.
    if (run < 0) {
        return Progress().GetError() != 0 ? net::ErrorFromErrno(Progress().GetError()) : net::kErrorNotReady;
    }
    return m_result;
}

void CFtpClient::MakeFolderPath(const std::wstring& path) {
    // The error is dropped here; a folder that could not be made shows up when a file is opened in
    // it.
    std::error_code error;
    fs::create_directories(platform::ToPath(path), error);
}

// The one way a data file is opened for reading: regular files only (links to them
// followed), and never a wait on a pipe or a device in the file's place.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/DataFile.h"
#include "platform/base/FileSystem.h"
#include "platform/base/FolderLock.h"
#include "tests/support/ReadDenied.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFile, OpensRegularFilesOnlyAndNeverWaits)
{
    testsupport::TempDir dir;
    const fs::path file = dir.Write("block.data", std::string(10000, 'b'));
    const fs::path pipe = dir / "pipe.data";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(file, dir / "link to the file");
    fs::create_symlink(pipe, dir / "link to the pipe");
    // A socket refuses the open itself (ENXIO): it is no file all the same.
    const fs::path socketPath = dir / "socket.data";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.native().size(), sizeof address.sun_path);
    socketPath.native().copy(address.sun_path, socketPath.native().size());
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* name;
        fs::path path;
        int error;  // 0: opened
    };
    const Case cases[] = {
        {"a regular file", file, 0},
        {"a link to one", dir / "link to the file", 0},
        {"a pipe without a writer", pipe, EINVAL},
        {"a link to a pipe", dir / "link to the pipe", EINVAL},
        {"a device that never ends", "/dev/zero", EINVAL},
        {"a socket", socketPath, EINVAL},
        {"a folder", dir.Path(), EISDIR},
        {"nothing", dir / "missing.data", ENOENT},
    };
    for (const Case& c : cases) {
        const platform::DataFile opened(c.path);
        EXPECT_EQ(opened.IsOpen(), c.error == 0) << c.name;
        EXPECT_EQ(opened.Error(), c.error) << c.name;
        EXPECT_EQ(opened.NotRegular(), c.error == EINVAL || c.error == EISDIR) << c.name;
        EXPECT_EQ(platform::ReadFileBytes(c.path).has_value(), c.error == 0) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(opened.Size(), 10000u) << c.name;
            EXPECT_EQ(opened.Identity(), platform::FileIdentity::Of(file)) << c.name;
            char bytes[16];
            EXPECT_EQ(opened.ReadAt(9990, bytes, sizeof bytes), 10u) << c.name << ": up to the end";
            EXPECT_EQ(errno, 0) << c.name << ": the end is no error";
        }
    }
    ::close(socket);
}

// A file found by its name in its folder held open is the file its path names; the
// folder renamed since, its files are still found there; removed since, the file is
// gone; a folder in the name's place is no file. A folder not held: the path is used.
TEST(DataFile, AFileFoundByNameInItsHeldFolderIsTheFileItsPathNames)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* change;  // what becomes of the folder after it is held
        const char* entry;
        int error;           // 0: opened
    };
    const Case cases[] = {
        {"the folder as it was", "", "record.DAT", 0},
        {"the folder renamed", "rename", "record.DAT", 0},
        {"the folder removed", "remove", "record.DAT", ENOENT},
        {"a folder in the file's place", "", "sub", EISDIR},
        {"no such file", "", "other.DAT", ENOENT},
        {"the folder not held", "not held", "record.DAT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / "COMTRADE";
        fs::remove_all(folder);
        fs::remove_all(dir / "renamed");
        fs::create_directories(folder / "sub");
        const fs::path file = dir.Write("COMTRADE/record.DAT", std::string(5000, 'd'));
        const std::optional<platform::FileIdentity> written = platform::FileIdentity::Of(file);
        platform::FolderLock held;
        if (std::string(c.change) != "not held") {
            ASSERT_TRUE(held.Hold(folder));
        }
        if (std::string(c.change) == "rename") {
            fs::rename(folder, dir / "renamed");
        } else if (std::string(c.change) == "remove") {
            fs::remove_all(folder);
        }
        const platform::DataFile opened(folder / c.entry, &held);
        EXPECT_EQ(opened.Path(), folder / c.entry);
        EXPECT_EQ(opened.Error(), c.error);
        ASSERT_EQ(opened.IsOpen(), c.error == 0);
        if (c.error == 0) {
            EXPECT_EQ(opened.Identity(), written);
            std::string bytes(6000, '\0');
            EXPECT_EQ(opened.ReadAt(0, bytes.data(), bytes.size()), 5000u);
            EXPECT_EQ(bytes.substr(0, 5000), std::string(5000, 'd'));
        }
    }
}

// A file the permission bits refuse is told as that; a folder they refuse is still a
// folder. As a user they stop, in a process of its own.
TEST(DataFileDeathTest, WhatThePermissionsRefuseIsToldApart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const fs::path file = dir.Write("data/block.data", std::string(100, 'b'));
    const fs::path folder = dir / "data/folder.data";
    fs::create_directory(folder);
    testsupport::DenyReading(dir.Path(), file);
    testsupport::DenyReading(dir.Path(), folder);
    EXPECT_EXIT(
        {
            if (!testsupport::BecomeUserWithoutRights()) {
                ::_exit(2);
            }
            const platform::DataFile refused(file);
            const platform::DataFile refusedFolder(folder);
            ::_exit(!refused.IsOpen() && refused.Error() == EACCES && !refused.NotRegular() &&
                            refusedFolder.Error() == EISDIR
                        ? 0
                        : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

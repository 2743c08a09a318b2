#pragma once
// One logged-in FTP connection (passive mode) on libcurl: directory listings,
// file downloads into a local file, and a file's modification time (MDTM). The
// control connection is kept between calls. Remote paths are the server's bytes
// with "/" between folders, relative to the login folder; every segment is escaped
// for the URL here, so no segment can reach another host or another command.
// Results are the codes of NetErrors.h. Every wait on the server is bounded (the
// limits below) and ends within a poll's time once the stop flag is set, so a
// terminal that stalls keeps no one waiting longer than the user wants. One thread
// at a time; the stop flag may be set from any.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/UdpSocket.h"

namespace net {

// How long the server is waited for. A terminal lists its folders in moments and in
// far less than the listing's limits, so a server that takes longer (one that drips
// its listing or never ends it) is cut off; one that greets and logs in slower than
// `connect`, or leaves a reply or the data unsent for `stall`, does not answer.
struct FtpLimits {
    std::chrono::milliseconds listingTime{30000};
    std::size_t listingBytes = std::size_t{16} << 20;
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds stall{20000};
};

class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Connects and logs in; 0 when the server accepted the login.
    int Open(Ipv4 host, std::uint16_t port, const std::string& user, const std::string& password);
    void Close();

    // The LIST reply of the folder ("" is the login folder). kErrorTimeout when it
    // took longer than the limit, kErrorListingTooLong when it grew beyond it.
    int List(std::string_view folder, std::string& listing);
    void SetLimits(const FtpLimits& limits) { m_limits = limits; }
    // Looked at while every call waits (may be null): once set, the call ends with
    // kErrorCancelled, and so does every later one until it is cleared.
    void SetStopFlag(const std::atomic<std::int32_t>* stop) { m_stop = stop; }
    // How long the last call that timed out had waited for the server, in seconds.
    int WaitedSeconds() const { return m_waitedSeconds; }

    // Fetches the file into the open descriptor; received counts the bytes written.
    // A file that goes on beyond its listed size (when known) is cut off there with
    // kErrorMoreThanListed.
    int Download(std::string_view file, int descriptor, std::optional<std::uint64_t> listedSize,
                 std::uint64_t& received);

    // The file's modification time as the server reports it (seconds since 1970,
    // the server's MDTM fields read as UTC) into time; 0, or the error of the
    // question (kErrorExtended when the server answered without a time).
    int ModificationTime(std::string_view file, std::int64_t& time);

private:
    std::string Url(std::string_view path, bool folder) const;
    void Reset();
    // What a call waits for: the greeting and the login (the connection's time), a
    // listing (its time, and no stall), or any other reply or file (no stall).
    enum class Wait { Connect, Listing, Transfer };
    // Runs the transfer set up.
    int Perform(Wait wait);

    void* m_handle = nullptr;  // CURL*
    void* m_multi = nullptr;   // CURLM*
    int m_lastCurlCode = 0;
    std::string m_base;        // "ftp://a.b.c.d:port/"
    std::string m_user;
    std::string m_password;
    FtpLimits m_limits;
    const std::atomic<std::int32_t>* m_stop = nullptr;
    int m_waitedSeconds = 0;
};

}  // namespace net

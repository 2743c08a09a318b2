// What the device dialog decides and draws without its window: the folder order,
// what a download's result leads to, the counts of devices found, and how a device
// row is drawn.
#include <gtest/gtest.h>

#include <cerrno>

#include <curl/curl.h>

#include "core/ZVResourceManager.h"
#include "device/DeviceRowPainter.h"
#include "device/DeviceTexts.h"
#include "device/DownloadOutcome.h"
#include "device/DownloadQuestion.h"
#include "device/FolderSort.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/net/NetErrors.h"

namespace {

using device::FolderRowKey;
using device::FolderSortState;

std::vector<std::size_t> Order(const std::vector<FolderRowKey>& rows, FolderSortState state, bool keepFirst) {
    return device::SortedFolderOrder(rows, state, keepFirst);
}

// A second click on the current column turns the direction, and a click on another column starts
// ascending. Reset comes when the name column is already current and ascending, so a Reset that
// turned the direction as Click does would fail here.
TEST(FolderSort, ClicksTurnTheDirectionOfTheSameColumnOnly) {
    FolderSortState state;
    state.Click(device::kFolderColumnSize);
    EXPECT_TRUE(state.ascending);
    state.Click(device::kFolderColumnSize);
    EXPECT_FALSE(state.ascending) << "twice on the size column: descending";
    state.Click(device::kFolderColumnName);
    EXPECT_TRUE(state.ascending) << "another column starts ascending";
    state.Reset(device::kFolderColumnName);
    EXPECT_TRUE(state.ascending) << "a new listing is in name order, however often it comes";
}

TEST(FolderSort, OrdersByNameOrSizeAndKeepsScreenFirst) {
    // The expected orders below are indices into this list, top row first: {0, 2, 3, 1} reads
    // SCREEN, B_20260301, a_20260303, b_20260302.
    const std::vector<FolderRowKey> rows = {
        {L"SCREEN", 900}, {L"b_20260302", 10}, {L"B_20260301", 3000}, {L"a_20260303", 200}};
    struct Case {
        int column;
        bool ascending;
        bool keepFirst;
        std::vector<std::size_t> order;
    };
    // The fixed row ignores both key and direction. By size ascending, SCREEN with 900 still
    // stands before 10, 200 and 3000, giving {0, 1, 3, 2}. Without the fixed row, descending sizes
    // 3000, 900, 200, 10 give {2, 0, 3, 1}.
    const Case cases[] = {
        {device::kFolderColumnName, true, true, {0, 2, 3, 1}},   // case-sensitive: "B" before "a"
        {device::kFolderColumnName, false, true, {0, 1, 3, 2}},
        {device::kFolderColumnSize, true, true, {0, 1, 3, 2}},
        {device::kFolderColumnSize, false, true, {0, 2, 3, 1}},
        {device::kFolderColumnSize, false, false, {2, 0, 3, 1}},  // waveform mode: no fixed row
    };
    for (const Case& c : cases) {
        // The fields are set directly, so these rows test the ordering alone and do not depend on
        // how Click picks a direction.
        FolderSortState state;
        state.column = c.column;
        state.ascending = c.ascending;
        EXPECT_EQ(c.order, Order(rows, state, c.keepFirst))
            << "column " << c.column << (c.ascending ? " ascending" : " descending") << (c.keepFirst ? " screen first" : "");
    }
}

// Here the outcome is asked for without a subject, so the messages name no terminal or file. The
// flags are separate decisions: a failed download does not go on and asks for a new device search,
// while kErrorCancelled goes on although nothing was downloaded.
TEST(DownloadOutcome, EachResultHasItsMessageAndNextStep) {
    struct Case {
        int result;
        bool downloaded;
        bool goOn;
        bool refresh;
        std::wstring message;  // empty: none
    };
    // The two cancels differ: -1 stops silently, net::kErrorCancelled tells the user and lets the
    // caller go on. Neither refreshes the device list, since neither says anything about the
    // device.
    const Case cases[] = {
        {0, true, true, false, L""},
        {-1, false, false, false, L""},  // a cancel is no success and shows nothing
        {net::kErrorCancelled, false, true, false, L"下载过程已被取消"},
        {net::kErrorFileNotFound, false, false, true, L"找不到源文件,检查设备是否连接正常"},
        {net::kErrorPathNotFound, false, false, true, L"创建路径无效"},
        {net::kErrorAccessDenied, false, false, true, L"无权限写当前文件路径"},
        {net::kErrorWriteProtect, false, false, true, L"磁盘被写保护,请去掉写保护或使用其他磁盘路径"},
        {net::kErrorDeviceNotAvailable, false, false, true, L"磁盘或设备读写出错，可能已被移除"},
        {net::kErrorDiskFull, false, false, true, L"磁盘空间已满，请选择其他存储区域"},
        {net::kErrorAlreadyExists, false, false, true, L"已有同名的文件或文件夹"},
        {net::kErrorConnectionReset, false, false, true, L"网络连接已经断开，请检测网络连接"},
    };
    for (const Case& c : cases) {
        const device::DownloadOutcome outcome = device::OutcomeOfDownload(c.result);
        EXPECT_EQ(c.downloaded, outcome.downloaded) << "result " << c.result;
        EXPECT_EQ(c.goOn, outcome.goOn) << "result " << c.result;
        EXPECT_EQ(c.refresh, outcome.refreshDevices) << "result " << c.result;
        // The flag is checked against the expected text, so a row cannot ask for a message that is
        // not shown, or show an empty one.
        EXPECT_EQ(!c.message.empty(), outcome.showsMessage) << "result " << c.result;
        EXPECT_EQ(c.message, outcome.message) << "result " << c.result;
    }
}

// Every other cause comes after "an error occurred while downloading" in the words
// of the one table, in each language, naming the terminal, the time waited and the
// file: never as a number.
TEST(DownloadOutcome, EveryCauseIsToldInWordsNamingWhatItConcerns) {
    struct Case {
        const char* language;
        int result;
        std::wstring name;  // the remote name the failure concerns
        std::wstring message;
    };
    // The name shown keeps 260 characters and then gets "...". The folder part takes 23 of them,
    // which leaves 237 of the 300 letters.
    const std::wstring longName = L"EXPORT/20260301_080000/" + std::wstring(300, L'n');
    const std::wstring shownLong = L"EXPORT/20260301_080000/" + std::wstring(237, L'n') + L"...";
    // The reason follows a general first line, except for kErrorInvalidName, which has a sentence
    // of its own. In that row the line feed and the escape character come out as the visible texts
    // \x0A and \x1B. The unknown code 12345 falls back to the general words about reading or
    // writing a file, so no number reaches the user.
    const Case cases[] = {
        {"Chinese", net::kErrorTimeout, L"",
         L"下载过程发生错误\r\n错误原因：终端 192.0.2.7 在 20 秒内没有应答（网络过慢或终端没有响应）"},
        {"English", net::kErrorTimeout, L"",
         L"An error occurred while downloading\r\nReason: The terminal 192.0.2.7 did not answer within 20 s (the "
         L"network is too slow or the terminal does not respond)"},
        {"Chinese", net::ErrorFromErrno(ENAMETOOLONG), longName,
         L"下载过程发生错误\r\n错误原因：路径或其中的名称太长，系统不能接受，请选择较短的路径或名称：" + shownLong},
        {"English", net::kErrorMoreThanListed, L"EXPORT/20260301_080000/statistic1.data",
         L"An error occurred while downloading\r\nReason: The terminal sent more bytes of a file than it listed; the "
         L"download was stopped: EXPORT/20260301_080000/statistic1.data"},
        {"English", net::ErrorFromErrno(EISDIR), L"EXPORT/20260301_080000/statistic1.data",
         L"An error occurred while downloading\r\nReason: A folder of that name stands where the file is to be "
         L"written: EXPORT/20260301_080000/statistic1.data"},
        {"Chinese", net::kErrorExtended, L"", L"下载过程发生错误\r\n错误原因：终端 192.0.2.7 拒绝了请求"},
        {"Chinese", net::kErrorInvalidName, L"EXPORT/r/a\nb\x1B[2J",
         L"终端列出的文件名不能安全地保存，下载已停止：EXPORT/r/a\\x0Ab\\x1B[2J"},
        {"English", 12345, L"", L"An error occurred while downloading\r\nReason: Reading or writing a file failed"},
    };
    for (const Case& c : cases) {
        // Texts are looked up in the language file loaded last, so it must be loaded before the
        // outcome is built. A failed load stops the test, as each comparison after it would only
        // repeat the same failure.
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / c.language / "Ondrava.xml")));
        // The subject carries the terminal's address, the remote name and the seconds waited. Each
        // sentence takes only what it needs: the timeout rows show the address and the 20, the
        // file rows show the name.
        const device::DownloadOutcome outcome =
            device::OutcomeOfDownload(c.result, device::TransferSubject(L"192.0.2.7", c.name, 20));
        EXPECT_EQ(c.message, outcome.message) << c.language << " " << c.result;
        EXPECT_TRUE(outcome.refreshDevices) << c.language << " " << c.result;
    }
    // The loaded language outlives the test. Tests that compare Chinese text without choosing a
    // language, such as EachResultHasItsMessageAndNextStep, depend on this being put back.
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" / "Ondrava.xml")));
}

// The question before a download replaces files names the folder and the files, every
// one of a few, else how many and the first, and says that the others stay.
TEST(DownloadQuestion, NamesTheFolderAndWhatWouldBeReplaced) {
    struct Case {
        const char* language;
        std::vector<std::filesystem::path> names;
        std::wstring question;
    };
    // Four names are enough to get the counted form, in which only the first one appears. That
    // makes the order of the list matter: statistic1.data must stay at the front for the expected
    // texts to hold.
    const std::vector<std::filesystem::path> four = {"Statistic/001/statistic1.data", "Statistic/001/statistic2.data",
                                                     "recordinfo.cfg", "Snapshot/SCR_0001.bmp"};
    // There are three wordings: one name reads in the singular, two are both listed, four become a
    // number and the first name. The quotation marks and the separator between names change with
    // the language too, so they belong to the expected text.
    const Case cases[] = {
        {"Chinese", {"recordinfo.cfg"},
         L"文件夹“/data/20260301_080000”中已有“recordinfo.cfg”，下载将替换它；文件夹中的其他文件保留。是否替换？"},
        {"English", {"recordinfo.cfg"},
         L"The folder \"/data/20260301_080000\" holds \"recordinfo.cfg\", which the download would replace; the "
         L"folder's other files stay. Replace it?"},
        {"Chinese", {"recordinfo.cfg", "Snapshot/SCR_0001.bmp"},
         L"文件夹“/data/20260301_080000”中已有下载将替换的文件：“recordinfo.cfg”，“Snapshot/SCR_0001.bmp”；"
         L"文件夹中的其他文件保留。是否替换？"},
        {"English", {"recordinfo.cfg", "Snapshot/SCR_0001.bmp"},
         L"The folder \"/data/20260301_080000\" holds files the download would replace: \"recordinfo.cfg\", "
         L"\"Snapshot/SCR_0001.bmp\"; the folder's other files stay. Replace them?"},
        {"Chinese", four,
         L"文件夹“/data/20260301_080000”中已有 4 个下载将替换的文件，第一个是“Statistic/001/statistic1.data”；"
         L"文件夹中的其他文件保留。是否全部替换？"},
        {"English", four,
         L"The folder \"/data/20260301_080000\" holds 4 files the download would replace, "
         L"\"Statistic/001/statistic1.data\" the first of them; the folder's other files stay. Replace them all?"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / c.language / "Ondrava.xml")));
        EXPECT_EQ(c.question, device::DownloadReplaceQuestion("/data/20260301_080000", c.names))
            << c.language << " " << c.names.size();
    }
    // The tests for refused names and failed connections below compare Chinese text and load no
    // language themselves.
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" / "Ondrava.xml")));
}

// A refused name is shown as the user can read it: control characters spelled out,
// a very long name cut.
TEST(DownloadOutcome, ARefusedNameIsNamedReadably) {
    struct Case {
        std::wstring name;
        std::wstring shown;
    };
    // Readable characters stay as they are, even in "../", because the user should see what the
    // terminal really sent. In the second row the expected \x0A is four visible characters, and
    // the b after it belongs to the name. In the third, 7 characters of "EXPORT/" and 253 letters
    // make up the 260 kept out of 407.
    const Case cases[] = {
        {L"EXPORT/r/../x", L"EXPORT/r/../x"},
        {L"EXPORT/r/a\nb\x1B[2J", L"EXPORT/r/a\\x0Ab\\x1B[2J"},
        {L"EXPORT/" + std::wstring(400, L'n'), L"EXPORT/" + std::wstring(253, L'n') + L"..."},
    };
    for (const Case& c : cases) {
        // The 0 seconds has no effect here, since the sentence for a refused name mentions neither
        // the address nor a time.
        const device::DownloadOutcome outcome =
            device::OutcomeOfDownload(net::kErrorInvalidName, device::TransferSubject(L"192.0.2.7", c.name, 0));
        EXPECT_EQ(L"终端列出的文件名不能安全地保存，下载已停止：" + c.shown, outcome.message)
            << platform::WideToUtf8(c.shown);
        EXPECT_TRUE(outcome.refreshDevices);
    }
}

// Both functions put their own opening before a shared reason. A failed connection has the reason
// after a blank line; a failed listing has it on the same line and also says that the list is
// incomplete.
TEST(DownloadOutcome, AFailedConnectionOrListingSaysWhy) {
    // No file is concerned yet, so the remote name is empty. The 10 seconds appears only in the
    // timeout rows.
    const ErrorSubject subject = device::TransferSubject(L"192.0.2.7", L"", 10);
    struct Case {
        int error;
        bool listing;
        std::wstring text;
    };
    // kErrorTimeout stands here in both forms, which shows that the reason keeps its words and
    // only the opening changes. The reason for kErrorConnectionReset is also the whole message
    // that a download broken off in the same way shows.
    const Case cases[] = {
        {net::kErrorTimeout, false,
         L"连接失败！请检查网络连接是否畅通\n\n终端 192.0.2.7 在 10 秒内没有应答（网络过慢或终端没有响应）"},
        {net::kErrorLoginFailure, false, L"连接失败！请检查网络连接是否畅通\n\n终端 192.0.2.7 拒绝了登录"},
        {net::kErrorCannotConnect, false,
         L"连接失败！请检查网络连接是否畅通\n\n终端 192.0.2.7 不接受连接，请确认终端已设置为“文件传输管理”模式"},
        {net::kErrorTimeout, true,
         L"读取终端的文件列表失败，列表不完整：终端 192.0.2.7 在 10 秒内没有应答（网络过慢或终端没有响应）"},
        {net::kErrorListingTooLong, true, L"读取终端的文件列表失败，列表不完整：终端送来的文件列表过长，超出任何终端的文件列表"},
        {net::kErrorConnectionReset, true, L"读取终端的文件列表失败，列表不完整：网络连接已经断开，请检测网络连接"},
    };
    for (const Case& c : cases) {
        // The listing flag selects the function under test; the error and the subject are passed
        // alike to both.
        EXPECT_EQ(c.text, c.listing ? device::ListingFailureText(c.error, subject)
                                    : device::ConnectFailureText(c.error, subject))
            << c.error << (c.listing ? " listing" : " connecting");
    }
}

// A terminal nothing answers at is told as out of reach, with what to check there;
// one that answers and refuses is sent to its transfer mode; in each language.
TEST(DownloadOutcome, AnUnreachableTerminalIsToldApartFromARefusal) {
    struct Case {
        const char* language;
        int error;
        std::wstring text;
    };
    // The advice must match the cause. Only a host that answered can be in the wrong mode, so the
    // hint about file transfer management belongs to kErrorCannotConnect, while kErrorUnreachable
    // points to cable, power and address.
    const Case cases[] = {
        {"Chinese", net::kErrorUnreachable,
         L"连接失败！请检查网络连接是否畅通\n\n无法连通终端 192.0.2.7：该地址上没有任何应答。请检查网线和网络、"
         L"终端是否已开机，以及终端的地址是否正确"},
        {"English", net::kErrorUnreachable,
         L"Connection failed! Please check the network connection\n\nThe terminal 192.0.2.7 cannot be reached: "
         L"nothing answers at its address. Check the cable and the network, that the terminal is switched on, and "
         L"that its address is right"},
        {"Chinese", net::kErrorCannotConnect,
         L"连接失败！请检查网络连接是否畅通\n\n终端 192.0.2.7 不接受连接，请确认终端已设置为“文件传输管理”模式"},
        {"English", net::kErrorCannotConnect,
         L"Connection failed! Please check the network connection\n\nThe terminal 192.0.2.7 does not accept a "
         L"connection; make sure it is in \"File transfer management\" mode"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / c.language / "Ondrava.xml")));
        EXPECT_EQ(c.text, device::ConnectFailureText(c.error, device::TransferSubject(L"192.0.2.7", L"", 10)))
            << c.language << " " << c.error;
    }
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" / "Ondrava.xml")));
}

// A connection that could not be made is told by why: refused by a host that
// answered, or nothing at the address (no route, no host, no reply in time).
TEST(DownloadOutcome, AFailedConnectIsTakenByItsCause) {
    struct Case {
        const char* row;
        int curlCode;
        int connectErrno;
        int error;
    };
    // For CURLE_COULDNT_CONNECT the errno of the connect decides. Four values mean that nothing
    // answered; a refusal, and also 0 for a cause not known, give kErrorCannotConnect. With
    // CURLE_WRITE_ERROR the errno describes the local write instead, so ENOSPC becomes a full disk
    // and not a network error.
    const Case cases[] = {
        {"refused", CURLE_COULDNT_CONNECT, ECONNREFUSED, net::kErrorCannotConnect},
        {"no route to the host", CURLE_COULDNT_CONNECT, EHOSTUNREACH, net::kErrorUnreachable},
        {"no route to the network", CURLE_COULDNT_CONNECT, ENETUNREACH, net::kErrorUnreachable},
        {"no reply in time", CURLE_COULDNT_CONNECT, ETIMEDOUT, net::kErrorUnreachable},
        {"the host is down", CURLE_COULDNT_CONNECT, EHOSTDOWN, net::kErrorUnreachable},
        {"a cause not known", CURLE_COULDNT_CONNECT, 0, net::kErrorCannotConnect},
        {"a write error keeps its own", CURLE_WRITE_ERROR, ENOSPC, net::kErrorDiskFull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::ErrorFromCurl(c.curlCode, c.connectErrno), c.error) << c.row;
    }
    // The two codes must also map to different system error kinds, or code that looks only at the
    // kind could not tell a refusal from silence.
    EXPECT_EQ(net::KindOfError(net::kErrorUnreachable), platform::SystemErrorKind::Unreachable);
    EXPECT_EQ(net::KindOfError(net::kErrorCannotConnect), platform::SystemErrorKind::CannotConnect);
}

// The counts under the device list in each language: one device reads in the
// singular where the language has one.
TEST(DeviceCount, OneDeviceReadsInTheSingular) {
    struct Case {
        const char* language;
        std::size_t count;
        std::wstring usb;
        std::wstring network;
    };
    // Only a count of exactly 1 takes the singular; 0 reads as a plural in English. The Chinese
    // wording is the same for every count, so there both texts must agree.
    const Case cases[] = {
        {"Chinese", 0, L"发现USB设备0个", L"网络设备0个"},
        {"Chinese", 1, L"发现USB设备1个", L"网络设备1个"},
        {"Chinese", 2, L"发现USB设备2个", L"网络设备2个"},
        {"English", 0, L"0 USB devices found", L"0 network devices"},
        {"English", 1, L"1 USB device found", L"1 network device"},
        {"English", 2, L"2 USB devices found", L"2 network devices"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / c.language / "Ondrava.xml")));
        // The first text is the general one and the second the one for a single device. The USB
        // and network counts have separate pairs, as their sentences differ.
        EXPECT_EQ(c.usb, device::DeviceCountText(device::kTextUsbFound, device::kTextOneUsbFound, c.count))
            << c.language << " " << c.count;
        EXPECT_EQ(c.network, device::DeviceCountText(device::kTextNetworkFound, device::kTextOneNetworkFound, c.count))
            << c.language << " " << c.count;
    }
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" / "Ondrava.xml")));
}

TEST(DeviceRow, LineSplitsBeforeTheAddressOrNumber) {
    struct Case {
        std::wstring line;
        std::wstring name;
        std::wstring detail;
    };
    // The split is at the last space, because a name may hold spaces itself: the second row has
    // two, and a split at the first would move half the name into the detail. A line without a
    // space is all name, with an empty detail.
    const Case cases[] = {
        {L"K7800 192.168.1.20", L"K7800", L"192.168.1.20"},
        {L"K7800 电能质量分析仪 7800123456", L"K7800 电能质量分析仪", L"7800123456"},
        {L"Bare", L"Bare", L""},
    };
    for (const Case& c : cases) {
        const auto [name, detail] = device::SplitDeviceLine(c.line);
        EXPECT_EQ(c.name, name) << testing::PrintToString(c.line);
        EXPECT_EQ(c.detail, detail) << testing::PrintToString(c.line);
    }
}

// One pixel that is not exactly the background is enough. The right and bottom edges are excluded,
// so two areas sharing an edge count no pixel twice. The background must be the very fill colour
// of the row, or plain rows would count as ink.
bool HasInk(const gfx::Bitmap& bitmap, int left, int top, int right, int bottom, gfx::Color background) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (bitmap.PixelAt(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

TEST(DeviceRow, DrawsStateColourIconAndBothLines) {
    // With an icon of one colour, a pixel read anywhere inside it has the same known value, so the
    // check below needs no exact icon position.
    gfx::Bitmap icon(48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            icon.SetPixel(x, y, gfx::Color{200, 0, 0});
        }
    }
    const std::wstring line = L"K7900 机柜 7900000001";
    // HasInk cannot tell a real character from the box drawn for a missing one, so the font is
    // first checked for every character of the name.
    EXPECT_EQ(0, gfx::MissingGlyphCount(L"K7900 机柜", device::DeviceNameFont()));
    for (const bool selected : {false, true}) {
        gfx::Bitmap row(320, device::kDeviceRowHeight);
        {
            // The inner scope ends the drawing context before any pixel of the row is read.
            gfx::Context dc(row);
            device::DrawDeviceRow(dc, gfx::Rect{0, 0, 320, device::kDeviceRowHeight}, icon, line, selected);
        }
        const gfx::Color fill = selected ? device::kRowSelected : device::kRowNormal;
        // The corner pixel lies clear of icon and text, so it shows the fill of the state alone.
        EXPECT_EQ(fill, row.PixelAt(1, 1)) << (selected ? "selected" : "plain");
        EXPECT_EQ((gfx::Color{200, 0, 0}), row.PixelAt(28, 28)) << "the icon";
        // The search starts at column 60, to the right of the icon, and stops at half the height.
        // Each half must have ink of its own, so a row with both texts on one line would fail.
        EXPECT_TRUE(HasInk(row, 60, 0, 320, device::kDeviceRowHeight / 2, fill)) << "the name above";
        EXPECT_TRUE(HasInk(row, 60, device::kDeviceRowHeight / 2, 320, device::kDeviceRowHeight, fill))
            << "the number below";
    }
}

}  // namespace

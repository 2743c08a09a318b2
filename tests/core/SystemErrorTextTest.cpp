// The one table of errors to words, in both languages: every kind of the system's
// and the transfers' errors has words of its own, the terminal, the seconds waited
// and the file are put where the words name them, and no error is ever told by its
// number, not even one that no kind names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "tests/support/ProgramFolderFixture.h"

namespace {

using platform::SystemErrorKind;

class SystemErrorTextTest : public testing::Test {
protected:
    void TearDown() override { CZVResourceManager::SetResourceFile(L""); }

    static void UseLanguage(const std::string& language) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(
            testsupport::BuildProgramFolder() / "Language" / language / "Ondrava.xml")))
            << language;
    }
};

bool HasDigit(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

TEST_F(SystemErrorTextTest, EveryKindHasWordsOfItsOwnInBothLanguages) {
    const ErrorSubject subject{L"terminal", L"", 7};
    for (const std::string language : {"Chinese", "English"}) {
        UseLanguage(language);
        std::set<std::wstring> seen;
        for (int kind = static_cast<int>(SystemErrorKind::None) + 1; kind <= static_cast<int>(SystemErrorKind::Other);
             ++kind) {
            const std::wstring text = SystemErrorText(static_cast<SystemErrorKind>(kind), subject);
            const std::string row = language + " kind " + std::to_string(kind) + ": " + platform::WideToUtf8(text);
            EXPECT_GT(text.size(), 5u) << row;
            std::wstring unnamed = text;
            if (const std::size_t seconds = unnamed.find(L'7'); seconds != std::wstring::npos) {
                unnamed.erase(seconds, 1);  // the seconds waited, where the words name them
            }
            EXPECT_FALSE(HasDigit(unnamed)) << row;
            EXPECT_EQ(text.find(L'%'), std::wstring::npos) << row << ": a field left unfilled";
            EXPECT_TRUE(seen.insert(text).second) << row << ": the words of another kind";
        }
    }
}

// Every errno the system has reads in words: the table's, or the system's own for
// one no kind names, or, where the system's would hold a number, the general words.
TEST_F(SystemErrorTextTest, NoErrnoIsToldByItsNumber) {
    for (const std::string language : {"Chinese", "English"}) {
        UseLanguage(language);
        for (int error = 1; error <= 133; ++error) {
            for (const std::wstring& text : {SystemErrorText(error), SystemErrorReadText(error),
                                             JobFailureText(error)}) {
                EXPECT_FALSE(HasDigit(text)) << language << " errno " << error << ": " << platform::WideToUtf8(text);
            }
        }
    }
}

TEST_F(SystemErrorTextTest, EachCauseReadsInItsWords) {
    struct Case {
        const char* language;
        int error;  // an errno; 0: the kind below
        SystemErrorKind kind;
        bool reading;
        ErrorSubject subject;
        std::wstring words;
    };
    const ErrorSubject none;
    const ErrorSubject terminal{L"192.0.2.7", L"", 20};
    const ErrorSubject file{L"192.0.2.7", L"EXPORT/20260301_080000/statistic1.data", 0};
    const Case cases[] = {
        // A folder of the report's name; a file of the report folder's name.
        {"Chinese", EISDIR, {}, false, none, L"该位置是同名的文件夹，不能写成文件"},
        {"English", EISDIR, {}, false, none, L"A folder of that name stands where the file is to be written"},
        {"Chinese", EISDIR, {}, true, none, L"这是一个文件夹，不是文件"},
        {"Chinese", ENOTDIR, {}, false, none, L"该位置是同名的文件，不能建成文件夹"},
        {"English", ENOTDIR, {}, false, none, L"A file of that name stands where a folder is to be made"},
        {"English", ENOTDIR, {}, true, none, L"The file does not exist"},
        {"English", ENAMETOOLONG, {}, false, none,
         L"The path or a name in it is too long for the system. Please choose a shorter path or name"},
        {"English", EINVAL, {}, false, none,
         L"The disk does not accept the name (it holds characters the disk's file system does not allow)"},
        {"Chinese", ENOSPC, {}, false, none, L"磁盘空间已满，请选择其他存储区域"},
        // A rename onto another disk (a folder that is a link to a second drive).
        {"Chinese", EXDEV, {}, false, none, L"文件要移到另一个磁盘上，不能一步完成"},
        {"English", EXDEV, {}, false, none, L"The file was to be moved onto another disk, which cannot be done in one step"},
        // An errno no kind names: the system's words, never its number.
        {"Chinese", EMLINK, {}, false, none, L"读写文件失败（系统的说明：Too many links）"},
        {"English", EMLINK, {}, true, none, L"Reading the file failed (the system says: Too many links)"},
        // A transfer's: the terminal, the time waited and the file named.
        {"Chinese", 0, SystemErrorKind::NoAnswer, false, terminal,
         L"终端 192.0.2.7 在 20 秒内没有应答（网络过慢或终端没有响应）"},
        {"English", 0, SystemErrorKind::NoAnswer, false, terminal,
         L"The terminal 192.0.2.7 did not answer within 20 s (the network is too slow or the terminal does not "
         L"respond)"},
        {"English", 0, SystemErrorKind::LoginRefused, false, terminal, L"The terminal 192.0.2.7 refused the login"},
        {"Chinese", 0, SystemErrorKind::NoAnswer, false, ErrorSubject{L"192.0.2.7", L"SCREEN/SCR_0001.bmp", 20},
         L"终端 192.0.2.7 在 20 秒内没有应答（网络过慢或终端没有响应）：SCREEN/SCR_0001.bmp"},
        {"Chinese", 0, SystemErrorKind::MoreThanListed, false, file,
         L"终端送来的文件比它列出的大小多，下载已停止：EXPORT/20260301_080000/statistic1.data"},
        {"English", 0, SystemErrorKind::MoreThanListed, false, file,
         L"The terminal sent more bytes of a file than it listed; the download was stopped: "
         L"EXPORT/20260301_080000/statistic1.data"},
        {"English", 0, SystemErrorKind::NameRefused, false, file,
         L"The terminal listed a file name that cannot be stored safely; the download was stopped: "
         L"EXPORT/20260301_080000/statistic1.data"},
        {"Chinese", 0, SystemErrorKind::ConnectionLost, false, none, L"网络连接已经断开，请检测网络连接"},
    };
    for (const Case& c : cases) {
        UseLanguage(c.language);
        const std::wstring words = c.error != 0   ? (c.reading ? SystemErrorReadText(c.error) : SystemErrorText(c.error))
                                   : c.reading    ? std::wstring()
                                                  : SystemErrorText(c.kind, c.subject);
        EXPECT_EQ(words, c.words) << c.language << " errno " << c.error << " kind " << static_cast<int>(c.kind)
                                  << (c.reading ? " reading" : "");
    }
}

}  // namespace

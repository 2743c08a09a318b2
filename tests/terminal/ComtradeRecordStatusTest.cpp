// The words of a transient record's status in both language packs: every way a record
// is damaged, and every way its side file gives no event kind, has a sentence and a
// mark of its own, whole (no field left unfilled), naming the file at fault.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/ComtradeRecordStatus.h"

namespace {

namespace fs = std::filesystem;

void UseLanguage(const char* language)
{
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / language / "Ondrava.xml")));
}

// Each text once: the kind that had it first otherwise.
void ExpectOwn(std::map<std::wstring, std::string>& seen, const std::wstring& text, const std::string& kind)
{
    EXPECT_FALSE(text.empty()) << kind;
    EXPECT_EQ(text.find(L"%s"), std::wstring::npos) << kind << ": " << platform::WideToUtf8(text);
    const auto [at, added] = seen.emplace(text, kind);
    EXPECT_TRUE(added) << kind << " has the words of " << at->second << ": " << platform::WideToUtf8(text);
}

TEST(ComtradeRecordStatus, EveryDamageAndSideFileOutcomeHasWordsOfItsOwnInBothLanguages)
{
    const fs::path cfg = "/card/COMTRADE/001/TR_20261103_020000_000.CFG";
    const fs::path inf = fs::path(cfg).replace_extension(".INF");
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        std::map<std::wstring, std::string> texts;
        std::map<std::wstring, std::string> marks;
        for (int kind = 1; kind <= static_cast<int>(ComtradeDamage::Last); ++kind) {
            const std::string name = "damage " + std::to_string(kind);
            const ComtradeRecordStatus status =
                ComtradeRecordStatus::Damaged(cfg, static_cast<ComtradeDamage>(kind), 7, 9, "abc");
            const std::wstring text = ComtradeRecordStatusText(status);
            ExpectOwn(texts, text, name);
            EXPECT_EQ(text.find(platform::FromPath(cfg)), 0u) << name << ": " << platform::WideToUtf8(text);
            ExpectOwn(marks, ComtradeRecordStatusMark(status), name);
        }
        for (const ComtradeSideFile outcome :
             {ComtradeSideFile::Missing, ComtradeSideFile::Damaged, ComtradeSideFile::Unreadable}) {
            const std::string name = "side file " + std::to_string(static_cast<int>(outcome));
            ComtradeRecordStatus status;
            status.NoteSideFile(outcome, inf, EACCES);
            ASSERT_TRUE(status.IsRead() && status.HasWords()) << name;
            const std::wstring text = ComtradeRecordStatusText(status);
            ExpectOwn(texts, text, name);
            EXPECT_EQ(text.find(platform::FromPath(inf)), 0u) << name << ": " << platform::WideToUtf8(text);
            ExpectOwn(marks, ComtradeRecordStatusMark(status), name);
        }
        // A damaged record is named by its damage alone; a whole one by nothing.
        ComtradeRecordStatus damaged = ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing);
        damaged.NoteSideFile(ComtradeSideFile::Missing, inf);
        EXPECT_EQ(damaged, ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing));
        EXPECT_TRUE(ComtradeRecordStatusText(ComtradeRecordStatus{}).empty());
        EXPECT_TRUE(ComtradeRecordStatusMark(ComtradeRecordStatus{}).empty());
    }
    UseLanguage("Chinese");
}

// The words the user reads of a gain that gives no values and of a side file that
// gives no kind, in each language.
TEST(ComtradeRecordStatus, GainsAndSideFilesAreNamedWithWhy)
{
    const fs::path cfg = "/card/COMTRADE/100/TR.CFG";
    const fs::path inf = "/card/COMTRADE/100/TR.INF";
    ComtradeRecordStatus missing;
    missing.NoteSideFile(ComtradeSideFile::Missing, inf);
    ComtradeRecordStatus folder;
    folder.NoteSideFile(ComtradeSideFile::Unreadable, inf, EISDIR);
    struct Case {
        const char* language;
        ComtradeRecordStatus status;
        const wchar_t* text;
        const wchar_t* mark;
    };
    const Case cases[] = {
        {"English", ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::GainNotNumber, 1, 0, "abc,0.5"),
         L"/card/COMTRADE/100/TR.CFG is damaged: channel 1: its multiplier and offset \"abc,0.5\" are no numbers",
         L"(damaged: gain of channel 1 no number)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::GainZero, 1, 0, "0,0.5"),
         L"/card/COMTRADE/100/TR.CFG is damaged: channel 1: its multiplier is 0 (\"0,0.5\"), every sample would read "
         L"as the offset",
         L"(damaged: gain of channel 1 is 0)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataLayout, 0, 0, "BINARY32"),
         L"/card/COMTRADE/100/TR.CFG is damaged: its configuration declares data of the layout \"BINARY32\", which "
         L"this program does not read (it reads ASCII and BINARY)",
         L"(damaged: layout BINARY32)"},
        {"English", missing, L"/card/COMTRADE/100/TR.INF is missing: the record's event kind and phase are unknown",
         L"(no .INF)"},
        {"English", folder,
         L"/card/COMTRADE/100/TR.INF is not a regular file; the record's event kind and phase are unknown",
         L"(.INF cannot be read)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::GainNotNumber, 1, 0, "abc,0.5"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：通道1的系数和偏移“abc,0.5”不是数值", L"(已损坏：通道1系数无效)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::GainZero, 1, 0, "0,0.5"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：通道1的系数为0（“0,0.5”），采样只得出偏移值", L"(已损坏：通道1系数为0)"},
        {"Chinese", missing, L"/card/COMTRADE/100/TR.INF 不存在：记录的事件类型和相别未知", L"(缺.INF)"},
    };
    for (const Case& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(ComtradeRecordStatusText(c.status), c.text) << c.language << ": " << platform::WideToUtf8(c.text);
        EXPECT_EQ(ComtradeRecordStatusMark(c.status), c.mark) << c.language << ": " << platform::WideToUtf8(c.mark);
    }
    UseLanguage("Chinese");
}

}  // namespace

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

// Switches the language pack for the whole process: the status functions take no language
// argument, so each later call reads whichever pack was set last. The pack is found relative to
// the program's folder, so Language/<name>/Ondrava.xml must lie beside the test program.
// ASSERT_TRUE leaves only this helper when loading fails; the calling test carries on after the
// recorded failure.
void UseLanguage(const char* language)
{
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / language / "Ondrava.xml")));
}

// Each text once: the kind that had it first otherwise.
void ExpectOwn(std::map<std::wstring, std::string>& seen, const std::wstring& text, const std::string& kind)
{
    // An empty text is reported here under its own kind; otherwise only a second empty one would
    // show up, as a duplicate.
    EXPECT_FALSE(text.empty()) << kind;
    // A string field that was never filled in stays in the sentence as a literal %s.
    EXPECT_EQ(text.find(L"%s"), std::wstring::npos) << kind << ": " << platform::WideToUtf8(text);
    // emplace never overwrites: for a text already in the map it returns the existing entry and
    // false, so at->second is the earlier kind and the failure can name both.
    const auto [at, added] = seen.emplace(text, kind);
    EXPECT_TRUE(added) << kind << " has the words of " << at->second << ": " << platform::WideToUtf8(text);
}

TEST(ComtradeRecordStatus, EveryDamageAndSideFileOutcomeHasWordsOfItsOwnInBothLanguages)
{
    // No file is created here. Each outcome is handed in by the test, and the path matters only as
    // the name the words must begin with.
    const fs::path cfg = "/card/COMTRADE/001/TR_20261103_020000_000.CFG";
    // replace_extension changes the path it is called on, so it works on a copy and cfg keeps its
    // .CFG ending.
    const fs::path inf = fs::path(cfg).replace_extension(".INF");
    for (const char* language : {"Chinese", "English"}) {
        // Kind names such as "damage 3" are the same in both passes; the trace adds the language
        // to each failure, including those raised inside ExpectOwn.
        SCOPED_TRACE(language);
        UseLanguage(language);
        // Both maps start empty for each language, so texts need to differ only within one pack.
        // The damage loop and the side file loop share them, so a side file's sentence may not
        // repeat a damage's either.
        std::map<std::wstring, std::string> texts;
        std::map<std::wstring, std::string> marks;
        // Walks the enumerators by value, from 1 up to and including Last. This relies on them
        // being numbered without gaps and on Last equalling the highest one; a kind numbered above
        // Last would go unchecked.
        for (int kind = 1; kind <= static_cast<int>(ComtradeDamage::Last); ++kind) {
            const std::string name = "damage " + std::to_string(kind);
            // Each kind gets the same numbers and the same text, so two sentences can differ only
            // through their wording, not through the values filled in.
            const ComtradeRecordStatus status =
                ComtradeRecordStatus::Damaged(cfg, static_cast<ComtradeDamage>(kind), 7, 9, "abc");
            const std::wstring text = ComtradeRecordStatusText(status);
            ExpectOwn(texts, text, name);
            // Position 0 means the sentence opens with the path; npos or a later position fails.
            EXPECT_EQ(text.find(platform::FromPath(cfg)), 0u) << name << ": " << platform::WideToUtf8(text);
            ExpectOwn(marks, ComtradeRecordStatusMark(status), name);
        }
        // These outcomes are listed by hand, unlike the damage kinds, so a new one is covered only
        // once it is added here.
        for (const ComtradeSideFile outcome : {ComtradeSideFile::Missing, ComtradeSideFile::Damaged,
                                               ComtradeSideFile::Unreadable, ComtradeSideFile::NoKind,
                                               ComtradeSideFile::NoPhase}) {
            const std::string name = "side file " + std::to_string(static_cast<int>(outcome));
            ComtradeRecordStatus status;
            status.NoteSideFile(outcome, inf, EACCES, "Key=x");
            // A side file at fault leaves the record itself readable, yet there must be something
            // to say about it.
            ASSERT_TRUE(status.IsRead() && status.HasWords()) << name;
            const std::wstring text = ComtradeRecordStatusText(status);
            ExpectOwn(texts, text, name);
            EXPECT_EQ(text.find(platform::FromPath(inf)), 0u) << name << ": " << platform::WideToUtf8(text);
            ExpectOwn(marks, ComtradeRecordStatusMark(status), name);
        }
        // A damaged record is named by its damage alone; a whole one by nothing.
        ComtradeRecordStatus damaged = ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing);
        damaged.NoteSideFile(ComtradeSideFile::Missing, inf);
        // Equality with a freshly built status shows that noting the side file changed nothing in
        // a record already damaged.
        EXPECT_EQ(damaged, ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing));
        EXPECT_TRUE(ComtradeRecordStatusText(ComtradeRecordStatus{}).empty());
        EXPECT_TRUE(ComtradeRecordStatusMark(ComtradeRecordStatus{}).empty());
    }
    UseLanguage("Chinese");
}

// The words the user reads of a gain, an offset or a time stamp that gives no values, of
// rates and sample lines the views do not show, and of a side file that gives no kind
// or no phase, in each language: each names the field at fault.
TEST(ComtradeRecordStatus, GainsAndSideFilesAreNamedWithWhy)
{
    const fs::path cfg = "/card/COMTRADE/100/TR.CFG";
    const fs::path dat = "/card/COMTRADE/100/TR.DAT";
    const fs::path inf = "/card/COMTRADE/100/TR.INF";
    ComtradeRecordStatus missing;
    missing.NoteSideFile(ComtradeSideFile::Missing, inf);
    // The error code picks the wording: EISDIR must give "is not a regular file" instead of a
    // general reading failure.
    ComtradeRecordStatus folder;
    folder.NoteSideFile(ComtradeSideFile::Unreadable, inf, EISDIR);
    ComtradeRecordStatus noKind;
    noKind.NoteSideFile(ComtradeSideFile::NoKind, inf, 0, "EventType=2x");
    ComtradeRecordStatus noPhase;
    noPhase.NoteSideFile(ComtradeSideFile::NoPhase, inf, 0, "Phase=");
    using D = ComtradeDamage;
    // The status is held as data, not as words. All rows are built before a language is chosen,
    // and the words are looked up only in the loop below.
    struct Case {
        const char* language;
        ComtradeRecordStatus status;
        const wchar_t* text;
        const wchar_t* mark;
    };
    const Case cases[] = {
        {"English", ComtradeRecordStatus::Damaged(cfg, D::GainNotNumber, 1, 0, "abc"),
         L"/card/COMTRADE/100/TR.CFG is damaged: channel 1: its multiplier \"abc\" is no number",
         L"(damaged: gain of channel 1 no number)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::OffsetNotNumber, 2, 0, "abc"),
         L"/card/COMTRADE/100/TR.CFG is damaged: channel 2: its offset \"abc\" is no number",
         L"(damaged: offset of channel 2 no number)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::DateNotInCalendar, 1, 0, "31/02/2023"),
         L"/card/COMTRADE/100/TR.CFG is damaged: its first-sample date 31/02/2023 does not exist",
         L"(damaged: first-sample date 31/02/2023)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::TimeNotOnClock, 2, 0, "24:00:00.000000"),
         L"/card/COMTRADE/100/TR.CFG is damaged: its trigger time 24:00:00.000000 does not exist",
         L"(damaged: trigger time 24:00:00.000000)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::SeveralRates, 2),
         L"/card/COMTRADE/100/TR.CFG is damaged: it declares 2 sample rates; a record of more than one rate is not shown",
         L"(damaged: 2 sample rates: not shown)"},
        {"English", ComtradeRecordStatus::Damaged(dat, D::DataLineFields, 501, 11, "12"),
         L"/card/COMTRADE/100/TR.DAT is damaged: line 501: 11 fields, 12 expected",
         L"(damaged: line 501: 11 fields, 12 expected)"},
        {"English", ComtradeRecordStatus::Damaged(dat, D::DataLineState, 4, 1, "10"),
         L"/card/COMTRADE/100/TR.DAT is damaged: line 4: digital channel 1 holds \"10\", one digit expected",
         L"(damaged: line 4: digital channel 1)"},
        {"English", noKind,
         L"/card/COMTRADE/100/TR.INF is damaged: its line 3 \"EventType=2x\" gives no event kind; the record's event "
         L"kind is unknown",
         L"(.INF kind)"},
        {"English", noPhase,
         L"/card/COMTRADE/100/TR.INF is damaged: its line 5 \"Phase=\" gives no phase; the record's phase is unknown",
         L"(.INF phase)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::GainZero, 1, 0, "0,0.5"),
         L"/card/COMTRADE/100/TR.CFG is damaged: channel 1: its multiplier is 0 (\"0,0.5\"), every sample would read "
         L"as the offset",
         L"(damaged: gain of channel 1 is 0)"},
        {"English", ComtradeRecordStatus::Damaged(cfg, D::DataLayout, 0, 0, "BINARY32"),
         L"/card/COMTRADE/100/TR.CFG is damaged: its configuration declares data of the layout \"BINARY32\", which "
         L"this program does not read (it reads ASCII and BINARY)",
         L"(damaged: layout BINARY32)"},
        {"English", missing, L"/card/COMTRADE/100/TR.INF is missing: the record's event kind and phase are unknown",
         L"(no .INF)"},
        {"English", folder,
         L"/card/COMTRADE/100/TR.INF is not a regular file; the record's event kind and phase are unknown",
         L"(.INF cannot be read)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, D::GainNotNumber, 1, 0, "abc"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：通道1的系数“abc”不是数值", L"(已损坏：通道1系数无效)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, D::OffsetNotNumber, 2, 0, "abc"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：通道2的偏移“abc”不是数值", L"(已损坏：通道2偏移无效)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, D::DateNotInCalendar, 1, 0, "31/02/2023"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：其首个采样点日期31/02/2023不存在", L"(已损坏：首个采样点日期31/02/2023)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, D::SeveralRates, 2),
         L"/card/COMTRADE/100/TR.CFG 已损坏：声明了2个采样率，多于一个采样率的记录不予显示", L"(已损坏：2个采样率：不显示)"},
        {"Chinese", ComtradeRecordStatus::Damaged(dat, D::DataLineFields, 501, 13, "12"),
         L"/card/COMTRADE/100/TR.DAT 已损坏：第501行：13个字段，应为12个", L"(已损坏：第501行：13个字段，应为12个)"},
        {"Chinese", noKind, L"/card/COMTRADE/100/TR.INF 已损坏：其第3行“EventType=2x”未给出事件类型；记录的事件类型未知",
         L"(.INF类型)"},
        {"Chinese", ComtradeRecordStatus::Damaged(cfg, D::GainZero, 1, 0, "0,0.5"),
         L"/card/COMTRADE/100/TR.CFG 已损坏：通道1的系数为0（“0,0.5”），采样只得出偏移值", L"(已损坏：通道1系数为0)"},
        {"Chinese", missing, L"/card/COMTRADE/100/TR.INF 不存在：记录的事件类型和相别未知", L"(缺.INF)"},
    };
    for (const Case& c : cases) {
        // Must come before both lookups, since neighbouring rows may differ in language.
        UseLanguage(c.language);
        // The whole sentence is compared, so any change of wording or punctuation in a language
        // pack has to be repeated in the table. EXPECT_EQ lets the remaining rows run after a
        // mismatch.
        EXPECT_EQ(ComtradeRecordStatusText(c.status), c.text) << c.language << ": " << platform::WideToUtf8(c.text);
        EXPECT_EQ(ComtradeRecordStatusMark(c.status), c.mark) << c.language << ": " << platform::WideToUtf8(c.mark);
    }
    // The pack outlives the test, so Chinese is what later tests in the same process start with.
    UseLanguage("Chinese");
}

}  // namespace

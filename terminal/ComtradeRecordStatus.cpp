#include "terminal/ComtradeRecordStatus.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "terminal/FaultLog.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned kComtradeDamagedText = 10600;  // "%s 已损坏：%s"
constexpr unsigned kComtradeDamagedMark = 10601;  // "(已损坏：%s)"
constexpr unsigned kComtradeUnreadableMark = 10570;  // "(无法读取)", the record views' mark of a file that cannot be read
constexpr unsigned kComtradeFirstSampleStamp = 10764;  // "首个采样点": whose time stamp a date or time is
constexpr unsigned kComtradeTriggerStamp = 10765;      // "触发"

// Why a record is damaged or reads with a note: in a sentence, and in a few words for
// the list.
template <class Key>
struct ComtradeWords {
    Key key;
    unsigned why;
    unsigned shortWhy;
};

// Why a record is damaged.
constexpr ComtradeWords<ComtradeDamage> kComtradeDamageWords[] = {
    {ComtradeDamage::ConfigurationLine, 10610, 10630},
    {ComtradeDamage::DataLayout, 10650, 10651},
    {ComtradeDamage::ConfigurationEnds, 10611, 10631},
    {ComtradeDamage::ChannelCounts, 10612, 10632},
    {ComtradeDamage::ChannelLines, 10613, 10633},
    {ComtradeDamage::SampleRate, 10614, 10634},
    {ComtradeDamage::NoSamples, 10615, 10635},
    {ComtradeDamage::Gain, 10616, 10636},
    {ComtradeDamage::GainNotNumber, 10652, 10653},
    {ComtradeDamage::GainZero, 10654, 10655},
    {ComtradeDamage::Values, 10617, 10637},
    {ComtradeDamage::TooFewChannels, 10618, 10638},
    {ComtradeDamage::NotVoltagesAndCurrents, 10619, 10639},
    {ComtradeDamage::DataMissing, 10620, 10640},
    {ComtradeDamage::DataEmpty, 10621, 10641},
    {ComtradeDamage::DataShort, 10622, 10642},
    {ComtradeDamage::DataLength, 10623, 10643},
    {ComtradeDamage::DataNotText, 10624, 10644},
    {ComtradeDamage::DataChanged, 10625, 10645},
    {ComtradeDamage::SamplesMissing, 10664, 10665},
    {ComtradeDamage::NoVoltageValue, 10666, 10667},
    {ComtradeDamage::DateNotInCalendar, 10760, 10761},
    {ComtradeDamage::TimeNotOnClock, 10762, 10763},
    {ComtradeDamage::OffsetNotNumber, 10766, 10767},
    {ComtradeDamage::EndSamples, 10768, 10769},
    {ComtradeDamage::SeveralRates, 10770, 10771},
    {ComtradeDamage::DataLineFields, 10772, 10772},
    {ComtradeDamage::DataLineState, 10774, 10775},
};
static_assert(std::size(kComtradeDamageWords) == static_cast<std::size_t>(ComtradeDamage::Last),
              "every damage has its words");

// A record that reads without what its side file should give (the sentence wraps the
// side file's own line where it cannot be read).
constexpr ComtradeWords<ComtradeSideFile> kComtradeSideFileWords[] = {
    {ComtradeSideFile::Missing, 10656, 10659},
    {ComtradeSideFile::Damaged, 10657, 10660},
    {ComtradeSideFile::Unreadable, 10658, 10661},
    {ComtradeSideFile::NoKind, 10776, 10777},
    {ComtradeSideFile::NoPhase, 10778, 10779},
};

// The words of a table's row by its key; each key has its row.
template <class Key, std::size_t N>
const ComtradeWords<Key>& WordsOf(const ComtradeWords<Key> (&table)[N], Key key)
{
    const auto* found = std::find_if(std::begin(table), std::end(table),
                                     [key](const ComtradeWords<Key>& words) { return words.key == key; });
    return found != std::end(table) ? *found : table[0];
}

// The values a damage's words name, in their order.
std::vector<std::wstring> ComtradeDamageValues(const ComtradeRecordStatus& status)
{
    const std::wstring first = std::to_wstring(status.first);
    const std::wstring second = std::to_wstring(status.second);
    const std::wstring text = platform::Utf8ToWide(status.text);
    switch (status.damage) {
    case ComtradeDamage::DateNotInCalendar:
    case ComtradeDamage::TimeNotOnClock:
        return {TerminalText(status.first == 1 ? kComtradeFirstSampleStamp : kComtradeTriggerStamp), text};
    case ComtradeDamage::DataLineFields:
    case ComtradeDamage::DataLineState:
        return {first, second, text};
    case ComtradeDamage::ChannelCounts:
    case ComtradeDamage::SampleRate:
    case ComtradeDamage::DataLayout:
        return {text};
    case ComtradeDamage::Gain:
    case ComtradeDamage::GainNotNumber:
    case ComtradeDamage::OffsetNotNumber:
    case ComtradeDamage::GainZero:
    case ComtradeDamage::NotVoltagesAndCurrents:
    case ComtradeDamage::SamplesMissing:
        return {first, text};
    default:
        return {first, second};
    }
}

// The count a damage's words agree with: the fields of a data line, else its first value.
std::uint64_t ComtradeDamageCount(const ComtradeRecordStatus& status)
{
    const std::int64_t count = status.damage == ComtradeDamage::DataLineFields ? status.second : status.first;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
}

// The words of a damage with its values, agreeing with its count.
std::wstring ComtradeDamageWordsFilled(unsigned words, const ComtradeRecordStatus& status)
{
    return FillTextFields(ForCount(TerminalText(words), ComtradeDamageCount(status)), ComtradeDamageValues(status));
}

}  // namespace

ComtradeRecordStatus ComtradeRecordStatus::Damaged(const std::filesystem::path& file, ComtradeDamage damage,
                                                   std::int64_t first, std::int64_t second, std::string text)
{
    ComtradeRecordStatus status;
    status.state = ComtradeRecordState::Damaged;
    status.file = file;
    status.damage = damage;
    status.first = first;
    status.second = second;
    status.text = std::move(text);
    return status;
}

ComtradeRecordStatus ComtradeRecordStatus::Unreadable(const UnreadableFile& unreadable)
{
    ComtradeRecordStatus status;
    status.state = ComtradeRecordState::Unreadable;
    status.file = unreadable.file;
    status.error = unreadable.error;
    return status;
}

void ComtradeRecordStatus::NoteSideFile(ComtradeSideFile outcome, const std::filesystem::path& file, int error,
                                        std::string line)
{
    if (!IsRead()) {
        return;
    }
    sideFile = outcome;
    sideFilePath = outcome == ComtradeSideFile::Read ? std::filesystem::path() : file;
    sideFileError = outcome == ComtradeSideFile::Unreadable ? error : 0;
    text = outcome == ComtradeSideFile::NoKind || outcome == ComtradeSideFile::NoPhase ? std::move(line) : std::string();
}

std::optional<UnreadableFile> ComtradeRecordStatus::AsUnreadable() const
{
    if (state != ComtradeRecordState::Unreadable) {
        return std::nullopt;
    }
    return UnreadableFile{file, error};
}

std::wstring ComtradeRecordStatusText(const ComtradeRecordStatus& status)
{
    switch (status.state) {
    case ComtradeRecordState::Unreadable:
        return UnreadableFileText(*status.AsUnreadable());
    case ComtradeRecordState::Damaged:
        return FillTextFields(
            TerminalText(kComtradeDamagedText),
            {platform::FromPath(status.file), ComtradeDamageWordsFilled(WordsOf(kComtradeDamageWords, status.damage).why, status)});
    default:
        break;
    }
    if (status.sideFile == ComtradeSideFile::Read) {
        return {};
    }
    const std::wstring file = status.sideFile == ComtradeSideFile::Unreadable
                                  ? UnreadableFileText({status.sideFilePath, status.sideFileError})
                                  : platform::FromPath(status.sideFilePath);
    return FillTextFields(TerminalText(WordsOf(kComtradeSideFileWords, status.sideFile).why),
                          {file, platform::Utf8ToWide(status.text)});
}

std::wstring ComtradeRecordStatusMark(const ComtradeRecordStatus& status)
{
    if (status.state == ComtradeRecordState::Unreadable) {
        return TerminalText(kComtradeUnreadableMark);
    }
    if (status.state == ComtradeRecordState::Damaged) {
        return FillTextFields(TerminalText(kComtradeDamagedMark),
                              {ComtradeDamageWordsFilled(WordsOf(kComtradeDamageWords, status.damage).shortWhy, status)});
    }
    if (status.sideFile != ComtradeSideFile::Read) {
        return TerminalText(WordsOf(kComtradeSideFileWords, status.sideFile).shortWhy);
    }
    return {};
}

void LogComtradeRecordStatus(const ComtradeRecordStatus& status)
{
    if (const std::optional<UnreadableFile> unreadable = status.AsUnreadable()) {
        LogFaultOnce(UnreadableFileLogLine(*unreadable));
    } else if (status.sideFile != ComtradeSideFile::Read) {
        LogFaultOnce(L"the transient record's side file " + platform::FromPath(status.sideFilePath) +
                     L" gives no event kind or phase (outcome " + std::to_wstring(static_cast<int>(status.sideFile)) +
                     L", system error " + std::to_wstring(status.sideFileError) + L")");
    } else if (status.state == ComtradeRecordState::Damaged) {
        LogFaultOnce(L"the transient record " + platform::FromPath(status.file) + L" is damaged (fault " +
                     std::to_wstring(static_cast<int>(status.damage)) + L": " + std::to_wstring(status.first) + L", " +
                     std::to_wstring(status.second) + L", \"" + platform::Utf8ToWide(status.text) + L"\")");
    }
}

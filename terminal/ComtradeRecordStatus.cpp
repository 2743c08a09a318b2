#include "terminal/ComtradeRecordStatus.h"

#include <initializer_list>
#include <vector>

#include "platform/base/Encoding.h"
#include "terminal/ComtradeMissingSamples.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned kComtradeDamagedText = 10600;  // "%s 已损坏：%s"
constexpr unsigned kComtradeDamagedMark = 10601;  // "(已损坏：%s)"
constexpr unsigned kComtradeUnreadableMark = 10570;  // "(无法读取)", the record views' mark of a file that cannot be read
// Why a record is damaged, by ComtradeDamage from ConfigurationLine on: in a sentence,
// and in a few words for the list.
constexpr unsigned kComtradeFirstWhy = 10610;
constexpr unsigned kComtradeFirstShortWhy = 10630;

// The text with each "%s" in turn replaced by the next value; values beyond the
// fields are left out.
std::wstring ComtradeFilled(std::wstring text, const std::vector<std::wstring>& values)
{
    std::size_t from = 0;
    for (const std::wstring& value : values) {
        const std::size_t at = text.find(L"%s", from);
        if (at == std::wstring::npos) {
            break;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// The values a damage's words name, in their order.
std::vector<std::wstring> ComtradeDamageValues(const ComtradeRecordStatus& status)
{
    const std::wstring first = std::to_wstring(status.first);
    const std::wstring second = std::to_wstring(status.second);
    const std::wstring text = platform::Utf8ToWide(status.text);
    switch (status.damage) {
    case ComtradeDamage::ChannelCounts:
    case ComtradeDamage::SampleRate:
        return {text};
    case ComtradeDamage::Gain:
    case ComtradeDamage::NotVoltagesAndCurrents:
    case ComtradeDamage::SamplesMissing:
        return {first, text};
    default:
        return {first, second};
    }
}

unsigned ComtradeDamageTextId(unsigned firstId, ComtradeDamage damage)
{
    if (const auto missing = ComtradeMissingSamplesTextId(damage, firstId == kComtradeFirstShortWhy)) {
        return *missing;
    }
    return firstId + static_cast<unsigned>(damage) - static_cast<unsigned>(ComtradeDamage::ConfigurationLine);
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
        return ComtradeFilled(TerminalText(kComtradeDamagedText),
                              {platform::FromPath(status.file),
                               ComtradeFilled(TerminalText(ComtradeDamageTextId(kComtradeFirstWhy, status.damage)),
                                              ComtradeDamageValues(status))});
    default:
        return {};
    }
}

std::wstring ComtradeRecordStatusMark(const ComtradeRecordStatus& status)
{
    if (status.state == ComtradeRecordState::Unreadable) {
        return TerminalText(kComtradeUnreadableMark);
    }
    if (status.state != ComtradeRecordState::Damaged) {
        return {};
    }
    return ComtradeFilled(TerminalText(kComtradeDamagedMark),
                          {ComtradeFilled(TerminalText(ComtradeDamageTextId(kComtradeFirstShortWhy, status.damage)),
                                          ComtradeDamageValues(status))});
}

void LogComtradeRecordStatus(const ComtradeRecordStatus& status)
{
    if (const std::optional<UnreadableFile> unreadable = status.AsUnreadable()) {
        LogUnreadableFile(*unreadable);
    } else if (status.state == ComtradeRecordState::Damaged) {
        TerminalLog(L"the transient record " + platform::FromPath(status.file) + L" is damaged (fault " +
                    std::to_wstring(static_cast<int>(status.damage)) + L": " + std::to_wstring(status.first) + L", " +
                    std::to_wstring(status.second) + L", \"" + platform::Utf8ToWide(status.text) + L"\")");
    }
}

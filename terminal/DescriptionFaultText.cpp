/*
 * Builds the message for one fault, line by line. The heading names the file, as the data's or the
 * program's own. Next comes either a line saying that the file or the key is missing, or the key
 * with its value followed by the reason. The wording comes from TerminalText by number, and
 * FillTextFields puts the fault's values into it, so the fields passed have to agree in number and
 * order with each text.
 */
#include "terminal/DescriptionFaultText.h"

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

using convertix::FaultReason;

constexpr unsigned kDataFileText = 10700;     // "数据描述文件 %s 已损坏："
constexpr unsigned kProgramFileText = 10701;  // "程序自带的文件 %s 已损坏："
constexpr unsigned kKeyValueText = 10702;     // "[%s] %s = "%s""
constexpr unsigned kKeyMissingText = 10703;   // "[%s] 中缺少键 %s"
constexpr unsigned kFileMissingText = 10704;  // the file itself is missing or unreadable
constexpr unsigned kReinstallText = 10712;    // "重新安装程序可能解决此问题。"

unsigned ReasonText(FaultReason reason)
{
    switch (reason) {
    case FaultReason::OutOfRange:
        return 10705;  // "取值应在 %s 至 %s 之间。"
    case FaultReason::NoSuchDate:
        return 10706;
    case FaultReason::EndBeforeStart:
        return 10707;
    case FaultReason::NoItems:
        return 10708;
    case FaultReason::UnknownItem:
        return 10709;
    case FaultReason::RepeatedItem:
        return 10710;
    case FaultReason::ItemsDoNotFillBlock:
        return 10711;
    // DescriptionFaultText gives Missing a line of its own and does not ask for a reason text, so
    // 0 stands for no text.
    case FaultReason::Missing:
        break;
    }
    return 0;
}

// A value as long as a line of the box holds: an "Item" list of hundreds of ids is
// cut.
std::wstring ShownValue(const std::wstring& value)
{
    constexpr std::size_t kLongest = 64;
    // A value of exactly 64 characters is shown whole; one of 65 keeps its first 64 and gains the
    // ellipsis.
    return value.size() <= kLongest ? value : value.substr(0, kLongest) + L"…";
}

std::wstring ReasonLine(const convertix::DescriptionFault& fault)
{
    const std::wstring text = TerminalText(ReasonText(fault.reason));
    // The reason decides which members of the fault fill the text: both bounds for a range, such
    // as 0 and 23 for an hour, the lower one alone for items that do not fill the block, and
    // otherwise the detail, for example an unknown id.
    switch (fault.reason) {
    case FaultReason::OutOfRange:
        return FillTextFields(text, {std::to_wstring(fault.low), std::to_wstring(fault.high)});
    case FaultReason::ItemsDoNotFillBlock:
        return FillTextFields(text, {std::to_wstring(fault.low)});
    default:
        return FillTextFields(text, {fault.detail});
    }
}

}  // namespace

std::wstring DescriptionFaultText(const convertix::DescriptionFault& fault)
{
    std::wstring text =
        FillTextFields(TerminalText(fault.programFile ? kProgramFileText : kDataFileText), {platform::FromPath(fault.file)});
    // An empty key means that the fault concerns the file as a whole. This is tested before the
    // reason, since the line for a missing key would have no key to name.
    if (fault.key.empty()) {
        text += L"\n" + TerminalText(kFileMissingText);
    } else if (fault.reason == FaultReason::Missing) {
        text += L"\n" + FillTextFields(TerminalText(kKeyMissingText), {fault.section, fault.key});
    } else {
        text += L"\n" + FillTextFields(TerminalText(kKeyValueText), {fault.section, fault.key, ShownValue(fault.value)}) +
                L"\n" + ReasonLine(fault);
    }
    if (fault.programFile) {
        text += L"\n" + TerminalText(kReinstallText);
    }
    return text;
}

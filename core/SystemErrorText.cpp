#include "core/SystemErrorText.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"

namespace {

using platform::SystemErrorKind;

// What a row's text names in its fields, in order.
enum class Fields { None, TerminalAndSeconds, Terminal, Name };

struct KindText {
    SystemErrorKind kind;
    unsigned text;      // met writing a file, running a job or transferring
    unsigned readText;  // met reading a file, where the first words do not fit a read; 0: they do
    Fields fields = Fields::None;
};

// The one table of errors to words.
constexpr KindText kKindTexts[] = {
    // "磁盘空间已满，请选择其他存储区域"; a read meets only EFBIG of the kind: "文件太大，不能读取"
    {SystemErrorKind::DiskFull, 10254, 10562},
    {SystemErrorKind::AccessDenied, 10251, 10560},  // "无权限写当前文件路径", "无权限读取该文件"
    {SystemErrorKind::ReadOnly, 10255, 0},          // "磁盘被写保护,请去掉写保护或使用其他磁盘路径"
    {SystemErrorKind::PathMissing, 10252, 10561},   // "创建路径无效", "文件不存在"
    {SystemErrorKind::NameTooLong, 10450, 0},
    {SystemErrorKind::NoMemory, 10451, 0},
    {SystemErrorKind::NoResources, 10452, 0},
    {SystemErrorKind::DeviceFailed, 10453, 0},
    {SystemErrorKind::FolderInPlace, 10801, 10802},  // a folder of the name; "这是一个文件夹，不是文件"
    {SystemErrorKind::FileInPlace, 10803, 10561},    // a file of the name; a path through a file: "文件不存在"
    {SystemErrorKind::AlreadyExists, 10804, 0},
    {SystemErrorKind::NameNotAllowed, 10805, 10563},
    {SystemErrorKind::SymbolicLink, 10806, 10807},
    {SystemErrorKind::InUse, 10808, 0},
    {SystemErrorKind::NotSupported, 10809, 0},
    {SystemErrorKind::OtherDisk, 10552, 0},
    {SystemErrorKind::NoAnswer, 10810, 0, Fields::TerminalAndSeconds},
    {SystemErrorKind::CannotConnect, 10811, 0, Fields::Terminal},
    {SystemErrorKind::Unreachable, 10821, 0, Fields::Terminal},
    {SystemErrorKind::LoginRefused, 10812, 0, Fields::Terminal},
    {SystemErrorKind::RequestRefused, 10813, 0, Fields::Terminal},
    {SystemErrorKind::ConnectionLost, 10259, 0},  // "网络连接已经断开，请检测网络连接"
    {SystemErrorKind::SourceMissing, 10253, 0},   // "找不到源文件,检查设备是否连接正常"
    {SystemErrorKind::MoreThanListed, 10814, 0},
    {SystemErrorKind::ListingTooLong, 10273, 0},
    {SystemErrorKind::NameRefused, 10301, 0, Fields::Name},
    {SystemErrorKind::Other, 10454, 10563},  // "读写文件失败", "读取文件失败"
};
// "读写文件失败（系统的说明：%s）", "读取文件失败（系统的说明：%s）": an errno that no
// kind names, told in the system's own words.
constexpr unsigned kSystemWordsText = 10455;
constexpr unsigned kSystemWordsReadText = 10564;
// "%s：%s": the words, then the file or folder they concern.
constexpr unsigned kNamedText = 10800;
// "常规错误，请重新进行操作"
constexpr unsigned kGeneralFailure = 6294;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

const KindText& RowOf(SystemErrorKind kind)
{
    for (const KindText& row : kKindTexts) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kKindTexts[std::size(kKindTexts) - 1];  // no error named: a failed read or write
}

// The system's own words for an errno, first line only; none where they are a number
// ("Unknown error 41") or hold one.
std::string SystemWords(int error)
{
    char buffer[256];
    const char* words = ::strerror_r(error, buffer, sizeof buffer);
    std::string text = words != nullptr ? words : "";
    text = text.substr(0, text.find_first_of("\r\n"));
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ? std::string() : text;
}

std::wstring ErrorText(int error, bool reading)
{
    const SystemErrorKind kind = platform::KindOfSystemError(error);
    const KindText& row = RowOf(kind);
    const std::wstring words = Text(reading && row.readText != 0 ? row.readText : row.text);
    if (kind != SystemErrorKind::Other) {
        return words;
    }
    const std::string system = SystemWords(error);
    return system.empty() ? words
                          : FillTextFields(Text(reading ? kSystemWordsReadText : kSystemWordsText),
                                           {platform::Utf8ToWide(system)});
}

}  // namespace

std::wstring SystemErrorText(SystemErrorKind kind)
{
    return SystemErrorText(kind, ErrorSubject{});
}

std::wstring SystemErrorText(SystemErrorKind kind, const ErrorSubject& subject)
{
    const KindText& row = RowOf(kind);
    std::wstring words = Text(row.text);
    switch (row.fields) {
    case Fields::TerminalAndSeconds:
        words = FillTextFields(words, {subject.terminal, std::to_wstring(subject.seconds)});
        break;
    case Fields::Terminal:
        words = FillTextFields(words, {subject.terminal});
        break;
    case Fields::Name:
        return FillTextFieldsNamingAll(words, {subject.name}, L" ");
    case Fields::None:
        break;
    }
    return subject.name.empty() ? words : FillTextFields(Text(kNamedText), {words, subject.name});
}

std::wstring SystemErrorText(int error)
{
    return ErrorText(error, false);
}

std::wstring SystemErrorReadText(int error)
{
    return ErrorText(error, true);
}

std::wstring JoinFailureText(unsigned leadTextId, int error)
{
    return Text(leadTextId) + SystemErrorText(error);
}

std::wstring JoinFailureText(unsigned leadTextId, int error, const std::wstring& name)
{
    return Text(leadTextId) + FillTextFields(Text(kNamedText), {SystemErrorText(error), name});
}

std::wstring JobFailureText(int error)
{
    return error != 0 ? SystemErrorText(error) : Text(kGeneralFailure);
}

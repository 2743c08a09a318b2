#include "core/SystemErrorText.h"

#include <iterator>

#include "core/ZVResourceManager.h"

namespace {

using platform::SystemErrorKind;

struct KindText {
    SystemErrorKind kind;
    unsigned text;      // met writing a file or running a job
    unsigned readText;  // met reading a file, where the first words do not fit a read; 0: they do
};

// The one table of system errors to words.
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
    {SystemErrorKind::Other, 10454, 10563},  // "读写文件失败", "读取文件失败"
};
// "读写文件失败（系统错误 %d）", "读取文件失败（系统错误 %d）": the number of an error no kind names.
constexpr unsigned kNumberedText = 10455;
constexpr unsigned kNumberedReadText = 10564;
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

std::wstring ErrorText(int error, bool reading)
{
    const SystemErrorKind kind = platform::KindOfSystemError(error);
    if (kind != SystemErrorKind::Other) {
        const KindText& row = RowOf(kind);
        return Text(reading && row.readText != 0 ? row.readText : row.text);
    }
    std::wstring text = Text(reading ? kNumberedReadText : kNumberedText);
    if (const std::size_t at = text.find(L"%d"); at != std::wstring::npos) {
        text.replace(at, 2, std::to_wstring(error));
    }
    return text;
}

}  // namespace

std::wstring SystemErrorText(SystemErrorKind kind)
{
    return Text(RowOf(kind).text);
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

std::wstring JobFailureText(int error)
{
    return error != 0 ? SystemErrorText(error) : Text(kGeneralFailure);
}

#include "core/SystemErrorText.h"

#include <iterator>

#include "core/ZVResourceManager.h"

namespace {

using platform::SystemErrorKind;

struct KindText {
    SystemErrorKind kind;
    unsigned text;
};

// The one table of system errors to words.
constexpr KindText kKindTexts[] = {
    {SystemErrorKind::DiskFull, 10254},      // "磁盘空间已满，请选择其他存储区域"
    {SystemErrorKind::AccessDenied, 10251},  // "无权限写当前文件路径"
    {SystemErrorKind::ReadOnly, 10255},      // "磁盘被写保护,请去掉写保护或使用其他磁盘路径"
    {SystemErrorKind::PathMissing, 10252},   // "创建路径无效"
    {SystemErrorKind::NameTooLong, 10450},
    {SystemErrorKind::NoMemory, 10451},
    {SystemErrorKind::NoResources, 10452},
    {SystemErrorKind::DeviceFailed, 10453},
    {SystemErrorKind::Other, 10454},  // "读写文件失败"
};
// "读写文件失败（系统错误 %d）": the number of an error no kind names.
constexpr unsigned kNumberedText = 10455;
// "常规错误，请重新进行操作"
constexpr unsigned kGeneralFailure = 6294;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

}  // namespace

std::wstring SystemErrorText(SystemErrorKind kind)
{
    for (const KindText& row : kKindTexts) {
        if (row.kind == kind) {
            return Text(row.text);
        }
    }
    return Text(kKindTexts[std::size(kKindTexts) - 1].text);  // no error named: a failed read or write
}

std::wstring SystemErrorText(int error)
{
    const SystemErrorKind kind = platform::KindOfSystemError(error);
    if (kind != SystemErrorKind::Other) {
        return SystemErrorText(kind);
    }
    std::wstring text = Text(kNumberedText);
    if (const std::size_t at = text.find(L"%d"); at != std::wstring::npos) {
        text.replace(at, 2, std::to_wstring(error));
    }
    return text;
}

std::wstring JoinFailureText(unsigned leadTextId, int error)
{
    return Text(leadTextId) + SystemErrorText(error);
}

std::wstring JobFailureText(int error)
{
    return error != 0 ? SystemErrorText(error) : Text(kGeneralFailure);
}

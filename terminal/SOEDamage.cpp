/*
 * Words the messages about a damaged event file. The kind of damage selects a text id,
 * SOEDamageText fills that text with the file and its count of whole blocks, and SOEDamageBoxText
 * puts a heading and an empty line before the result.
 */
#include "terminal/SOEDamage.h"

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned kSoeCutText = 10671;         // "%s 已损坏：在 %s 个数据块之后被截断"
constexpr unsigned kSoeNotABlockText = 10672;   // "%s 在 %s 个数据块之后损坏：其后的数据块时间无效"
constexpr unsigned kSoeWrongTotalText = 10673;  // "%s 在 %s 个数据块之后损坏：其后数据块的告警总数不符"
constexpr unsigned kDamagedFilesText = 10674;   // "以下数据文件已损坏，损坏处之后的数据没有显示："

unsigned SOEDamageTextId(SOEDamage::Kind kind)
{
    switch (kind) {
    case SOEDamage::Kind::NotABlock:
        return kSoeNotABlockText;
    case SOEDamage::Kind::WrongTotal:
        return kSoeWrongTotalText;
    case SOEDamage::Kind::Cut:
        // Cut leaves the switch for the common return, which also serves a value outside the enum.
        break;
    }
    return kSoeCutText;
}

}  // namespace

std::wstring SOEDamageText(const std::filesystem::path& file, const SOEDamage& damage)
{
    return FillCountedText(TerminalText(SOEDamageTextId(damage.kind)), damage.blocks,
                           {platform::FromPath(file), std::to_wstring(damage.blocks)});
}

std::wstring SOEDamageBoxText(const std::filesystem::path& file, const SOEDamage& damage)
{
    return TerminalText(kDamagedFilesText) + L"\n\n" + SOEDamageText(file, damage);
}

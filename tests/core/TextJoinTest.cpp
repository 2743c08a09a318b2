// The one filler of the program's texts: every field kind the language texts hold,
// a percent sign, fields and arguments that do not pair up, and the form that never
// loses a name to a pattern without its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"

namespace {

TEST(TextJoin, FillTextFieldsPutsEachArgumentInItsField)
{
    struct Case {
        const wchar_t* pattern;
        std::vector<std::wstring> arguments;
        const wchar_t* filled;
        const wchar_t* namingAll;  // with the arguments without a field put after it
    };
    const Case cases[] = {
        {L"%s 无法读取：%s", {L"a.cfg", L"权限不足"}, L"a.cfg 无法读取：权限不足", L"a.cfg 无法读取：权限不足"},
        {L"memory is %s %% in use", {L"93"}, L"memory is 93 % in use", L"memory is 93 % in use"},
        {L"%s第%02d次", {L"L1", L"07"}, L"L1第07次", L"L1第07次"},
        {L"(read %I64d, incomplete)", {L"12"}, L"(read 12, incomplete)", L"(read 12, incomplete)"},
        {L"%g cycles", {L"20.5"}, L"20.5 cycles", L"20.5 cycles"},
        {L"%.1f %d %i %u %-5s!", {L"a", L"b", L"c", L"d", L"e"}, L"a b c d e!", L"a b c d e!"},
        {L"fields beyond the arguments: %s, %s.", {L"one"}, L"fields beyond the arguments: one, .",
         L"fields beyond the arguments: one, ."},
        {L"no field", {L"/media/card/a.soe"}, L"no field", L"no field|/media/card/a.soe"},
        {L"one field %s", {L"x", L"y"}, L"one field x", L"one field x|y"},
        {L"100% sure, 5 %, %x and a last %", {}, L"100% sure, 5 %, %x and a last %",
         L"100% sure, 5 %, %x and a last %"},
        {L"", {L"lost"}, L"", L"|lost"},
    };
    for (const Case& c : cases) {
        const std::string row = platform::WideToUtf8(c.pattern);
        EXPECT_EQ(FillTextFields(c.pattern, c.arguments), c.filled) << row;
        std::wstring namingAll;
        switch (c.arguments.size()) {
        case 0: namingAll = FillTextFieldsNamingAll(c.pattern, {}, L"|"); break;
        case 1: namingAll = FillTextFieldsNamingAll(c.pattern, {c.arguments[0]}, L"|"); break;
        case 2: namingAll = FillTextFieldsNamingAll(c.pattern, {c.arguments[0], c.arguments[1]}, L"|"); break;
        default: namingAll = FillTextFields(c.pattern, c.arguments); break;
        }
        EXPECT_EQ(namingAll, c.namingAll) << row;
    }
}

}  // namespace

namespace {

// A text that counts agrees with its count: the first form for 1, the second for any
// other; Chinese texts have one form; braces without a choice are the text's own.
TEST(TextJoin, CountedTextsAgreeWithTheirCount)
{
    struct Case {
        const wchar_t* pattern;
        std::uint64_t count;
        const wchar_t* filled;
    };
    const Case cases[] = {
        {L"%s {alarm is|alarms are} of a kind this program does not know", 1, L"1 alarm is of a kind this program does not know"},
        {L"%s {alarm is|alarms are} of a kind this program does not know", 3, L"3 alarms are of a kind this program does not know"},
        {L"%s {alarm is|alarms are} of a kind this program does not know", 0, L"0 alarms are of a kind this program does not know"},
        {L"%s {record|records}: {it|they} {was|were} cut", 1, L"1 record: it was cut"},
        {L"%s {record|records}: {it|they} {was|were} cut", 2, L"2 records: they were cut"},
        {L"%s个告警的类型未知", 1, L"1个告警的类型未知"},
        {L"{a} %s {b {c|d}} {|s}", 1, L"{a} 1 {b c} "},
        {L"{a} %s {b {c|d}} {|s}", 5, L"{a} 5 {b d} s"},
        {L"unclosed {x|y %s", 1, L"unclosed {x|y 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillCountedText(c.pattern, c.count, {std::to_wstring(c.count)}), c.filled)
            << platform::WideToUtf8(c.pattern) << " with " << c.count;
    }
}

}  // namespace

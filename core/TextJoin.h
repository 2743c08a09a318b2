#pragma once
// How the program's texts are joined into one: two words of a label, and a title
// with the unit of its values. The Chinese texts stand together where the English
// ones need a space, and the language packs say how a title takes its unit, so
// that an English title reads "Voltage RMS (Unit: V)" where the Chinese one keeps
// its own form.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

// Two words of a label read as one: Chinese words stand together, Latin words get a
// space between them, as does a Latin word and a bracket after it, and a bracket
// after one that stands apart ("电压" "平均值", "Voltage Average", "L3 RMS",
// "其他次(26~50)", "Other orders (26~50)", "电压谐波[V](L1)",
// "Voltage harmonics [V] (L1)").
std::wstring JoinWords(const std::wstring& first, const std::wstring& second);

// The one filler of the program's texts: the pattern with the arguments put in place
// of its fields in turn. A field is "%s" or one of the printf fields the language
// texts hold for numbers ("%d", "%02d", "%I64d", "%g", "%.1f"), each given already
// formatted; "%%" is a percent sign. Fields beyond the arguments are left out,
// arguments beyond the fields are not used: a translated pattern can thus never read
// what is not given.
std::wstring FillTextFields(const std::wstring& pattern, std::span<const std::wstring> arguments);
std::wstring FillTextFields(const std::wstring& pattern, std::initializer_list<std::wstring> arguments);
// The same, but an argument the pattern has no field for is put after it, set apart
// by the separator: a name the words must give (a file's) is never lost to a
// pattern without its field.
std::wstring FillTextFieldsNamingAll(const std::wstring& pattern, std::initializer_list<std::wstring> arguments,
                                     const std::wstring& separator);

// The one rule of a text that counts: the pattern's words as they agree with
// `count`. An alternative "{one|other}" reads its first form for a count of 1 and its
// second for every other count ("%s {alarm is|alarms are}"); a language without
// plural forms (Chinese) writes none. A brace without a bar stays as written.
std::wstring ForCount(const std::wstring& pattern, std::uint64_t count);
// The pattern agreeing with `count`, then filled as FillTextFields does.
std::wstring FillCountedText(const std::wstring& pattern, std::uint64_t count,
                             std::initializer_list<std::wstring> arguments);

// Where a title with its unit stands: the statistic tables of the main window's
// export, the COMTRADE tables, and the tables of the waveform-record window.
enum class UnitCaptionForm { StatisticTable, ComtradeTable, WaveTable };

// The title with the unit of its values, through the language's form.
std::wstring UnitCaption(UnitCaptionForm form, const std::wstring& title, const std::wstring& unit);
// The title of a quantity without a unit: the language names none (the Chinese
// form names the unit "无").
std::wstring NoUnitCaption(UnitCaptionForm form, const std::wstring& title);

// fuzz-seeds DIR: writes the seed corpus of every fuzz target into DIR/<target>/,
// each seed one file in the target's input form. The terminal data come from the
// generator (its valid folders and its broken variants); markup, language packs and
// INI files also from the shipped resources; report configurations from the
// configuration's own writer; discovery replies as terminals send them; drives from
// the generator's marker block.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "report/ReportConfig.h"
#include "tests/fuzz/FuzzInput.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/DescriptionFiles.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/TerminalMedium.h"
#include "tools/gen/WaveRecord.h"

namespace {

namespace fs = std::filesystem;

// Seeds of one target: name -> input.
using Seeds = std::map<std::string, std::string>;

// A scratch folder for the generator, removed afterwards.
class Scratch {
public:
    // The process id in the name keeps runs that go on at the same time in folders of their own.
    Scratch() : m_path(fs::temp_directory_path() / ("ondrava-fuzz-seeds-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left. A missing folder is no
        // error here, but a failed removal throws out of the constructor.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~Scratch() {
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the program, so a folder that cannot be removed is left behind without a message.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    // A copy would share the path, and its destructor would delete the folder while the first
    // object still uses it. The seed makers therefore take a const reference.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // A new empty folder inside.
    fs::path Fresh(const std::string& name) const {
        // The same name gives the same path again, so a second call wipes the folder returned by
        // the first. Callers must have read their files into memory before they ask again.
        const fs::path folder = m_path / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder;
    }

private:
    // The root of the folders Fresh hands out. The destructor deletes it with everything below.
    fs::path m_path;
};

// Returns the whole file as raw bytes. A file that cannot be read throws, which main turns into a
// message and exit status 1, so no seed is made from missing data.
std::string Read(const fs::path& file) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(file);
    if (!bytes) {
        throw std::runtime_error("cannot read " + platform::PathToUtf8(file));
    }
    return *bytes;
}

// Resolves a path against the source tree named by a macro that must be defined when this is
// compiled. The path given must be relative: an absolute one would replace the folder.
fs::path Source(const std::string& relative) { return fs::path(ONDRAVA_SOURCE_DIR) / relative; }

// Every file below the folder, by its path relative to it, in name order.
std::vector<fuzz::NamedFile> Harvest(const fs::path& folder) {
    std::vector<fuzz::NamedFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Only regular files are taken, so an empty subfolder leaves no trace in the seed.
        if (entry.is_regular_file()) {
            files.push_back({platform::PathToUtf8(fs::relative(entry.path(), folder)), Read(entry.path())});
        }
    }
    // Directory iteration has no promised order. Sorting by path makes equal folders give equal
    // seed bytes.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// An input of a target that takes a control file and then the folder's files.
std::string WithControl(const std::string& control, const std::vector<fuzz::NamedFile>& files) {
    // The control text comes first because the target splits it off before it looks at the files.
    std::vector<std::optional<std::string>> pieces{control};
    for (const fuzz::NamedFile& file : files) {
        // A file becomes its path, a newline and its bytes, for example "usb/readme.txt", newline,
        // "x". A path must not hold a newline itself, or the border between name and content would
        // move.
        pieces.emplace_back(file.path + "\n" + file.bytes);
    }
    return fuzz::JoinFiles(pieces);
}

// Turns a generated document into the bytes of a file in the given encoding and line ends. A
// document without such a form throws from value() and ends the run through main.
std::string Bytes(const gen::IniDocument& document, const gen::FileFormat& format) {
    return document.Bytes(format).value();
}

// The text is the suffix of the seed names, the format the way the file is written. A further row
// adds three seeds in IniSeeds and one in DescriptionSeeds.
const std::pair<const char*, gen::FileFormat> kFormats[] = {
    {"gbk-crlf", {platform::TextEncoding::Gbk, gen::LineEnd::CrLf}},
    {"utf8-lf", {platform::TextEncoding::Utf8, gen::LineEnd::Lf}},
    {"utf8bom-crlf", {platform::TextEncoding::Utf8Bom, gen::LineEnd::CrLf}},
    {"utf16le-crlf", {platform::TextEncoding::Utf16LE, gen::LineEnd::CrLf}},
};

// Sets just the values that differ from the default description. IniSeeds uses only the recordInfo
// part, DescriptionSeeds writes the whole set.
gen::DescriptionFiles K7900Description() {
    gen::DescriptionFiles files;
    files.recordInfo.deviceType = L"K7900";
    files.recordInfo.end = gen::DateTime{2024, 3, 16, 9, 0, 0, 0};
    files.recordInfo.cffc = 20;
    files.recordSet.pt1 = L"0.5";
    files.recordSet.pt1Right = L"0";
    return files;
}

Seeds IniSeeds() {
    Seeds seeds;
    // Six texts parted by the character 0x1f, the last with blanks at both ends and quotes inside.
    // A \x escape takes in all hex digits that follow it, so a text starting with 0-9 or a-f must
    // not stand directly after \x1f in one literal.
    const std::string entries = platform::WideToUtf8(L"cfg\x1fUserName\x1f李四\x1f新节\x1fKey\x1f  \"quoted\" ");
    // Pairs a file with the same entries each time. Names must differ, since a repeated one
    // silently replaces the earlier seed.
    const auto add = [&](const std::string& name, const std::string& file) {
        seeds[name] = fuzz::JoinFiles({file, entries});
    };
    // Three documents in four formats give 12 seeds, named like "recordset-utf8-lf".
    for (const auto& [name, format] : kFormats) {
        const gen::DescriptionFiles files;
        add(std::string("recordinfo-") + name, Bytes(gen::RecordInfoDocument(files.recordInfo), format));
        add(std::string("recordset-") + name, Bytes(gen::RecordSetDocument(files.recordSet), format));
        add(std::string("statistic-") + name, Bytes(gen::StatisticCfgDocument(files.statistic), format));
    }
    add("recordinfo-k7900", Bytes(gen::RecordInfoDocument(K7900Description().recordInfo), {}));
    // The shipped files go in byte for byte, in whatever encoding they are stored, and not through
    // a FileFormat.
    add("itemInfo", Read(Source("resources/itemInfo.ini")));
    add("color", Read(Source("resources/color.cfg")));
    seeds["empty"] = fuzz::JoinFiles({std::string(), entries});
    return seeds;
}

// The shipped XML files: the language list, the built-in resources and the language
// packs as the build joined them.
std::vector<fs::path> XmlResources() {
    std::vector<fs::path> files{Source("resources/Language/Language.xml")};
    // The second folder is made by the build, so the language packs must have been built before
    // this runs: iterating a folder that does not exist throws.
    for (const auto& folder : {Source("resources/builtin"), fs::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // The comparison respects case, so a file ending in ".XML" is passed over.
            if (entry.is_regular_file() && entry.path().extension() == ".xml") {
                files.push_back(entry.path());
            }
        }
    }
    // Besides a stable order this settles clashes in MarkupSeeds: of two files with the same seed
    // name, the later in this order stays.
    std::sort(files.begin(), files.end());
    return files;
}

// Joins the names of the last folder and the file: "Language/English/Ondrava.xml" becomes
// "English-Ondrava.xml". The folder is needed because packs of different languages share a file
// name. Files that agree in both parts get the same name.
std::string SeedName(const fs::path& file) {
    return platform::PathToUtf8(file.parent_path().filename()) + "-" + platform::PathToUtf8(file.filename());
}

Seeds MarkupSeeds() {
    Seeds seeds;
    for (const fs::path& file : XmlResources()) {
        // The file is the whole input, with no control piece or path in front, because the target
        // writes its input unchanged as the language list.
        seeds[SeedName(file)] = Read(file);
    }
    return seeds;
}

Seeds LanguagePackSeeds() {
    // This target also takes plain bytes as one document, so the markup seeds serve it as they
    // are.
    Seeds seeds = MarkupSeeds();
    // A pack saved by a Windows editor, in UTF-16.
    const std::string english = Read(fs::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language/English/Ondrava.xml");
    // Stored under a name of its own, so the UTF-8 form of the same pack stays in the corpus
    // beside it.
    seeds["English-Ondrava-utf16.xml"] = *platform::Encode(platform::Utf8ToWide(english), platform::TextEncoding::Utf16LE);
    return seeds;
}

Seeds DescriptionSeeds(const Scratch& scratch) {
    Seeds seeds;
    for (const auto& [name, format] : kFormats) {
        // Each round reuses and empties the same folder. That works because Harvest has copied the
        // files into memory before the next round begins.
        const fs::path folder = scratch.Fresh("description");
        gen::WriteDescriptionFiles(folder, gen::DescriptionFiles{}, format);
        seeds[std::string("k7700-") + name] = fuzz::JoinNamedFiles(Harvest(folder));
    }
    const fs::path folder = scratch.Fresh("description");
    gen::WriteDescriptionFiles(folder, K7900Description());
    seeds["k7900"] = fuzz::JoinNamedFiles(Harvest(folder));
    return seeds;
}

// The query of the statistic and item targets: first record, record count, and for
// the statistic target whether it reads the ".data" files and whether it streams,
// for the item target the kind of terminal.
std::string Query(unsigned char first, unsigned char count, unsigned char flags) {
    // The braces build a string of exactly three characters, so a zero byte is kept where a C
    // string would end. Query(0, 7, 1) gives the bytes 00 07 01. Numbers above 127 keep their bit
    // pattern through the cast.
    return std::string{static_cast<char>(first), static_cast<char>(count), static_cast<char>(flags)};
}

// Records whose every value is one no quantity can have: not a number, infinite, 1e15.
std::vector<gen::RecordValue> BeyondAnyQuantityRecords() {
    // The three values get past different checks: a comparison such as greater or less is false
    // for not-a-number, infinity fails a test for finite numbers, and 1e15 is finite but far too
    // large.
    return {{1, std::numeric_limits<float>::quiet_NaN()}, {2, std::numeric_limits<float>::infinity()}, {3, 1.0e15f}};
}

// The common base of the statistic and item seeds. It is returned by value, so a caller can change
// its options without touching those of another.
gen::StatisticFolderOptions SmallStatistic() {
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25};
    options.records = 7;
    options.blockCountPerFile = 2;
    options.filesPerFolder = 2;
    return options;
}

Seeds StatisticSeeds(const Scratch& scratch) {
    Seeds seeds;
    const std::pair<const char*, gen::StatisticDefect> variants[] = {
        {"valid", gen::StatisticDefect::None},
        {"truncated", gen::StatisticDefect::TruncatedFile},
        {"misnamed", gen::StatisticDefect::MisnamedFiles},
        {"layout-mismatch", gen::StatisticDefect::LayoutMismatch},
        {"empty-item-piece", gen::StatisticDefect::EmptyItemPiece},
        {"zero-ratio", gen::StatisticDefect::ZeroRatioDivisor},
    };
    // Each variant is written once and gives two seeds that differ only in the query, so the six
    // variants make 12.
    for (const auto& [name, defect] : variants) {
        gen::StatisticFolderOptions options = SmallStatistic();
        options.defect = defect;
        const fs::path folder = scratch.Fresh("statistic");
        gen::WriteStatisticFolder(folder, options);
        const std::vector<fuzz::NamedFile> files = Harvest(folder);
        // Asks for the full seven records from the first, with flag 1 for the ".data" files.
        seeds[std::string(name) + "-data"] = WithControl(Query(0, 7, 1), files);
        // Asks for four records from record 2, that is 2 to 5, a range that leaves out records at
        // both ends. Flags 3 is 1 for the ".data" files plus 2 for streaming.
        seeds[std::string(name) + "-streaming"] = WithControl(Query(2, 4, 3), files);
    }
    gen::StatisticFolderOptions beyond = SmallStatistic();
    beyond.recordValues = BeyondAnyQuantityRecords();
    const fs::path beyondFolder = scratch.Fresh("statistic");
    gen::WriteStatisticFolder(beyondFolder, beyond);
    // The files must be harvested here, before the next Fresh("statistic"), which returns this
    // same folder emptied.
    seeds["beyond-any-quantity-data"] = WithControl(Query(0, 7, 1), Harvest(beyondFolder));
    gen::StatisticFolderOptions indexed = SmallStatistic();
    indexed.records = 40;
    indexed.blockCountPerFile = 20;
    indexed.items = {1, 461};
    const fs::path folder = scratch.Fresh("statistic");
    gen::WriteStatisticFolder(folder, indexed);
    // Flags 0 leaves the ".data" files unread and does not stream. The query takes only 4 of the
    // 40 records.
    seeds["index-files"] = WithControl(Query(0, 4, 0), Harvest(folder));
    return seeds;
}

Seeds ItemSeeds(const Scratch& scratch) {
    Seeds seeds;
    // Three sets of items with two queries each give six seeds.
    for (const std::vector<std::uint32_t>& items :
         {std::vector<std::uint32_t>{1, 7}, std::vector<std::uint32_t>{25, 212}, std::vector<std::uint32_t>{461}}) {
        gen::StatisticFolderOptions options = SmallStatistic();
        options.items = items;
        options.records = 5;
        options.recordValues = BeyondAnyQuantityRecords();
        const fs::path folder = scratch.Fresh("items");
        gen::WriteStatisticFolder(folder, options);
        // Both writers get the same options, so the description and the item files agree on items
        // and records.
        gen::WriteItemFiles(folder / "Statistic" / "newfiles", options);
        // The item reader reads the description and the item files, not the blocks.
        std::vector<fuzz::NamedFile> files;
        for (fuzz::NamedFile& file : Harvest(folder)) {
            // A result other than 0 means the path does not begin with "Statistic/0". Block
            // folders below that prefix are dropped, while "Statistic/newfiles" passes because its
            // next letter is "n".
            if (file.path.find("Statistic/0") != 0) {
                files.push_back(std::move(file));
            }
        }
        // Lists the items in the name, so {1, 7} gives "items-1-7" and the sets cannot overwrite
        // each other.
        std::string name = "items";
        for (const std::uint32_t item : items) {
            name += "-" + std::to_string(item);
        }
        // The third byte: the kind of terminal (K7700 keeps its item files in "Statistic/newfiles").
        seeds[name] = WithControl(Query(0, 5, 1), files);
        // Starts at record 3 and asks for nine, up to 3 + 9 = 12, though the folder was written
        // with five records: a query that runs past the end. The kind of terminal is 2 here.
        seeds[name + "-later"] = WithControl(Query(3, 9, 2), files);
    }
    return seeds;
}

Seeds ComtradeSeeds(const Scratch& scratch) {
    Seeds seeds;
    const std::pair<const char*, gen::ComtradeDefect> variants[] = {
        {"valid", gen::ComtradeDefect::None},
        {"lf", gen::ComtradeDefect::LfLineEnds},
        {"eof-padding", gen::ComtradeDefect::EofPadding},
        {"old-first-line", gen::ComtradeDefect::OldFirstLine},
        {"ten-field-analog", gen::ComtradeDefect::TenFieldAnalog},
        {"wrong-total", gen::ComtradeDefect::WrongTotal},
        {"no-line-frequency", gen::ComtradeDefect::NoLineFrequency},
        {"truncated-dat", gen::ComtradeDefect::TruncatedDat},
        {"huge-sample-count", gen::ComtradeDefect::HugeSampleCount},
        {"long-digital-field", gen::ComtradeDefect::LongDigitalField},
        {"missing-inf", gen::ComtradeDefect::MissingInf},
        {"cut-cfg", gen::ComtradeDefect::CutCfg},
        {"huge-channel-count", gen::ComtradeDefect::HugeChannelCount},
        {"negative-channel-count", gen::ComtradeDefect::NegativeChannelCount},
        {"huge-digital-count", gen::ComtradeDefect::HugeDigitalCount},
        {"zero-sample-rate", gen::ComtradeDefect::ZeroSampleRate},
        {"ascii-over-binary", gen::ComtradeDefect::AsciiOverBinary},
        {"huge-gain", gen::ComtradeDefect::HugeGain},
        {"dat-other-layout", gen::ComtradeDefect::DatOtherLayout},
        {"first-date-not-in-month", gen::ComtradeDefect::FirstDateNotInMonth},
        {"two-sample-rates", gen::ComtradeDefect::TwoSampleRates},
        {"dat-line-field-missing", gen::ComtradeDefect::DatLineFieldMissing},
    };
    for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
        // The 22 variants in two formats give 44 seeds. The format goes in front of the name, as
        // in "ascii-lf", to keep the two apart.
        for (const auto& [name, defect] : variants) {
            gen::ComtradeOptions options;
            options.format = format;
            // Keeps the records short: 48 samples at 1600 a second last 30 ms.
            options.samples = 48;
            options.sampleRate = 1600.0;
            options.defect = defect;
            // The folder must be empty for each variant. A record written without one of its files
            // would otherwise pick up the one left by the variant before.
            const fs::path folder = scratch.Fresh("comtrade");
            gen::WriteComtradeRecord(folder / "rec", options);
            seeds[std::string(format == gen::ComtradeFormat::Ascii ? "ascii-" : "binary-") + name] =
                fuzz::JoinNamedFiles(Harvest(folder));
        }
    }
    return seeds;
}

Seeds SoeSeeds() {
    Seeds seeds;
    // The 0 among the counts puts an empty block between filled ones.
    const std::vector<gen::SoeBlock> blocks = gen::MakeSoeBlocks({3, 0, 5, 2});
    const std::pair<const char*, gen::SoeDefect> variants[] = {
        {"valid", gen::SoeDefect::None},
        {"wrong-trailer", gen::SoeDefect::WrongTrailerTotal},
        {"huge-count", gen::SoeDefect::HugeRecordCount},
        {"cut", gen::SoeDefect::CutInBlock},
        {"head-only", gen::SoeDefect::HeadOnly},
        {"short-head", gen::SoeDefect::ShortHead},
    };
    for (const auto& [name, defect] : variants) {
        // The file's bytes are the whole input: no path and no control piece, and no scratch
        // folder is needed.
        seeds[name] = gen::SoeFileBytes(blocks, {defect, 1});
    }
    seeds["cut-at-100"] = gen::SoeFileBytes(blocks, {gen::SoeDefect::CutAt, 0, 100});
    // Blocks count from 0, so 2 is the third. The cut lies 600 bytes after that block's start and
    // leaves the two blocks before it whole.
    seeds["cut-in-third-block"] = gen::SoeFileBytes(blocks, {gen::SoeDefect::CutAt, 0, gen::SoeBlockOffset(blocks, 2) + 600});
    seeds["random"] = gen::SoeFileBytes(blocks, {gen::SoeDefect::RandomBytes, 0, 4096, 1});
    return seeds;
}


Seeds WaveRecordSeeds(const Scratch& scratch) {
    Seeds seeds;
    // Options come in by value, and each record below starts from a new ThreePhaseWaveRecord, so
    // changes made for one seed do not reach the next.
    const auto add = [&](const std::string& name, gen::WaveRecordOptions options) {
        const fs::path folder = scratch.Fresh("wave");
        gen::WriteWaveRecord(folder, options);
        std::vector<fuzz::NamedFile> files;
        for (fuzz::NamedFile& file : Harvest(folder)) {
            // Files ending in ".expected" stay out of the seed; everything else the generator
            // wrote goes in.
            if (!file.path.ends_with(".expected")) {
                files.push_back(std::move(file));
            }
        }
        seeds[name] = fuzz::JoinNamedFiles(files);
    };
    add("6400", gen::ThreePhaseWaveRecord(6400, 0.2));
    gen::WaveRecordOptions sixty = gen::ThreePhaseWaveRecord(6400, 0.2);
    // Frequency and cycles per frame change together: 12 cycles at 60 Hz last 0.2 s, the same as
    // 10 cycles at 50 Hz. Changing one alone would change the length of a frame.
    sixty.nominalFrequency = 60;
    sixty.cyclesPerFrame = 12;
    add("6400-60hz", sixty);
    gen::WaveRecordOptions gap = gen::ThreePhaseWaveRecord(6400, 0.2);
    gap.dataGap = 16;
    gap.wiring = 49;
    add("6400-gap", gap);
    gen::WaveRecordOptions wrong = gen::ThreePhaseWaveRecord(6400, 0.2);
    // Only the count in the header is set. Nothing here adapts the channels themselves to it.
    wrong.header.channelCount = 7;
    add("wrong-channels", wrong);
    return seeds;
}

Seeds ReportConfigSeeds(const Scratch& scratch) {
    Seeds seeds;
    const fs::path folder = scratch.Fresh("rcg");
    // Each call writes over the same file and returns its content as a string, so an earlier
    // result stays valid after the next save.
    const auto saved = [&](const CReportConfig& config) {
        const fs::path file = folder / "config.rcg";
        config.Save(platform::FromPath(file));
        return Read(file);
    };
    seeds["default"] = saved(CReportConfig());
    CReportConfig edited;
    CReportBasicInfo info;
    // Mixes Chinese text with <, >, & and quotes, characters that carry meaning in markup, so the
    // saved file shows how the writer stores them.
    info.place = "北京 <东> & \"西\"";
    info.operatorName = "张三";
    edited.SetBasicInfo(info);
    // The part is edited as a separate object. The trend and the table reach the configuration
    // only through SetHarmPart below.
    CReportHarmPart harm = edited.GetHarmPart();
    CHarmTrendItem trend("ZVTrendUHarmL2");
    trend.AddGroup({2, 3, 50});
    harm.SetTrendItem(trend);
    CHarmTableItem table("ZVTableURatioL3");
    table.orderCounts[9] = 5;
    harm.SetTableItem(table);
    edited.SetHarmPart(harm);
    seeds["edited"] = saved(edited);
    // Older copies wrote their texts in the GBK code page.
    seeds["edited-gbk"] = platform::WideToGbk(platform::Utf8ToWide(seeds["edited"])).value();
    return seeds;
}

// Tooltip markup as the viewer's panes and the renderer's tests write it: styles,
// fonts and colours, lines and tabs, tables, links, pictures and a style sheet.
Seeds TooltipSeeds() {
    // One entry for each family of tags, with attribute values both bare and quoted. Neighbouring
    // literals join into one text, so the line breaks of this table do not appear in the seeds.
    const std::pair<const char*, const wchar_t*> markups[] = {
        {"styles", L"<b>粗体</b> <i>italic</i> <u>u</u> <s>s</s> <font color=red size=+1 face=Arial>x</font>"
                   L"<font color=#00ff00 bkgnd=yellow style=bus weight=600>y</font><h2>h</h2><small>s</small>"},
        {"lines", L"first<br>second<br=2>third<t>tab<t=3>x<hr width=50% size=2><center>c</center><right>r</right>"
                  L"<p align=justify>one two three</p>&lt;&amp;&gt;&nbsp;&#65;&#x4e2d;"},
        {"table", L"<table border=1 cellspacing=2 cellpadding=3 bgcolor=#eeeeee width=200>"
                  L"<tr><td colspan=2 align=center><b>U<sub>a</sub></b></td></tr>"
                  L"<tr><td width=50%>230.0 V</td><td rowspan=2 valign=bottom bgeffect=metal>x</td></tr>"
                  L"<tr><td><table><tr><td>nested</td></tr></table></td></tr></table>"},
        {"links", L"<a href=http://example.org/>link</a> <a href=\"https://example.org/a?b=c\">quoted</a> "
                  L"<a href=mailto:x@example.org>mail</a>"},
        {"pictures", L"<bmp idres=1 width=16 height=16><icon idres=2 width=32><ilst idres=3 cx=16 cy=16 "
                     L"index=1 speed=2><string id=100>"},
        {"style-sheet", L"<span class=title style=\"color: blue; font-size: 12pt; font-weight: bold\">t</span>"
                        L"<div style=\"text-align: right; background-color: #ffcc00\">d</div><code>c</code>"},
    };
    Seeds seeds;
    for (const auto& [name, markup] : markups) {
        seeds[name] = platform::WideToUtf8(markup);
    }
    return seeds;
}

// Replies to the discovery probe, in the terminal's code page.
Seeds DiscoverySeeds() {
    // The addresses are numbered from 0 up to IpCount - 1, so IpCount=2 goes with ipaddress0 and
    // ipaddress1. Two replies leave out IpCount and the addresses, and the fields do not come in
    // one fixed order. The key "respone" is part of the data and is spelled this way in each
    // reply.
    const std::pair<const char*, const wchar_t*> replies[] = {
        {"k7800", L"respone=ok;devname=Site A;devtype=K7800;version=V1.2.4;IpCount=1;"
                  L"ipaddress0=192.168.1.20;gateway0=192.168.1.1;mask0=255.255.255.0;"},
        {"k7700-two-addresses", L"respone=ok;devname=变电站 1#;devtype=K7700;version=V2.0;IpCount=2;"
                                L"ipaddress0=10.0.0.5;gateway0=10.0.0.1;mask0=255.0.0.0;"
                                L"ipaddress1=172.16.0.5;gateway1=172.16.0.1;mask1=255.255.0.0;"},
        {"k7900-no-addresses", L"respone=ok;devtype=K7900 机柜;devname=柜;version=V3;"},
        {"unknown-model", L"respone=ok;devtype=K7600;devname=x;"},
    };
    Seeds seeds;
    for (const auto& [name, reply] : replies) {
        // value() throws for a text without a GBK form, so a new reply may use only characters of
        // that code page.
        seeds[name] = platform::WideToGbk(reply).value();
    }
    return seeds;
}

// A mount table line for a drive below "$ROOT" (the fuzz target's input folder).
std::string MountLine(int id, const std::string& mountPoint, const std::string& type, const std::string& source) {
    // Follows the layout of Linux's /proc/self/mountinfo. With id 3, "$ROOT/usb", vfat and
    // /dev/sdb1 it gives "3 1 8:3 / $ROOT/usb rw,nosuid shared:3 - vfat /dev/sdb1 rw". The id also
    // serves as device minor and sharing group, so lines with different ids look like different
    // devices.
    return std::to_string(id) + " 1 8:" + std::to_string(id) + " / " + mountPoint + " rw,nosuid shared:" +
           std::to_string(id) + " - " + type + " " + source + " rw\n";
}

Seeds DriveSeeds() {
    // This number is larger than 32 bits can hold (4294967295), while the other block has a small
    // one.
    const std::string block = gen::DeviceInfoBlock(7800123456, L"K7800 电能质量分析仪", L"V1.2.4");
    const std::string other = gen::DeviceInfoBlock(42, L"K7900 机柜", L"V3.0");
    // Two mounts of the system itself, which take ids 1 and 2. The drives below therefore count
    // from 3.
    const std::string system = MountLine(1, "/", "ext4", "/dev/sda1") + MountLine(2, "/proc", "proc", "proc");
    Seeds seeds;
    // The mount table is the control piece, and the files lie below the folder that "$ROOT" stands
    // for: a drive at "$ROOT/usb" finds its marker in "usb/jmr_zv.verify".
    const auto add = [&](const std::string& name, const std::string& table, const std::vector<fuzz::NamedFile>& files) {
        seeds[name] = WithControl(table, files);
    };
    // The second marker lies in the input folder itself, which no line of this table mounts.
    add("one-drive", system + MountLine(3, "$ROOT/usb", "vfat", "/dev/sdb1"),
        {{"usb/jmr_zv.verify", block}, {"jmr_zv.verify", block}});
    // The doubled backslash puts \040 into the table, the octal form mountinfo uses for a blank,
    // so the matching folder is "usb stick". Its marker name is in capitals. The exfat drive is
    // listed twice with the same mount point and source, under ids 4 and 5.
    add("two-drives-escaped", system + MountLine(3, "$ROOT/usb\\040stick", "vfat", "/dev/sdb1") +
                                  MountLine(4, "$ROOT/exfat", "fuseblk", "exfat-drive") +
                                  MountLine(5, "$ROOT/exfat", "fuseblk", "exfat-drive"),
        {{"usb stick/JMR_ZV.VERIFY", block}, {"exfat/jmr_zv.verify", other}});
    // Here the drive is mounted at the input folder itself, and its marker keeps at most the first
    // 1543 bytes of the block.
    add("short-marker", MountLine(3, "$ROOT", "vfat", "/dev/sdc1"), {{"jmr_zv.verify", block.substr(0, 1543)}});
    add("no-marker", system + MountLine(3, "$ROOT/usb", "vfat", "/dev/sdb1"), {{"usb/readme.txt", "x"}});
    return seeds;
}

void WriteSeeds(const fs::path& folder, const Seeds& seeds) {
    // An existing folder is kept with its files. Seeds of the same name are replaced, but one
    // whose name is no longer made stays until someone deletes it.
    fs::create_directories(folder);
    for (const auto& [name, input] : seeds) {
        // The seed's name is used as the file name, so it must not contain a slash.
        if (!platform::AtomicWriteFile(folder / name, input)) {
            throw std::runtime_error("cannot write " + platform::PathToUtf8(folder / name));
        }
    }
}

}  // namespace

// Returns 0 when the seeds are written, 2 for a wrong number of arguments and 1 when an exception
// stopped the work.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds DIR\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        // Must outlive the table below, whose functions refer to it. Because the exception is
        // caught in main, the stack is unwound and the folder is removed after a failure too.
        const Scratch scratch;
        // The key is the name of the target's folder below DIR. Makers that need the scratch
        // folder are wrapped to match the signature without arguments.
        const std::map<std::string, std::function<Seeds()>> targets = {
            {"ini", IniSeeds},
            {"markup", MarkupSeeds},
            {"langpack", LanguagePackSeeds},
            {"description", [&] { return DescriptionSeeds(scratch); }},
            {"statistic", [&] { return StatisticSeeds(scratch); }},
            {"items", [&] { return ItemSeeds(scratch); }},
            {"comtrade", [&] { return ComtradeSeeds(scratch); }},
            {"soe", SoeSeeds},
            {"waverecord", [&] { return WaveRecordSeeds(scratch); }},
            {"reportconfig", [&] { return ReportConfigSeeds(scratch); }},
            {"tooltip", TooltipSeeds},
            {"discovery", DiscoverySeeds},
            {"drive", DriveSeeds},
        };
        // Targets run one after another in name order, which the shared scratch folder relies on.
        // If one throws, the seeds of those before it are already on disk and the later ones are
        // not made.
        for (const auto& [target, make] : targets) {
            WriteSeeds(out / target, make());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz-seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}

// ondrava-gen: writes terminal data folders for tests, benchmarks and the sample
// folder that run.sh offers a new user.
//
//   ondrava-gen COMMAND ARGUMENTS... [--option value]...
//
// Each data format adds one line to kCommands (a command of its own) and, when the
// sample folder should hold it, one line to kSampleSteps.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Encoding.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/DescriptionFiles.h"
#include "tools/gen/SampleSite.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/TerminalMedium.h"
#include "tools/gen/WaveRecord.h"

namespace {

// Filled once by main and then only read by the runners. Each option carries a value, so there are
// no bare flags, and an option given twice keeps the later value. A name that the chosen runner
// doesn't look up has no effect.
struct Arguments {
    std::vector<std::string> positional;
    // The transparent comparator std::less<> lets find and contains take a string_view or literal
    // without building a std::string first.
    std::map<std::string, std::string, std::less<>> options;  // "--name value", name without dashes

    // Returns a copy, so the result doesn't depend on the lifetime of the fallback or of the map.
    std::string Option(std::string_view name, std::string_view fallback) const {
        const auto found = options.find(name);
        return found != options.end() ? found->second : std::string(fallback);
    }
};

// The match is exact and case-sensitive. On an unknown name it prints the accepted ones and leaves
// the output argument as it was.
bool ParseEncoding(std::string_view name, platform::TextEncoding& encoding) {
    static const std::map<std::string_view, platform::TextEncoding> kNames = {
        {"gbk", platform::TextEncoding::Gbk},
        {"utf8", platform::TextEncoding::Utf8},
        {"utf8bom", platform::TextEncoding::Utf8Bom},
        {"utf16le", platform::TextEncoding::Utf16LE},
    };
    const auto found = kNames.find(name);
    if (found == kNames.end()) {
        std::fprintf(stderr, "unknown encoding \"%s\" (gbk, utf8, utf8bom, utf16le)\n", std::string(name).c_str());
        return false;
    }
    encoding = found->second;
    return true;
}

// Like the other runners it returns the process exit code: 2 for an option it can't use, 1 when
// writing fails, 0 on success.
int RunDescription(const Arguments& args) {
    gen::FileFormat format;
    if (!ParseEncoding(args.Option("encoding", "gbk"), format.encoding)) {
        return 2;
    }
    // Only the exact text "lf" selects Lf; any other value gives CrLf without a message.
    format.lineEnd = args.Option("lines", "crlf") == "lf" ? gen::LineEnd::Lf : gen::LineEnd::CrLf;
    gen::DescriptionFiles files;
    files.recordInfo.deviceType = platform::Utf8ToWide(args.Option("device", "K7700"));
    return gen::WriteDescriptionFiles(platform::ToPath(args.positional.at(0)), files, format) ? 0 : 1;
}

// A number option; false (with a message) when the text is not a whole number.
template <typename T>
bool NumberOption(const Arguments& args, std::string_view name, std::string_view fallback, T& value) {
    // Kept in a named local because from_chars returns a pointer into this text, which is compared
    // with its end below.
    const std::string text = args.Option(name, fallback);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars reports an empty or out-of-range text as an error, but
    // stops quietly at the first character it can't use. "12x" parses as 12 with the end pointer
    // at "x", so only the second test rejects it. Likewise "0.004" passes for a double but fails
    // for an integer, which stops at the point.
    if (error != std::errc() || end != text.data() + text.size()) {
        std::fprintf(stderr, "--%s needs a number, not \"%s\"\n", std::string(name).c_str(), text.c_str());
        return false;
    }
    return true;
}

int RunComtrade(const Arguments& args) {
    gen::ComtradeOptions options;
    const std::string format = args.Option("format", "binary");
    if (format != "ascii" && format != "binary") {
        std::fprintf(stderr, "unknown format \"%s\" (ascii, binary)\n", format.c_str());
        return 2;
    }
    options.format = format == "ascii" ? gen::ComtradeFormat::Ascii : gen::ComtradeFormat::Binary;
    if (!NumberOption(args, "samples", "640", options.samples)) {
        return 2;
    }
    // The writer reports through its returned collection, so an empty one counts as failure and
    // becomes exit code 1.
    return gen::WriteComtradeFolder(platform::ToPath(args.positional.at(0)), options, {1}).empty() ? 1 : 0;
}

int RunSoe(const Arguments& args) {
    gen::SoeFileOptions options;
    // Both options set the same two fields, defect and bytes, so one file can carry only one of
    // them.
    if (args.options.contains("cut") && args.options.contains("random")) {
        std::fprintf(stderr, "--cut and --random exclude each other\n");
        return 2;
    }
    if (args.options.contains("cut")) {
        options.defect = gen::SoeDefect::CutAt;
        if (!NumberOption(args, "cut", "0", options.bytes)) {
            return 2;
        }
    } else if (args.options.contains("random")) {
        options.defect = gen::SoeDefect::RandomBytes;
        // The seed is read only together with "random"; given alone or with "cut" it is ignored.
        // The short circuit means a bad byte count is reported without looking at the seed.
        if (!NumberOption(args, "random", "0", options.bytes) || !NumberOption(args, "seed", "1", options.seed)) {
            return 2;
        }
    }
    return gen::WriteSoeFolder(platform::ToPath(args.positional.at(0)), gen::MakeSoeBlocks({3, 0, 5, 2, 4}), options)
               ? 0
               : 1;
}

// The default depth of 0.004 makes this command's record modulated, unlike a plain
// ThreePhaseWaveRecord call, whose depth defaults to 0. A 230 V phase then swings between 229.08 V
// and 230.92 V; "--flicker 0" gives a steady signal.
int RunWaveRecord(const Arguments& args) {
    std::uint32_t rate = 0;
    double seconds = 0.0;
    double depth = 0.0;
    if (!NumberOption(args, "rate", "25600", rate) || !NumberOption(args, "seconds", "60", seconds) ||
        !NumberOption(args, "flicker", "0.004", depth)) {
        return 2;
    }
    gen::WaveRecordOptions options = gen::ThreePhaseWaveRecord(rate, seconds, depth);
    options.baseName = args.Option("base", "wave");
    return gen::WriteWaveRecord(platform::ToPath(args.positional.at(0)), options) ? 0 : 1;
}

int RunMedium(const Arguments& args) {
    gen::TerminalMediumOptions options;
    options.deviceName = platform::Utf8ToWide(args.Option("device", "K7800")) + L" 电能质量分析仪";
    int boards = 0;
    if (!NumberOption(args, "boards", "0", boards)) {
        return 2;
    }
    // Every export record gets the same count, and it is assigned even when the option is absent,
    // so the default 0 replaces whatever the records held.
    for (gen::MediumRecord& record : options.exportRecords) {
        record.boards = boards;
    }
    return gen::WriteTerminalMedium(platform::ToPath(args.positional.at(0)), options) ? 0 : 1;
}

// The sample folder: each step writes one kind of data into it.
struct SampleStep {
    // Completes the message "cannot write the ... into", so it has to read as a noun phrase.
    const char* what;
    bool (*write)(const std::filesystem::path& folder);
};

// RunSample runs the steps in this order.
constexpr SampleStep kSampleSteps[] = {
    // With the description files, which describe the same site.
    {"statistic data", gen::WriteSampleStatisticFolder},
    {"transient events", gen::WriteSampleComtrade},
    {"alarm events", gen::WriteSampleSoe},
    {"raw waveform record", gen::WriteSampleWaveRecord},
};

int RunSample(const Arguments& args) {
    const std::filesystem::path folder = platform::ToPath(args.positional.at(0));
    // Stops at the first step that fails; what earlier steps wrote stays in the folder.
    for (const SampleStep& step : kSampleSteps) {
        if (!step.write(folder)) {
            std::fprintf(stderr, "cannot write the %s into %s\n", step.what, args.positional.at(0).c_str());
            return 1;
        }
    }
    return 0;
}

// The sample folder with its damaged transient records beside its own.
int RunDamagedComtrade(const Arguments& args) {
    // The sample has to be written first. Its exit code is passed on unchanged, as RunSample has
    // already printed the reason.
    if (const int written = RunSample(args); written != 0) {
        return written;
    }
    if (gen::WriteSampleDamagedComtrade(platform::ToPath(args.positional.at(0))).empty()) {
        std::fprintf(stderr, "cannot write the damaged transient records into %s\n", args.positional.at(0).c_str());
        return 1;
    }
    return 0;
}

// The runners read positional.at(0) without checking, relying on main to compare positionalCount
// first; a command using such a runner needs a count of at least 1.
struct Command {
    const char* name;
    std::size_t positionalCount;
    const char* usage;
    int (*run)(const Arguments& args);
};

constexpr Command kCommands[] = {
    {"sample", 1, "sample DIR                 a sample data folder for a new user", RunSample},
    {"damaged-comtrade", 1,
     "damaged-comtrade DIR       the sample data folder with damaged transient records (and\n"
     "                           some without their side file) beside its own, below COMTRADE/100",
     RunDamagedComtrade},
    {"description", 1,
     "description DIR [--encoding gbk|utf8|utf8bom|utf16le] [--lines crlf|lf] [--device K7700]\n"
     "                           recordinfo.cfg, recordset.ini and Statistic/statistic.cfg",
     RunDescription},
    {"comtrade", 1, "comtrade DIR [--format ascii|binary] [--samples N]\n"
     "                           a terminal folder with one COMTRADE record below COMTRADE/001",
     RunComtrade},
    {"waverecord", 1,
     "waverecord DIR [--rate 25600|12800|6400] [--seconds 60] [--flicker 0.004] [--base wave]\n"
     "                           a raw waveform record: <base>.cfg, <base>.data, <base>.expected",
     RunWaveRecord},
    {"medium", 1,
     "medium DIR [--device K7800] [--boards N]\n"
     "                           a terminal's drive: jmr_zv.verify, SCREEN, EXPORT and WAVE records",
     RunMedium},
    {"soe", 1,
     "soe DIR [--cut BYTES | --random BYTES [--seed 1]]\n"
     "                           a terminal folder with SOE/K7700.soe of five event blocks,\n"
     "                           cut to its first BYTES, or BYTES random bytes in its place",
     RunSoe},
};

void PrintUsage() {
    std::fprintf(stderr, "usage: ondrava-gen COMMAND ...\n");
    for (const Command& command : kCommands) {
        // Only the first line of a usage text gets this indent, so continuation lines in kCommands
        // carry their own spaces.
        std::fprintf(stderr, "  %s\n", command.usage);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option takes the next argument whatever it looks like: "soe out --cut 100" gives one
        // positional, "out", and cut = "100", while "--cut --random" stores "--random" as the
        // value of cut. A last argument with dashes has no value left and becomes a positional,
        // which then fails the count check below.
        if (arg.starts_with("--") && i + 1 < argc) {
            args.options[std::string(arg.substr(2))] = argv[++i];
        } else {
            args.positional.emplace_back(arg);
        }
    }
    for (const Command& command : kCommands) {
        // Wrapping the name in a string_view compares the characters; two plain char pointers
        // would compare addresses.
        if (argv[1] == std::string_view(command.name)) {
            if (args.positional.size() != command.positionalCount) {
                PrintUsage();
                return 2;
            }
            return command.run(args);
        }
    }
    PrintUsage();
    return 2;
}

/*
 * Builds and reads back stage names from one table, so that the two directions cannot drift apart.
 * MakeStageName joins a row's fixed parts with the target, the writer and the tail. ParseStageName
 * tries the rows for files or for folders: ParseAs strips lead and suffix and splits off the
 * target at the marker, then WriterOf checks process, origin and tail. A name that fails at any
 * step is no stage. ThisStageWriter supplies the writer, whose origin is learnt once per process.
 */
#include "platform/base/StageName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <fstream>
#include <vector>

namespace platform {
namespace {

constexpr std::array<StageKindRow, 6> kStageKinds = {{
    {StageKind::ReportDocument, ".~ZVRtf", false, "", StageTail::EightHexDigits, ".tmp", false, StageCheck::None},
    {StageKind::Table, ".~Tabulist", false, "", StageTail::Decimal, ".tmp", false, StageCheck::None},
    {StageKind::ReportStage, ".", true, ".tmp-", StageTail::Decimal, "", true, StageCheck::HoldsFilesOnly},
    {StageKind::Conversion, ".", true, ".converting-", StageTail::SixLetters, "", true, StageCheck::HoldsFilesOnly},
    {StageKind::Download, ".", true, ".downloading-", StageTail::SixLetters, "", true, StageCheck::None},
    {StageKind::Replacement, "", true, ".tmp-", StageTail::Decimal, "", false, StageCheck::FileBeside},
}};

// Nine digits cannot overflow the 64-bit number they are read into, so ProcessPart need not check
// the result of from_chars.
constexpr std::size_t kLongestProcess = 9;
constexpr std::size_t kOriginDigits = 16;

// An empty text fails, which is what turns away names with an empty part. The cast is needed
// because the character tests are undefined for negative char values.
bool StageAllOf(std::string_view text, int (*test)(int))
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

bool TailFits(StageTail tail, std::string_view text)
{
    switch (tail) {
    case StageTail::Decimal:
        return StageAllOf(text, ::isdigit);
    case StageTail::EightHexDigits:
        return text.size() == 8 && StageAllOf(text, ::isxdigit);
    // Digits pass as well, since mkdtemp may put them in place of its X's.
    case StageTail::SixLetters:
        return text.size() == 6 && StageAllOf(text, ::isalnum);
    }
    return false;
}

// A digest of a text in 16 bits, never 0 (which stands for "not learnt").
std::uint16_t ShortDigest(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Folds the upper half into the lower: 0x12345678 gives 0x5678 ^ 0x1234 = 0x444c. The digest
    // is written into names on disk, so other arithmetic would no longer match the names already
    // there.
    const auto folded = static_cast<std::uint16_t>(hash ^ (hash >> 16));
    return folded != 0 ? folded : 1;
}

std::uint16_t HostDigest()
{
    // The buffer is zeroed and its last byte withheld from gethostname, so a name cut short is
    // still terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return 0;
    }
    return ShortDigest(name);
}

// A boot of the host: the kernel draws a new id at every boot.
std::uint16_t BootDigest()
{
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (!std::getline(file, id) || id.empty()) {
        return 0;
    }
    return ShortDigest(id);
}

// The namespace's own number, which no other namespace of the host has while it lives.
std::uint32_t PidNamespace()
{
    struct stat status {};
    // stat follows the link to the namespace itself; lstat would give the number of the link
    // instead.
    if (::stat("/proc/self/ns/pid", &status) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(status.st_ino);
}

std::optional<std::int64_t> ProcessPart(std::string_view text)
{
    if (text.size() > kLongestProcess || !StageAllOf(text, ::isdigit)) {
        return std::nullopt;
    }
    std::int64_t process = 0;
    std::from_chars(text.data(), text.data() + text.size(), process);
    return process > 0 ? std::optional<std::int64_t>(process) : std::nullopt;
}

// Leaves errors unchecked: the caller must pass hexadecimal digits only, and no more than Number
// can hold.
template <typename Number>
Number HexPart(std::string_view text)
{
    Number value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

// Cuts by position: "12ab00010000f00d" is host 0x12ab, boot 0x0001 and namespace 0x0000f00d.
std::optional<StageOrigin> OriginPart(std::string_view text)
{
    if (text.size() != kOriginDigits || !StageAllOf(text, ::isxdigit)) {
        return std::nullopt;
    }
    return StageOrigin{HexPart<std::uint16_t>(text.substr(0, 4)), HexPart<std::uint16_t>(text.substr(4, 4)),
                       HexPart<std::uint32_t>(text.substr(8, 8))};
}

// Empty parts are kept, so "a--b" gives three parts, and a text without a dash gives one. The
// parts are views into `text` and must not outlive it.
std::vector<std::string_view> DashParts(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t dash = text.find('-', at);
        parts.push_back(text.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at));
        if (dash == std::string_view::npos) {
            return parts;
        }
        at = dash + 1;
    }
}

// The writer and the tail after a kind's marker: "<process>-<origin>-<tail>".
std::optional<StageWriter> WriterOf(const StageKindRow& row, std::string_view rest)
{
    const std::vector<std::string_view> parts = DashParts(rest);
    // "photo.jpg.tmp-2023-05" is turned away here: after the marker only "2023" and "05" are left,
    // two parts instead of three.
    if (parts.size() != 3 || !TailFits(row.tail, parts[2])) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> process = ProcessPart(parts[0]);
    const std::optional<StageOrigin> origin = OriginPart(parts[1]);
    if (!process || !origin) {
        return std::nullopt;
    }
    return StageWriter{*process, *origin};
}

std::optional<StageNameParts> ParseAs(const StageKindRow& row, std::string_view name)
{
    // The name must be longer than lead and suffix together, so that the two cannot overlap and
    // the body cut out below is never empty.
    if (name.size() <= row.lead.size() + row.suffix.size() || !name.starts_with(row.lead) ||
        !name.ends_with(row.suffix)) {
        return std::nullopt;
    }
    const std::string_view body = name.substr(row.lead.size(), name.size() - row.lead.size() - row.suffix.size());
    std::string_view target;
    std::string_view rest;
    if (row.named) {
        // The last marker counts, because the target may hold one itself: in
        // "a.tmp-b.tmp-<writer>-3" the target is "a.tmp-b". An empty target is refused.
        const std::size_t at = body.rfind(row.marker);
        if (at == std::string_view::npos || at == 0) {
            return std::nullopt;
        }
        target = body.substr(0, at);
        rest = body.substr(at + row.marker.size());
    } else {
        if (!body.starts_with(row.marker)) {
            return std::nullopt;
        }
        rest = body.substr(row.marker.size());
    }
    const std::optional<StageWriter> writer = WriterOf(row, rest);
    if (!writer) {
        return std::nullopt;
    }
    return StageNameParts{row.kind, std::string(target), *writer};
}

}  // namespace

// Every StageKind must have its row in kStageKinds, since the result of the search is dereferenced
// without a test for end().
const StageKindRow& StageKindOf(StageKind kind)
{
    return *std::find_if(kStageKinds.begin(), kStageKinds.end(),
                         [kind](const StageKindRow& row) { return row.kind == kind; });
}

StageWriter ThisStageWriter()
{
    static const StageOrigin origin{HostDigest(), BootDigest(), PidNamespace()};
    // The process number is asked for at each call, so a forked child names itself and not its
    // parent.
    return StageWriter{::getpid(), origin};
}

// Replacement for "a.txt" with tail "7" and process 42 gives "a.txt.tmp-42-<16 digits>-7". The
// tail is not checked here; one that the kind does not accept makes a name that ParseStageName
// rejects.
std::string MakeStageName(StageKind kind, std::string_view target, std::string_view tail, const StageWriter& writer)
{
    const StageKindRow& row = StageKindOf(kind);
    std::string name(row.lead);
    if (row.named) {
        name += target;
    }
    name += row.marker;
    name += std::to_string(writer.process);
    char origin[kOriginDigits + 1];
    // The zero padding matters: OriginPart accepts exactly 16 digits and finds the three numbers
    // by their place.
    std::snprintf(origin, sizeof origin, "%04x%04x%08x", static_cast<unsigned>(writer.origin.host),
                  static_cast<unsigned>(writer.origin.boot), static_cast<unsigned>(writer.origin.pidNamespace));
    name += '-';
    name += origin;
    name += '-';
    name += tail;
    name += row.suffix;
    return name;
}

std::optional<StageNameParts> ParseStageName(std::string_view name, bool folder)
{
    for (const StageKindRow& row : kStageKinds) {
        // ".a.tmp-<writer>-1" fits two rows: as a folder it is the report stage of "a", as a file
        // the replacement of ".a".
        if (row.folder == folder) {
            if (std::optional<StageNameParts> parts = ParseAs(row, name)) {
                return parts;
            }
        }
    }
    return std::nullopt;
}

}  // namespace platform

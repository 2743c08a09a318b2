#include "terminal/ComtradeFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "terminal/ComtradeMissingSamples.h"

namespace {

using Lines = std::vector<std::string_view>;

// Lines of a text file: split at LF, a CR before it dropped, trailing 0x1A padding
// ignored; a last line without an end still counts.
Lines SplitLines(std::string_view text)
{
    while (!text.empty() && text.back() == '\x1A') {
        text.remove_suffix(1);
    }
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::size_t Commas(std::string_view line)
{
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
}

// The leading number of the text, as atoi and atof read it: 0 when there is none.
template <class Number>
Number LeadingNumber(std::string_view text, bool* complete = nullptr)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) {
        value = Number{};
    }
    if (complete != nullptr) {
        *complete = result.ec == std::errc() && result.ptr == text.data() + text.size();
    }
    return value;
}

// A multiplier or an offset as the reader holds it: a float; nothing for a text that is
// no number. One beyond what a float holds is no finite number (infinite or, where the
// text is beyond even a double, not a number), so that it is never taken for another
// value.
std::optional<float> ComtradeScaleNumber(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (result.ec != std::errc()) {
        return std::nullopt;
    }
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// A number field: its whole text a number, or, where the reader does without it, left
// empty (the value stays as it was). False for a text that is no number.
template <class Number>
bool NumberField(std::string_view text, Number& value, bool mayBeEmpty)
{
    if (Trim(text).empty()) {
        return mayBeEmpty;
    }
    bool complete = false;
    const Number number = LeadingNumber<Number>(text, &complete);
    if (complete) {
        value = number;
    }
    return complete;
}

// "12A": the number before a one-letter suffix; it may be negative.
bool CountWithSuffix(std::string_view field, char suffix, std::int32_t& count)
{
    field = Trim(field);
    if (field.empty() || (field.back() != suffix && field.back() != suffix + ('a' - 'A'))) {
        return false;
    }
    bool complete = false;
    count = LeadingNumber<std::int32_t>(field.substr(0, field.size() - 1), &complete);
    return complete;
}

// "dd/mm/yyyy,hh:mm:ss.ssssss"
bool ParseTime(std::string_view line, CComtradeTime& time)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    const auto part = [](std::string_view text, char separator, int index) {
        for (int i = 0; i < index; ++i) {
            const std::size_t at = text.find(separator);
            text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
        }
        return text.substr(0, text.find(separator));
    };
    const std::string_view date = line.substr(0, comma);
    const std::string_view clock = line.substr(comma + 1);
    return NumberField(part(date, '/', 0), time.day, false) && NumberField(part(date, '/', 1), time.month, false) &&
           NumberField(part(date, '/', 2), time.year, false) && NumberField(part(clock, ':', 0), time.hour, false) &&
           NumberField(part(clock, ':', 1), time.minute, false) && NumberField(part(clock, ':', 2), time.seconds, false);
}

inline std::int16_t Int16At(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// The codes of a sample the recorder did not measure: the BINARY word 0x8000 and the
// ASCII field 99999 of the 1999 layout; such a sample is no value (not a number).
constexpr std::int16_t kMissingWord = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMissingAsciiValue = 99999;
constexpr float kMissingSample = std::numeric_limits<float>::quiet_NaN();

inline float AnalogValue(std::int16_t raw, float a, float b)
{
    return raw == kMissingWord ? kMissingSample : static_cast<float>(raw) * a + b;
}

using AnalogFloats = float __attribute__((vector_size(16)));
using AnalogWords = std::int16_t __attribute__((vector_size(16)));
using AnalogInts = std::int32_t __attribute__((vector_size(16)));

// Four values of four lanes each, rows turned into columns.
void Transpose(AnalogFloats& r0, AnalogFloats& r1, AnalogFloats& r2, AnalogFloats& r3)
{
    const AnalogFloats t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const AnalogFloats t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const AnalogFloats t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const AnalogFloats t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    r0 = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
    r2 = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
    r3 = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

// The eight analog channels of one binary record as floats: channels 0-3 and 4-7.
// The same arithmetic as one value at a time (the little-endian word as a float,
// times a, plus b, each in single precision), with the channels side by side.
inline void DecodeRecord(const std::uint8_t* p, const AnalogFloats* a, const AnalogFloats* b, AnalogFloats& low,
                         AnalogFloats& high)
{
    AnalogWords words;
    std::memcpy(&words, p, sizeof words);
    if constexpr (std::endian::native == std::endian::big) {
        words = static_cast<AnalogWords>((words << 8) | ((words >> 8) & 0xFF));
    }
    const AnalogInts first = __builtin_convertvector(__builtin_shufflevector(words, words, 0, 1, 2, 3), AnalogInts);
    const AnalogInts second = __builtin_convertvector(__builtin_shufflevector(words, words, 4, 5, 6, 7), AnalogInts);
    low = __builtin_convertvector(first, AnalogFloats) * a[0] + b[0];
    high = __builtin_convertvector(second, AnalogFloats) * a[1] + b[1];
    // A lane holding the missing-value word becomes no value: all its exponent and
    // quiet bits set.
    const AnalogInts noValue = __builtin_bit_cast(AnalogInts, AnalogFloats{kMissingSample, kMissingSample, kMissingSample, kMissingSample});
    low = __builtin_bit_cast(AnalogFloats, __builtin_bit_cast(AnalogInts, low) | ((first == kMissingWord) & noValue));
    high = __builtin_bit_cast(AnalogFloats, __builtin_bit_cast(AnalogInts, high) | ((second == kMissingWord) & noValue));
}

// Eight channels of binary records, four records at a time (turned from records into
// channels in registers), then one at a time; returns the records decoded.
std::uint64_t DecodeEightChannels(const std::uint8_t* p, std::uint64_t record, std::uint64_t samples, const float* a,
                                  const float* b, float* const* outputs)
{
    AnalogFloats scale[2];
    AnalogFloats offset[2];
    std::memcpy(scale, a, sizeof scale);
    std::memcpy(offset, b, sizeof offset);
    float* const o0 = outputs[0];
    float* const o1 = outputs[1];
    float* const o2 = outputs[2];
    float* const o3 = outputs[3];
    float* const o4 = outputs[4];
    float* const o5 = outputs[5];
    float* const o6 = outputs[6];
    float* const o7 = outputs[7];
    std::uint64_t i = 0;
    for (; i + 4 <= samples; i += 4, p += 4 * record) {
        AnalogFloats l0, l1, l2, l3, h0, h1, h2, h3;
        DecodeRecord(p, scale, offset, l0, h0);
        DecodeRecord(p + record, scale, offset, l1, h1);
        DecodeRecord(p + 2 * record, scale, offset, l2, h2);
        DecodeRecord(p + 3 * record, scale, offset, l3, h3);
        Transpose(l0, l1, l2, l3);
        Transpose(h0, h1, h2, h3);
        std::memcpy(o0 + i, &l0, sizeof l0);
        std::memcpy(o1 + i, &l1, sizeof l1);
        std::memcpy(o2 + i, &l2, sizeof l2);
        std::memcpy(o3 + i, &l3, sizeof l3);
        std::memcpy(o4 + i, &h0, sizeof h0);
        std::memcpy(o5 + i, &h1, sizeof h1);
        std::memcpy(o6 + i, &h2, sizeof h2);
        std::memcpy(o7 + i, &h3, sizeof h3);
    }
    return i;
}

// Analog samples of binary records, `channels` channels from the first, each to its
// own output; the other fields are passed over. Eight channels (what a terminal
// records) go four records at a time.
void DecodeAnalog(const std::uint8_t* p, std::uint64_t record, std::uint64_t samples, const float* a, const float* b,
                  float* const* outputs, std::size_t channels)
{
    std::uint64_t i = 0;
    if (channels == 8) {
        i = DecodeEightChannels(p, record, samples, a, b, outputs);
        p += i * record;
    }
    for (; i < samples; ++i, p += record) {
        for (std::size_t c = 0; c < channels; ++c) {
            outputs[c][i] = AnalogValue(Int16At(p + 2 * c), a[c], b[c]);
        }
    }
}

// The bytes of a data file read at a time when it is scanned for the missing-value code.
constexpr std::uint64_t kMissingScanBytes = std::uint64_t{1} << 16;
// The digits every ASCII field that reads as the missing-value code holds.
constexpr std::string_view kMissingAsciiDigits = "99999";

// The first eight analog words of `count` BINARY samples (`record` bytes each, from
// the sample's start at `p`) into the tally. Runs of samples without the code, as
// nearly all are, are passed at once.
void TallyMissingWords(const std::uint8_t* p, std::uint64_t record, std::uint64_t count, CComtradeMissingTally& tally)
{
    constexpr std::uint64_t kRun = 64;
    constexpr AnalogWords kCode = {kMissingWord, kMissingWord, kMissingWord, kMissingWord,
                                   kMissingWord, kMissingWord, kMissingWord, kMissingWord};
    const auto codes = [record, p](std::uint64_t sample) {
        AnalogWords words;
        std::memcpy(&words, p + sample * record + 8, sizeof words);
        if constexpr (std::endian::native == std::endian::big) {
            words = static_cast<AnalogWords>((words << 8) | ((words >> 8) & 0xFF));
        }
        return static_cast<AnalogWords>(words == kCode);
    };
    for (std::uint64_t first = 0; first < count;) {
        const std::uint64_t end = std::min(first + kRun, count);
        AnalogWords any{};
        for (std::uint64_t i = first; i < end; ++i) {
            any |= codes(i);
        }
        std::uint64_t lanes[2];
        std::memcpy(lanes, &any, sizeof lanes);
        if ((lanes[0] | lanes[1]) == 0) {
            tally.AddMeasured(end - first);
        } else {
            for (std::uint64_t i = first; i < end; ++i) {
                const AnalogWords code = codes(i);
                std::uint8_t missing = 0;
                for (int c = 0; c < 8; ++c) {
                    missing |= static_cast<std::uint8_t>(code[c] != 0 ? 1u << c : 0u);
                }
                tally.Add(missing);
            }
        }
        first = end;
    }
}

// The eight states of a byte of digital bits as floats, least significant bit first.
using BitFloats = std::array<float, 8>;
const std::array<BitFloats, 256>& BitTable()
{
    static const std::array<BitFloats, 256> table = [] {
        std::array<BitFloats, 256> bits{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned k = 0; k < 8; ++k) {
                bits[byte][k] = static_cast<float>((byte >> k) & 1u);
            }
        }
        return bits;
    }();
    return table;
}

}  // namespace

int CComtradeFile::Open(const std::filesystem::path& base)
{
    Close();
    int error = 0;
    const std::optional<ComtradeRecordFiles> files = CComtradeFolderListing::FindRecord(base, error);
    if (!files) {
        std::filesystem::path expected = base;
        m_Status = ComtradeRecordStatus::Unreadable({expected += ".CFG", error});
        return 0;
    }
    return ReadConfiguration(files->configuration) && OpenData(*files) ? 1 : 0;
}

bool CComtradeFile::ReadConfiguration(const std::filesystem::path& cfg, const platform::FolderLock* folder)
{
    Close();
    m_CfgPath = cfg;
    m_CfgIdentity.reset();
    const platform::DataFile file(cfg, folder);
    if (!file.IsOpen()) {
        m_Status = ComtradeRecordStatus::Unreadable({cfg, file.Error()});
        return false;
    }
    // Far more than the lines of the most channels a record may have.
    constexpr std::uint64_t kLargestConfiguration = std::uint64_t{64} << 20;
    if (file.Size() > kLargestConfiguration) {
        m_Status = ComtradeRecordStatus::Unreadable({cfg, EFBIG});
        return false;
    }
    m_CfgIdentity = file.Identity();
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    const std::size_t got = file.ReadAt(0, text.data(), text.size());
    if (got < text.size() && errno != 0) {
        m_Status = ComtradeRecordStatus::Unreadable({cfg, errno});
        return false;
    }
    text.resize(got);
    if (!ParseConfiguration(text)) {
        return false;
    }
    m_Status = ComtradeRecordStatus{};
    for (const CComtradeAnalogChannel& channel : m_Analog) {
        m_A.push_back(channel.a);
        m_B.push_back(channel.b);
    }
    return true;
}

bool CComtradeFile::OpenData(const ComtradeRecordFiles& files)
{
    const std::optional<std::filesystem::path>& dat = files.data;
    if (!dat) {
        m_Status = ComtradeRecordStatus::Damaged(m_CfgPath, ComtradeDamage::DataMissing);
        return false;
    }
    if (!m_Dat.Open(*dat, !files.watched, files.folder.get())) {
        m_Status = ComtradeRecordStatus::Unreadable({*dat, m_Dat.LastError()});
        return false;
    }
    if (m_Dat.Size() > 0) {
        m_View = m_Dat.Map(0, m_Dat.Size());
        if (m_View == nullptr) {
            m_Status = m_Dat.Lost() ? ComtradeRecordStatus::Damaged(*dat, ComtradeDamage::DataChanged)
                                    : ComtradeRecordStatus::Unreadable({*dat, m_Dat.LastError()});
            m_Dat.Close();
            return false;
        }
    }
    m_Side = ReadSideValues(files.side, std::filesystem::path(m_CfgPath).replace_extension(".INF"), files.folder.get());
    return true;
}

void CComtradeFile::Close()
{
    m_Dat.Close();
    m_View = nullptr;
    m_A.clear();
    m_B.clear();
}

void CComtradeFile::ResetConfiguration()
{
    m_StationName = "NONE";
    m_DeviceId = "NONE";
    m_RevisionYear = 1999;
    m_TotalChannels = m_AnalogCount = m_DigitalCount = 0;
    m_Analog.clear();
    m_Digital.clear();
    m_LineFrequency = 50.0f;
    m_Rates.clear();
    m_TotalSamples = 0;
    m_FirstSample = CComtradeTime{};
    m_Trigger = CComtradeTime{};
    m_FileType = "ASCII";
    m_TimeMultiplier = 1.0f;
    m_Side = CComtradeSideValues{};
    m_ScaleTexts.clear();
    m_RateTexts.clear();
}

bool CComtradeFile::ParseConfiguration(const std::string& text)
{
    ResetConfiguration();
    const Lines lines = SplitLines(text);
    std::string_view body = text;
    while (!body.empty() && body.back() == '\x1A') {
        body.remove_suffix(1);
    }
    // A last line without its end: the file was cut in it.
    const bool cut = !body.empty() && body.back() != '\n';
    const auto fault = [&](ComtradeDamage damage, std::int64_t first, std::int64_t second, std::string_view field) {
        m_Status = ComtradeRecordStatus::Damaged(m_CfgPath, damage, first, second, std::string(field));
        return false;
    };
    const auto ends = [&] { return fault(ComtradeDamage::ConfigurationEnds, static_cast<std::int64_t>(lines.size()), 0, {}); };
    std::size_t next = 0;
    // The line just taken does not follow the layout.
    const auto faulty = [&] {
        if (cut && next == lines.size()) {
            return ends();
        }
        return fault(ComtradeDamage::ConfigurationLine, static_cast<std::int64_t>(next), 0, {});
    };
    const auto take = [&](std::string_view& line) {
        if (next >= lines.size()) {
            return false;
        }
        line = lines[next++];
        return true;
    };
    std::string_view line;
    if (!take(line)) {
        return ends();
    }
    if (Commas(line) != 2) {
        return faulty();
    }
    auto fields = SplitFields(line);
    m_StationName = std::string(fields[0]);
    m_DeviceId = std::string(fields[1]);
    const std::string_view year = Trim(fields[2]);
    bool numeric = false;
    const auto yearValue = LeadingNumber<std::int32_t>(year, &numeric);
    m_RevisionYear = year.empty() ? 1991 : (numeric ? yearValue : -1);

    if (!take(line)) {
        return ends();
    }
    if (Commas(line) != 2) {
        return faulty();
    }
    fields = SplitFields(line);
    bool complete = false;
    m_TotalChannels = LeadingNumber<std::int32_t>(fields[0], &complete);
    if (!complete || !CountWithSuffix(fields[1], 'A', m_AnalogCount) ||
        !CountWithSuffix(fields[2], 'D', m_DigitalCount)) {
        return faulty();
    }
    if (m_TotalChannels < 0 || m_AnalogCount < 0 || m_DigitalCount < 0 ||
        static_cast<std::int64_t>(m_TotalChannels) != std::int64_t{m_AnalogCount} + m_DigitalCount) {
        return fault(ComtradeDamage::ChannelCounts, 0, 0, Trim(line));
    }
    // The lines after the counts that describe a channel, for a file that declares more.
    const auto described = [&] {
        return std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(next), lines.end(), [](std::string_view l) {
            const std::size_t commas = Commas(l);
            return commas == 12 || commas == 4;
        });
    };
    if (static_cast<std::uint64_t>(m_TotalChannels) > lines.size()) {
        // More channels than lines: the file cannot hold them, or was cut before them.
        return cut ? ends() : fault(ComtradeDamage::ChannelLines, m_TotalChannels, described(), {});
    }

    for (std::int32_t i = 1; i <= m_AnalogCount; ++i) {
        if (!take(line)) {
            return ends();
        }
        if (Commas(line) != 12) {
            // A line of another kind where channels are still declared: it describes fewer.
            if (const auto channels = (i - 1) + described(); Commas(line) < 4 && channels < m_TotalChannels) {
                return fault(ComtradeDamage::ChannelLines, m_TotalChannels, channels, {});
            }
            return faulty();
        }
        fields = SplitFields(line);
        std::int32_t number = 0;
        if (!NumberField(fields[0], number, false) || number != i) {
            return faulty();
        }
        CComtradeAnalogChannel channel;
        channel.number = std::string(fields[0]);
        channel.id = std::string(fields[1]);
        channel.phase = std::string(fields[2]);
        channel.component = std::string(fields[3]);
        channel.unit = std::string(Trim(fields[4]));
        const std::string scaleText = std::string(Trim(fields[5])) + "," + std::string(Trim(fields[6]));
        const std::optional<float> a = ComtradeScaleNumber(fields[5]);
        const std::optional<float> b = ComtradeScaleNumber(fields[6]);
        if (!a) {
            return fault(ComtradeDamage::GainNotNumber, i, 0, Trim(fields[5]));
        }
        if (!b) {
            return fault(ComtradeDamage::OffsetNotNumber, i, 0, Trim(fields[6]));
        }
        channel.a = *a;
        channel.b = *b;
        // Fields the reader does without may be left empty, but hold numbers when written.
        if (!NumberField(fields[7], channel.skew, true) || !NumberField(fields[8], channel.min, true) ||
            !NumberField(fields[9], channel.max, true) || !NumberField(fields[10], channel.primary, true) ||
            !NumberField(fields[11], channel.secondary, true)) {
            return faulty();
        }
        const std::string_view flag = Trim(fields[12]);
        if (!flag.empty()) {
            channel.primarySecondary = flag.front();
        }
        m_ScaleTexts.push_back(scaleText);
        m_Analog.push_back(std::move(channel));
    }
    for (std::int32_t i = 1; i <= m_DigitalCount; ++i) {
        if (!take(line)) {
            return ends();
        }
        if (Commas(line) != 4) {
            if (const auto channels = m_AnalogCount + (i - 1) + described(); Commas(line) < 4 && channels < m_TotalChannels) {
                return fault(ComtradeDamage::ChannelLines, m_TotalChannels, channels, {});
            }
            return faulty();
        }
        fields = SplitFields(line);
        std::int32_t number = 0;
        if (!NumberField(fields[0], number, false) || number != i) {
            return faulty();
        }
        CComtradeDigitalChannel channel;
        channel.number = std::string(fields[0]);
        channel.id = std::string(fields[1]);
        channel.phase = std::string(fields[2]);
        channel.component = std::string(fields[3]);
        if (!NumberField(fields[4], channel.normalState, true)) {
            return faulty();
        }
        m_Digital.push_back(std::move(channel));
    }

    // The line frequency, then the number of rates; a line with a comma here means
    // both are missing and the rate count stands on the line before.
    std::int32_t rateCount = 0;
    if (!take(line)) {
        return ends();
    }
    if (Commas(line) == 0) {
        if (!NumberField(line, m_LineFrequency, true)) {
            return faulty();
        }
        if (!take(line)) {
            return ends();
        }
        if (!NumberField(line, rateCount, false)) {
            return faulty();
        }
    } else {
        rateCount = LeadingNumber<std::int32_t>(lines[next - 2]);
        --next;
    }
    if (rateCount < 0 || static_cast<std::uint64_t>(rateCount) > lines.size() - next) {
        return rateCount < 0 ? faulty() : ends();
    }
    for (std::int32_t i = 0; i < rateCount; ++i) {
        take(line);
        const std::size_t comma = line.find(',');
        CComtradeSampleRate rate;
        // A rate that is no positive number is named as such (CheckSections).
        rate.rate = LeadingNumber<float>(line.substr(0, comma));
        if (comma != std::string_view::npos && !NumberField(line.substr(comma + 1), rate.lastSample, false)) {
            return faulty();
        }
        // End samples count from the record's first sample: the last section's is the
        // record's (CheckSections names sections that do not rise).
        m_TotalSamples = static_cast<std::uint64_t>(std::max<std::int32_t>(rate.lastSample, 0));
        m_Rates.push_back(rate);
        m_RateTexts.emplace_back(Trim(line.substr(0, comma)));
    }

    // The first sample's time stamp, then the trigger's: each a date and a time of day
    // that exist, or the record names none.
    for (std::int64_t stamp = 1; stamp <= 2; ++stamp) {
        CComtradeTime& time = stamp == 1 ? m_FirstSample : m_Trigger;
        if (!take(line)) {
            return ends();
        }
        if (!ParseTime(line, time)) {
            return faulty();
        }
        const std::size_t comma = line.find(',');
        if (!platform::IsCalendarDate(time.year, time.month, time.day)) {
            return fault(ComtradeDamage::DateNotInCalendar, stamp, 0, Trim(line.substr(0, comma)));
        }
        if (!platform::IsClockTime(time.hour, time.minute, time.seconds)) {
            return fault(ComtradeDamage::TimeNotOnClock, stamp, 0, Trim(line.substr(comma + 1)));
        }
    }
    if (!take(line)) {
        return ends();
    }
    m_FileType = std::string(line);
    if (m_FileType != "ASCII" && m_FileType != "ascii" && m_FileType != "BINARY" && m_FileType != "binary") {
        // The 2013 layout's 32-bit data: a layout of the standard, not a fault of the file.
        for (const wchar_t* layout : {L"BINARY32", L"FLOAT32"}) {
            if (platform::NamesEqualNoCase(platform::Utf8ToWide(m_FileType), layout)) {
                return fault(ComtradeDamage::DataLayout, 0, 0, m_FileType);
            }
        }
        return faulty();
    }
    if (!take(line)) {
        return ends();
    }
    if (!NumberField(line, m_TimeMultiplier, false)) {
        return faulty();
    }
    return true;
}

CComtradeSideValues CComtradeFile::ReadSideValues(const std::optional<std::filesystem::path>& file,
                                                  const std::filesystem::path& expected,
                                                  const platform::FolderLock* folder)
{
    CComtradeSideValues side;
    side.file = file.value_or(expected);
    if (!file) {
        return side;
    }
    const platform::DataFile opened(*file, folder);
    if (!opened.IsOpen()) {
        side.outcome = ComtradeSideFile::Unreadable;
        side.error = opened.Error();
        return side;
    }
    side.identity = opened.Identity();
    // Its lines are a few short ones; what lies beyond is no side file's.
    std::string text(static_cast<std::size_t>(std::min<std::uint64_t>(opened.Size(), 4096)), '\0');
    errno = 0;
    const std::size_t got = opened.ReadAt(0, text.data(), text.size());
    if (got < text.size()) {
        side.outcome = ComtradeSideFile::Unreadable;
        side.error = errno != 0 ? errno : EIO;
        return side;
    }
    const Lines lines = SplitLines(text);
    const auto value = [&](std::size_t index) {
        if (index >= lines.size()) {
            return std::int32_t{-1};
        }
        const std::size_t equal = lines[index].find('=');
        if (equal == std::string_view::npos) {
            return std::int32_t{-1};
        }
        bool complete = false;
        const auto number = LeadingNumber<std::int32_t>(lines[index].substr(equal + 1), &complete);
        return complete ? number : std::int32_t{-1};
    };
    // The line of a value the side file does not give, as it is written (a few words).
    const auto lineText = [&](std::size_t index) {
        constexpr std::size_t kLongest = 40;
        return index < lines.size() ? std::string(Trim(lines[index]).substr(0, kLongest)) : std::string();
    };
    side.first = value(2);
    side.second = value(4);
    if (side.first != -1 && side.second != -1) {
        side.outcome = ComtradeSideFile::Read;
    } else if (side.first == -1 && side.second == -1) {
        side.outcome = ComtradeSideFile::Damaged;
    } else {
        side.outcome = side.first == -1 ? ComtradeSideFile::NoKind : ComtradeSideFile::NoPhase;
        side.line = lineText(side.first == -1 ? 2 : 4);
    }
    return side;
}

ComtradeRecordStatus CComtradeFile::CheckSections() const
{
    if (m_Rates.empty()) {
        return ComtradeRecordStatus::Damaged(m_CfgPath, ComtradeDamage::NoSamples);
    }
    for (std::size_t i = 0; i < m_Rates.size(); ++i) {
        if (!(m_Rates[i].rate > 0.0f) || !std::isfinite(m_Rates[i].rate)) {
            return ComtradeRecordStatus::Damaged(m_CfgPath, ComtradeDamage::SampleRate, 0, 0, m_RateTexts[i]);
        }
        if (m_Rates[i].lastSample < 1) {
            return ComtradeRecordStatus::Damaged(m_CfgPath, ComtradeDamage::NoSamples);
        }
        // Each section ends after the one before it: it holds samples of its own.
        if (i > 0 && m_Rates[i].lastSample <= m_Rates[i - 1].lastSample) {
            return ComtradeRecordStatus::Damaged(m_CfgPath, ComtradeDamage::EndSamples, static_cast<std::int64_t>(i + 1),
                                                 m_Rates[i].lastSample);
        }
    }
    return {};
}

ComtradeRecordStatus CComtradeFile::CheckData(const platform::DataFile& dat) const
{
    const std::uint64_t size = dat.Size();
    const auto damaged = [&](ComtradeDamage damage, std::uint64_t first = 0, std::uint64_t second = 0) {
        return ComtradeRecordStatus::Damaged(dat.Path(), damage, static_cast<std::int64_t>(first),
                                             static_cast<std::int64_t>(second));
    };
    if (size == 0) {
        return damaged(ComtradeDamage::DataEmpty);
    }
    if (IsBinary()) {
        // Shorter than declared: cut, most likely in a sample, of which the whole ones
        // are read. Longer and no whole number of samples: of another layout, whose
        // samples would be read out of step.
        const std::uint64_t record = BinaryRecordBytes();
        if (size / record < m_TotalSamples) {
            return size < record ? damaged(ComtradeDamage::DataEmpty)
                                 : damaged(ComtradeDamage::DataShort, size / record, m_TotalSamples);
        }
        if (size % record != 0) {
            return damaged(ComtradeDamage::DataLength, size, record);
        }
    } else {
        // Sample lines are digits, signs, commas and line ends.
        std::array<std::uint8_t, 512> head{};
        const std::size_t got = dat.ReadAt(0, head.data(), head.size());
        const bool text = std::all_of(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(got), [](std::uint8_t c) {
            return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n' || c == '\t' || c == 0x1A;
        });
        if (!text) {
            return damaged(ComtradeDamage::DataNotText);
        }
        // The lines are counted only where the file cannot hold them even as the
        // shortest lines, or where its last line is cut or is not the last sample.
        if (GetSamplesInData(size) < m_TotalSamples || !EndsWithLastSample(dat)) {
            const std::uint64_t lines = CountLines(dat);
            if (lines == 0) {
                return damaged(ComtradeDamage::DataEmpty);
            }
            if (lines < m_TotalSamples) {
                return damaged(ComtradeDamage::DataShort, lines, m_TotalSamples);
            }
        }
    }
    return {};
}

ComtradeRecordStatus CComtradeFile::CheckMissingSamples(const platform::DataFile& dat)
{
    if (m_Rates.empty() || m_Rates.front().lastSample < 1 || m_AnalogCount < static_cast<std::int32_t>(kComtradeSampledChannels)) {
        return {};
    }
    // A read that ends before the bytes the file had when it was checked: cut meanwhile,
    // or an error of the system's.
    const auto readFault = [&dat] {
        return errno != 0 ? ComtradeRecordStatus::Unreadable({dat.Path(), errno})
                          : ComtradeRecordStatus::Damaged(dat.Path(), ComtradeDamage::DataChanged);
    };
    const auto declared = static_cast<std::uint64_t>(m_Rates.front().lastSample);
    if (IsBinary()) {
        const std::uint64_t record = BinaryRecordBytes();
        const std::uint64_t samples = std::min(declared, dat.Size() / record);
        const std::uint64_t perRead = std::max<std::uint64_t>(1, kMissingScanBytes / record);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(samples, perRead) * record));
        CComtradeMissingTally tally;
        for (std::uint64_t done = 0; done < samples;) {
            const std::uint64_t count = std::min(perRead, samples - done);
            const auto size = static_cast<std::size_t>(count * record);
            errno = 0;
            if (dat.ReadAt(done * record, bytes.data(), size) < size) {
                return readFault();
            }
            TallyMissingWords(bytes.data(), record, count, tally);
            done += count;
        }
        return tally.Status(dat.Path());
    }
    // The sample lines checked and the code's digits looked for in one pass, up to the
    // last sample declared; the digits may stand across two reads.
    CComtradeAsciiLines lines(static_cast<std::size_t>(m_AnalogCount), static_cast<std::size_t>(m_DigitalCount),
                              m_TotalSamples);
    const std::size_t overlap = kMissingAsciiDigits.size() - 1;
    std::string text(overlap + static_cast<std::size_t>(std::min(dat.Size(), kMissingScanBytes)), '\0');
    std::size_t kept = 0;  // bytes of the read before, at the text's start
    bool code = false;
    for (std::uint64_t at = 0; at < dat.Size() && !lines.Done();) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(text.size() - overlap, dat.Size() - at));
        errno = 0;
        if (dat.ReadAt(at, text.data() + kept, size) < size) {
            return readFault();
        }
        at += size;
        lines.Take(std::string_view(text.data() + kept, size), at >= dat.Size());
        code = code || std::string_view(text.data(), kept + size).find(kMissingAsciiDigits) != std::string_view::npos;
        const std::size_t held = kept + size;
        kept = std::min(overlap, held);
        std::memmove(text.data(), text.data() + held - kept, kept);
    }
    if (const std::optional<ComtradeLineFault>& fault = lines.Fault()) {
        return fault->Status(dat.Path());
    }
    if (lines.SampleLines() < m_TotalSamples) {
        return lines.SampleLines() == 0 ? ComtradeRecordStatus::Damaged(dat.Path(), ComtradeDamage::DataEmpty)
                                        : ComtradeRecordStatus::Damaged(dat.Path(), ComtradeDamage::DataShort,
                                                                        static_cast<std::int64_t>(lines.SampleLines()),
                                                                        static_cast<std::int64_t>(m_TotalSamples));
    }
    return code ? ReadMissingSamples(dat) : ComtradeRecordStatus{};
}

ComtradeRecordStatus CComtradeFile::ReadMissingSamples(const platform::DataFile& dat)
{
    const std::filesystem::path& path = dat.Path();
    const auto changed = [&] { return ComtradeRecordStatus::Damaged(path, ComtradeDamage::DataChanged); };
    // Its samples as the file that was checked holds them; the mapping goes with the look.
    struct Unmapped {
        CComtradeFile& file;
        ~Unmapped()
        {
            file.m_Dat.Close();
            file.m_View = nullptr;
            file.m_SectionLeft = 0;
        }
    } unmapped{*this};
    if (!m_Dat.Open(path)) {
        return ComtradeRecordStatus::Unreadable({path, m_Dat.LastError()});
    }
    if (m_Dat.Identity() != dat.Identity()) {
        return changed();
    }
    m_View = m_Dat.Map(0, m_Dat.Size());
    if (m_View == nullptr) {
        return m_Dat.Lost() ? changed() : ComtradeRecordStatus::Unreadable({path, m_Dat.LastError()});
    }
    std::uint64_t count = 0;
    if (!BeginSamples(m_Rates.front().rate, &count)) {
        return {};
    }
    constexpr std::uint64_t kSamplesAtOnce = 4096;
    std::array<std::vector<float>, kComtradeSampledChannels> channels;
    std::array<float*, kComtradeSampledChannels> outputs{};
    for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c].resize(static_cast<std::size_t>(std::min(count, kSamplesAtOnce)));
        outputs[c] = channels[c].data();
    }
    CComtradeMissingTally tally;
    std::uint64_t read = 0;
    while (read < count) {
        const std::uint64_t got = ReadAnalog(outputs, std::min(kSamplesAtOnce, count - read));
        if (got == 0) {
            break;
        }
        std::array<std::span<const float>, kComtradeSampledChannels> samples;
        for (std::size_t c = 0; c < channels.size(); ++c) {
            samples[c] = std::span<const float>(channels[c].data(), static_cast<std::size_t>(got));
        }
        tally.Add(samples);
        read += got;
    }
    if (Lost() || DataChanged()) {
        return changed();
    }
    if (m_LineFault) {
        return m_LineFault->Status(path);
    }
    // As the reading tells it: a record without a voltage value holds no event, one
    // whose lines end early holds the samples read.
    ComtradeRecordStatus status = tally.Status(path);
    if (status.damage != ComtradeDamage::NoVoltageValue && read < count) {
        return ComtradeRecordStatus::Damaged(path, ComtradeDamage::DataShort, static_cast<std::int64_t>(read),
                                             static_cast<std::int64_t>(m_TotalSamples));
    }
    return status;
}

std::uint64_t CComtradeFile::CountLines(const platform::DataFile& dat) const
{
    // A whole sample line holds the sample number, the time stamp and every channel.
    const std::uint64_t commas = 1 + static_cast<std::uint64_t>(m_AnalogCount) + static_cast<std::uint64_t>(m_DigitalCount);
    std::uint64_t lines = 0;
    std::uint64_t inLine = 0;  // the commas of the line so far, plus one; 0 between lines
    std::array<char, 65536> chunk{};
    for (std::uint64_t at = 0; at < dat.Size();) {
        const std::size_t got = dat.ReadAt(at, chunk.data(), chunk.size());
        if (got == 0) {
            break;
        }
        for (std::size_t i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (c == '\r' || c == '\n' || c == '\x1A') {
                lines += inLine > commas ? 1 : 0;
                inLine = 0;
            } else {
                inLine += inLine == 0 ? 1 : 0;
                inLine += c == ',' ? 1 : 0;
            }
        }
        at += got;
    }
    return lines + (inLine > commas ? 1 : 0);
}

bool CComtradeFile::EndsWithLastSample(const platform::DataFile& dat) const
{
    // Far more than the longest line of a terminal's record.
    constexpr std::uint64_t kTail = 4096;
    const std::uint64_t size = dat.Size();
    const std::uint64_t from = size > kTail ? size - kTail : 0;
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    tail.resize(dat.ReadAt(from, tail.data(), tail.size()));
    std::string_view text = tail;
    while (!text.empty() && (text.back() == '\x1A' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    const std::size_t start = text.find_last_of("\r\n");
    if (start == std::string_view::npos && from != 0) {
        return false;  // no line end in the tail: no sample line
    }
    const std::string_view last = start == std::string_view::npos ? text : text.substr(start + 1);
    const std::uint64_t commas = 1 + static_cast<std::uint64_t>(m_AnalogCount) + static_cast<std::uint64_t>(m_DigitalCount);
    std::int64_t number = 0;
    return Commas(last) >= commas && NumberField(last.substr(0, last.find(',')), number, false) &&
           number >= static_cast<std::int64_t>(m_TotalSamples);
}

std::uint64_t CComtradeFile::GetSamplesInData() const
{
    return GetSamplesInData(m_Dat.Size());
}

std::uint64_t CComtradeFile::GetSamplesInData(std::uint64_t size) const
{
    const std::uint64_t analog = static_cast<std::uint64_t>(m_AnalogCount);
    const std::uint64_t digital = static_cast<std::uint64_t>(m_DigitalCount);
    if (IsBinary()) {
        return size / BinaryRecordBytes();
    }
    // Every field takes at least one character and one separator.
    return size / (2 * (2 + analog + digital));
}

int CComtradeFile::ReadSamples(float rate, float* destination, std::uint64_t capacity, std::uint64_t* samplesRead)
{
    std::uint64_t count = 0;
    if (!BeginSamples(rate, &count) || count > capacity || destination == nullptr) {
        return 0;
    }
    std::uint64_t read = 0;
    while (read < count) {
        const std::uint64_t got = ReadMore(destination + read * Width(), count - read);
        if (got == 0) {
            break;
        }
        read += got;
    }
    if (samplesRead != nullptr) {
        *samplesRead = read;
    }
    return 1;
}

bool CComtradeFile::BeginSamples(float rate, std::uint64_t* count)
{
    // A section runs from the sample after the end sample of the one before it.
    std::uint64_t first = 0;
    const CComtradeSampleRate* section = nullptr;
    for (const CComtradeSampleRate& candidate : m_Rates) {
        if (std::abs(candidate.rate - rate) < 0.000001f) {
            section = &candidate;
            break;
        }
        first = static_cast<std::uint64_t>(std::max<std::int32_t>(candidate.lastSample, 0));
    }
    m_SectionLeft = 0;
    m_LineFault.reset();
    if (section == nullptr || section->lastSample < 1 || static_cast<std::uint64_t>(section->lastSample) <= first) {
        return false;
    }
    *count = static_cast<std::uint64_t>(section->lastSample) - first;
    m_SectionLeft = m_View != nullptr ? *count : 0;
    m_NextSample = first;
    m_NextByte = 0;
    if (!IsBinary() && m_View != nullptr) {
        // The sample lines of earlier sections come first.
        const std::uint64_t size = m_Dat.Size();
        for (std::uint64_t skipped = 0; skipped < first && m_NextByte < size; ++skipped) {
            while (m_NextByte < size && (m_View[m_NextByte] == '\r' || m_View[m_NextByte] == '\n')) {
                ++m_NextByte;
            }
            while (m_NextByte < size && m_View[m_NextByte] != '\r' && m_View[m_NextByte] != '\n') {
                ++m_NextByte;
            }
        }
    }
    return true;
}

std::uint64_t CComtradeFile::ReadMore(float* destination, std::uint64_t count)
{
    count = std::min(count, m_SectionLeft);
    if (count == 0 || destination == nullptr) {
        return 0;
    }
    const std::uint64_t from = ReadPosition();
    const std::uint64_t read = IsBinary() ? ReadBinary(count, destination) : ReadAscii(count, destination);
    if (!HeldSince(from)) {
        return 0;
    }
    m_SectionLeft = read < count ? 0 : m_SectionLeft - read;
    return read;
}

std::uint64_t CComtradeFile::ReadPosition() const
{
    return IsBinary() ? m_NextSample * BinaryRecordBytes() : m_NextByte;
}

bool CComtradeFile::HeldSince(std::uint64_t from)
{
    const std::uint64_t to = ReadPosition();
    if (to <= from || m_Dat.Holds(from, std::min(to, m_Dat.Size()) - from)) {
        return true;
    }
    m_SectionLeft = 0;
    return false;
}

std::uint64_t CComtradeFile::ReadAnalog(std::span<float* const> outputs, std::uint64_t count)
{
    count = std::min(count, m_SectionLeft);
    const std::size_t channels = std::min(outputs.size(), static_cast<std::size_t>(m_AnalogCount));
    if (count == 0 || outputs.empty()) {
        return 0;
    }
    const std::uint64_t from = ReadPosition();
    std::uint64_t read = 0;
    if (IsBinary()) {
        read = ReadBinaryAnalog(outputs.first(channels), count);
    } else {
        // Lines are parsed whole, a few thousand at a time, then taken apart.
        constexpr std::uint64_t kLinesAtOnce = 4096;
        const std::size_t width = Width();
        while (read < count) {
            const std::uint64_t want = std::min(count - read, kLinesAtOnce);
            m_Lines.resize(static_cast<std::size_t>(want) * width);
            const std::uint64_t got = ReadAscii(want, m_Lines.data());
            for (std::size_t c = 0; c < channels; ++c) {
                const float* in = m_Lines.data() + c;
                float* out = outputs[c] + read;
                for (std::uint64_t i = 0; i < got; ++i) {
                    out[i] = in[i * width];
                }
            }
            read += got;
            if (got < want) {
                break;
            }
        }
    }
    if (!HeldSince(from)) {
        return 0;
    }
    m_SectionLeft = read < count ? 0 : m_SectionLeft - read;
    return read;
}

std::uint64_t CComtradeFile::BinaryRecordBytes() const
{
    return 8 + 2 * (static_cast<std::uint64_t>(m_AnalogCount) + (static_cast<std::uint64_t>(m_DigitalCount) + 15) / 16);
}

std::uint64_t CComtradeFile::ReadBinaryAnalog(std::span<float* const> outputs, std::uint64_t count)
{
    const std::uint64_t record = BinaryRecordBytes();
    const std::uint64_t end = std::min(m_NextSample + count, m_Dat.Size() / record);
    const std::uint64_t read = end > m_NextSample ? end - m_NextSample : 0;
    const std::uint8_t* first = m_View + m_NextSample * record + 8;
    DecodeAnalog(first, record, read, m_A.data(), m_B.data(), outputs.data(), outputs.size());
    m_NextSample += read;
    return read;
}

std::uint64_t CComtradeFile::ReadBinary(std::uint64_t count, float* destination)
{
    const auto analog = static_cast<std::size_t>(m_AnalogCount);
    const auto digital = static_cast<std::size_t>(m_DigitalCount);
    const std::size_t width = analog + digital;
    const std::uint64_t record = BinaryRecordBytes();
    const std::uint64_t available = m_Dat.Size() / record;
    const std::uint64_t end = std::min(m_NextSample + count, available);
    const float* a = m_A.data();
    const float* b = m_B.data();
    const auto& table = BitTable();
    std::uint64_t read = 0;
    for (std::uint64_t i = m_NextSample; i < end; ++i, ++read) {
        const std::uint8_t* p = m_View + i * record + 8;
        float* out = destination + read * width;
        for (std::size_t c = 0; c < analog; ++c) {
            out[c] = AnalogValue(Int16At(p + 2 * c), a[c], b[c]);
        }
        const std::uint8_t* bytes = p + 2 * analog;
        float* bitsOut = out + analog;
        std::size_t d = 0;
        for (; d + 8 <= digital; d += 8) {
            std::memcpy(bitsOut + d, table[bytes[d / 8]].data(), sizeof(BitFloats));
        }
        for (; d < digital; ++d) {
            bitsOut[d] = table[bytes[d / 8]][d % 8];
        }
    }
    m_NextSample += read;
    return read;
}

std::uint64_t CComtradeFile::ReadAscii(std::uint64_t count, float* destination)
{
    const auto analog = static_cast<std::size_t>(m_AnalogCount);
    const auto digital = static_cast<std::size_t>(m_DigitalCount);
    const char* const begin = reinterpret_cast<const char*>(m_View);
    const char* const end = begin + m_Dat.Size();
    const char* p = begin + m_NextByte;
    const auto endOfLine = [&] { return p >= end || *p == '\r' || *p == '\n'; };
    // The next field of the current line as [start, stop); false when the line has
    // no more fields.
    const auto field = [&](const char*& start, const char*& stop, bool firstField) {
        if (!firstField) {
            if (p >= end || *p != ',') {
                return false;
            }
            ++p;
        }
        start = p;
        while (p < end && *p != ',' && *p != '\r' && *p != '\n') {
            ++p;
        }
        stop = p;
        return true;
    };
    const auto integer = [](const char* start, const char* stop) {
        while (start < stop && (*start == ' ' || *start == '\t')) {
            ++start;
        }
        bool negative = false;
        if (start < stop && (*start == '-' || *start == '+')) {
            negative = *start == '-';
            ++start;
        }
        std::int64_t value = 0;
        while (start < stop && *start >= '0' && *start <= '9' && value < (std::int64_t{1} << 40)) {
            value = value * 10 + (*start - '0');
            ++start;
        }
        return negative ? -value : value;
    };
    std::uint64_t read = 0;
    bool malformed = false;
    const char* line = p;
    for (; read < count && !malformed; ++read) {
        while (p < end && (*p == '\r' || *p == '\n')) {
            ++p;
        }
        if (p >= end) {
            break;
        }
        line = p;
        float* out = destination + read * (analog + digital);
        const char* start = nullptr;
        const char* stop = nullptr;
        malformed = !field(start, stop, true) || !field(start, stop, false);
        for (std::size_t c = 0; c < analog && !malformed; ++c) {
            malformed = !field(start, stop, false);
            if (!malformed) {
                const std::int64_t value = integer(start, stop);
                out[c] = value == kMissingAsciiValue ? kMissingSample : static_cast<float>(value) * m_A[c] + m_B[c];
            }
        }
        for (std::size_t d = 0; d < digital && !malformed; ++d) {
            malformed = !field(start, stop, false) || stop - start != 1;
            if (!malformed) {
                out[analog + d] = *start > '0' && *start <= '9' ? 1.0f : 0.0f;
            }
        }
        // A field more than a sample has: which of them is not the channel's it names
        // cannot be told.
        malformed = malformed || (p < end && *p == ',');
        if (malformed) {
            break;
        }
        while (!endOfLine()) {
            ++p;
        }
    }
    if (malformed) {
        // Named by its number and what it lacks, unless the file's end cut it short.
        while (!endOfLine()) {
            ++p;
        }
        m_LineFault = CComtradeAsciiLines::FaultIn(std::string_view(begin, static_cast<std::size_t>(p - begin)), analog,
                                                   digital, p >= end);
        p = line;
    }
    m_NextByte = static_cast<std::uint64_t>(p - begin);
    return read;
}

#include "terminal/HarmDataCollector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <limits>
#include <map>
#include <memory>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/base/BulkAllocator.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/UsableCores.h"
#include "terminal/Percentile95.h"
#include "terminal/StatCube.h"
#include "terminal/ZVDataManager.h"

namespace fs = std::filesystem;

namespace {

std::atomic<IHarmDataCollector*> g_installed{nullptr};

// Every third value of an interval record is one statistic of one phase; a record of
// P phases is 3 × P little-endian float32 values.
constexpr std::uint64_t kRecordBytesPerPhase = 12;
// The terminal writes this for an interval it could not measure. (Floats this near
// it lie 0.5 apart, so "within 0.01 of it", IsNoValue, is "equal to it".)
constexpr float kNoValueMarker = static_cast<float>(kNoValue);

// A measurement (IsMeasurable: finite and below any quantity's magnitude) and not the
// marker.
bool IsValue(float value)
{
    return IsMeasurable(value) && !IsNoValue(value);
}

bool IsSingleValued(std::wstring_view family)
{
    return family == L"ESIN_A_KF" || family == L"ESIN_V_THD" || family == L"ESIN_V_DC" || family == L"ESIN_A_THD" ||
           family == L"ESIN_A_DC" || family == L"ESIN_W_THD" || family == L"ESIN_W_DC";
}

bool HasNoTypeSuffix(std::wstring_view family)
{
    return family == L"ESIN_A_KF" || family == L"ESIN_V_THD" || family == L"ESIN_A_THD" || family == L"ESIN_W_THD";
}

// Four lanes of floats, their masks and two and four lanes of doubles: the phases of one
// interval record side by side (three of the four lanes for a three-phase item).
using Floats4 = float __attribute__((vector_size(16)));
using Masks4 = std::int32_t __attribute__((vector_size(16)));
using Doubles2 = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));

template <std::uint32_t P>
Floats4 LoadPhases(const float* at)
{
    if constexpr (P == 4) {
        Floats4 lanes;
        std::memcpy(&lanes, at, sizeof lanes);
        return lanes;
    } else {
        return Floats4{at[0], at[1], at[2], 0.0f};
    }
}

// All lanes set where the float is a value (IsValue): the comparisons fail for a
// NaN, an infinity and a magnitude beyond any quantity.
Masks4 AreValues(Floats4 lanes)
{
    return WithinAnyQuantity(lanes) & (lanes != kNoValueMarker);
}

// The 95 % value of a long series is chosen among its values at or above a threshold
// a little below the rank, taken from a sample; series up to this length are chosen
// among all their values.
constexpr std::size_t kCp95WholeSeries = 512;
constexpr std::size_t kCp95Sampled = 256;
constexpr std::size_t kCp95SampleMargin = 11;  // sample ranks: about three standard deviations

// A threshold a little below the 95 % value of the averages of `phase`, from a sample
// of them; the lowest float for short series (every value is kept).
template <std::uint32_t P>
float ThresholdOf(const float* values, std::size_t records, std::uint32_t phase)
{
    if (records <= kCp95WholeSeries) {
        return std::numeric_limits<float>::lowest();
    }
    thread_local std::vector<float> t_sample;
    std::vector<float>& sample = t_sample;
    sample.clear();
    const std::size_t step = records / kCp95Sampled;
    for (std::size_t r = 0; r < records; r += step) {
        const float average = values[r * 3 * P + 2 * P + phase];
        if (IsValue(average)) {
            sample.push_back(average);
        }
    }
    if (sample.empty()) {
        return std::numeric_limits<float>::lowest();
    }
    const std::size_t estimate = sample.size() * 95 / 100;
    const std::size_t pick = estimate > kCp95SampleMargin ? estimate - kCp95SampleMargin : 0;
    std::nth_element(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(pick), sample.end());
    return sample[pick];
}

// The extremes, sum, count and 95 % value of every phase over `records` interval
// records of P phases (3 x P floats each: the maxima, minima and averages of the
// phases), in one pass over the records with the phases side by side. An interval
// the terminal could not measure is no value; taking its marker as a value would make
// it every family's minimum. Each phase keeps, in its own stretch of `kept` (P x
// records floats), its valid averages at or above its threshold, among which its 95 %
// value is chosen; should the rank fall below them (a sample far from the rest), the
// phase's averages are taken again whole.
template <std::uint32_t P>
std::array<CStatValue, P> Summarise(const float* values, std::size_t records, float* kept)
{
    static_assert(P == 3 || P == 4);
    const CStatValue untouched;
    Floats4 maximum = {untouched.maximum, untouched.maximum, untouched.maximum, untouched.maximum};
    Floats4 minimum = {untouched.minimum, untouched.minimum, untouched.minimum, untouched.minimum};
    Floats4 threshold{};
    for (std::uint32_t p = 0; p < P; ++p) {
        threshold[p] = ThresholdOf<P>(values, records, p);
    }
    Masks4 counted{};
    Doubles2 sum01{};
    Doubles2 sum23{};
    std::array<std::size_t, P> keptCount{};
    const float* record = values;
    for (std::size_t r = 0; r < records; ++r, record += 3 * P) {
        const Floats4 high = LoadPhases<P>(record);
        const Floats4 low = LoadPhases<P>(record + P);
        const Floats4 average = LoadPhases<P>(record + 2 * P);
        maximum = (AreValues(high) & (high > maximum)) ? high : maximum;
        minimum = (AreValues(low) & (low < minimum)) ? low : minimum;
        const Masks4 valued = AreValues(average);
        counted -= valued;
        // An interval without value adds 0: the sums stay those of the values alone.
        const Floats4 added = valued ? average : Floats4{};
        const Doubles4 wide = __builtin_convertvector(added, Doubles4);
        sum01 += __builtin_shufflevector(wide, wide, 0, 1);
        sum23 += __builtin_shufflevector(wide, wide, 2, 3);
        const Masks4 keep = valued & (average >= threshold);
#pragma GCC unroll 4
        for (std::uint32_t p = 0; p < P; ++p) {
            kept[p * records + keptCount[p]] = average[p];
            keptCount[p] += static_cast<std::size_t>(keep[p] & 1);
        }
    }
    std::array<CStatValue, P> cells{};
    const double sums[4] = {sum01[0], sum01[1], sum23[0], sum23[1]};
    for (std::uint32_t p = 0; p < P; ++p) {
        CStatValue& cell = cells[p];
        cell.maximum = maximum[p];
        cell.minimum = minimum[p];
        cell.sum = sums[p];
        const auto count = static_cast<std::size_t>(counted[p]);
        cell.count = static_cast<std::uint32_t>(count);
        cell.valid = count != 0 ? 1 : 0;
        float* phaseKept = kept + p * records;
        const std::size_t below = count - keptCount[p];
        const std::size_t index = count != 0 ? Percentile95Index(count) : 0;
        if (count == 0) {
            cell.percentile95 = 0.0f;
        } else if (below <= index && index - below < keptCount[p]) {
            const auto at = phaseKept + (index - below);
            std::nth_element(phaseKept, at, phaseKept + keptCount[p]);
            cell.percentile95 = *at;
        } else {
            std::size_t packed = 0;
            const float* average = values + 2 * P + p;
            for (std::size_t r = 0; r < records; ++r, average += 3 * P) {
                phaseKept[packed] = *average;
                packed += IsValue(*average) ? 1 : 0;
            }
            cell.percentile95 = Percentile95Value(std::span<float>(phaseKept, packed));
        }
    }
    return cells;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return text;
}

}  // namespace

// The item files of one folder by their lower-cased names, listed once per
// collection: terminal folders come from FAT drives, so names may differ in case.
class CHarmDataCollector::FolderIndex {
public:
    explicit FolderIndex(const std::wstring& folder) : m_Folder(platform::ToPath(folder)) {}

    // The item file opened for reading: the exact name, else the first name that
    // differs only in case. Only a regular file is opened (a pipe in its place would
    // hold the collection for ever).
    std::unique_ptr<platform::DataFile> Open(const std::wstring& fileName)
    {
        auto file = std::make_unique<platform::DataFile>(m_Folder / platform::ToPath(fileName));
        if (file->IsOpen()) {
            return file;
        }
        if (!m_Listed) {
            m_Listed = true;
            for (const fs::directory_entry& entry : platform::ListSorted(m_Folder)) {
                m_Names.emplace(Lower(platform::FromPath(entry.path().filename())), entry.path());
            }
        }
        const auto found = m_Names.find(Lower(fileName));
        if (found == m_Names.end()) {
            return nullptr;
        }
        file = std::make_unique<platform::DataFile>(found->second);
        return file->IsOpen() ? std::move(file) : nullptr;
    }

private:
    fs::path m_Folder;
    bool m_Listed = false;
    std::map<std::wstring, fs::path> m_Names;  // first in sorted order wins
};

// The buffers of one collection, reused from item file to item file: a fresh buffer
// per file, cleared and then faulted in page by page, cost many times the reading.
// Neither is cleared when it grows: each is written whole before it is read.
struct CHarmDataCollector::Buffers {
    platform::BulkVector<float> values;
    platform::BulkVector<float> kept;
};

unsigned CHarmDataCollector::DefaultHands()
{
    // Two: one reads while the other sums up. A single core gains nothing from a second.
    return platform::UsableCores() == 1 ? 1 : 2;
}

CHarmDataCollector& CHarmDataCollector::GetInstance()
{
    static CHarmDataCollector collector;
    return collector;
}

void CHarmDataCollector::SetDataFolder(const std::wstring& folder)
{
    const std::lock_guard lock(m_QueryLock);
    m_Query.folder = folder;
}

void CHarmDataCollector::SetQuery(const CRecordRange& range)
{
    const std::lock_guard lock(m_QueryLock);
    m_Query.range = range;
}

void CHarmDataCollector::SetPhaseMask(std::uint32_t mask)
{
    const std::lock_guard lock(m_QueryLock);
    m_Query.phaseMask = mask;
}

void CHarmDataCollector::Clear()
{
    const std::lock_guard lock(m_PublishLock);
    ++m_Generation;
    m_Cube.store(nullptr);
}

std::wstring CHarmDataCollector::BuildItemName(const std::wstring& family, std::uint32_t type, int order)
{
    std::wstring name = family;
    if (!IsSingleValued(family)) {
        name += L"_" + std::to_wstring(order);
    }
    if (!HasNoTypeSuffix(family)) {
        static const wchar_t* const suffixes[] = {L"_EFF", L"_RAT", L"_PHA"};
        if (type < 3) {
            name += suffixes[type];
        }
    }
    return name;
}

bool CHarmDataCollector::HasOrders(const std::wstring& family)
{
    return !IsSingleValued(family);
}

float CHarmDataCollector::ComputeCp95(std::vector<float> values)
{
    return Percentile95Value(values);
}

// The item files of a collection in the order they are summed up: the voltage
// harmonics first, all of their orders; then every other family its lower 25 orders
// before any family gets a higher one. A family without orders has one file.
const std::vector<CHarmDataCollector::Item>& CHarmDataCollector::ItemsInOrder()
{
    static const std::vector<Item> items = [] {
        std::vector<Item> list;
        const auto& families = CStatCube::Families();
        const auto add = [&](std::size_t family, std::uint32_t type, std::uint32_t first, std::uint32_t last) {
            const CHarmFamily& shape = families[family];
            if (type >= shape.typeCount) {
                return;
            }
            last = std::min(last, shape.orderCount);
            for (std::uint32_t order = first; order < last; ++order) {
                list.push_back({family, type, order});
                if (!HasOrders(std::wstring(shape.name))) {
                    break;
                }
            }
        };
        for (std::uint32_t type = 0; type < families[0].typeCount; ++type) {
            add(0, type, 0, 25);
        }
        for (std::uint32_t type = 0; type < families[0].typeCount; ++type) {
            add(0, type, 25, families[0].orderCount);
        }
        for (const auto& [first, last] : {std::pair{0u, 25u}, std::pair{25u, 50u}}) {
            for (std::uint32_t type = 0; type < 3; ++type) {
                for (std::size_t family = 1; family < families.size(); ++family) {
                    add(family, type, first, last);
                }
            }
        }
        return list;
    }();
    return items;
}

void CHarmDataCollector::CollectItems(IDataModel* source, std::stop_token stop)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_PublishLock);
        generation = ++m_Generation;
        m_Cube.store(nullptr);
    }
    Query query;
    {
        const std::lock_guard lock(m_QueryLock);
        query = m_Query;
    }
    const std::uint32_t mask = source != nullptr ? query.phaseMask : 15;
    auto cube = std::make_shared<CStatCube>();
    // The hands take the files in turn, each reading its next while the others sum
    // their own up (each file has cells of its own). A hand that fails stops the
    // others; the collection then publishes nothing and passes the failure on.
    const std::vector<Item>& items = ItemsInOrder();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto collect = [&] {
        try {
            FolderIndex index(query.folder);
            Buffers buffers;
            for (std::size_t i = next++; i < items.size() && !stop.stop_requested() && !failed; i = next++) {
                CollectItem(query, index, buffers, *cube, items[i], mask);
            }
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            failed = true;
        }
    };
    std::vector<std::jthread> helpers;
    try {
        while (helpers.size() + 1 < m_Hands) {
            helpers.emplace_back(collect);
        }
    } catch (const std::system_error&) {
        // Fewer hands do it all.
    }
    collect();
    helpers.clear();  // joins them
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (stop.stop_requested()) {
        return;  // a stopped collection publishes nothing
    }
    cube->ready = 1;
    // A clear while this collection ran belongs to newer data: its result is stale.
    const std::lock_guard lock(m_PublishLock);
    if (generation == m_Generation) {
        m_Cube.store(std::move(cube));
    }
}

void CHarmDataCollector::CollectItem(const Query& query, FolderIndex& index, Buffers& buffers, CStatCube& cube,
                                     const Item& item, std::uint32_t mask)
{
    const CHarmFamily& shape = CStatCube::Families()[item.family];
    const std::uint32_t phases = shape.phaseCount;
    platform::BulkVector<float>& values = buffers.values;
    if (!ReadItemData(query, index, BuildItemName(std::wstring(shape.name), item.type, static_cast<int>(item.order) + 1),
                      phases, values)) {
        return;
    }
    const std::size_t records = values.size() / (3 * static_cast<std::size_t>(phases));
    platform::BulkVector<float>& kept = buffers.kept;
    kept.resize(records * phases);
    const auto store = [&](const auto& cells) {
        for (std::uint32_t phase = 0; phase < cells.size(); ++phase) {
            if ((mask & (1u << phase)) != 0) {
                cube.SetCell(static_cast<std::uint32_t>(item.family), item.type, item.order, phase, cells[phase]);
            }
        }
    };
    if (phases == 4) {
        store(Summarise<4>(values.data(), records, kept.data()));
    } else if (phases == 3) {
        store(Summarise<3>(values.data(), records, kept.data()));
    }
}

bool CHarmDataCollector::ReadItemData(const Query& query, FolderIndex& index, const std::wstring& name,
                                      std::uint32_t phaseCount, platform::BulkVector<float>& values)
{
    values.clear();
    const std::uint64_t first = query.range.FirstBlock;
    const std::uint64_t count = query.range.BlockNum;
    const std::unique_ptr<platform::DataFile> file = index.Open(name + L".data");
    if (!file) {
        return false;
    }
    if (count == 0 || first == query.range.EndBlock) {
        return true;
    }
    const platform::DataFile& in = *file;
    const std::uint64_t size = in.Size();
    m_FileReads.fetch_add(1);
    const std::uint64_t recordBytes = kRecordBytesPerPhase * phaseCount;
    // An offset that does not fit 64 bits lies past any file.
    if (first > std::numeric_limits<std::uint64_t>::max() / recordBytes || first * recordBytes > size) {
        return false;
    }
    const std::uint64_t offset = first * recordBytes;
    const std::uint64_t available = size - offset;
    const std::uint64_t length =
        count > available / recordBytes ? available - available % 4 : count * recordBytes;
    if (length / 4 > values.max_size()) {
        return false;
    }
    // The little-endian floats of the file are read straight into the buffer.
    values.resize(static_cast<std::size_t>(length / 4));
    if (ReadItemFile(in, offset, values.data(), static_cast<std::size_t>(length)) != length) {
        values.clear();
        return false;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (float& value : values) {
            value = std::bit_cast<float>(__builtin_bswap32(std::bit_cast<std::uint32_t>(value)));
        }
    }
    return true;
}

std::size_t CHarmDataCollector::ReadItemFile(const platform::DataFile& file, std::uint64_t offset, void* out,
                                             std::size_t size)
{
    return file.ReadAt(offset, out, size);
}

IHarmDataCollector* GetHarmDataCollector()
{
    IHarmDataCollector* installed = g_installed.load();
    return installed != nullptr ? installed : &CHarmDataCollector::GetInstance();
}

void SetHarmDataCollector(IHarmDataCollector* collector)
{
    g_installed.store(collector);
}

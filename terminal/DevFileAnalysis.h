#pragma once
// IDevFileAnalysis: the reader of one kind of terminal data (statistic blocks,
// converted items, COMTRADE, SOE). A reader keeps its query before LoadFile, loads
// a folder, describes it through BasicInfo and answers data queries.

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terminal/BasicInfo.h"
#include "terminal/ItemRequest.h"

// A query word: a number or a pointer, as the reader defines its query.
using QueryWord = std::uintptr_t;

class IDevFileAnalysis {
public:
    virtual ~IDevFileAnalysis() = default;
    // requireCache non-zero: fail unless the requested range can be held in memory.
    virtual int LoadFile(std::wstring folder, std::uint32_t requireCache) = 0;
    // Drops everything loaded; always 1.
    virtual int ReleaseFile() = 0;
    // 1 and a full copy when loaded, else 0 and nothing copied.
    virtual int GetBasicInfo(BasicInfo* info) = 0;
    virtual int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) = 0;
    virtual int GetItemData(std::vector<ItemRequest*>& requests) = 0;
    // Words 0 to 5 and 8 to 11 of the model's query record.
    virtual int SetQueryParams(const std::array<std::uint32_t, 10>& words) = 0;
    virtual int SetOption(std::uint32_t value) = 0;

    // A series as GetData asks for it: its words 0 to 4.
    struct SeriesWords {
        std::uint32_t phase = 0;
        std::uint32_t blockType = 0;
        std::int32_t order = 0;
        std::uint32_t subValue = 0;
        std::uint32_t viewId = 0;
    };
    enum class Behind {
        NotHere,  // not read behind: whoever wants it reads it
        Reading,  // being read behind
        Read,     // read behind: GetData answers from what was read
    };
    // Sets series off to be read on a thread of their own, where the reader can: those
    // a view behind the one in front will show, before its tab is clicked.
    virtual void ReadBehind(std::span<const SeriesWords>) {}
    // Series set off behind that the work has not come to yet are read next, before
    // all others (a tab clicked meanwhile: it reads them from the first on). Nothing is
    // set off anew.
    virtual void ReadBehindFirst(std::span<const SeriesWords>) {}
    // How far a series set off behind has come; while it is read, waited for until
    // `until`. One the work has not come to yet is taken off it (NotHere), or, by the
    // item reader, whose asker reads no page of its files, read next and waited for
    // like one being read.
    virtual Behind AwaitBehind(const SeriesWords&, std::chrono::steady_clock::time_point) { return Behind::NotHere; }
};

// The writer of the table library and the library's two exported factories.

#include "lib/tables/Tabulist.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <unordered_set>

#include "lib/tables/TableFile.h"
#include "lib/tables/TableTextWriter.h"
#include "lib/tables/TableToken.h"
#include "lib/tables/TabulistTexts.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"

namespace {

using tabulist::EncodedHeader;

// Ties one table to the texts its header needs. The pointer borrows from the writer's m_tables, so
// a TableText is good only while that list stays unchanged, which holds for the length of one
// SaveTables call.
struct TableText {
    const CTableToken* table;
    std::wstring name;
    std::wstring timeColumn;
    std::vector<std::wstring> columns;
};

// Chinese tables are written in code page 936, which the terminals' users read them
// in; when one of the texts has no form there, every text is written in UTF-8 (the
// file then starts with a byte-order mark): never a "?" in a text's place. Tables of
// any other language are ASCII, the same bytes in every encoding, or else UTF-8 with
// the mark too: no GBK byte pair in an English file, where a UTF-8 reader showed the
// degree sign of "(Unit: °)" as "��".
constexpr std::uint16_t kPrimaryLanguageChinese = 4;

bool IsAsciiText(const std::wstring& text) {
    // wchar_t is signed on some platforms, so a negative value has to be ruled out or it would
    // pass as being below 0x80.
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; });
}

bool AllAscii(const std::vector<TableText>& tables) {
    return std::all_of(tables.begin(), tables.end(), [](const TableText& table) {
        return IsAsciiText(table.name) && IsAsciiText(table.timeColumn) &&
               std::all_of(table.columns.begin(), table.columns.end(), IsAsciiText);
    });
}

// Gives one header per table at the same index, all in one encoding, and reports through utf8
// which one it is. Code page 936 is tried first for the whole set; a text without a form there
// stops the loop early, and the shorter list is the sign to start over in UTF-8.
std::vector<EncodedHeader> EncodeHeaders(const std::vector<TableText>& tables, bool codePage936, bool& utf8) {
    std::vector<EncodedHeader> headers;
    // ASCII text has one form in either encoding.
    codePage936 = codePage936 || AllAscii(tables);
    for (std::size_t t = 0; codePage936 && t < tables.size(); ++t) {
        const TableText& table = tables[t];
        EncodedHeader header;
        std::optional<std::string> name = platform::WideToGbk(table.name);
        std::optional<std::string> time = platform::WideToGbk(table.timeColumn);
        if (!name || !time) {
            break;
        }
        header.name = std::move(*name);
        header.timeColumn = std::move(*time);
        for (const std::wstring& column : table.columns) {
            std::optional<std::string> bytes = platform::WideToGbk(column);
            if (!bytes) {
                break;
            }
            header.columns.push_back(std::move(*bytes));
        }
        // The break above leaves only the column loop, so the failure is carried out by the count:
        // if the second of three columns has no form, one is held and 1 != 3 ends the attempt.
        if (header.columns.size() != table.columns.size()) {
            break;
        }
        headers.push_back(std::move(header));
    }
    // Equal sizes mean that every table was encoded. When code page 936 was not tried the list is
    // empty, so one table or more selects UTF-8, while no tables at all gives 0 == 0 and a file
    // without a mark.
    utf8 = headers.size() != tables.size();
    if (utf8) {
        // Headers that did fit code page 936 are dropped as well, since one file cannot mix two
        // encodings.
        headers.clear();
        for (const TableText& table : tables) {
            EncodedHeader header{platform::WideToUtf8(table.name), platform::WideToUtf8(table.timeColumn), {}};
            for (const std::wstring& column : table.columns) {
                header.columns.push_back(platform::WideToUtf8(column));
            }
            headers.push_back(std::move(header));
        }
    }
    return headers;
}

class CTabulist final : public ITabulist {
public:
    CTabulist() = default;
    CTabulist(const CTabulist&) = delete;
    CTabulist& operator=(const CTabulist&) = delete;
    // The writer owns its copies, so they are freed here even when the caller never called
    // ClearTables.
    ~CTabulist() override { ClearTables(false); }

    bool Save(const std::wstring& path, int format) override;
    bool AddTable(ITable* table) override;
    bool ClearTables(bool release) override;
    // The object must come from new, as Tabulist_CreateTabulist makes it, and must not be touched
    // after this call.
    void Release() override { delete this; }
    std::wstring GetSavedPath() override {
        try {
            return m_savedPath;
        } catch (...) {
            // Copying the path can run out of memory; the exception must stop at the library's
            // boundary, so the caller sees an empty path.
            platform::LogCaughtException(L"CTabulist::GetSavedPath");
            return {};
        }
    }
    int GetSaveError() override { return m_saveError; }

private:
    bool SaveTables(const std::wstring& path, int format);

    // Private copies made by AddTable, written in the order they were added.
    std::vector<std::unique_ptr<CTableToken>> m_tables;
    std::wstring m_savedPath;
    int m_saveError = 0;
};

// Keeps exceptions inside the library and turns them into error numbers: ENOMEM for lack of
// memory, EIO for anything else. The error is cleared first, so a code from an earlier call cannot
// outlive a later success.
bool CTabulist::Save(const std::wstring& path, int format) {
    m_saveError = 0;
    try {
        return SaveTables(path, format);
    } catch (const std::bad_alloc&) {
        m_saveError = ENOMEM;
    } catch (...) {
        platform::LogCaughtException(L"CTabulist::Save");
        m_saveError = EIO;
    }
    return false;
}

// Settles everything that can fail without a file first: the format, the texts, the encoding and
// the time. Only then is the file created and filled with the optional mark and each table's
// header and rows. The encoding must be known before the first byte, because the mark belongs at
// the very start.
bool CTabulist::SaveTables(const std::wstring& path, int format) {
    if (format != kTabulistCsv && format != kTabulistText) {
        m_saveError = EINVAL;
        return false;
    }
    const CTinyResourceManager& texts = tabulist::Texts();
    std::vector<TableText> tables;
    for (const auto& table : m_tables) {
        TableText text{table.get(), {}, {}, {}};
        if (!table->GetHeader(text.name, text.columns)) {
            continue;  // a table without a header is not written
        }
        // The column title follows the same flag that later sets the precision of the row times,
        // so title and cells agree.
        text.timeColumn = texts.GetString(table->GetFlag() ? tabulist::kTextTimeMicroseconds
                                                           : tabulist::kTextTimeMilliseconds);
        tables.push_back(std::move(text));
    }
    bool utf8 = false;
    const std::vector<EncodedHeader> headers =
        EncodeHeaders(tables, texts.GetPrimaryLanguage() == kPrimaryLanguageChinese, utf8);

    // Taken once per call: a path "/d/out" saved at 14:05:09 as format 0 asks for
    // "/d/out_14-05-09.csv". An empty result ends the call before a file exists.
    const std::wstring clock = platform::FormatLocalTime(std::time(nullptr), L"_%H-%M-%S", 100);
    if (clock.empty()) {
        m_saveError = EINVAL;
        return false;
    }
    std::optional<tabulist::CTableFile> file =
        tabulist::CTableFile::Create(path + clock, format == kTabulistCsv ? L".csv" : L".txt", m_saveError);
    // There is no file to ask for an error yet, so m_saveError, handed to Create above, is left as
    // it stands.
    if (!file) {
        return false;
    }
    // Whatever fails below, the file's own error says why.
    const auto failed = [&] {
        // EIO stands in when the file reports 0, so that a failed Save does not leave 0, the code
        // for success.
        m_saveError = file->Error() != 0 ? file->Error() : EIO;
        return false;
    };
    if (utf8 && !file->Append("\xEF\xBB\xBF")) {
        return failed();
    }
    tabulist::CTableTextWriter writer(format == kTabulistText);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (!file->Append(writer.Header(headers[t]))) {
            return failed();
        }
        const CTableToken& table = *tables[t].table;
        const bool microseconds = table.Flag();
        // The first row that cannot be written ends the table. The rows are read in
        // place: every row a table accepted has a time after 1970 and its values.
        for (const auto& row : table.Rows()) {
            // Room for the longest possible row is claimed first, so WriteRow can write straight
            // into it; Commit then takes only the part up to the returned end.
            char* out = file->Claim(tabulist::CTableTextWriter::MaxRowBytes(row->values.size()));
            if (out == nullptr) {
                return failed();
            }
            char* end = writer.WriteRow(row->time, microseconds, row->values, out);
            if (end == nullptr) {
                // Leaves this table's rows only; nothing is committed for the refused row, and the
                // next table still follows.
                break;
            }
            file->Commit(end);
        }
    }
    if (!file->Finish()) {
        return failed();
    }
    // Set only after Finish succeeded, so a Save that failed earlier keeps the path of the last
    // complete file.
    m_savedPath = file->Path();
    return true;
}

bool CTabulist::AddTable(ITable* table) {
    // The cast gives null both for a null argument and for an ITable of another class; either is
    // refused, since only a CTableToken can be copied here.
    const auto* token = dynamic_cast<const CTableToken*>(table);
    if (token == nullptr) {
        return false;
    }
    try {
        m_tables.push_back(std::make_unique<CTableToken>(*token));
    } catch (...) {
        platform::LogCaughtException(L"CTabulist::AddTable");
        return false;
    }
    return true;
}

bool CTabulist::ClearTables(bool release) {
    for (auto& table : m_tables) {
        if (release) {
            // Ownership is given up before the table's own Release runs; otherwise the unique_ptr
            // would delete the same object a second time.
            table.release()->Release();
        } else {
            table.reset();
        }
    }
    m_tables.clear();
    return true;
}

}  // namespace

extern "C" {

ITabulist* Tabulist_CreateTabulist() {
    try {
        return new CTabulist();
    } catch (...) {
        platform::LogCaughtException(L"Tabulist_CreateTabulist");
        return nullptr;
    }
}

ITable* Tabulist_CreateTable(const std::wstring& name, const std::vector<std::wstring>& columns) {
    try {
        if (name.empty() || columns.empty()) {
            return nullptr;
        }
        // The reserved name comes from the language texts, so it can differ with the chosen
        // language. The lookup may throw on first use and therefore stays inside the try.
        const std::wstring reserved = tabulist::Texts().GetString(tabulist::kTextReservedColumn);
        std::unordered_set<std::wstring> seen;
        for (const std::wstring& column : columns) {
            // insert reports false for a name already in the set, so the second of two equal
            // columns ends the check.
            if (column == reserved || !seen.insert(column).second) {
                return nullptr;
            }
        }
        // The caller owns the new table and frees it through Release, even after AddTable, which
        // keeps a copy of its own.
        return new CTableToken(name, columns);
    } catch (...) {
        platform::LogCaughtException(L"Tabulist_CreateTable");
        return nullptr;
    }
}

}  // extern "C"

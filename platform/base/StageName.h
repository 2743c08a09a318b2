#pragma once
// The names of what the program stages on its way to a file or folder the user sees:
// one row per kind of stage, which its writer makes its names through and the
// clean-up of killed runs' leftovers (StaleTemporaries) reads them back through, so
// that a new kind of stage is one row more.
//
// A name carries its writer: the process number and where that process runs, as
// three short digests: the host's name, the host's boot and the process-number
// namespace. A process number says whether the writer is gone only where it was
// given: on the same host, in the same boot, in the same namespace. Every character
// of a name the program adds is a letter, a digit, ".", "-" or "~", which FAT
// drives and Windows shares take as they stand.
//
//   ".~ZVRtf<writer>-<8 hex digits>.tmp"          a report document (a file)
//   ".~Tabulist<writer>-<number>.tmp"             an exported table (a file)
//   ".<folder>.tmp-<writer>-<number>"             a spreadsheet report's stage (a folder)
//   ".<folder>.converting-<writer>-<6 letters>"   a conversion's work folder (a folder)
//   ".<folder>.downloading-<writer>-<6 letters>"  a record being downloaded (a folder)
//   "<file>.tmp-<writer>-<number>"                a file replaced whole, or a workbook
//                                                 not yet in place (a file)
// where <writer> is "<process>-<host><boot><namespace>" (4, 4 and 8 hexadecimal
// digits). Only a name of this whole form is a stage: a name like one in every other
// part ("photo.jpg.tmp-2023-05", one without the writer's host) is the user's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class StageKind {
    ReportDocument,
    Table,
    ReportStage,
    Conversion,
    Download,
    Replacement,
};

// Where a writer runs. 0 stands for a part that could not be learnt.
struct StageOrigin {
    std::uint16_t host = 0;
    std::uint16_t boot = 0;
    std::uint32_t pidNamespace = 0;
    bool operator==(const StageOrigin&) const = default;
};

struct StageWriter {
    std::int64_t process = 0;
    StageOrigin origin;
};

// What follows the writer in a name.
enum class StageTail { Decimal, EightHexDigits, SixLetters };

// Whose folder may hold a stage of the kind, and what else the name must meet there
// before it is taken for ours.
enum class StageCheck {
    None,
    FileBeside,      // in a user's folder only beside the file it replaces
    HoldsFilesOnly,  // in a user's folder only while it holds files alone, as ours do
};

struct StageKindRow {
    StageKind kind;
    std::string_view lead;    // what every name of the kind begins with
    bool named;               // the target's name follows the lead
    std::string_view marker;  // what stands before the writer
    StageTail tail;
    std::string_view suffix;  // what every name of the kind ends with
    bool folder;              // a folder, else a file
    StageCheck check;
};

// The row of a kind.
const StageKindRow& StageKindOf(StageKind kind);

// This process as the writer of a stage.
StageWriter ThisStageWriter();

// The name of a stage of `kind` standing for `target` (the name of the file or
// folder it stands for; kinds that name none ignore it), ending in `tail`, which
// the kind's tail must accept (mkdtemp's "XXXXXX" for six letters).
std::string MakeStageName(StageKind kind, std::string_view target, std::string_view tail,
                          const StageWriter& writer = ThisStageWriter());

struct StageNameParts {
    StageKind kind;
    std::string target;  // empty for kinds that name none
    StageWriter writer;
};

// The stage a name stands for, of an entry that is a folder or a file (a report's
// stage and a replaced file share their shape); nothing for any other name.
std::optional<StageNameParts> ParseStageName(std::string_view name, bool folder);

}  // namespace platform

#include "app/ConversionText.h"

#include "app/AppText.h"
#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "lib/convert/DataTransform.h"
#include "lib/convert/ErrorResult.h"
#include "platform/base/Encoding.h"
#include "terminal/ConvertedFolder.h"

namespace {

constexpr unsigned kStringConversionFailed = 10459;  // "预处理出错，失败原因：", then why
constexpr unsigned kStringConfigurationLacksItem = 6112;
constexpr unsigned kStringStatisticFilesMissing = 6113;
constexpr unsigned kStringNotRegularFile = 10400;  // a block file is not a regular file
constexpr unsigned kStringOldData = 6109;
constexpr unsigned kStringDataDamaged = 10068;
constexpr unsigned kStringPreprocessingFailed = 6111;
// The disk full where the user chose no place: the data folder's and the cache's.
constexpr unsigned kStringNoRoomForConversion = 10535;
// The result of a statistic folder without its files.
constexpr int kConvertFilesMissing = 3;

}  // namespace

// A file that could not be read or written is told as every writer tells its
// system error, but for a full disk: the user chose no place the words could send
// him to.
std::wstring ConversionFailureText(int code)
{
    using apptext::String;
    const platform::SystemErrorKind kind = convertix::KindOfResult(code);
    if (kind == platform::SystemErrorKind::DiskFull) {
        // A full disk of the data folder sends the conversion to the cache: both were full.
        return String(kStringConversionFailed) +
               FillTextFields(String(kStringNoRoomForConversion), {platform::FromPath(converted::CacheRoot())});
    }
    if (kind != platform::SystemErrorKind::None) {
        return String(kStringConversionFailed) + SystemErrorText(kind);
    }
    switch (code) {
    case kConvertBadInput:
        return String(kStringConfigurationLacksItem);
    case kConvertFilesMissing:
        return String(kStringStatisticFilesMissing);
    case kConvertNotRegular:
        return String(kStringNotRegularFile);
    case kConvertOldFormat:
        return String(kStringOldData);
    case kConvertDamaged:
        return String(kStringDataDamaged);
    default:
        return String(kStringPreprocessingFailed);
    }
}

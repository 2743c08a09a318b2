#pragma once
// Which key of a terminal folder's description files the open cannot use, and why:
// the record's start and end ("recordinfo.cfg"), the system information texts the
// readers show ("recordset.ini") and the block description ("Statistic/
// statistic.cfg"). Every key that the data selection and the readers' load refuse
// is checked here, so that a folder they would refuse is refused naming the file,
// the key, its value and why, never as damaged data at large.

#include <filesystem>
#include <optional>

#include "lib/convert/DescriptionFault.h"

// The first key of the folder's description files that is wrong; nothing when they
// all can be used.
std::optional<convertix::DescriptionFault> CheckDescriptionFiles(const std::filesystem::path& folder);

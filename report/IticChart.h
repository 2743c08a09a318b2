#pragma once
// The ITIC chart of a report's transient events, as both reports draw it: the texts
// of the report's language with the key of the marks, every event read, the records
// that could not be read counted among the events not placed (the note below the
// chart names them), and the time axis reaching the longest event.

#include "report/ComtradeEvents.h"
#include "report/ITICImpl.h"

CITICImpl MakeIticChart(const CComtradeEvents& events);

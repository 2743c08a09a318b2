#pragma once
// The ITIC chart of a report's transient events, as both reports draw it: the texts
// of the report's language with the key of the marks, every event read placed but an
// inrush current's (a current event), the legend counting the events placed, those
// above the upper curve and the events read but not placed (the inrush currents and
// those without a usable duration or magnitude, which the note below the chart names
// in words), and the time axis reaching the longest event. A record not read is no
// event of the chart's: the note names it.

#include "report/ComtradeEvents.h"
#include "report/ITICImpl.h"

CITICImpl MakeIticChart(const CComtradeEvents& events);

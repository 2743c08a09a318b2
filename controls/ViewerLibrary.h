#pragma once
// The waveform viewer library (libTracelume.so in the program folder), the one
// library the program loads at run time. It is loaded here and nowhere else, on the
// first viewer, and kept for the life of the process: viewers and the summary caches
// they hand out live in the library, and a cache may be released after its viewer
// is gone. A load that fails is logged with the loader's reason and tried again at
// the next viewer.

class ITracelume;
class wxWindow;

// A new viewer in the parent window (user-interface thread); null when the library,
// its entry or the viewer's window cannot be had.
ITracelume* CreateViewer(wxWindow* parent);

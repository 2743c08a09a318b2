#pragma once
// IPaneWidth: a view that tells how wide the pane showing it should open, so that
// its texts are whole when it first shows.

class IPaneWidth {
public:
    virtual ~IPaneWidth() = default;
    // In pixels, 0 when the view cannot tell yet.
    virtual int PreferredPaneWidth() const = 0;
};

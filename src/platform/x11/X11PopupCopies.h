#pragma once

#include "platform/ClickTap.h"
#include "platform/x11/X11Display.h"

#include <memory>
#include <vector>

namespace zova::x11 {

class X11ImageReader;

// Holds on to the pixels of every mapped override-redirect window of other
// processes (menus, lists, tooltips), for the click tap's connection: each
// one's composite pixmap is named as it maps, and a named pixmap keeps what the
// window showed even once it is unmapped. The events of one connection come in
// the server's order, so a press handled before a pop-up's unmap finds the
// pop-up open and reads it as it looked then, however quickly the pop-up went.
// Used by the one thread that reads the connection's events.
class X11PopupCopies final {
public:
    // Listens for the root's children mapping and going, and takes the pop-ups
    // already open. Nothing is kept without the Composite extension.
    explicit X11PopupCopies(Display* display);
    ~X11PopupCopies();
    X11PopupCopies(const X11PopupCopies&) = delete;
    X11PopupCopies& operator=(const X11PopupCopies&) = delete;

    // Follows one event of the connection; others are ignored.
    void handle(const XEvent& event);
    // The pop-ups open now (in the connection's order of events), topmost first.
    QList<ClickTap::OpenPopup> openPopups();

private:
    struct Popup;
    void take(Window window);
    void forget(Window window);
    void namePixmap(Popup& popup);

    Display* m_display;
    std::unique_ptr<X11ImageReader> m_reader;
    std::vector<Popup> m_popups; // bottom to top
    qint32 m_ownPID = 0;
    bool m_composite = false;
};

} // namespace zova::x11

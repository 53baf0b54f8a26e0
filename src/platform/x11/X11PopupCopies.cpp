#include "platform/x11/X11PopupCopies.h"

#include "platform/x11/X11ImageReader.h"
#include "platform/x11/X11Properties.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xcomposite.h>

#include <unistd.h>

#include <algorithm>

namespace zova::x11 {

struct X11PopupCopies::Popup {
    Window window = None;
    qint32 processID = 0;
    QRect frame; // with the border
    Visual* visual = nullptr;
    int depth = 0;
    Pixmap pixmap = None;
};

X11PopupCopies::X11PopupCopies(Display* display)
    : m_display(display)
    , m_reader(std::make_unique<X11ImageReader>(display))
    , m_ownPID(qint32(getpid()))
{
    Display* d = m_display;
    const Window root = DefaultRootWindow(d);
    int event = 0, error = 0, major = 0, minor = 2;
    if (!XCompositeQueryExtension(d, &event, &error) || !XCompositeQueryVersion(d, &major, &minor)
        || (major == 0 && minor < 2))
        return;
    ErrorTrap trap(d);
    // Redirected children of the root keep pixmaps of their own; the grabber
    // asks for the same, and either request suffices.
    XCompositeRedirectSubwindows(d, root, CompositeRedirectAutomatic);
    XSelectInput(d, root, SubstructureNotifyMask);
    m_composite = !trap.failed();
    if (!m_composite)
        return;
    Window rootReturn = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &rootReturn, &parent, &children, &n))
        return;
    XPtr<Window> childList(children);
    for (unsigned int i = 0; i < n; ++i)
        take(children[i]);
}

X11PopupCopies::~X11PopupCopies()
{
    for (const Popup& popup : m_popups) {
        if (popup.pixmap != None)
            XFreePixmap(m_display, popup.pixmap);
    }
}

void X11PopupCopies::take(Window window)
{
    Display* d = m_display;
    ErrorTrap trap(d);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d, window, &attrs) || !attrs.override_redirect || attrs.map_state != IsViewable
        || attrs.c_class != InputOutput || (attrs.depth != 24 && attrs.depth != 32))
        return;
    Popup popup;
    popup.window = window;
    popup.processID = qint32(cardinal(d, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
    // This process's own floating windows are never a step's content.
    if (popup.processID == m_ownPID)
        return;
    popup.frame = QRect(attrs.x, attrs.y, attrs.width + 2 * attrs.border_width, attrs.height + 2 * attrs.border_width);
    popup.visual = attrs.visual;
    popup.depth = attrs.depth;
    forget(window);
    namePixmap(popup);
    m_popups.push_back(popup);
}

void X11PopupCopies::namePixmap(Popup& popup)
{
    if (popup.pixmap != None)
        XFreePixmap(m_display, popup.pixmap);
    ErrorTrap trap(m_display);
    popup.pixmap = XCompositeNameWindowPixmap(m_display, popup.window);
    // Synced at once: a press after the map then always finds the pixmap named.
    if (trap.failed())
        popup.pixmap = None;
}

void X11PopupCopies::forget(Window window)
{
    const auto it
        = std::find_if(m_popups.begin(), m_popups.end(), [window](const Popup& p) { return p.window == window; });
    if (it == m_popups.end())
        return;
    if (it->pixmap != None)
        XFreePixmap(m_display, it->pixmap);
    m_popups.erase(it);
}

void X11PopupCopies::handle(const XEvent& event)
{
    if (!m_composite)
        return;
    const Window root = DefaultRootWindow(m_display);
    switch (event.type) {
    case MapNotify:
        if (event.xmap.event == root && event.xmap.override_redirect)
            take(event.xmap.window);
        break;
    case UnmapNotify:
        if (event.xunmap.event == root)
            forget(event.xunmap.window);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.event == root)
            forget(event.xdestroywindow.window);
        break;
    case ReparentNotify:
        if (event.xreparent.event == root && event.xreparent.parent != root)
            forget(event.xreparent.window);
        break;
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        const auto it
            = std::find_if(m_popups.begin(), m_popups.end(), [&](const Popup& p) { return p.window == c.window; });
        if (c.event != root || it == m_popups.end())
            break;
        const QRect frame(c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width);
        const bool resized = frame.size() != it->frame.size();
        it->frame = frame;
        // A new size is a new pixmap. The event does not say whether the pop-up
        // was raised or lowered; pop-ups are raised, so it goes on top.
        if (resized)
            namePixmap(*it);
        std::rotate(it, it + 1, m_popups.end());
        break;
    }
    default: break;
    }
}

QList<ClickTap::OpenPopup> X11PopupCopies::openPopups()
{
    QList<ClickTap::OpenPopup> open;
    for (auto it = m_popups.rbegin(); it != m_popups.rend(); ++it) {
        if (it->pixmap == None)
            continue;
        QImage image = m_reader->read(it->pixmap, it->visual, it->depth, 0, 0, it->frame.width(), it->frame.height());
        if (!image.isNull())
            open.append({ WindowID(it->window), it->processID, it->frame, std::move(image) });
    }
    return open;
}

} // namespace zova::x11

// A separate client that owns test windows, so they carry a pid other than the
// test's. Reads one command per line on stdin and answers one line on stdout:
//   create X Y W H RRGGBB [title=T] [class=instance.Class (split at the last dot)] [type=NAME] [nopid]
//          [skiptaskbar] [override] [iconic] [decorated]  (else without title bar and borders)
//          [icon=RRGGBB:SIZE[,SIZE...]]  _NET_WM_ICON, one square of that colour per size
//          [pixmapicon=RRGGBB:SIZE]      WM_HINTS icon pixmap, masked to its left half
//          [leadericon=RRGGBB:SIZE]      _NET_WM_ICON on an unmapped group leader only
//                                                  -> "ok <window id>"
//   map ID | unmap ID | destroy ID                    -> "ok"
//   pid                                               -> "ok <pid>"
//   quit (or end of input)
// Titles take no spaces; "title=" alone sets an empty title.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The one connection every function here uses; main opens it before the first command is read and
// closes it only after the input loop ends.
Display* g_display = nullptr;

// Installed in main so that an X error, for instance from a map, unmap or destroy of an id that no
// longer exists, is dropped instead of ending the process as Xlib's default handler does; the
// command still answers "ok".
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// only_if_exists is False, so an atom no client has named yet is created on the server.
Atom atom(const char* name) { return XInternAtom(g_display, name, False); }

// Replaces the property with a list of exactly one atom, so setting the skip-taskbar state leaves
// no other state in _NET_WM_STATE.
void setAtoms(Window w, const char* property, const char* value)
{
    const Atom a = atom(value);
    XChangeProperty(
        g_display, w, atom(property), XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&a), 1);
}

// Waits until the server reports the window mapped (after the window manager
// has reparented it, for managed windows).
void waitForMap(Window w)
{
    XEvent event;
    for (;;) {
        // XWindowEvent blocks until an event of this window matching StructureNotifyMask arrives,
        // so the window must have selected that mask; create does so through attrs.event_mask.
        // ConfigureNotify, ReparentNotify and the like are read and discarded until MapNotify
        // comes.
        XWindowEvent(g_display, w, StructureNotifyMask, &event);
        if (event.type == MapNotify)
            return;
    }
}

// An empty `sizes` means the option was not given; create uses that as its test.
struct IconSpec {
    unsigned long colour = 0;
    std::vector<unsigned> sizes;
};

// "RRGGBB:S1,S2,..."
bool parseIcon(const std::string& text, IconSpec& spec)
{
    // "ff0000:16,32" gives colour 0xff0000 and sizes {16, 32}. Text without a colon is refused.
    // Sizes are appended, so an option given twice adds both size lists, and the later colour
    // wins.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    spec.colour = std::strtoul(text.substr(0, colon).c_str(), nullptr, 16);
    std::istringstream sizes(text.substr(colon + 1));
    for (std::string size; std::getline(sizes, size, ',');)
        spec.sizes.push_back(unsigned(std::strtoul(size.c_str(), nullptr, 10)));
    // Only the first size is checked, since setHintsIcon uses only that one; a size that is not a
    // number parses as 0.
    return !spec.sizes.empty() && spec.sizes.front() > 0;
}

void setNetWmIcon(Window w, const IconSpec& spec)
{
    // _NET_WM_ICON is a run of width, height and then width×height ARGB pixels per image; Xlib
    // takes format-32 data as longs. Sizes {16} give 2 + 256 = 258 items.
    std::vector<long> data;
    for (unsigned size : spec.sizes) {
        data.push_back(long(size));
        data.push_back(long(size));
        // 0xFF000000 makes every pixel fully opaque.
        data.insert(data.end(), size_t(size) * size, long(0xFF000000ul | spec.colour));
    }
    XChangeProperty(g_display, w, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

// An icon pixmap of the screen's depth in the colour, with a mask that keeps its left half.
void setHintsIcon(Window w, const IconSpec& spec, XWMHints& hints)
{
    const int screen = DefaultScreen(g_display);
    const unsigned size = spec.sizes.front();
    // Created at the default depth, with spec.colour written as the raw pixel value.
    const Pixmap pixmap = XCreatePixmap(g_display, w, size, size, unsigned(DefaultDepth(g_display, screen)));
    GC gc = XCreateGC(g_display, pixmap, 0, nullptr);
    XSetForeground(g_display, gc, spec.colour);
    XFillRectangle(g_display, pixmap, gc, 0, 0, size, size);
    XFreeGC(g_display, gc);
    // A depth-1 mask cleared to 0, then set to 1 on its left size/2 columns: size 32 keeps columns
    // 0 to 15, while size 1 keeps none.
    const Pixmap mask = XCreatePixmap(g_display, w, size, size, 1);
    GC maskGc = XCreateGC(g_display, mask, 0, nullptr);
    XSetForeground(g_display, maskGc, 0);
    XFillRectangle(g_display, mask, maskGc, 0, 0, size, size);
    XSetForeground(g_display, maskGc, 1);
    XFillRectangle(g_display, mask, maskGc, 0, 0, size / 2, size);
    XFreeGC(g_display, maskGc);
    // The pixmaps are not freed; the hints refer to them for as long as the connection lives.
    hints.flags |= IconPixmapHint | IconMaskHint;
    hints.icon_pixmap = pixmap;
    hints.icon_mask = mask;
}

std::string create(std::istringstream& in)
{
    int x = 0, y = 0;
    unsigned w = 0, h = 0;
    std::string colour;
    in >> x >> y >> w >> h >> colour;
    // `!in` catches missing or non-numeric fields; zero width or height is refused before it
    // reaches XCreateWindow. A colour that is not hex is not checked and becomes pixel 0.
    if (!in || w == 0 || h == 0)
        return "error bad geometry";
    std::string title;
    bool hasTitle = false, noPid = false, skipTaskbar = false, overrideRedirect = false, iconic = false,
         decorated = false;
    // Split below into instance "zova-helper" and class "ZovaHelper".
    std::string cls = "zova-helper.ZovaHelper", type;
    IconSpec icon, pixmapIcon, leaderIcon;
    // Options may come in any order and later ones overwrite earlier ones; an error returns before
    // any window exists, so an error answer means nothing was created.
    for (std::string token; in >> token;) {
        // rfind with position 0 is a starts-with test.
        if (token.rfind("title=", 0) == 0) {
            hasTitle = true;
            title = token.substr(6);
        } else if (token.rfind("class=", 0) == 0) {
            cls = token.substr(6);
        } else if (token.rfind("type=", 0) == 0) {
            // "type=DIALOG" becomes _NET_WM_WINDOW_TYPE_DIALOG.
            type = "_NET_WM_WINDOW_TYPE_" + token.substr(5);
        } else if (token == "nopid") {
            noPid = true;
        } else if (token == "skiptaskbar") {
            skipTaskbar = true;
        } else if (token == "override") {
            overrideRedirect = true;
        } else if (token == "iconic") {
            iconic = true;
        } else if (token == "decorated") {
            decorated = true;
        } else if (token.rfind("icon=", 0) == 0) {
            if (!parseIcon(token.substr(5), icon))
                return "error bad icon " + token;
        } else if (token.rfind("pixmapicon=", 0) == 0) {
            if (!parseIcon(token.substr(11), pixmapIcon))
                return "error bad icon " + token;
        } else if (token.rfind("leadericon=", 0) == 0) {
            if (!parseIcon(token.substr(11), leaderIcon))
                return "error bad icon " + token;
        } else {
            return "error unknown option " + token;
        }
    }

    const int screen = DefaultScreen(g_display);
    XSetWindowAttributes attrs {};
    attrs.background_pixel = std::strtoul(colour.c_str(), nullptr, 16);
    // An override-redirect window bypasses the window manager, so it is mapped at once and never
    // reparented.
    attrs.override_redirect = overrideRedirect;
    // Needed by waitForMap, which waits for this window's MapNotify.
    attrs.event_mask = StructureNotifyMask;
    const Window win = XCreateWindow(g_display, RootWindow(g_display, screen), x, y, w, h, 0, CopyFromParent,
        InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attrs);
    if (hasTitle) {
        // Only _NET_WM_NAME is set, as UTF8_STRING; "title=" alone sets a zero-length property,
        // which differs from having none.
        XChangeProperty(g_display, win, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    }
    const size_t dot = cls.rfind('.');
    // "a.b.C" gives instance "a.b" and class "C"; without a dot, substr(0, npos) is the whole
    // text, so instance and class are both cls.
    std::string instance = cls.substr(0, dot), klass = dot == std::string::npos ? cls : cls.substr(dot + 1);
    // XClassHint takes non-const char*, so the two local strings lend their buffers for the
    // XSetClassHint call.
    XClassHint hint { instance.data(), klass.data() };
    XSetClassHint(g_display, win, &hint);
    if (!noPid) {
        // Stored as a long because format-32 properties are passed as longs.
        const long pid = long(getpid());
        XChangeProperty(g_display, win, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    if (!type.empty())
        setAtoms(win, "_NET_WM_WINDOW_TYPE", type.c_str());
    if (skipTaskbar)
        setAtoms(win, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
    // Placed where asked, without decorations unless asked for them.
    XSizeHints size {};
    // Position and size are flagged both as user-given and as program-given, so the window manager
    // has a reason to keep the window where it was asked.
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = x;
    size.y = y;
    size.width = int(w);
    size.height = int(h);
    XSetWMNormalHints(g_display, win, &size);
    const long motif[5] = { 2, 0, 0, 0, 0 };
    // The property is written only for an undecorated window; a decorated one carries none,
    // leaving decoration to the window manager.
    if (!decorated) {
        XChangeProperty(g_display, win, atom("_MOTIF_WM_HINTS"), atom("_MOTIF_WM_HINTS"), 32, PropModeReplace,
            reinterpret_cast<const unsigned char*>(motif), 5);
    }
    // Zeroed so the flags start empty; each option below adds its flag, and the hints are sent
    // only if one was added.
    XWMHints wmHints {};
    if (!icon.sizes.empty())
        setNetWmIcon(win, icon);
    if (!pixmapIcon.sizes.empty())
        setHintsIcon(win, pixmapIcon, wmHints);
    if (!leaderIcon.sizes.empty()) {
        // A 1×1 window that is never mapped and only carries the icon; the group hint points the
        // test window at it.
        const Window leader = XCreateSimpleWindow(g_display, RootWindow(g_display, screen), 0, 0, 1, 1, 0, 0, 0);
        setNetWmIcon(leader, leaderIcon);
        wmHints.flags |= WindowGroupHint;
        wmHints.window_group = leader;
    }
    // With IconicState the window manager keeps the window iconic, so no MapNotify on it is
    // awaited; XSync only makes sure the map request was processed.
    if (iconic) {
        wmHints.flags |= StateHint;
        wmHints.initial_state = IconicState;
    }
    if (wmHints.flags)
        XSetWMHints(g_display, win, &wmHints);
    if (iconic) {
        XMapWindow(g_display, win);
        XSync(g_display, False);
    } else {
        XMapWindow(g_display, win);
        waitForMap(win);
    }
    XSync(g_display, False);
    // The id is printed in decimal, the form run reads back for map, unmap and destroy.
    return "ok " + std::to_string(win);
}

std::string run(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    // create and pid take no window id, so they return before one is read.
    if (command == "create")
        return create(in);
    if (command == "pid")
        return "ok " + std::to_string(getpid());
    Window w = 0;
    in >> w;
    if (!in)
        return "error missing window";
    if (command == "map") {
        XMapWindow(g_display, w);
        // Waits just as create does, so the answer comes only after the window is mapped.
        waitForMap(w);
    } else if (command == "unmap") {
        XUnmapWindow(g_display, w);
        // A managed window also needs the synthetic unmap for the window manager.
        XEvent event {};
        // The ICCCM asks a client that withdraws a window to send a synthetic UnmapNotify to the
        // root as well as unmapping it.
        event.xunmap.type = UnmapNotify;
        event.xunmap.event = DefaultRootWindow(g_display);
        event.xunmap.window = w;
        XSendEvent(
            g_display, DefaultRootWindow(g_display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else if (command == "destroy") {
        XDestroyWindow(g_display, w);
    } else {
        return "error unknown command " + command;
    }
    // Makes sure the server has handled the request before "ok" is written.
    XSync(g_display, False);
    return "ok";
}

} // namespace

int main()
{
    // nullptr selects the display named by the DISPLAY environment variable.
    g_display = XOpenDisplay(nullptr);
    if (!g_display) {
        std::cout << "error no display" << std::endl;
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    // "ready" tells the driver the connection is open; std::endl flushes, so each answer reaches
    // the other process at once.
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        // Only an exact "quit" stops the loop; end of input ends it too.
        if (line == "quit")
            break;
        // Blank lines get no answer, so each other line gets exactly one.
        if (line.empty())
            continue;
        std::cout << run(line) << std::endl;
    }
    XCloseDisplay(g_display);
    return 0;
}

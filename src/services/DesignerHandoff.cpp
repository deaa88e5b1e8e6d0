/*
 * Connects to the X server named by DISPLAY, finds the designer's top-level window by its
 * WM_CLASS, and opens or creates a POSIX shared-memory block shared with it. open writes the
 * engine's window id and the designer's window id into the first eight bytes, little-endian.
 * reportScriptError then writes the line, the column, a length byte and up to 255 bytes of text,
 * and posts a client message to the designer window. The destructor unmaps and closes the block,
 * and unlinks it only when this process created it.
 */
#include "services/DesignerHandoff.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quorix::services {

// The owning wrapper disconnects xcb on every early return from open, as well as with the handoff.
struct DesignerHandoff::Connection {
    xcb_connection_t *xcb = nullptr;
    ~Connection()
    {
        if (xcb)
            xcb_disconnect(xcb);
    }
};

namespace {

// The class part of a window's WM_CLASS ("instance\0class\0").
bool HasClass(xcb_connection_t *c, xcb_window_t window, const char *wanted)
{
    // The length is counted in 32-bit units, so up to 1024 bytes of WM_CLASS are read.
    xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    const int length = xcb_get_property_value_length(reply);
    const char *value = static_cast<const char *>(xcb_get_property_value(reply));
    bool found = false;
    const void *nul = length > 0 ? std::memchr(value, 0, size_t(length)) : nullptr;
    if (nul) {
        const char *cls = static_cast<const char *>(nul) + 1;
        const int rest = int(value + length - cls);
        const size_t wantedLength = std::strlen(wanted);
        // The class must match exactly: the wanted text must run to the end of the value or be
        // followed by a NUL, so "Designer2" does not match "Designer".
        found = rest >= int(wantedLength) && std::memcmp(cls, wanted, wantedLength) == 0
                && (rest == int(wantedLength) || cls[wantedLength] == 0);
    }
    std::free(reply);
    return found;
}

std::vector<xcb_window_t> Children(xcb_connection_t *c, xcb_window_t window)
{
    std::vector<xcb_window_t> out;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    out.assign(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    return out;
}

// A top-level window of the class: a child of a root window, or the client inside a window
// manager's frame (a grandchild).
xcb_window_t FindWindowOfClass(xcb_connection_t *c, const char *cls)
{
    // Children of each screen's root are checked before their own children, which covers both
    // windows without a frame and clients inside a window manager's frame.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        for (xcb_window_t top : Children(c, it.data->root)) {
            if (HasClass(c, top, cls))
                return top;
            for (xcb_window_t inner : Children(c, top))
                if (HasClass(c, inner, cls))
                    return inner;
        }
    }
    return 0;
}

void PutLe32(unsigned char *at, uint32_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

} // namespace

std::unique_ptr<DesignerHandoff> DesignerHandoff::open(const std::function<uint32_t()> &engineWindow)
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection->xcb))
        return nullptr;
    const xcb_window_t designer = FindWindowOfClass(connection->xcb, DesignerWindowClass);
    if (!designer)
        return nullptr;

    std::unique_ptr<DesignerHandoff> handoff(new DesignerHandoff);
    handoff->m_connection = std::move(connection);
    handoff->m_designer = designer;
    // Open the designer's block if it made one, else make it.
    int fd = shm_open(BlockName, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        handoff->m_created = true;
    } else if (errno == EEXIST) {
        fd = shm_open(BlockName, O_RDWR, 0);
    }
    if (fd < 0)
        return nullptr;
    handoff->m_fd = fd;
    struct stat st{};
    // An existing block is grown only when it is smaller than BlockSize, never shrunk. Early
    // returns from here on leave cleanup to the handoff's destructor.
    if (fstat(fd, &st) != 0 || (st.st_size < BlockSize && ftruncate(fd, BlockSize) != 0))
        return nullptr;
    void *view = mmap(nullptr, BlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    handoff->m_block = static_cast<unsigned char *>(view);
    // An empty engineWindow callback records 0.
    PutLe32(handoff->m_block, engineWindow ? engineWindow() : 0);
    PutLe32(handoff->m_block + 4, designer);
    return handoff;
}

DesignerHandoff::~DesignerHandoff()
{
    if (m_block)
        munmap(m_block, BlockSize);
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_created)
        shm_unlink(BlockName);
}

void DesignerHandoff::reportScriptError(const QByteArray &ansiText, int line, int column)
{
    if (!m_block)
        return;
    // The length is stored in the single byte at offset 16, so the text is cut to 255 bytes.
    const int length = int(std::min<qsizetype>(ansiText.size(), 255));
    m_block[16] = uint8_t(length);
    std::memcpy(m_block + 17, ansiText.constData(), size_t(length));
    PutLe32(m_block + 8, uint32_t(line));
    PutLe32(m_block + 12, uint32_t(column));
    // The text is written to the block even when there is no designer window to notify.
    if (!m_designer || !m_connection)
        return;

    xcb_connection_t *c = m_connection->xcb;
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(BlockName) - 1), BlockName + 1), nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_designer;
    event.type = atom ? atom->atom : XCB_ATOM_NONE;
    event.data.data32[0] = MessageNumber;
    event.data.data32[1] = 0;
    event.data.data32[2] = 0;
    std::free(atom);
    // With no event mask, the event goes to the client that created the designer window, and
    // xcb_flush sends the buffered request at once.
    xcb_send_event(c, 0, m_designer, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

} // namespace quorix::services

// The designer's side of the compile-error hand-off for tests: a private Xvfb display, a
// top-level window of the designer's class on it, the messages that window receives, and the
// shared block as the designer reads it.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix::test {

class FakeDesigner {
public:
    // Starts Xvfb on a free display and points DISPLAY at it; ok() tells whether it worked.
    FakeDesigner()
    {
        m_oldDisplay = qgetenv("DISPLAY");
        m_hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("320x240x24")});
        QByteArray number;
        QDeadlineTimer deadline(20000);
        while (!number.contains('\n') && !deadline.hasExpired() && m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.waitForReadyRead(200);
            number += m_xvfb.readAllStandardOutput();
        }
        if (!number.contains('\n'))
            return;
        m_display = ":" + number.trimmed();
        qputenv("DISPLAY", m_display);
        m_c = xcb_connect(m_display.constData(), nullptr);
        if (xcb_connection_has_error(m_c)) {
            xcb_disconnect(m_c);
            m_c = nullptr;
        }
    }
    ~FakeDesigner()
    {
        if (m_c)
            xcb_disconnect(m_c);
        m_xvfb.kill();
        m_xvfb.waitForFinished(5000);
        if (m_hadDisplay)
            qputenv("DISPLAY", m_oldDisplay);
        else
            qunsetenv("DISPLAY");
    }
    bool ok() const { return m_c != nullptr; }

    // A top-level window with WM_CLASS instance and class as given.
    uint32_t createWindow(const char *cls = "TfrmMainTSR")
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        QByteArray wmClass = QByteArray("designer") + '\0' + cls + '\0';
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.constData());
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
        xcb_get_input_focus_reply_t *sync = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        std::free(sync);
        return w;
    }

    // The next client message within the time, if any.
    std::optional<xcb_client_message_event_t> waitForMessage(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                std::optional<xcb_client_message_event_t> found;
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE)
                    found = *reinterpret_cast<xcb_client_message_event_t *>(e);
                std::free(e);
                if (found)
                    return found;
            }
            QThread::msleep(10);
        }
        return std::nullopt;
    }

    // The atom's name.
    QByteArray atomName(uint32_t atom)
    {
        xcb_get_atom_name_reply_t *r = xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, atom), nullptr);
        if (!r)
            return {};
        QByteArray name(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        std::free(r);
        return name;
    }

    // The shared block as the designer maps it; nullopt when it does not exist.
    static std::optional<QByteArray> block()
    {
        const int fd = shm_open("/TessaroErrors", O_RDONLY, 0);
        if (fd < 0)
            return std::nullopt;
        QByteArray bytes(272, '\0');
        struct stat st{};
        if (fstat(fd, &st) == 0 && st.st_size >= 272) {
            void *view = mmap(nullptr, 272, PROT_READ, MAP_SHARED, fd, 0);
            if (view != MAP_FAILED) {
                std::memcpy(bytes.data(), view, 272);
                munmap(view, 272);
            }
        }
        ::close(fd);
        return bytes;
    }
    static uint32_t le32(const QByteArray &b, int at)
    {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
               | uint32_t(uint8_t(b[at + 3])) << 24;
    }

private:
    QProcess m_xvfb;
    QByteArray m_display;
    QByteArray m_oldDisplay;
    bool m_hadDisplay = false;
    xcb_connection_t *m_c = nullptr;
};

} // namespace quorix::test

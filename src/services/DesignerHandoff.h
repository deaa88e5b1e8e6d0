#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

namespace quorix::services {

// Hands script compile errors to the designer program in its test runs ("/debug"): a block of
// POSIX shared memory named "TessaroErrors" and a message to the designer's window.
//
// The block, 272 bytes, all integers little-endian:
//   0   uint32  X11 window id of the engine's main window
//   4   uint32  X11 window id of the designer's main window
//   8   int32   line of the error (-1 when not a number)
//   12  int32   column of the error (-1 when not a number)
//   16  uint8   length of the text (0..255), then the text in the ANSI code page (255 bytes)
//
// The designer's window is the top-level X11 window of class "TfrmMainTSR". The message is an
// X11 ClientMessage to that window, format 32, type the atom "TessaroErrors", data
// {0x0401, 0, 0}: the message number and its two parameters. Without an X11 display, or
// without the designer's window, nothing is created and nothing is sent.
class DesignerHandoff {
public:
    static constexpr const char *BlockName = "/TessaroErrors";
    static constexpr const char *DesignerWindowClass = "TfrmMainTSR";
    static constexpr int BlockSize = 272;
    static constexpr uint32_t MessageNumber = 0x0401;

    // Finds the designer's window on the display of $DISPLAY, creates or opens the block and
    // writes both window ids; the engine's window id is asked for only then. Null when there is
    // no display, no designer window, or the block cannot be made.
    static std::unique_ptr<DesignerHandoff> open(const std::function<uint32_t()> &engineWindow);
    ~DesignerHandoff();
    DesignerHandoff(const DesignerHandoff &) = delete;
    DesignerHandoff &operator=(const DesignerHandoff &) = delete;

    // Writes the text (cut at 255 bytes), the line and the column, then sends the message to
    // the designer's window; does not wait for an answer.
    void reportScriptError(const QByteArray &ansiText, int line, int column);

    uint32_t designerWindow() const { return m_designer; }

private:
    DesignerHandoff() = default;
    struct Connection;

    std::unique_ptr<Connection> m_connection;
    uint32_t m_designer = 0;
    int m_fd = -1;
    unsigned char *m_block = nullptr;
    bool m_created = false; // this process made the block: it removes the name at the end
};

} // namespace quorix::services

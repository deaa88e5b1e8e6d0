#pragma once

#include <QString>

namespace quorix {

// The sounds of message boxes.
enum class SystemSound { Beep, Asterisk, Exclamation, CriticalStop };

// The desktop: opening documents and addresses, showing a file in its folder, sounds.
// Sounds play without waiting, and not at all when there is no audio output.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or URL with the desktop's default handler; false when none took it.
    virtual bool open(const QString &fileOrUrl) = 0;
    // Starts the program with the file as its one argument (no command line is interpreted);
    // false when it could not be started.
    virtual bool openWith(const QString &program, const QString &file) = 0;
    // Shows the file selected in a file manager window.
    virtual bool showInFolder(const QString &file) = 0;
    // Starts playing a WAV file; false when it cannot be started (no audio output, a file that
    // is missing or not a WAV file). An empty name is the desktop's plain beep.
    virtual bool playSound(const QString &file) = 0;
    virtual void playSystemSound(SystemSound sound) = 0;
    // A sine tone of the given frequency (Hz) and length (ms).
    virtual void playTone(int frequency, int durationMs) = 0;
    // Whether the desktop has a program for documents of this MIME type.
    virtual bool hasHandler(const QString &mimeType)
    {
        Q_UNUSED(mimeType);
        return true;
    }
};

} // namespace quorix

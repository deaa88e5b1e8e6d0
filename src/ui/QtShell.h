#pragma once

#include "core/Shell.h"

namespace quorix {

// The desktop shell through xdg-open and the file manager's D-Bus interface; sounds through
// Qt Multimedia on the default audio output.
class QtShell final : public Shell {
public:
    bool open(const QString &fileOrUrl) override;
    bool openWith(const QString &program, const QString &file) override;
    bool showInFolder(const QString &file) override;
    bool playSound(const QString &file) override;
    void playSystemSound(SystemSound sound) override;
    void playTone(int frequency, int durationMs) override;
    // Asks xdg-mime for the default program of the type.
    bool hasHandler(const QString &mimeType) override;
};

} // namespace quorix

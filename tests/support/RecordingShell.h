#pragma once

#include "core/Shell.h"

#include <QStringList>

namespace quorix::test {

// A Shell double that records what it was asked to open, show or play.
class RecordingShell final : public Shell {
public:
    QStringList opened;
    QStringList openedWith; // "program|file"
    QStringList shownInFolder;
    QStringList sounds;
    bool result = true;
    // MIME types without a program; hasHandler answers false for them.
    QStringList missingHandlers;

    bool open(const QString &fileOrUrl) override
    {
        opened << fileOrUrl;
        return result;
    }
    bool openWith(const QString &program, const QString &file) override
    {
        openedWith << program + QLatin1Char('|') + file;
        return result;
    }
    bool showInFolder(const QString &file) override
    {
        shownInFolder << file;
        return result;
    }
    // Files as given; system sounds as "system:N" (SystemSound order), tones as "tone:HZ:MS".
    bool playSound(const QString &file) override
    {
        sounds << file;
        return result;
    }
    void playSystemSound(SystemSound sound) override { sounds << QStringLiteral("system:%1").arg(int(sound)); }
    void playTone(int frequency, int durationMs) override
    {
        sounds << QStringLiteral("tone:%1:%2").arg(frequency).arg(durationMs);
    }
    bool hasHandler(const QString &mimeType) override { return !missingHandlers.contains(mimeType); }
};

} // namespace quorix::test

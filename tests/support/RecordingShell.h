#pragma once

#include "core/Shell.h"

#include <QStringList>

namespace quorix::test {

// A Shell double that records what it was asked to open, show or play.
class RecordingShell final : public Shell {
public:
    QStringList opened;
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
    bool showInFolder(const QString &file) override
    {
        shownInFolder << file;
        return result;
    }
    void playSound(const QString &file) override { sounds << file; }
    bool hasHandler(const QString &mimeType) override { return !missingHandlers.contains(mimeType); }
};

} // namespace quorix::test

#pragma once

#include <QString>

namespace quorix {

// The desktop: opening documents and addresses, showing a file in its folder, sounds.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or URL with the desktop's default handler; false when none took it.
    virtual bool open(const QString &fileOrUrl) = 0;
    // Shows the file selected in a file manager window.
    virtual bool showInFolder(const QString &file) = 0;
    virtual void playSound(const QString &file) = 0;
    // Whether the desktop has a program for documents of this MIME type.
    virtual bool hasHandler(const QString &mimeType)
    {
        Q_UNUSED(mimeType);
        return true;
    }
};

} // namespace quorix

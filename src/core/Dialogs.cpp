/*
 * Chooses the button a message box answers with when Enter is pressed.
 */
#include "core/Dialogs.h"

namespace quorix {

int DefaultButtonOf(const MessageRequest &request)
{
    if (request.defaultButton != ButtonNone)
        return request.defaultButton;
    // Fallback preference: Ok|Cancel gives Ok, Yes|No|Cancel gives Yes.
    static const int order[] = {ButtonOk, ButtonYes, ButtonNo, ButtonAbort, ButtonRetry,
                                ButtonIgnore, ButtonCancel};
    for (int b : order) {
        if (request.buttons & b)
            return b;
    }
    return ButtonOk;
}

} // namespace quorix

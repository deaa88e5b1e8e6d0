// Registration group: the events of data-aware controls that a script may assign its own
// procedures to. The routing (EventRouting.cpp) calls them instead of the configured handler.
#include "script/Groups.h"

namespace quorix::script {

namespace {

const ClassRow kClasses[] = {
    {"TdbEdit", "TMaskEdit"},
    {"TdbEditCount", "TEdit"},
    {"TdbMemo", "TMemo"},
    {"TdbMonthCalendar", "TMonthCalendar"},
    {"TdbStringGridEx", "TNextGrid"},
};

const EventRow kEvents[] = {
    {"TdbEdit", "OnChange", "TNotifyEvent"},
    {"TdbEdit", "OnEnter", "TNotifyEvent"},
    {"TdbEdit", "OnExit", "TNotifyEvent"},
    {"TdbEdit", "OnKeyDown", "TKeyEvent"},
    {"TdbEdit", "OnKeyUp", "TKeyEvent"},
    {"TdbEdit", "OnKeyPress", "TKeyPressEvent"},
    {"TdbEditCount", "OnChange", "TNotifyEvent"},
    {"TdbEditCount", "OnEnter", "TNotifyEvent"},
    {"TdbEditCount", "OnExit", "TNotifyEvent"},
    {"TdbEditCount", "OnKeyDown", "TKeyEvent"},
    {"TdbEditCount", "OnKeyUp", "TKeyEvent"},
    {"TdbEditCount", "OnKeyPress", "TKeyPressEvent"},
    {"TdbMemo", "OnChange", "TNotifyEvent"},
    {"TdbMemo", "OnEnter", "TNotifyEvent"},
    {"TdbMemo", "OnExit", "TNotifyEvent"},
    {"TdbMonthCalendar", "OnGetMonthInfo", "TfsMonthCalendarGetMonthInfo"},
    {"TdbStringGridEx", "OnCellClick", "TfsCellClickEvent"},
    {"TdbStringGridEx", "OnChange", "TfsCellClickEvent"},
    {"TdbStringGridEx", "OnAfterEdit", "TfsAfterEditEvent"},
    {"TdbStringGridEx", "OnKeyUp", "TKeyEvent"},
};

} // namespace

const Group kControlEventsGroup{
    .name = "control events",
    .classes = kClasses,
    .events = kEvents,
};

} // namespace quorix::script

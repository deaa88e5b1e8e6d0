// Registration group: set and enumeration types, the event types, constants.
#include "script/Groups.h"

namespace quorix::script {

namespace {

const SetRow kSets[] = {
    {"TShiftState", "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble"},
};

// Event types of the events a script may assign a procedure to. The five "Tfs" types are the
// engine's own; the others are the standard notify, key and key-press events.
const TypeRow kTypes[] = {
    {"TNotifyEvent", "procedure(Sender: TObject) of object"},
    {"TKeyEvent", "procedure(Sender: TObject; var Key: Word; Shift: TShiftState) of object"},
    {"TKeyPressEvent", "procedure(Sender: TObject; var Key: Char) of object"},
    {"TfsCellClickEvent", "procedure(Sender: TObject; ACol, ARow: Integer) of object"},
    {"TfsAfterEditEvent", "procedure(Sender: TObject; ACol, ARow: Integer; Value: String) of object"},
    {"TfsTreeViewExpandingEvent", "procedure(Sender: TObject; Node: TObject; var AllowExpansion: Boolean) of object"},
    {"TfsMonthCalendarGetMonthInfo", "procedure(Sender: TObject; Month: Cardinal; var MonthBoldInfo: Cardinal) of object"},
    {"TfsOnRecieveDataEvent", "procedure(Sender: TObject; Data: String) of object"},
};

} // namespace

const Group kTypesGroup{
    .name = "types and constants",
    .sets = kSets,
    .types = kTypes,
};

} // namespace quorix::script

// Every registration group, one per file; Registration.cpp lists them in registration order.
#pragma once

#include "script/Registration.h"

namespace quorix::script {

extern const Group kTypesGroup;          // RegisterTypes.cpp: set and enumeration types, event types, constants
extern const Group kFormClassesGroup;    // RegisterForms.cpp: TAForm, TfrmMainQuorix
extern const Group kControlEventsGroup;  // RegisterControlEvents.cpp: events scripts assign on controls
extern const Group kServiceClassesGroup; // RegisterServiceClasses.cpp: TWord, TTurboSmsUa, TClickatellCom, TRegExp
extern const Group kTextFunctionsGroup;  // RegisterTextFunctions.cpp: text, numbers, dates, amount in words
extern const Group kWebFunctionsGroup;   // RegisterWebFunctions.cpp: web requests and mail

} // namespace quorix::script

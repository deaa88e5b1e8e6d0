// Every registration group, one per file; Registration.cpp lists them in registration order.
#pragma once

#include "script/Registration.h"

namespace quorix::script {

extern const Group kTypesGroup;          // RegisterTypes.cpp: set and enumeration types, event types, constants
extern const Group kStandardClassesGroup; // RegisterStandardClasses.cpp: components, controls, forms, fonts, menus
extern const Group kStandardComponentsGroup; // RegisterStandardComponents.cpp: timers, Application, file dialogs, tree views
extern const Group kFormClassesGroup;    // RegisterForms.cpp: TAForm, TfrmMainQuorix
extern const Group kControlClassesGroup;  // RegisterControls.cpp: the data-aware controls, the screen
extern const Group kGridClassesGroup;     // RegisterGrid.cpp: the grid with its cells, rows and columns
extern const Group kControlEventsGroup;  // RegisterControlEvents.cpp: events scripts assign on controls
extern const Group kServiceClassesGroup; // RegisterServiceClasses.cpp: TWord, TTurboSmsUa, TClickatellCom, TRegExp
extern const Group kTextFunctionsGroup;  // RegisterTextFunctions.cpp: text, numbers, dates, amount in words
extern const Group kWebFunctionsGroup;   // RegisterWebFunctions.cpp: web requests and mail
extern const Group kSystemFunctionsGroup; // RegisterSystemFunctions.cpp: the system, sounds, clipboard, windows
extern const Group kConstantsGroup;      // RegisterConstants.cpp: sets, enumerations, API constants, Screen, MediaPlayer
extern const Group kDatabaseGroup;       // RegisterDatabase.cpp: database and record functions, TDataSet, TField
extern const Group kFilesGroup;          // RegisterFiles.cpp: file, folder and archive functions

} // namespace quorix::script

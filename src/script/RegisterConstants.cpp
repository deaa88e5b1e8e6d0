// Registration group: the set and enumeration types of the grid, report preview, media player,
// serial port and regular-expression members; the integer constants scripts pass to message
// boxes, window positioning, keyboard layouts and the registry, with the values the Windows
// API gives the same names (project scripts were written against them); the global objects
// Screen and MediaPlayer.
#include "script/Groups.h"
#include "script/ScriptHost.h"

#include "forms/TAForm.h"

#include <QWidget>

namespace quorix::script {

namespace {

// A set is an integer whose bit n stands for value n; the tab in TGridOptions is part of the
// registered list as project scripts have always seen it (the values are trimmed).
const SetRow kSets[] = {
    {"TGridOptions", "goArrowKeyExitEditing, goCanHideColumn, goDisableColumnMoving, goDisableKeys, goEscClearEdit, "
                     "goFooter,\tgoGrid, goHeader, goIndicator, goInput, goLockFixedCols, goMultiSelect, goRowResizing, "
                     "goRowMoving, goSecondClickEdit, goSelectFullRow, goUseDefaultValues, goInplaceEditEvents"},
    {"TColumnOptions", "coAutoSize, coCanClick, coCanInput, coCanSort, coDisableMoving, coDontHighlight, coEditing, "
                       "coEditorAutoSelect, coFixedSize, coImageForIcon, coPublicUsing, coFullResort, coSearchColumn, "
                       "coShowTextFitHint, coTextForCaption"},
    {"TfrxPreviewButtons", "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, "
                           "pbNavigator, pbExportQuick, pbNoClose, pbNoFullScreen, pbNoEmail"},
    {"TAppearanceOptions", "ao3DGridLines, aoAlphaBlendedSelection, aoBoldTextSelection, aoDontFillCells, aoHideFocus, "
                           "aoHideSelection, aoHighlightSlideCells, aoHintMarks, aoIndicateSelectedCell, "
                           "aoIndicateSortedColumn"},
    {"TNxHtmlSaveSettings", "hsAllRows, hsCreateStyleSheet, hsSaveHeaders, hsSaveFooter, hsSaveCaption"},
};

const char kRegExOptions[] =
    "roNone, roIgnoreCase, roMultiLine, roExplicitCapture, roCompiled, roSingleLine, roIgnorePatternSpace";

// Each value is an integer constant equal to its position.
const EnumRow kEnums[] = {
    {"TFormulaKind", "fkNone, fkAverage, fkCount, fkDistinct, fkMaximum, fkMinimum, fkSum, fkCustom"},
    {"TActionDbType", "adbNone, adbSearch, adbNewRecord, adbSaveRecord, adbShowRecord, adbDelete, adbSQL, "
                      "adbReportNoSQL, adbReport, adbShowForm, adbCloseForm, adbGridToExcel"},
    {"TWrapKind", "wkNone, wkEllipsis, wkPathEllipsis, wkWordWrap"},
    {"TVerticalAlignment", "taAlignTop, taAlignBottom, taVerticalCenter"},
    {"TBestFitMode", "bfBoth, bfCells, bfHeader"},
    {"TBiDiMode", "bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly"},
    {"TSortKind", "skAscending, skDescending"},
    {"THeaderOrientation", "hoHorizontal, hoVertical"},
    {"THeaderStyle", "hsAuto, hsFlatBorders, hsOffice2007, hsOffice2010, hsOldStyle, hsOutlook, hsVista"},
    {"TMenuAutoFlag", "maAutomatic, maManual"},
    {"TMenuItemAutoFlag", "maAutomatic, maManual, maParent"},
    {"TSortType", "stAlphabetic, stBoolean, stCaseInsensitive, stCustom, stNumeric, stDate, stIP, stUnicodeAlphabetic"},
    {"TMPDeviceTypes", "dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie, dtOther, dtOverlay, "
                       "dtScanner, dtSequencer, dtVCR, dtVideodisc, dtWaveAudio"},
    {"TMPNotifyValues", "nvSuccessful, nvSuperseded, nvAborted, nvFailure"},
    {"TParity", "paNone, paOdd, paEven, paMark, paSpace"},
    {"TStopBits", "sb1, sb1_5, sb2"},
    {"TRegExOption", kRegExOptions},
};

// The set of regular-expression options is the set of the enumeration, so [roIgnoreCase] has
// one element type whichever of the two names a declaration uses.
const TypeRow kTypes[] = {
    {"TRegExOptions", "set of TRegExOption"},
};

const ConstRow kConstants[] = {
    // Message-box flags.
    {"MB_OK", "Integer", 0x0},
    {"MB_OKCANCEL", "Integer", 0x1},
    {"MB_ABORTRETRYIGNORE", "Integer", 0x2},
    {"MB_YESNOCANCEL", "Integer", 0x3},
    {"MB_YESNO", "Integer", 0x4},
    {"MB_RETRYCANCEL", "Integer", 0x5},
    {"MB_HELP", "Integer", 0x4000},
    {"MB_ICONHAND", "Integer", 0x10},
    {"MB_ICONSTOP", "Integer", 0x10},
    {"MB_ICONERROR", "Integer", 0x10},
    {"MB_ICONQUESTION", "Integer", 0x20},
    {"MB_ICONEXCLAMATION", "Integer", 0x30},
    {"MB_ICONWARNING", "Integer", 0x30},
    {"MB_ICONASTERISK", "Integer", 0x40},
    {"MB_ICONINFORMATION", "Integer", 0x40},
    {"MB_DEFBUTTON1", "Integer", 0x0},
    {"MB_DEFBUTTON2", "Integer", 0x100},
    {"MB_DEFBUTTON3", "Integer", 0x200},
    {"MB_DEFBUTTON4", "Integer", 0x300},
    // Dialog results.
    {"IDOK", "Integer", 1},
    {"IDCANCEL", "Integer", 2},
    {"IDABORT", "Integer", 3},
    {"IDRETRY", "Integer", 4},
    {"IDIGNORE", "Integer", 5},
    {"IDYES", "Integer", 6},
    {"IDNO", "Integer", 7},
    {"IDTRYAGAIN", "Integer", 10},
    {"IDCONTINUE", "Integer", 11},
    {"IDTIMEOUT", "Integer", 32000},
    // Window positioning.
    {"SWP_NOSIZE", "Integer", 0x1},
    {"SWP_NOMOVE", "Integer", 0x2},
    {"SWP_NOZORDER", "Integer", 0x4},
    {"SWP_NOREDRAW", "Integer", 0x8},
    {"SWP_NOACTIVATE", "Integer", 0x10},
    {"SWP_FRAMECHANGED", "Integer", 0x20},
    {"SWP_DRAWFRAME", "Integer", 0x20},
    {"SWP_SHOWWINDOW", "Integer", 0x40},
    {"SWP_HIDEWINDOW", "Integer", 0x80},
    {"SWP_NOCOPYBITS", "Integer", 0x100},
    {"SWP_NOOWNERZORDER", "Integer", 0x200},
    {"SWP_NOREPOSITION", "Integer", 0x200},
    {"SWP_NOSENDCHANGING", "Integer", 0x400},
    {"SWP_DEFERERASE", "Integer", 0x2000},
    {"SWP_ASYNCWINDOWPOS", "Integer", 0x4000},
    {"HWND_TOP", "Integer", 0},
    {"HWND_BOTTOM", "Integer", 1},
    // Primary language identifiers.
    {"LANG_NEUTRAL", "Integer", 0x00},
    {"LANG_INVARIANT", "Integer", 0x7f},
    {"LANG_AFRIKAANS", "Integer", 0x36},
    {"LANG_ALBANIAN", "Integer", 0x1c},
    {"LANG_ARABIC", "Integer", 0x01},
    {"LANG_BASQUE", "Integer", 0x2d},
    {"LANG_BELARUSIAN", "Integer", 0x23},
    {"LANG_BULGARIAN", "Integer", 0x02},
    {"LANG_CATALAN", "Integer", 0x03},
    {"LANG_CHINESE", "Integer", 0x04},
    {"LANG_CROATIAN", "Integer", 0x1a},
    {"LANG_CZECH", "Integer", 0x05},
    {"LANG_DANISH", "Integer", 0x06},
    {"LANG_DUTCH", "Integer", 0x13},
    {"LANG_ENGLISH", "Integer", 0x09},
    {"LANG_ESTONIAN", "Integer", 0x25},
    {"LANG_FAEROESE", "Integer", 0x38},
    {"LANG_FARSI", "Integer", 0x29},
    {"LANG_FINNISH", "Integer", 0x0b},
    {"LANG_FRENCH", "Integer", 0x0c},
    {"LANG_GERMAN", "Integer", 0x07},
    {"LANG_GREEK", "Integer", 0x08},
    {"LANG_HEBREW", "Integer", 0x0d},
    {"LANG_HUNGARIAN", "Integer", 0x0e},
    {"LANG_ICELANDIC", "Integer", 0x0f},
    {"LANG_INDONESIAN", "Integer", 0x21},
    {"LANG_ITALIAN", "Integer", 0x10},
    {"LANG_JAPANESE", "Integer", 0x11},
    {"LANG_KOREAN", "Integer", 0x12},
    {"LANG_LATVIAN", "Integer", 0x26},
    {"LANG_LITHUANIAN", "Integer", 0x27},
    {"LANG_NORWEGIAN", "Integer", 0x14},
    {"LANG_POLISH", "Integer", 0x15},
    {"LANG_PORTUGUESE", "Integer", 0x16},
    {"LANG_ROMANIAN", "Integer", 0x18},
    {"LANG_RUSSIAN", "Integer", 0x19},
    {"LANG_SERBIAN", "Integer", 0x1a},
    {"LANG_SLOVAK", "Integer", 0x1b},
    {"LANG_SLOVENIAN", "Integer", 0x24},
    {"LANG_SPANISH", "Integer", 0x0a},
    {"LANG_SWEDISH", "Integer", 0x1d},
    {"LANG_THAI", "Integer", 0x1e},
    {"LANG_TURKISH", "Integer", 0x1f},
    {"LANG_UKRAINIAN", "Integer", 0x22},
    {"LANG_VIETNAMESE", "Integer", 0x2a},
    // Registry roots (handles above 2^31, hence Cardinal) and access rights.
    {"HKEY_CLASSES_ROOT", "Cardinal", 0x80000000},
    {"HKEY_CURRENT_USER", "Cardinal", 0x80000001},
    {"HKEY_LOCAL_MACHINE", "Cardinal", 0x80000002},
    {"HKEY_USERS", "Cardinal", 0x80000003},
    {"HKEY_PERFORMANCE_DATA", "Cardinal", 0x80000004},
    {"HKEY_CURRENT_CONFIG", "Cardinal", 0x80000005},
    {"HKEY_DYN_DATA", "Cardinal", 0x80000006},
    {"KEY_ALL_ACCESS", "Integer", 0xF003F},
    {"KEY_READ", "Integer", 0x20019},
    {"KEY_WRITE", "Integer", 0x20006},
};

// The screen and the media player exist before any member is given to them; the object model
// registers what scripts can do with them.
const ClassRow kClasses[] = {
    {"TScreen", "TComponent"},
    {"TMediaPlayer", "TComponent"},
};

// The screen object: one per host, owned by it.
QObject *ScreenObject(ScriptHost &host)
{
    static const QString name = QStringLiteral("Screen");
    QObject *owner = host.scriptObjects();
    if (auto *screen = owner->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return screen;
    auto *screen = new QObject(owner);
    screen->setObjectName(name);
    return screen;
}

// The main window's hidden media player: a component of the main window, so scripts reach it
// both as MediaPlayer and as a member of the main window.
QObject *MediaPlayerObject(ScriptHost &host)
{
    static const QString name = QStringLiteral("MediaPlayer");
    QWidget *main = host.mainWindow();
    if (!main)
        return nullptr;
    if (auto *player = main->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
        return player;
    auto *player = new QWidget(main);
    player->setObjectName(name);
    player->hide();
    return player;
}

const ObjectRow kObjects[] = {
    {"Screen", "TScreen", ScreenObject},
    {"MediaPlayer", "TMediaPlayer", MediaPlayerObject},
};

} // namespace

const Group kConstantsGroup{
    .name = "constants",
    .sets = kSets,
    .enums = kEnums,
    .types = kTypes,
    .constants = kConstants,
    .classes = kClasses,
    .objects = kObjects,
};

} // namespace quorix::script

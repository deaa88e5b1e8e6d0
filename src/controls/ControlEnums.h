/*
 * Declares enumerations for control properties and registers them with Qt's meta-object system
 * through Q_NAMESPACE and Q_ENUM_NS, so their enumerator names can be looked up as text. The using
 * declarations make the types and enumerators usable unqualified inside quorix.
 */
#pragma once

#include <QObject>

namespace quorix {

// Enumerations of published control properties; scripts and the dump see their names.
namespace vcl {
Q_NAMESPACE

enum TActionDbType {
    adbNone, adbSearch, adbNewRecord, adbSaveRecord, adbShowRecord, adbDelete, adbSQL,
    adbReportNoSQL, adbReport, adbShowForm, adbCloseForm, adbGridToExcel
};
Q_ENUM_NS(TActionDbType)

enum TReportOpenIn {
    rpoPreview, rpoPrint, rpoPrintQuick, rpoExcel, rpoWord, rpoPDF, rpoHTML, rpoODT, rpoODS,
    rpoJPEG, rpoTIFF
};
Q_ENUM_NS(TReportOpenIn)

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)

enum TTypeFileDatabase { tflStore, tflLinkFile, tflLinkFolder };
Q_ENUM_NS(TTypeFileDatabase)

} // namespace vcl

using vcl::TActionDbType;
using vcl::TCheckBoxState;
using vcl::TReportOpenIn;
using vcl::TTypeFileDatabase;
using enum vcl::TActionDbType;
using enum vcl::TReportOpenIn;
using enum vcl::TCheckBoxState;
using enum vcl::TTypeFileDatabase;

} // namespace quorix

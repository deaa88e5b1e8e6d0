#pragma once

#include "core/Result.h"
#include "report/Expression.h"
#include "report/Formatting.h"
#include "report/TemplateDocument.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorix::report {

// Units: the template's pixels, 96 per inch; page sizes and margins in millimetres.
constexpr double PixelsPerMm = 96.0 / 25.4;

enum class BandKind {
    ReportTitle, PageHeader, ColumnHeader, Header, MasterData, Footer, GroupHeader, GroupFooter,
    PageFooter, ReportSummary, Child, Overlay
};
enum class ViewKind { Memo, SysMemo, Picture, Line, Shape, QRCode };
enum class HAlign { Left, Right, Center, Block };
enum class VAlign { Top, Bottom, Center };
enum class StretchMode { DontStretch, ActualHeight, MaxHeight };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
enum class QrEncoding { Auto, Numeric, Alphanumeric, ISO88591, UTF8NoBOM, UTF8BOM };

// Frame sides are the bits of Frame.Typ: left 1, right 2, top 4, bottom 8.
struct FrameDef {
    int sides = 0;
    double width = 1;
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

struct FontDef {
    QString family = QStringLiteral("Arial");
    int pixelHeight = 13; // Font.Height is minus this
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

struct ViewDef {
    ViewKind kind = ViewKind::Memo;
    QString name;
    QRectF rect; // relative to the band
    FrameDef frame;
    QColor fill;  // invalid: transparent
    bool visible = true;
    QString dataSet;   // DataSetName
    QString dataField;

    // Memo and system memo.
    QString text;
    TextTemplate compiled;
    FontDef font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    StretchMode stretch = StretchMode::DontStretch;
    int rotation = 0;
    DisplayFormat displayFormat;
    bool hideZeros = false;
    bool allowExpressions = true;
    double gapX = 2;
    double gapY = 1;
    double lineSpacing = 2;

    // Picture.
    QString fileLink;
    QByteArray pictureData;
    bool keepAspectRatio = true;
    bool center = false;
    bool stretchPicture = true;

    // Shape.
    ShapeKind shape = ShapeKind::Rectangle;
    // Line: a diagonal line goes from the top-left to the bottom-right corner.
    bool diagonal = false;

    // QR code.
    int qrMargin = 2;
    double qrPixelSize = 2.0;
    QrEncoding qrEncoding = QrEncoding::Auto;
};

struct BandDef {
    BandKind kind = BandKind::MasterData;
    QString name;
    double top = 0;
    double height = 0;
    bool visible = true;
    std::vector<ViewDef> views;
    QString child;        // name of the child band printed after this one
    bool stretched = false;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool reprintOnNewPage = false;
    bool keepTogether = false;
    QString dataSet;      // master data: DataSetName
    int rowCount = 0;     // master data without a dataset: rows to print
    QString condition;    // group header
    std::unique_ptr<Expr> conditionExpr;
};

struct PageDef {
    QString name;
    double paperWidth = 210;  // millimetres, after orientation
    double paperHeight = 297;
    double leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    bool landscape = false;
    std::vector<BandDef> bands; // in the order of their position on the page
};

// The aggregates the expressions of a template use, with the band each one is shown in.
struct AggregateUse {
    AggregateDef agg;
    int page = 0;
    QString shownInBand;
    BandKind shownInKind = BandKind::Footer;
};

struct ReportModel {
    QString fileName;
    std::vector<PageDef> pages;
    std::vector<std::pair<QString, QString>> variables; // name and expression text
    QString scriptText;
    QStringList dataSetNames;
    std::vector<AggregateUse> aggregates;
    // Elements and attributes the engine does not know, "TfrxX" or "TfrxX.Attr", once each.
    QStringList unknown;
    // Expressions that do not compile, as "Memo1: [text]: what".
    QStringList expressionErrors;
};

// Builds the typed model of a read template. Never fails on unknown content; a template without
// any report page is an error.
Expected<std::unique_ptr<ReportModel>> BuildReportModel(const TemplateDocument &document);

// Reads and builds in one step, listing unknown content and bad expressions once on stderr.
Expected<std::unique_ptr<ReportModel>> LoadReport(const QString &path);

// The colour of a Delphi TColor value (0x00BBGGRR, system colours mapped, clNone invalid).
QColor ColorFromDelphi(const QString &text, const QColor &fallback);

} // namespace quorix::report

#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorix::report {

// How a text item is drawn; shared by all items that look alike.
struct TextStyle {
    QString family;
    int pixelHeight = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QRgb color = 0xFF000000;
    int alignment = 0; // Qt::Alignment flags
    bool wordWrap = true;
    int rotation = 0;  // degrees, counter-clockwise
    double lineSpacing = 0;

    bool operator==(const TextStyle &) const = default;
};

struct PenStyle {
    double width = 1;
    QRgb color = 0xFF000000;
    int style = 1; // Qt::PenStyle

    bool operator==(const PenStyle &) const = default;
};

// A QR code symbol: n x n modules, dark ones set, with its quiet zone already included.
struct ModuleMatrix {
    int size = 0;
    std::vector<std::uint8_t> dark; // size * size, row by row
    bool at(int x, int y) const { return dark[size_t(y) * size + x] != 0; }
};

// One drawing primitive of a prepared page, in report pixels (96 per inch) from the page's
// top-left corner.
struct PreparedItem {
    enum class Kind : std::uint8_t { Text, Line, Rect, Ellipse, RoundRect, Polygon, Image, Modules };
    Kind kind = Kind::Text;
    QRectF rect;        // a line runs from rect.topLeft() to rect.bottomRight()
    int style = -1;     // text style (Text), pen (Line, Rect, Ellipse...), -1 none
    QRgb fill = 0;      // fill of shapes, alpha 0 none
    int resource = -1;  // image or module matrix index
    QString text;       // Text; Polygon: not used
    std::vector<QPointF> points; // Polygon
};

struct PreparedPage {
    QSizeF size; // report pixels
    std::vector<PreparedItem> items;
};

// The output of the layout engine: pages of primitives with shared style tables. Exporters only
// read this.
struct PreparedReport {
    std::vector<PreparedPage> pages;
    std::vector<TextStyle> textStyles;
    std::vector<PenStyle> pens;
    std::vector<QImage> images;
    std::vector<ModuleMatrix> modules;
    // Errors met while evaluating expressions, once each.
    std::vector<QString> warnings;

    int textStyleIndex(const TextStyle &style);
    int penIndex(const PenStyle &pen);
};

} // namespace quorix::report

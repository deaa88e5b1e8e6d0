#pragma once

#include <QDialog>

namespace quorix {

// The about box: the product logo, a link to the product's page, a short text, OK.
class TfrmQuorixAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQuorixAbout(QWidget *parent = nullptr);

    static QString ProductUrl();
    // The logo, drawn so that it stays sharp at any device pixel ratio.
    static QPixmap Logo(qreal devicePixelRatio);
};

} // namespace quorix

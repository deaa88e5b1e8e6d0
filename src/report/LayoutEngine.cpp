/*
 * Lays a report model out into prepared pages of positioned items. PrepareReport builds a Layout,
 * which is also the ExprContext that every expression is evaluated against. Layout::run goes
 * through the model's pages: collectBands picks each page's bands, and then the title, the master
 * data rows with their group headers and footers, the summary and the page footers are placed top
 * to bottom by placeBand. placeBand evaluates the texts, stretches the band, breaks the page and
 * emits the items. Aggregates are added up per row in slots indexed like model.aggregates and
 * reset per group or per page. [TotalPages#] is written as a marker and replaced once the last
 * page exists.
 */
#include "report/LayoutEngine.h"

#include "report/QrCode.h"
#include "report/ReportDataset.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>

#include <cmath>

namespace quorix::report {

namespace {

// The text put where [TotalPages#] stands until the page count is known.
const QString TotalPagesMarker = QStringLiteral("\x01TotalPages\x01");
// Text is measured at ten times its size (see FontForStyle).
constexpr double MeasureScale = 10.0;

// SUM and AVG share sum and count. allInt decides whether SUM is returned as an integer. min and
// max stay null until the first value arrives.
struct AggregateState {
    double sum = 0;
    qint64 count = 0;
    bool allInt = true;
    Value min, max;
    void reset() { *this = AggregateState(); }
};

// Counts days since 1899-12-30 plus the fraction of the day: 1900-01-01 at 12:00 gives 2.5.
double SerialFromDateTime(const QDateTime &dt)
{
    static const QDate zero(1899, 12, 30);
    const double days = double(zero.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

class Layout : public ExprContext {
public:
    // m_aggregates is sized like model.aggregates so both are indexed by the same aggregate index.
    // The model and options are held by reference and must outlive the Layout.
    Layout(const ReportModel &model, ReportDataset *data, const LayoutOptions &options)
        : m_model(model), m_data(data), m_options(options)
    {
        m_aggregates.resize(model.aggregates.size());
        m_nowSerial = SerialFromDateTime(options.now);
    }

    Expected<PreparedReport> run()
    {
        // There is only one dataset, and dataUsed binds it to the first master band that
        // qualifies. A band qualifies when it has no fixed row count or names a dataset. Later
        // master bands run on their row count alone.
        bool dataUsed = false;
        for (size_t p = 0; p < m_model.pages.size(); ++p) {
            m_page = &m_model.pages[p];
            m_pageIndex = int(p);
            collectBands();
            // The report title comes first on its page, above the page header.
            startPage(m_title == nullptr || !m_title->visible);
            if (m_title && m_title->visible) {
                placeBand(*m_title, false);
                printPageHeaders();
            }
            if (m_master) {
                const bool bind = m_data && !dataUsed
                                  && (m_master->rowCount == 0 || !m_master->dataSet.isEmpty());
                if (bind)
                    dataUsed = true;
                if (!runMaster(bind ? m_data : nullptr))
                    return Error{m_stopReason};
            }
            if (m_summary)
                printBand(*m_summary);
            // m_lastPage is set only for the closing endPage of each model page, so
            // printOnLastPage applies at the end of every model page.
            m_lastPage = true;
            endPage();
            m_lastPage = false;
        }
        // The page count is final only after all model pages are laid out.
        resolveTotalPages();
        for (const QString &w : m_warningOrder)
            m_out.warnings.push_back(w);
        return std::move(m_out);
    }

    // ExprContext
    Value field(const QString &dataset, const QString &fieldName, int &column) override
    {
        // Only the one dataset is reachable, matched case-insensitively. Any other name warns and
        // gives an empty value.
        if (!m_data || dataset.compare(m_data->name(), Qt::CaseInsensitive) != 0) {
            error(QStringLiteral("Unknown dataset: %1").arg(dataset));
            return {};
        }
        // -2 means not yet looked up. The column is resolved once per expression node and cached
        // there. An unknown field caches -1, so later rows warn without searching again.
        if (column == -2) {
            column = -1;
            for (int c = 0; c < m_data->columnCount(); ++c)
                if (m_data->columnName(c).compare(fieldName, Qt::CaseInsensitive) == 0) {
                    column = c;
                    break;
                }
        }
        if (column < 0) {
            error(QStringLiteral("Unknown field: %1.\"%2\"").arg(dataset, fieldName));
            return {};
        }
        // While group footers print, fields read the previous row, because the current row already
        // belongs to the next group. A short row gives an empty value.
        const auto &row = m_usePrevious ? m_previous : m_current;
        return size_t(column) < row.size() ? row[size_t(column)] : Value();
    }

    Value name(const QString &n) override
    {
        const QString upper = n.toUpper();
        if (upper == QLatin1String("PAGE#") || upper == QLatin1String("PAGE"))
            return Value(qint64(m_pageNumber));
        if (upper == QLatin1String("TOTALPAGES#") || upper == QLatin1String("TOTALPAGES")) {
            m_totalPagesUsed = true;
            return Value(TotalPagesMarker);
        }
        if (upper == QLatin1String("LINE#") || upper == QLatin1String("LINE"))
            return Value(qint64(m_line));
        // DATE is the whole days, TIME is the fraction and NOW is both. All three come from
        // options.now, fixed at construction, so every page shows the same moment.
        if (upper == QLatin1String("DATE"))
            return Value::date(std::floor(m_nowSerial));
        if (upper == QLatin1String("TIME"))
            return Value::date(m_nowSerial - std::floor(m_nowSerial));
        if (upper == QLatin1String("NOW"))
            return Value::date(m_nowSerial);
        // Variables are matched case-insensitively in model order; the first match wins.
        for (size_t i = 0; i < m_model.variables.size(); ++i)
            if (m_model.variables[i].first.compare(n, Qt::CaseInsensitive) == 0)
                return variable(i);
        error(QStringLiteral("Unknown variable: %1").arg(n));
        return {};
    }

    Value aggregate(int index) override
    {
        // An index outside the slots gives an empty value without a warning.
        if (index < 0 || size_t(index) >= m_aggregates.size())
            return {};
        const auto &s = m_aggregates[size_t(index)];
        switch (m_model.aggregates[size_t(index)].agg.kind) {
        // SUM is an integer when every input was Int or Bool: 2 + 3 gives Int 5, while 2 + 0.5
        // gives 2.5. AVG is empty when no value was counted.
        case AggregateKind::Sum: return s.allInt ? Value(qint64(std::llround(s.sum))) : Value(s.sum);
        case AggregateKind::Avg: return s.count ? Value(s.sum / double(s.count)) : Value();
        case AggregateKind::Count: return Value(s.count);
        case AggregateKind::Min: return s.min;
        case AggregateKind::Max: return s.max;
        }
        return {};
    }

    bool call(const QString &upperName, const std::vector<Value> &args, Value &result) override
    {
        // Without a user function, every unknown name reports false.
        return m_options.userFunction && m_options.userFunction(upperName, args, result);
    }

    void error(const QString &message) override
    {
        // Messages are prefixed with the current view's name, and each distinct text is kept once.
        // An unknown field used on every row therefore gives one warning.
        const QString text = m_currentView.isEmpty() ? message : m_currentView + QStringLiteral(": ") + message;
        if (!m_warnings.contains(text)) {
            m_warnings.insert(text);
            m_warningOrder << text;
        }
    }

private:
    const ReportModel &m_model;
    ReportDataset *m_data;
    const LayoutOptions &m_options;
    PreparedReport m_out;
    double m_nowSerial = 0;

    const PageDef *m_page = nullptr;
    int m_pageIndex = 0;
    const BandDef *m_title = nullptr, *m_pageHeader = nullptr, *m_columnHeader = nullptr,
                   *m_header = nullptr, *m_master = nullptr, *m_footer = nullptr,
                   *m_pageFooter = nullptr, *m_summary = nullptr;
    std::vector<const BandDef *> m_groupHeaders; // outermost first
    std::vector<const BandDef *> m_groupFooters; // index = group level (may be null)
    QHash<QString, const BandDef *> m_byName;

    PreparedPage *m_pageOut = nullptr;
    int m_pageNumber = 0;
    double m_y = 0;
    double m_pageTop = 0;
    double m_limit = 0;
    bool m_inData = false;   // inside the rows of the master band: reprint headers on a new page
    bool m_lastPage = false;
    int m_line = 0;
    bool m_totalPagesUsed = false;
    std::vector<std::pair<int, int>> m_totalPagesItems; // page, item

    std::vector<Value> m_current, m_previous;
    bool m_usePrevious = false;
    std::vector<AggregateState> m_aggregates;
    std::vector<Value> m_groupValues;
    std::vector<std::unique_ptr<Expr>> m_variableExprs;
    std::vector<int> m_variableState; // 0 not compiled, 1 compiling, 2 ready

    QString m_currentView;
    QSet<QString> m_warnings;
    QStringList m_warningOrder;
    QString m_stopReason;
    QHash<QString, int> m_fileImages;
    std::vector<int> m_styleOfView;
    QHash<const ViewDef *, int> m_viewStyle;
    QHash<int, QFont> m_measureFonts;

    // Compiles the variable's text on first use, with an empty aggregate registrar. State 1 covers
    // both compiling and evaluating, so a cycle is caught: when A uses B and B uses A, the second
    // visit to A finds 1, warns and gives an empty value.
    Value variable(size_t i)
    {
        // The compiled slots are created on the first variable look-up; after that their size
        // matches the model.
        if (m_variableExprs.size() != m_model.variables.size()) {
            m_variableExprs.resize(m_model.variables.size());
            m_variableState.assign(m_model.variables.size(), 0);
        }
        if (m_variableState[i] == 1) {
            error(QStringLiteral("Variable %1 refers to itself").arg(m_model.variables[i].first));
            return {};
        }
        if (m_variableState[i] == 0) {
            m_variableState[i] = 1;
            QString message;
            QString text = m_model.variables[i].second;
            // Blank text leaves no expression, so the variable is empty without a warning.
            m_variableExprs[i] = text.trimmed().isEmpty() ? nullptr : CompileExpression(text, {}, &message);
            if (!m_variableExprs[i] && !text.trimmed().isEmpty())
                error(QStringLiteral("Variable %1: %2").arg(m_model.variables[i].first, message));
            m_variableState[i] = 2;
        }
        if (!m_variableExprs[i])
            return {};
        m_variableState[i] = 1;
        Value v = Evaluate(*m_variableExprs[i], *this);
        m_variableState[i] = 2;
        return v;
    }

    void collectBands()
    {
        m_title = m_pageHeader = m_columnHeader = m_header = m_master = m_footer = m_pageFooter =
            m_summary = nullptr;
        m_groupHeaders.clear();
        m_groupFooters.clear();
        m_byName.clear();
        std::vector<const BandDef *> footers;
        for (const auto &b : m_page->bands) {
            m_byName.insert(b.name.toLower(), &b);
            switch (b.kind) {
            case BandKind::ReportTitle: if (!m_title) m_title = &b; break;
            case BandKind::PageHeader: if (!m_pageHeader) m_pageHeader = &b; break;
            case BandKind::ColumnHeader: if (!m_columnHeader) m_columnHeader = &b; break;
            case BandKind::Header: if (!m_header) m_header = &b; break;
            case BandKind::MasterData:
                if (!m_master)
                    m_master = &b;
                else
                    error(QStringLiteral("Only the first data band is printed: %1").arg(b.name));
                break;
            case BandKind::Footer: if (!m_footer) m_footer = &b; break;
            case BandKind::GroupHeader: m_groupHeaders.push_back(&b); break;
            case BandKind::GroupFooter: footers.push_back(&b); break;
            case BandKind::PageFooter: if (!m_pageFooter) m_pageFooter = &b; break;
            case BandKind::ReportSummary: if (!m_summary) m_summary = &b; break;
            case BandKind::Child: break;
            case BandKind::Overlay: break;
            }
        }
        // Group footers belong to the group headers from the inside out: the footer nearest the
        // data band closes the innermost group.
        m_groupFooters.assign(m_groupHeaders.size(), nullptr);
        // Example: headers G1, G2, G3 and footers F1, F2 in model order give F1 to G3 and F2 to
        // G2, and G1 gets no footer. Footers beyond the number of headers are ignored.
        for (size_t i = 0; i < footers.size() && i < m_groupHeaders.size(); ++i)
            m_groupFooters[m_groupHeaders.size() - 1 - i] = footers[i];
        m_groupValues.assign(m_groupHeaders.size(), Value());
    }

    // Model positions are in millimetres; band heights and view rectangles are used as report
    // pixels without conversion.
    double px(double mm) const { return mm * PixelsPerMm; }

    void startPage(bool withHeaders = true)
    {
        m_out.pages.emplace_back();
        m_pageOut = &m_out.pages.back();
        m_pageOut->size = QSizeF(px(m_page->paperWidth), px(m_page->paperHeight));
        ++m_pageNumber;
        m_y = px(m_page->topMargin);
        // The limit keeps room at the bottom for a visible page footer.
        m_limit = px(m_page->paperHeight - m_page->bottomMargin)
                  - (m_pageFooter && m_pageFooter->visible ? m_pageFooter->height : 0);
        // Aggregates shown in page bands count the rows of their page.
        for (size_t i = 0; i < m_aggregates.size(); ++i) {
            // Non-running aggregates shown in page bands restart on every new page.
            const auto k = m_model.aggregates[i].shownInKind;
            if ((k == BandKind::PageFooter || k == BandKind::PageHeader)
                && !m_model.aggregates[i].agg.running)
                m_aggregates[i].reset();
        }
        if (withHeaders)
            printPageHeaders();
        // m_pageTop marks where content begins. A page whose cursor is still there counts as empty
        // and is never broken again.
        m_pageTop = m_y;
    }

    void printPageHeaders()
    {
        // The page header is skipped on page 1 unless printOnFirstPage is set.
        if (m_pageHeader && m_pageHeader->visible
            && (m_pageNumber > 1 || m_pageHeader->printOnFirstPage))
            placeBand(*m_pageHeader, false);
        if (m_columnHeader && m_columnHeader->visible)
            placeBand(*m_columnHeader, false);
        m_pageTop = m_y;
    }

    void endPage()
    {
        // The footer goes at a fixed spot above the bottom margin, wherever the cursor is. The
        // limit is lifted so nothing breaks there, and the next startPage sets it again.
        if (m_pageFooter && (!m_lastPage || m_pageFooter->printOnLastPage)
            && (m_pageNumber > 1 || m_pageFooter->printOnFirstPage)) {
            m_y = px(m_page->paperHeight - m_page->bottomMargin) - m_pageFooter->height;
            m_limit = 1e12;
            placeBand(*m_pageFooter, false);
        }
    }

    // Inside data rows, the data header and group headers marked reprintOnNewPage are placed again
    // on the new page, with no page break.
    void newPage()
    {
        endPage();
        startPage();
        if (m_inData) {
            if (m_header && m_header->reprintOnNewPage)
                placeBand(*m_header, false);
            for (const BandDef *g : m_groupHeaders)
                if (g->reprintOnNewPage)
                    placeBand(*g, false);
        }
    }

    bool runMaster(ReportDataset *data)
    {
        // Without a dataset, the master band prints rowCount times with Line# running from 1 to N,
        // with no groups; a row count of 0 or less prints nothing, not even the header and footer.
        if (!data) {
            if (m_master->rowCount <= 0)
                return true;
            if (m_header)
                printBand(*m_header);
            m_inData = true;
            for (int r = 0; r < m_master->rowCount; ++r) {
                m_line = r + 1;
                accumulate(false);
                printBand(*m_master);
                accumulate(true);
            }
            m_inData = false;
            if (m_footer)
                printBand(*m_footer);
            return true;
        }
        const int columns = data->columnCount();
        int rows = 0;
        bool first = true;
        while (data->next()) {
            // Swapping keeps the previous row for the group footers before the current row is
            // overwritten.
            m_previous.swap(m_current);
            m_current.resize(size_t(columns));
            for (int c = 0; c < columns; ++c)
                m_current[size_t(c)] = data->value(c);
            if (first) {
                if (m_header)
                    printBand(*m_header);
                m_inData = true;
                // The first row opens every group level and prints the data header above them.
                openGroups(0);
                first = false;
            } else {
                // The outermost group whose condition changed closes with all groups inside it.
                size_t changed = m_groupHeaders.size();
                for (size_t g = 0; g < m_groupHeaders.size(); ++g) {
                    // Example with groups Country and City: a new country closes the City and
                    // Country footers, then opens the Country and City headers. A new city alone
                    // closes and reopens only City.
                    if (!(groupValue(g) == m_groupValues[g])) {
                        changed = g;
                        break;
                    }
                }
                if (changed < m_groupHeaders.size()) {
                    closeGroups(changed);
                    openGroups(changed);
                }
            }
            // Line# counts rows within the innermost group, because openGroups sets it back to 0.
            ++m_line;
            // Row aggregates take the row before the band prints, so the band's own totals include
            // it. Page aggregates take it afterwards, once any page break has happened, so the row
            // counts toward the page it lands on.
            accumulate(false);
            printBand(*m_master);
            accumulate(true);
            ++rows;
            // Progress is reported every 500 rows; a false answer cancels the whole layout.
            if (m_options.progress && rows % 500 == 0
                && !m_options.progress(rows, int(m_out.pages.size()))) {
                m_stopReason = QStringLiteral("Cancelled");
                return false;
            }
        }
        // The loop also ends on a dataset error, which then aborts the layout with that message.
        if (!data->error().isEmpty()) {
            m_stopReason = data->error();
            return false;
        }
        // The final footers read m_previous, so it is set to the last row before they print.
        if (!first) {
            // The closing bands read the last row.
            m_previous = m_current;
            closeGroups(0);
            m_inData = false;
            if (m_footer)
                printBand(*m_footer);
        }
        return true;
    }

    Value groupValue(size_t g)
    {
        const auto *h = m_groupHeaders[g];
        // A group without a condition always gives an empty value, which equals the stored one, so
        // that group never breaks.
        if (!h->conditionExpr)
            return {};
        m_currentView = h->name;
        Value v = Evaluate(*h->conditionExpr, *this);
        m_currentView.clear();
        return v;
    }

    void openGroups(size_t from)
    {
        // For each level from `from` inward, it stores the new value, resets the group's
        // aggregates and Line#, and starts a new page if the header asks and the page has content.
        // Then it prints the header.
        for (size_t g = from; g < m_groupHeaders.size(); ++g) {
            m_groupValues[g] = groupValue(g);
            resetGroupAggregates(g);
            m_line = 0;
            const BandDef *h = m_groupHeaders[g];
            if (h->startNewPage && m_y > m_pageTop + 0.01)
                newPage();
            printBand(*h);
        }
    }

    void closeGroups(size_t from)
    {
        m_usePrevious = true;
        // Footers print innermost first, with fields reading the previous row.
        for (size_t g = m_groupHeaders.size(); g-- > from;)
            if (m_groupFooters[g])
                printBand(*m_groupFooters[g]);
        m_usePrevious = false;
    }

    void resetGroupAggregates(size_t g)
    {
        const QString header = m_groupHeaders[g]->name;
        const QString footer = m_groupFooters[g] ? m_groupFooters[g]->name : QString();
        // Only non-running aggregates of the current model page that are shown in this group's
        // header or footer restart; band names are compared exactly.
        for (size_t i = 0; i < m_aggregates.size(); ++i) {
            const auto &use = m_model.aggregates[i];
            if (use.agg.running || use.page != m_pageIndex)
                continue;
            if (use.shownInBand == header || (!footer.isEmpty() && use.shownInBand == footer))
                m_aggregates[i].reset();
        }
    }

    // Adds the current row to the aggregates: the page ones after the row found its page.
    void accumulate(bool pageScope)
    {
        // Picks the aggregates of the current model page whose scope matches pageScope and whose
        // data band, if named, is the master band. COUNT, or an aggregate without an argument,
        // counts every row. Other kinds skip null values, so the values 2, null and 4 give SUM 6
        // and AVG 3.
        for (size_t i = 0; i < m_aggregates.size(); ++i) {
            const auto &use = m_model.aggregates[i];
            if (use.page != m_pageIndex)
                continue;
            const bool isPage = use.shownInKind == BandKind::PageFooter
                                || use.shownInKind == BandKind::PageHeader;
            if (isPage != pageScope)
                continue;
            if (!use.agg.dataBand.isEmpty() && m_master
                && use.agg.dataBand.compare(m_master->name, Qt::CaseInsensitive) != 0)
                continue;
            auto &s = m_aggregates[i];
            if (use.agg.kind == AggregateKind::Count || !use.agg.argument) {
                ++s.count;
                continue;
            }
            m_currentView = use.shownInBand;
            const Value v = Evaluate(*use.agg.argument, *this);
            m_currentView.clear();
            if (v.isNull())
                continue;
            ++s.count;
            s.sum += v.toDouble();
            if (v.type() != Value::Type::Int && v.type() != Value::Type::Bool)
                s.allInt = false;
            // The first non-null value seeds both min and max; after that, Value::compare decides.
            if (s.min.isNull() || Value::compare(v, s.min) < 0)
                s.min = v;
            if (s.max.isNull() || Value::compare(v, s.max) > 0)
                s.max = v;
        }
    }

    // ---- bands ------------------------------------------------------------------------

    struct ViewText {
        QString text;
        bool totalPages = false;
    };

    void printBand(const BandDef &band)
    {
        // Invisible bands are skipped. startNewPage breaks only a page that already has content;
        // group headers handle this in openGroups instead.
        if (!band.visible)
            return;
        if (band.startNewPage && band.kind != BandKind::GroupHeader && m_y > m_pageTop + 0.01)
            newPage();
        placeBand(band, true);
    }

    QString evaluateText(const ViewDef &v, bool &totalPages)
    {
        // Plain texts just join their literals, with no evaluation and no view name set.
        if (v.compiled.plain) {
            QString s;
            for (const auto &p : v.compiled.parts)
                s += p.literal;
            return s;
        }
        QString s;
        m_currentView = v.name;
        for (const auto &p : v.compiled.parts) {
            if (!p.expr) {
                s += p.literal;
                continue;
            }
            const Value value = Evaluate(*p.expr, *this);
            // hideZeros drops a zero numeric part entirely instead of formatting it.
            if (v.hideZeros && value.isNumber() && value.toDouble() == 0)
                continue;
            s += ApplyDisplayFormat(v.displayFormat, value, m_options.formats);
        }
        m_currentView.clear();
        // totalPages ends up true only when the marker survived formatting into the text.
        if (v.compiled.usesTotalPages || s.contains(TotalPagesMarker))
            totalPages = s.contains(TotalPagesMarker);
        return s;
    }

    int styleFor(const ViewDef &v)
    {
        // Styles are cached per view address. textStyleIndex merges equal styles, so views with
        // the same font share one index.
        auto it = m_viewStyle.find(&v);
        if (it != m_viewStyle.end())
            return *it;
        TextStyle st;
        st.family = v.font.family;
        st.pixelHeight = v.font.pixelHeight;
        st.bold = v.font.bold;
        st.italic = v.font.italic;
        st.underline = v.font.underline;
        st.strikeOut = v.font.strikeOut;
        st.color = v.font.color.rgba();
        int align = 0;
        switch (v.hAlign) {
        case HAlign::Left: align |= Qt::AlignLeft; break;
        case HAlign::Right: align |= Qt::AlignRight; break;
        case HAlign::Center: align |= Qt::AlignHCenter; break;
        case HAlign::Block: align |= Qt::AlignJustify; break;
        }
        switch (v.vAlign) {
        case VAlign::Top: align |= Qt::AlignTop; break;
        case VAlign::Bottom: align |= Qt::AlignBottom; break;
        case VAlign::Center: align |= Qt::AlignVCenter; break;
        }
        st.alignment = align;
        st.wordWrap = v.wordWrap;
        st.rotation = v.rotation;
        st.lineSpacing = v.lineSpacing;
        const int index = m_out.textStyleIndex(st);
        m_viewStyle.insert(&v, index);
        return index;
    }

    double textHeight(const ViewDef &v, int style, const QString &text)
    {
        auto it = m_measureFonts.find(style);
        // Fonts are built at ten times size and the result is divided back, which reduces rounding
        // at small pixel sizes. Example: a 100px view with gapX 2 is measured 960 wide, and the
        // height gets 2*gapY added.
        if (it == m_measureFonts.end())
            it = m_measureFonts.insert(style, FontForStyle(m_out.textStyles[size_t(style)], MeasureScale));
        QFontMetricsF fm(*it);
        const double width = std::max(1.0, v.rect.width() - 2 * v.gapX) * MeasureScale;
        int flags = Qt::AlignLeft | Qt::AlignTop;
        if (v.wordWrap)
            flags |= Qt::TextWordWrap;
        const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), flags, text);
        return r.height() / MeasureScale + 2 * v.gapY;
    }

    int penFor(const FrameDef &frame)
    {
        PenStyle pen;
        pen.width = frame.width;
        // An invalid frame color becomes opaque black; equal pens share one index.
        pen.color = frame.color.isValid() ? frame.color.rgba() : 0xFF000000;
        pen.style = int(frame.style);
        return m_out.penIndex(pen);
    }

    // Places one band at the current position: measures it, breaks the page when it does not
    // fit, emits its views and moves down. Children follow.
    void placeBand(const BandDef &band, bool mayBreak)
    {
        // Evaluate the texts first: the band's height may depend on them.
        std::vector<ViewText> texts(band.views.size());
        // The band starts at its design height and grows to the bottom of its tallest text.
        // Example: a view at top 10 with height 20 whose text needs 35 makes the band at least 45.
        double height = band.height;
        for (size_t i = 0; i < band.views.size(); ++i) {
            const ViewDef &v = band.views[i];
            if (!v.visible)
                continue;
            if (v.kind == ViewKind::Memo || v.kind == ViewKind::SysMemo) {
                texts[i].text = evaluateText(v, texts[i].totalPages);
                if (v.stretch != StretchMode::DontStretch && band.stretched && v.rotation == 0
                    && !texts[i].text.isEmpty()) {
                    const double h = textHeight(v, styleFor(v), texts[i].text);
                    height = std::max(height, v.rect.top() + std::max(h, v.rect.height()));
                }
            } else if (v.kind == ViewKind::QRCode) {
                // A QR code with a data field names "Report" when no dataset is given; that name
                // must match the bound dataset.
                if (!v.dataField.isEmpty()) {
                    int column = -2;
                    m_currentView = v.name;
                    texts[i].text = field(v.dataSet.isEmpty() ? QStringLiteral("Report") : v.dataSet,
                                          v.dataField, column)
                                        .toText();
                    m_currentView.clear();
                } else {
                    texts[i].text = evaluateText(v, texts[i].totalPages);
                }
            }
        }
        // It breaks only when allowed, when the band overflows by more than 0.01 and when the page
        // has content. A band taller than an empty page is placed anyway instead of breaking
        // forever.
        if (mayBreak && m_y + height > m_limit + 0.01 && m_y > m_pageTop + 0.01) {
            newPage();
            // Page numbers changed: texts that show them are evaluated again.
            return placeBand(band, false);
        }
        const double left = px(m_page->leftMargin);
        const double top = m_y;
        for (size_t i = 0; i < band.views.size(); ++i) {
            const ViewDef &v = band.views[i];
            if (!v.visible)
                continue;
            QRectF r = v.rect.translated(left, top);
            if ((v.kind == ViewKind::Memo || v.kind == ViewKind::SysMemo)
                && v.stretch != StretchMode::DontStretch && band.stretched) {
                // MaxHeight views reach down to the band's bottom; other stretching views grow to
                // fit their own text.
                if (v.stretch == StretchMode::MaxHeight)
                    r.setBottom(top + height);
                else if (!texts[i].text.isEmpty() && v.rotation == 0)
                    r.setHeight(std::max(v.rect.height(),
                                         textHeight(v, styleFor(v), texts[i].text)));
            }
            emitView(v, r, texts[i]);
        }
        // The cursor moves by the band height; views reaching below it do not move it further.
        m_y = top + height;
        if (!band.child.isEmpty()) {
            // The child is found by lower-cased name and must be a Child band other than this one.
            // Nesting stops at depth 16, so chains and cycles end. An invisible child is skipped
            // together with its own children.
            if (const BandDef *child = m_byName.value(band.child.toLower()); child && child != &band
                && child->kind == BandKind::Child && m_childDepth < 16) {
                ++m_childDepth;
                if (child->visible)
                    placeBand(*child, mayBreak);
                --m_childDepth;
            }
        }
    }
    int m_childDepth = 0;

    void addItem(PreparedItem item) { m_pageOut->items.push_back(std::move(item)); }

    void emitFrame(const ViewDef &v, const QRectF &r)
    {
        // sides is a bit mask: 1 left, 2 right, 4 top, 8 bottom. All four give one rectangle item;
        // otherwise one line per side. A width of 0 or less draws nothing.
        if (!v.frame.sides || v.frame.width <= 0)
            return;
        const int pen = penFor(v.frame);
        auto line = [&](QPointF a, QPointF b) {
            PreparedItem it;
            it.kind = PreparedItem::Kind::Line;
            it.rect = QRectF(a, b);
            it.style = pen;
            addItem(std::move(it));
        };
        if (v.frame.sides == 15) {
            PreparedItem it;
            it.kind = PreparedItem::Kind::Rect;
            it.rect = r;
            it.style = pen;
            addItem(std::move(it));
            return;
        }
        if (v.frame.sides & 1)
            line(r.topLeft(), r.bottomLeft());
        if (v.frame.sides & 2)
            line(r.topRight(), r.bottomRight());
        if (v.frame.sides & 4)
            line(r.topLeft(), r.topRight());
        if (v.frame.sides & 8)
            line(r.bottomLeft(), r.bottomRight());
    }

    void emitView(const ViewDef &v, QRectF r, const ViewText &t)
    {
        switch (v.kind) {
        case ViewKind::Memo:
        case ViewKind::SysMemo: {
            // The fill goes first, then the text inset by the gaps, then the frame on top.
            if (v.fill.isValid()) {
                PreparedItem f;
                f.kind = PreparedItem::Kind::Rect;
                f.rect = r;
                f.fill = v.fill.rgba();
                addItem(std::move(f));
            }
            if (!t.text.isEmpty()) {
                PreparedItem it;
                it.kind = PreparedItem::Kind::Text;
                it.rect = r.adjusted(v.gapX, v.gapY, -v.gapX, -v.gapY);
                it.style = styleFor(v);
                // The item's index is taken before it is pushed, which equals the position it
                // gets, so resolveTotalPages can find it later.
                it.text = t.text;
                if (t.totalPages)
                    m_totalPagesItems.emplace_back(int(m_out.pages.size()) - 1,
                                                   int(m_pageOut->items.size()));
                addItem(std::move(it));
            }
            emitFrame(v, r);
            break;
        }
        case ViewKind::Line: {
            PreparedItem it;
            it.kind = PreparedItem::Kind::Line;
            // A non-diagonal line becomes vertical when it is narrower than it is tall, and
            // horizontal otherwise; both start at the top-left corner.
            if (v.diagonal)
                it.rect = r;
            else if (r.width() == 0 || std::abs(r.width()) < std::abs(r.height()))
                it.rect = QRectF(r.topLeft(), QPointF(r.left(), r.bottom()));
            else
                it.rect = QRectF(r.topLeft(), QPointF(r.right(), r.top()));
            it.style = penFor(v.frame);
            addItem(std::move(it));
            break;
        }
        case ViewKind::Shape: emitShape(v, r); break;
        case ViewKind::Picture: emitPicture(v, r); break;
        case ViewKind::QRCode: emitQr(v, r, t.text); break;
        }
    }

    void emitShape(const ViewDef &v, const QRectF &r)
    {
        PreparedItem it;
        it.rect = r;
        // No pen index (-1) means no outline, and fill 0 means no fill. Diagonal1 runs bottom-left
        // to top-right; Diagonal2 runs top-left to bottom-right.
        it.style = v.frame.width > 0 ? penFor(v.frame) : -1;
        it.fill = v.fill.isValid() ? v.fill.rgba() : 0;
        switch (v.shape) {
        case ShapeKind::Rectangle: it.kind = PreparedItem::Kind::Rect; break;
        case ShapeKind::RoundRectangle: it.kind = PreparedItem::Kind::RoundRect; break;
        case ShapeKind::Ellipse: it.kind = PreparedItem::Kind::Ellipse; break;
        case ShapeKind::Triangle:
            it.kind = PreparedItem::Kind::Polygon;
            it.points = {QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()};
            break;
        case ShapeKind::Diamond:
            it.kind = PreparedItem::Kind::Polygon;
            it.points = {QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                         QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
            break;
        case ShapeKind::Diagonal1:
            it.kind = PreparedItem::Kind::Line;
            it.rect = QRectF(r.bottomLeft(), r.topRight());
            break;
        case ShapeKind::Diagonal2:
            it.kind = PreparedItem::Kind::Line;
            it.rect = r;
            break;
        }
        addItem(std::move(it));
    }

    int imageFromBytes(const QByteArray &bytes)
    {
        QImage image;
        // First tries the raw bytes, then the bytes after the length-prefixed class name, then
        // those four bytes further on. The image is appended to m_out.images; -1 means nothing
        // loaded.
        if (!image.loadFromData(bytes) && bytes.size() > 1) {
            // A stored picture begins with the length and name of its graphic class, and a
            // bitmap also with its size.
            const int nameLength = quint8(bytes[0]);
            const QByteArray rest = bytes.mid(1 + nameLength);
            if (!image.loadFromData(rest) && rest.size() > 4)
                image.loadFromData(rest.mid(4));
        }
        if (image.isNull())
            return -1;
        m_out.images.push_back(std::move(image));
        return int(m_out.images.size()) - 1;
    }

    void emitPicture(const ViewDef &v, const QRectF &r)
    {
        int index = -1;
        if (!v.dataField.isEmpty() && m_data) {
            int column = -2;
            m_currentView = v.name;
            field(v.dataSet.isEmpty() ? m_data->name() : v.dataSet, v.dataField, column);
            m_currentView.clear();
            // field() only resolves the column and warns. The blob is read from the dataset's
            // current row, so while footers use the previous row, no picture is shown.
            if (column >= 0 && !m_usePrevious) {
                const QByteArray bytes = m_data->blob(column);
                if (!bytes.isEmpty())
                    index = imageFromBytes(bytes);
            }
        } else if (!v.fileLink.isEmpty()) {
            bool totalPages = false;
            ViewDef linkView;
            QString path = v.fileLink;
            // A link containing brackets is evaluated as a text template with the default
            // delimiters; compile errors are ignored.
            if (path.contains(u'[')) {
                QStringList errors;
                const TextTemplate t = CompileText(path, {}, {}, {}, &errors);
                QString s;
                for (const auto &p : t.parts)
                    s += p.expr ? Evaluate(*p.expr, *this).toText() : p.literal;
                path = s;
            }
            (void)totalPages;
            // Backslashes become slashes, and relative paths are resolved against baseFolder.
            path.replace(u'\\', u'/');
            if (QFileInfo(path).isRelative() && !m_options.baseFolder.isEmpty())
                path = QDir(m_options.baseFolder).filePath(path);
            auto cached = m_fileImages.find(path);
            if (cached != m_fileImages.end()) {
                index = *cached;
            } else {
                QImage image(path);
                if (!image.isNull()) {
                    m_out.images.push_back(std::move(image));
                    index = int(m_out.images.size()) - 1;
                } else {
                    error(QStringLiteral("%1: picture not found: %2").arg(v.name, path));
                }
                // Failures are cached as -1 as well, so a missing file warns once per path and is
                // never loaded again.
                m_fileImages.insert(path, index);
            }
        } else if (!v.pictureData.isEmpty()) {
            // Embedded pictures are cached under the view name plus a \x01 character, which keeps
            // them apart from file paths in the same hash.
            auto cached = m_fileImages.find(v.name + u'\x01');
            if (cached != m_fileImages.end()) {
                index = *cached;
            } else {
                index = imageFromBytes(v.pictureData);
                m_fileImages.insert(v.name + u'\x01', index);
            }
        }
        if (v.fill.isValid()) {
            PreparedItem f;
            f.kind = PreparedItem::Kind::Rect;
            f.rect = r;
            f.fill = v.fill.rgba();
            addItem(std::move(f));
        }
        if (index >= 0) {
            const QSizeF size = m_out.images[size_t(index)].size();
            QRectF target = r;
            // Unstretched pictures keep their natural pixel size at the top-left; stretched ones
            // fill r or, with keepAspectRatio, are scaled to fit inside it. centering then moves
            // the target to r's center.
            if (!v.stretchPicture) {
                target.setSize(size);
            } else if (v.keepAspectRatio && size.width() > 0 && size.height() > 0) {
                const QSizeF scaled = size.scaled(r.size(), Qt::KeepAspectRatio);
                target.setSize(scaled);
            }
            if (v.center)
                target.moveCenter(r.center());
            PreparedItem it;
            it.kind = PreparedItem::Kind::Image;
            it.rect = target;
            it.resource = index;
            addItem(std::move(it));
        }
        emitFrame(v, r);
    }

    void emitQr(const ViewDef &v, QRectF r, const QString &text)
    {
        if (!text.isEmpty()) {
            auto matrix = EncodeQr(text, v.qrEncoding, QrQuietZone(v.qrMargin));
            if (!matrix) {
                error(QStringLiteral("%1: the text cannot be encoded as a QR code").arg(v.name));
            } else {
                // The view takes the size of the symbol: modules of PixelSize report pixels.
                const double side = std::round(matrix->size * v.qrPixelSize);
                // Example: 25 modules with pixel size 2 give a 50px square. The view's rectangle
                // is replaced, so the frame follows the symbol.
                r.setSize(QSizeF(side, side));
                m_out.modules.push_back(std::move(*matrix));
                PreparedItem it;
                it.kind = PreparedItem::Kind::Modules;
                it.rect = r;
                it.resource = int(m_out.modules.size()) - 1;
                addItem(std::move(it));
            }
        }
        emitFrame(v, r);
    }

    void resolveTotalPages()
    {
        const QString total = QString::number(m_out.pages.size());
        // The total counts every output page of every model page; only the recorded text items are
        // rewritten.
        for (const auto &[page, item] : m_totalPagesItems) {
            auto &it = m_out.pages[size_t(page)].items[size_t(item)];
            it.text.replace(TotalPagesMarker, total);
        }
    }
};

} // namespace

int PreparedReport::textStyleIndex(const TextStyle &style)
{
    // Equal styles are found by a linear search; indices stay valid because styles are only
    // appended.
    for (size_t i = 0; i < textStyles.size(); ++i)
        if (textStyles[i] == style)
            return int(i);
    textStyles.push_back(style);
    return int(textStyles.size()) - 1;
}

int PreparedReport::penIndex(const PenStyle &pen)
{
    for (size_t i = 0; i < pens.size(); ++i)
        if (pens[i] == pen)
            return int(i);
    pens.push_back(pen);
    return int(pens.size()) - 1;
}

QFont FontForStyle(const TextStyle &style, double scale)
{
    QFont font(style.family);
    // The pixel size is rounded and kept at 1 or more. Hinting is turned off and outlines are
    // preferred, so measurements scale roughly in proportion with size.
    font.setPixelSize(std::max(1, int(std::lround(style.pixelHeight * scale))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

Expected<PreparedReport> PrepareReport(const ReportModel &model, ReportDataset *data,
                                       const LayoutOptions &options)
{
    // Each call uses a fresh Layout. data may be null; master bands then print by row count only.
    Layout layout(model, data, options);
    return layout.run();
}

} // namespace quorix::report

// Generates a forms.xml of 40 forms x 50 controls of mixed kinds and the equivalent .ui texts
// (the same Qt base widgets, geometry and texts), then times LoadForms' two halves (parse and
// build) against QUiLoader in the same process. Prints the ratio of medians.
#include "core/Engine.h"
#include "forms/FormBuilder.h"
#include "forms/FormDocument.h"
#include "forms/TAForm.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QUiLoader>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstdio>
#include <vector>

using namespace quorix;

namespace {

// Forms per generated file and controls per form; the mixed set below also adds up to 50
// (12+12+6+5+5+3+3+2+1+1).
constexpr int kForms = 40;
constexpr int kControls = 50;

// One control kind as it appears on both sides: the forms.xml element and attribute, and the Qt
// class and property that stand for it in the .ui text.
struct Kind {
    const char *element;  // forms.xml element
    const char *qtClass;  // the Qt base widget for the .ui
    const char *textAttr; // forms.xml attribute holding text, or null
    const char *textProp; // .ui property holding the same text
    int count;            // per form
};

// Each count is the number of controls of that kind on one form in the mixed set.
const Kind kinds[] = {
    {"TdbLabel", "QLabel", "Caption", "text", 12},
    {"TdbEdit", "QLineEdit", "Text", "text", 12},
    {"TdbButton", "QPushButton", "Caption", "text", 6},
    {"TdbCheckBox", "QCheckBox", "Caption", "text", 5},
    {"TdbComboBox", "QComboBox", nullptr, nullptr, 5},
    {"TdbMemo", "QPlainTextEdit", "Text", "plainText", 3},
    {"TdbDateTimePicker", "QDateTimeEdit", nullptr, nullptr, 3},
    {"TdbPanel", "QFrame", nullptr, nullptr, 2},
    {"TdbGroupBox", "QGroupBox", "Caption", "title", 1},
    {"TdbStringGrid", "QTableView", nullptr, nullptr, 1},
};

// With only >= 0, every control is of that kind (to see where the time goes).
// With skip >= 0, that kind is left out and the others fill its places.
void generate(QByteArray &formsXml, std::vector<QByteArray> &uiTexts, int only = -1, int skip = -1)
{
    // frmMain is written first, has no controls and gets no .ui text, so only the 40 numbered
    // forms have a counterpart on the loader side.
    formsXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n<frmMain Caption=\"Main\" Width=\"800\" Height=\"600\"/>\n";
    for (int f = 0; f < kForms; ++f) {
        const QByteArray formName = "frmForm" + QByteArray::number(f);
        formsXml += "<" + formName + " Caption=\"Form " + QByteArray::number(f) + "\" Width=\"800\" Height=\"600\">\n";
        // The matching .ui text gives the root QWidget the same size and uses the form caption as
        // its window title.
        QByteArray ui = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>" + formName
            + "</class>\n<widget class=\"QWidget\" name=\"" + formName + "\">\n"
              "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>800</width><height>600</height></rect></property>\n"
              "<property name=\"windowTitle\"><string>Form " + QByteArray::number(f) + "</string></property>\n";
        // n runs on across all kinds of a form, giving each control a unique name, its tab order
        // and its place on the form.
        int n = 0;
        for (int kindIndex = 0; kindIndex < int(std::size(kinds)); ++kindIndex) {
            // In only mode every kind but that one is skipped; a skipped kind is left out in
            // either mode.
            if ((only >= 0 && kindIndex != only) || kindIndex == skip)
                continue;
            const Kind &k = kinds[kindIndex];
            int count = only >= 0 ? kControls : k.count;
            // Labels (kind 0) take over the skipped kind's count, so a form keeps 50 controls:
            // skipping the grid gives 13 labels. If skip is 0 itself the labels are skipped above
            // and nothing fills their places.
            if (skip >= 0 && kindIndex == 0)
                count += kinds[skip].count;
            for (int i = 0; i < count; ++i, ++n) {
                // The name is the element without its first three characters plus n, so "TdbEdit"
                // at n = 12 becomes "Edit12".
                const QByteArray name = QByteArray(k.element).mid(3) + QByteArray::number(n);
                // Five columns 150 apart and rows 56 apart: n = 7 is placed at x = 308, y = 64.
                const int x = 8 + (n % 5) * 150, y = 8 + (n / 5) * 56, w = 140, h = 48;
                const QByteArray text = "Text " + QByteArray::number(n);
                formsXml += QByteArray("  <") + k.element + " Name=\"" + name + "\" Left=\"" + QByteArray::number(x)
                    + "\" Top=\"" + QByteArray::number(y) + "\" Width=\"" + QByteArray::number(w) + "\" Height=\""
                    + QByteArray::number(h) + "\" TabStop=\"True\" TabOrder=\"" + QByteArray::number(n) + "\"";
                // Kinds with no text attribute get no text in either file, so both sides build the
                // same content.
                if (k.textAttr)
                    formsXml += QByteArray(" ") + k.textAttr + "=\"" + text + "\"";
                formsXml += "/>\n";
                ui += QByteArray("<widget class=\"") + k.qtClass + "\" name=\"" + name + "\">"
                    "<property name=\"geometry\"><rect><x>" + QByteArray::number(x) + "</x><y>" + QByteArray::number(y)
                    + "</y><width>" + QByteArray::number(w) + "</width><height>" + QByteArray::number(h)
                    + "</height></rect></property>";
                if (k.textProp)
                    ui += QByteArray("<property name=\"") + k.textProp + "\"><string>" + text + "</string></property>";
                ui += "</widget>\n";
            }
        }
        formsXml += "</" + formName + ">\n";
        ui += "</widget>\n</ui>\n";
        uiTexts.push_back(ui);
    }
    formsXml += "</main>\n";
}

// With the default seven rounds the median is the fourth value after sorting.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


// Medians in nanoseconds: ours is parse plus build, parse is parsing alone, loader is QUiLoader
// over all the .ui texts; they are only printed as ratios.
struct Timing {
    double ours, parse, loader;
};

Timing measure(Engine &engine, const QByteArray &formsXml, const std::vector<QByteArray> &uiTexts, int rounds)
{
    std::vector<double> ours, parse, loader;
    for (int r = 0; r < rounds; ++r) {
        {
            QElapsedTimer t;
            t.start();
            Expected<FormsDocument> doc = ParseFormsXml(formsXml, QStringLiteral("forms.xml"));
            // Parse time is read before the build starts, so one timer gives both halves.
            const double parsed = double(t.nsecsElapsed());
            // The main form lives on the stack and ends with this scope; the other forms the
            // builder creates are deleted in the loop below, after the timer has been read.
            TAForm main;
            FormBuilder builder(&main, engine);
            // A failed parse or a failed build both end the benchmark with exit code 1.
            if (!doc || !builder.Build(*doc)) {
                std::fprintf(stderr, "building failed\n");
                std::exit(1);
            }
            ours.push_back(double(t.nsecsElapsed()));
            parse.push_back(parsed);
            for (TAForm *f : builder.createdForms())
                delete f;
        }
        {
            QElapsedTimer t;
            t.start();
            // A new loader every round, so its setup is inside the timing as the builder's is.
            QUiLoader uiLoader;
            std::vector<QWidget *> widgets;
            for (const QByteArray &ui : uiTexts) {
                QBuffer buffer;
                buffer.setData(ui);
                buffer.open(QIODevice::ReadOnly);
                // load returns null on failure; the check happens after the timer is read so it
                // does not count.
                widgets.push_back(uiLoader.load(&buffer));
            }
            // Deleting the widgets is left out of the timing, as deleting the built forms is on
            // the other side.
            loader.push_back(double(t.nsecsElapsed()));
            for (QWidget *w : widgets) {
                if (!w) {
                    std::fprintf(stderr, "QUiLoader failed: %s\n", qPrintable(uiLoader.errorString()));
                    std::exit(1);
                }
                delete w;
            }
        }
    }
    return {median(ours), median(parse), median(loader)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Engine engine;
    // Rounds come from the first argument and are at least 1; a non-number reads as 0 and so
    // becomes 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QByteArray formsXml;
    std::vector<QByteArray> uiTexts;
    generate(formsXml, uiTexts);
    const Timing t = measure(engine, formsXml, uiTexts, rounds);
    std::printf("forms.xml: %d forms x %d controls, %d rounds (medians)\n", kForms, kControls, rounds);
    std::printf("LoadForms / QUiLoader: %.2fx (parse alone %.2fx of QUiLoader's whole load); goal <= 1.20x\n",
                t.ours / t.loader, t.parse / t.loader);
    {
        // The grid is the one class that is much more than its Qt base (model, own header,
        // footer, input line, menu); the figure without it shows the builder's own share.
        QByteArray xml;
        std::vector<QByteArray> ui;
        // The grid is the last entry of kinds.
        const int grid = int(std::size(kinds)) - 1;
        generate(xml, ui, -1, grid);
        const Timing nt = measure(engine, xml, ui, rounds);
        std::printf("the same mix without the grid: %.2fx\n", nt.ours / nt.loader);
    }
    // With "kinds" as the second argument, every kind is also measured alone, each form then
    // holding 50 controls of that kind.
    if (argc > 2 && QByteArray(argv[2]) == "kinds") {
        for (int k = 0; k < int(std::size(kinds)); ++k) {
            QByteArray xml;
            std::vector<QByteArray> ui;
            generate(xml, ui, k);
            const Timing kt = measure(engine, xml, ui, rounds);
            std::printf("  only %-18s %.2fx\n", kinds[k].element, kt.ours / kt.loader);
        }
    }
    return 0;
}

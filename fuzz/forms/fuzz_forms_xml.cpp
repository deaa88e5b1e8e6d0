// forms.xml: the parser, then the builder on an offscreen application, for any input.
// Run with -detect_leaks=0 (and ASAN_OPTIONS=detect_leaks=0): fontconfig keeps a cache entry
// for every font family a FontName attribute asks for, which the leak checker reports.
#include "core/Engine.h"
#include "forms/FormBuilder.h"
#include "forms/FormDocument.h"
#include "forms/TAForm.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {
QApplication *app = nullptr;
const char warmUp[] =
    "<main><m Caption=\"x\"><TdbEdit Name=\"a\" FontName=\"Sans\" FontStyle=\"15\"/><TdbButton dbIconName=\"Save\"/>"
    "<TdbMemo/><TdbCheckBox/><TdbDateTimePicker/><TdbMonthCalendar/><TdbComboBox/><TdbStringGrid/>"
    "<TdbLabel Caption=\"y\"/><TdbPanel/><TdbGroupBox/><TdbPageControl Name=\"p\"><TdbTabSheet/></TdbPageControl>"
    "<TdbImage/><TdbImageDataBase/><TdbFileToDatabase/></m><f/></main>";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
    // Fonts, styles and icons keep caches for the whole process; fill them before the runs so
    // that they are not taken for leaks of one input.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(warmUp), sizeof(warmUp) - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    quorix::Expected<quorix::FormsDocument> doc = quorix::ParseFormsXml(bytes, QStringLiteral("forms.xml"));
    if (!doc)
        return 0;
    // Building is bounded: the fuzzer explores attribute values, not huge windows.
    size_t elements = 0;
    std::function<void(const quorix::FormElement &)> count = [&](const quorix::FormElement &e) {
        ++elements;
        for (const auto &c : e.children)
            count(c);
    };
    for (const auto &f : doc->forms)
        count(f);
    if (elements > 200)
        return 0;
    quorix::Engine engine;
    quorix::TAForm main;
    quorix::FormBuilder builder(&main, engine);
    (void)builder.Build(*doc);
    for (quorix::TAForm *f : builder.createdForms())
        delete f;
    return 0;
}

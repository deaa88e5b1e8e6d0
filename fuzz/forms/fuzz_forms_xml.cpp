// forms.xml: the parser, then the builder on an offscreen application, for any input.
#include "core/Engine.h"
#include "forms/FormBuilder.h"
#include "forms/FormDocument.h"
#include "forms/TAForm.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

namespace {
QApplication *app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(*argc, *argv);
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
